#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace workbench {

// Keeps the workbench to one copy per user. The first copy holds a lock file
// and listens on a local server; a later copy finds the lock taken, calls the
// first through the server so that it comes forward, and ends.
class OneInstance : public QObject {
    Q_OBJECT
  public:
    // `key` names both the lock file and the server, so each program (and
    // each test) picks its own. `callWaitMs` bounds how long a later copy
    // tries to reach the first, which may still be starting up.
    explicit OneInstance(const QString& key, int callWaitMs = 2000, QObject* parent = nullptr);
    ~OneInstance() override;

    // True for the first copy, which keeps the lock until this object ends.
    // False when another copy runs; it has been asked to come forward.
    bool Claim();

  signals:
    // A later copy has started and asks this one to come forward.
    void activationRequested();

  private:
    void Listen();
    void CallFirstCopy();

    QString lockPath_;
    QString serverName_;
    int callWaitMs_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace workbench
