/*
 * Exercises TDM's file services on real files. A QTemporaryDir serves as the scratch folder, and a
 * second one is set as XDG_DATA_HOME, so the trash lands inside the test. Contents and Put are
 * small read and write helpers. A QVERIFY inside Put ends only Put, not the calling test, though
 * the test is still marked failed. The cases cover the temporary folder path, fresh temp files, a
 * copy that overwrites its target, copies that must leave the target unchanged, and deletes that
 * go to the trash.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "Latin1.h"
#include "UDM.h"

namespace {

// The "<missing>" marker makes an unreadable file compare unequal to any expected content, even an
// empty one.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

// The data module's temporary files, copy and delete to the trash, on real
// files in a scratch folder.
class FileServicesTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    // This folder becomes the data home whose Trash folder the delete test inspects.
    QTemporaryDir dataHome_;

  private slots:
    // Runs once before every other slot, so the variable is set before any TDM moves a file to the
    // trash.
    void initTestCase() {
        QVERIFY(scratch_.isValid() && dataHome_.isValid());
        // The trash is the one under the data folder of the freedesktop rules.
        qputenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit());
    }

    void temporaryFolderEndsWithASeparator() {
        // Three forms are checked: no trailing separator, a trailing "/", and empty, which falls
        // back to QDir::tempPath(). canonicalPath compares them despite symlinks and the appended
        // separator.
        for (QString given : {scratch_.path(), scratch_.path() + "/", QString()}) {
            TDM dm(given);
            const QString folder = PathFromCore(dm.TempFolder());
            QVERIFY2(folder.endsWith(QDir::separator()), qPrintable(folder));
            const QString expected = given.isEmpty() ? QDir::tempPath() : scratch_.path();
            QCOMPARE(QDir(folder).canonicalPath(), QDir(expected).canonicalPath());
        }
    }

    void freshTemporaryFilesAreNewEmptyAndKept() {
        TDM dm(scratch_.path());
        const QString first = PathFromCore(dm.NewTempFile());
        const QString second = PathFromCore(dm.NewTempFile());
        QVERIFY(first != second);
        for (const QString& path : {first, second}) {
            const QFileInfo file(path);
            QVERIFY2(file.isFile(), qPrintable(path));
            // The files must exist and be empty after the QTemporaryFile inside NewTempFile has
            // gone.
            QCOMPARE(file.size(), 0);
            QVERIFY(file.fileName().startsWith("tmp"));
            QCOMPARE(file.absolutePath(), QDir(scratch_.path()).absolutePath());
        }
        TDM nowhere(scratch_.filePath("no/such/folder"));
        // A folder that does not exist gives an empty string rather than a path.
        QCOMPARE(nowhere.NewTempFile(), std::string());
    }

    void copyReplacesTheTargetWithoutAsking() {
        TDM dm(scratch_.path());
        // Eleven bytes, including NUL, CR LF and 0xFF, so the copy has to be byte-exact. The
        // explicit length keeps the embedded NUL from cutting the data short.
        const QByteArray plan("\x01\x00\r\nbinary\xff", 11);
        const QString source = scratch_.filePath("Velma.fsn");
        const QString target = scratch_.filePath("Chosen.fsn");
        Put(source, plan);
        // The old target is longer than the plan, so any leftover tail would show in the
        // comparison.
        Put(target, "an older, longer plan that must go entirely");
        QVERIFY(dm.CopyFile(PathToCore(source), PathToCore(target)));
        QCOMPARE(Contents(target), plan);
        QCOMPARE(Contents(source), plan);

        // Relative names are taken from the working folder.
        const QString before = QDir::currentPath();
        QDir::setCurrent(scratch_.path());
        const bool relative = dm.CopyFile("Velma.fsn", "Relative.fsn");
        // The working folder is restored before QVERIFY, which would otherwise return early and
        // leave it changed for later tests.
        QDir::setCurrent(before);
        QVERIFY(relative);
        QCOMPARE(Contents(scratch_.filePath("Relative.fsn")), plan);
    }

    void aFailedCopyLeavesTheTargetAlone() {
        TDM dm(scratch_.path());
        const QString target = scratch_.filePath("Keep.pln");
        Put(target, "kept");
        struct Case {
            const char* why;
            QString from;
            QString to;
        };
        // Each case must fail: the source is missing, the source is a folder, or the target's
        // folder does not exist.
        const Case cases[] = {
            {"missing source", scratch_.filePath("missing.fsn"), target},
            {"a folder as source", scratch_.path(), target},
            {"target folder missing", target, scratch_.filePath("no/such/Out.pln")},
        };
        for (const Case& c : cases) {
            QVERIFY2(!dm.CopyFile(PathToCore(c.from), PathToCore(c.to)), c.why);
            // The target is checked after every failed copy, so a partial write in any case is
            // caught.
            QCOMPARE(Contents(target), QByteArray("kept"));
        }
    }

    void deleteMovesTheFileToTheTrash() {
        TDM dm(scratch_.path());
        const QString path = scratch_.filePath("FS98.pln");
        Put(path, "plan");
        QVERIFY(dm.DeleteToTrash(PathToCore(path)));
        QVERIFY(!QFileInfo::exists(path));
        const QStringList trashed =
            QDir(dataHome_.filePath("Trash/files")).entryList({"FS98*"}, QDir::Files);
        QCOMPARE(trashed.size(), 1);
        QCOMPARE(Contents(dataHome_.filePath("Trash/files/" + trashed[0])), QByteArray("plan"));

        // Once the file is gone, a second delete fails. A folder is refused and stays in place.
        QVERIFY(!dm.DeleteToTrash(PathToCore(path)));
        QVERIFY(!dm.DeleteToTrash(PathToCore(scratch_.path())));
        QVERIFY(QFileInfo(scratch_.path()).isDir());
    }
};

QTEST_MAIN(FileServicesTest)
#include "FileServices_qtest.moc"
