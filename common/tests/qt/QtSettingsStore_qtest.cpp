#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/core/PilotSettings.h"
#include "common/core/RuntimeError.h"
#include "common/qt/Application.h"
#include "common/qt/QtSettingsStore.h"
#include "common/tests/qt/EnvironmentScope.h"
#include "common/tests/qt/ThrownMessage.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/tests/FileSizeLimit.h"
#endif

namespace common {

namespace {

// Two whole sets of the pilot's settings, different in every value.
const PilotSettings kSetA{"ANNA", "VLM1", "1", "/flights/a", "/plans/a"};
const PilotSettings kSetB{"BRUNO", "VLM2", "2", "/flights/b", "/plans/b"};

// The five values as the INI file holds them.
QStringList StoredFive(const QString& ini) {
    QSettings raw(ini, QSettings::IniFormat);
    QStringList five;
    for (const char* name : {"PilotName", "ID", "Number", "Flightdir", "FS2k4dir"})
        five << raw.value(name).toString();
    return five;
}

QStringList FiveOf(const PilotSettings& s) {
    return {QString::fromStdString(s.PilotName), QString::fromStdString(s.ID),
            QString::fromStdString(s.Number), QString::fromStdString(s.FlightDir),
            QString::fromStdString(s.FS2k4dir)};
}

// The child process of the kill test: saves the two sets in turn, the way
// the pilot dialog saves, telling its parent after each save, until killed.
int SaveUntilKilled(const QString& ini) {
    QtSettingsStore store(ini);
    PilotSettings current;
    for (long round = 0;; ++round) {
        SavePilotSettings(store, round % 2 ? kSetA : kSetB, current);
        std::fputs("saved\n", stdout);
        std::fflush(stdout);
    }
}

const char* const kSaveUntilKilled = "--save-until-killed";

// The child process of the lock test: loads the settings, saves the other set
// once as the pilot dialog does, and tells its parent the name it loaded and
// the error of the save.
int LoadAndSaveOnce(const QString& ini) {
    QtSettingsStore store(ini);
    PilotSettings current;
    LoadPilotSettings(store, current, "/home/x");
    std::printf("%s\n", current.PilotName.c_str());
    std::printf("%s\n",
                qPrintable(ThrownMessage([&] { SavePilotSettings(store, kSetB, current); })));
    return 0;
}

const char* const kLoadAndSaveOnce = "--load-and-save-once";

}  // namespace

// The real store against an INI file in a temporary configuration folder.
class QtSettingsStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir config_;

  private slots:
    void init() {
        QVERIFY(config_.isValid());
        QFile::remove(config_.filePath("Quorvex2004.ini"));
        QFile::remove(config_.filePath("Quorvex2004.ini.lock"));
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    }

    void liveInTheUsersConfigurationFolder() {
        QCOMPARE(QtSettingsStore::DefaultLocation(), config_.filePath("Quorvex2004.ini"));
    }

#ifdef Q_OS_UNIX
    // The base-folder rules count XDG_CONFIG_HOME only as an absolute path: a
    // relative one (or none) means ~/.config, wherever the program starts.
    void aRelativeConfigurationFolderMeansTheOneInHome() {
        QTemporaryDir home, elsewhere;
        EnvironmentScope env;
        env.Set("HOME", QFile::encodeName(home.path()));
        const QString before = QDir::currentPath();
        const QString ini = home.filePath(".config/Quorvex2004.ini");
        for (const char* xdg : {"config", "./config", "~/config", ""}) {
            env.Set("XDG_CONFIG_HOME", xdg);
            for (const QString& start : {home.path(), elsewhere.path()}) {
                QVERIFY(QDir::setCurrent(start));
                QCOMPARE(QtSettingsStore::DefaultLocation(), ini);
                QtSettingsStore store;
                store.Write("", "PilotName", xdg);
            }
            QCOMPARE(StoredFive(ini).value(0), QString::fromLatin1(xdg));
        }
        env.Unset("XDG_CONFIG_HOME");
        QCOMPARE(QtSettingsStore::DefaultLocation(), ini);
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
        QCOMPARE(
            QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList{".config"});
    }
#endif

    void saveThenLoadGivesTheFiveValuesBack() {
        {
            QtSettingsStore store;
            PilotSettings current;
            LoadPilotSettings(store, current, "/home/x");
            QCOMPARE(QString::fromStdString(current.FlightDir), QStringLiteral("/home/x"));
            SavePilotSettings(store, {"ANNA", "VLM7", "7", "/data/fl, ights", "/plans"}, current);
        }
        QSettings raw(config_.filePath("Quorvex2004.ini"), QSettings::IniFormat);
        QVERIFY(raw.childKeys().contains("Flightdir"));
        QVERIFY(!raw.childKeys().contains("FlightDir"));

        QtSettingsStore again;
        PilotSettings loaded;
        LoadPilotSettings(again, loaded, "/home/x");
        QCOMPARE(QString::fromStdString(loaded.PilotName), QStringLiteral("ANNA"));
        QCOMPARE(QString::fromStdString(loaded.ID), QStringLiteral("VLM7"));
        QCOMPARE(QString::fromStdString(loaded.Number), QStringLiteral("7"));
        QCOMPARE(QString::fromStdString(loaded.FlightDir), QStringLiteral("/data/fl, ights"));
        QCOMPARE(QString::fromStdString(loaded.FS2k4dir), QStringLiteral("/plans"));
    }

    void emptyValuesSubkeysAndValuesOfAnotherType() {
        {
            QSettings raw(config_.filePath("Quorvex2004.ini"), QSettings::IniFormat);
            raw.setValue("FLIGHTDIR", QString());
            raw.setValue("Number", QStringList{"a", "b"});
            raw.setValue("Files/H0", "/r/Report.log");
        }
        QtSettingsStore store;
        QCOMPARE(QString::fromStdString(store.Read("", "FlightDir", "C:\\")), QString());
        QCOMPARE(QString::fromStdString(store.Read("Files", "h0", "")),
                 QStringLiteral("/r/Report.log"));
        // A list is not text.
        QCOMPARE(ThrownMessage([&] { store.Read("", "Number", "None"); }),
                 QStringLiteral("Invalid data type for 'Number'"));
        store.Write("", "flightdir", "/new");
        QCOMPARE(QString::fromStdString(store.Read("", "FlightDir", "")), QStringLiteral("/new"));
        store.DeleteSubkey("Files");
        QCOMPARE(QString::fromStdString(store.Read("Files", "H0", "gone")), QStringLiteral("gone"));
    }

    // The file holds what a person types, in UTF-8. Folders, recent files and
    // the font reach the core as file names, so a folder with any characters
    // is found; the pilot's texts reach it as Latin-1, as reports hold them.
    // Each value written back as it was read leaves the file as it was.
    void eachValueCrossesInItsOwnKindAndComesBackUnchanged() {
        const QString folder = config_.filePath(QString::fromUtf8("Полёты"));
        QVERIFY(QDir().mkpath(folder));
        const std::string polety = "\xD0\x9F\xD0\xBE\xD0\xBB\xD1\x91\xD1\x82\xD1\x8B";
        struct Case {
            const char* subkey;
            const char* name;
            QString typed;     // as the file holds it
            std::string core;  // as the core gets it
        };
        const Case cases[] = {
            {"", "FS2k4dir", QString::fromUtf8("/home/pilot/Flüge"), "/home/pilot/Fl\xC3\xBCge"},
            {"", "FlightDir", folder, config_.path().toStdString() + "/" + polety},
            {"", "Font", QString::fromUtf8("Schrift Ä"), "Schrift \xC3\x84"},
            {"", "ID", QString(40000, QLatin1Char('V')), std::string(40000, 'V')},
            {"", "Number", "No. 7", "No. 7"},
            {"", "PilotName", QString::fromUtf8("Jörg"), "J\xF6rg"},
            {"Files", "H0", QString::fromUtf8("/home/pilot/Полёты/Report.log"),
             "/home/pilot/" + polety + "/Report.log"},
        };
        // Laid out as the store writes it: values of a group in name order.
        QString typed = "[General]\n";
        for (const Case& c : cases) {
            if (*c.subkey && !typed.contains("[Files]")) typed += "\n[Files]\n";
            typed += QString("%1=%2\n").arg(c.name, c.typed);
        }
        const QByteArray bytes = typed.toUtf8();
        const QString ini = config_.filePath("Quorvex2004.ini");
        {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }

        QtSettingsStore store;
        for (const Case& c : cases) {
            const std::string read = store.Read(c.subkey, c.name, "?");
            QVERIFY2(read == c.core, c.name);
            store.Write(c.subkey, c.name, read);
        }
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        QVERIFY(std::filesystem::is_directory(ReadFlightDir(store)));
    }

    // A pilot's text typed into the file in characters outside Latin-1
    // reaches the core with a "?" for each; written back as it was read it
    // stays as typed, and any other text takes its place.
    void aTextWrittenBackAsReadKeepsWhatWasTyped() {
        const QString ini = config_.filePath("Quorvex2004.ini");
        const QByteArray typed("[General]\nPilotName=\u0141ukasz \U0001F6E9\n");
        {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(typed), typed.size());
        }
        QtSettingsStore store;
        const std::string read = store.Read("", "PilotName", "None");
        QCOMPARE(read, std::string("?ukasz ?"));
        store.Write("", "PilotName", read);
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), typed);
        file.close();

        store.Write("", "PilotName", "?ukasz ?!");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[General]\nPilotName=?ukasz ?!\n"));
    }

    void aWriteThatCannotBeStoredFails() {
        // A plain file where the folder should be: no user, root included, can create it.
        QFile blocker(config_.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QtSettingsStore store(config_.filePath("blocker/Quorvex2004.ini"));
        QCOMPARE(ThrownMessage([&] { store.Write("", "PilotName", "X"); }),
                 QStringLiteral("Failed to set data for 'PilotName'"));
    }

#ifdef Q_OS_UNIX
    // A full disk: the file-size limit makes every store of the file fail, root's too.
    void aFailedWriteStaysUndoneAndTheNextWriteStandsOnItsOwn() {
        QtSettingsStore store;
        store.Write("", "PilotName", "OLD");

        QStringList failures;
        std::string pilotMeanwhile, numberMeanwhile;
        {
            FileSizeLimit none(0);
            QVERIFY(none.Applied());
            for (const char* name : {"PilotName", "Number"}) {
                try {
                    store.Write("", name, "NEW");
                } catch (const RuntimeError& e) {
                    failures << e.what();
                }
            }
            pilotMeanwhile = store.Read("", "PilotName", "None");
            numberMeanwhile = store.Read("", "Number", "None");
        }

        QCOMPARE(failures, (QStringList{"Failed to set data for 'PilotName'",
                                        "Failed to set data for 'Number'"}));
        QCOMPARE(QString::fromStdString(pilotMeanwhile), QStringLiteral("OLD"));
        QCOMPARE(QString::fromStdString(numberMeanwhile), QStringLiteral("None"));

        store.Write("", "ID", "V1");
        QSettings raw(config_.filePath("Quorvex2004.ini"), QSettings::IniFormat);
        QCOMPARE(raw.value("PilotName").toString(), QStringLiteral("OLD"));
        QVERIFY(!raw.contains("Number"));
        QCOMPARE(raw.value("ID").toString(), QStringLiteral("V1"));
    }

    // A FIFO at the file's place: opening it to read would wait for a writer
    // that never comes. The program starts with the defaults at once, a Save
    // fails with its error rather than being lost, and the FIFO stays.
    void aFifoAtTheFilesPlaceIsNeitherOpenedNorReplaced() {
        const QString ini = config_.filePath("Quorvex2004.ini");
        const QByteArray fifo = QFile::encodeName(ini);
        QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
        // Should the store open the FIFO anyway, a writer comes after a while
        // and goes at once, so the test fails rather than hangs.
        std::atomic<bool> done{false}, rescued{false};
        std::thread rescuer([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (std::chrono::steady_clock::now() < deadline) continue;
                const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    rescued = true;
                    ::close(fd);
                }
            }
        });
        QtSettingsStore store;
        PilotSettings loaded;
        LoadPilotSettings(store, loaded, "/home/x");
        const QString saved = ThrownMessage([&] { SavePilotSettings(store, kSetA, loaded); });
        const QString font = ThrownMessage([&] { store.Write("", "Font", "Mono"); });
        const QString files = ThrownMessage([&] { store.DeleteSubkey("Files"); });
        done = true;
        rescuer.join();

        QVERIFY2(!rescued, "the store waited on the FIFO");
        QCOMPARE(FiveOf(loaded), (QStringList{"None", "None", "None", "/home/x", "/home/x"}));
        QCOMPARE(saved, QStringLiteral("Failed to set data for 'PilotName'"));
        QCOMPARE(font, QStringLiteral("Failed to set data for 'Font'"));
        QVERIFY(files.startsWith("Failed to create key "));
        struct stat status {};
        QCOMPARE(::lstat(fifo.constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }

    // A FIFO where QSettings puts the lock file of a write: finding a lock
    // there, it opens it to read whose it is, which waits for a writer that
    // never comes, and then waits for the lock to go. The pilot dialog's Save
    // (in a program of its own, which the test can end) fails at once with
    // its error; the settings are read all the same, the file and the FIFO
    // stay.
    void aFifoAtTheLockFilesPlaceFailsTheSaveAtOnce() {
        const QString ini = config_.filePath("Quorvex2004.ini");
        {
            QtSettingsStore store(ini);
            PilotSettings current;
            SavePilotSettings(store, kSetA, current);
        }
        const QByteArray lock = QFile::encodeName(ini + ".lock");
        QCOMPARE(mkfifo(lock.constData(), 0600), 0);
        QProcess saver;
        saver.start(QCoreApplication::applicationFilePath(), {kLoadAndSaveOnce, ini});
        const bool ended = saver.waitForFinished(10000);
        if (!ended) {
            saver.kill();
            saver.waitForFinished();
        }
        QVERIFY2(ended, "the save waited on the FIFO");
        QCOMPARE(QString::fromLatin1(saver.readAllStandardOutput()),
                 QStringLiteral("ANNA\nFailed to set data for 'PilotName'\n"));
        QCOMPARE(StoredFive(ini), FiveOf(kSetA));
        struct stat status {};
        QCOMPARE(::lstat(lock.constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }
#endif

    // The pilot dialog's Save killed at any moment: the file holds the five
    // values of one Save or of the other, never some of each.
    void aSaveKilledAnywhereLeavesOneWholeSet() {
        const QString ini = config_.filePath("Quorvex2004.ini");
        {
            QtSettingsStore store(ini);
            PilotSettings current;
            SavePilotSettings(store, kSetA, current);
        }
        const QStringList a = FiveOf(kSetA), b = FiveOf(kSetB);
        for (int kill = 0; kill < 40; ++kill) {
            QProcess saver;
            saver.start(QCoreApplication::applicationFilePath(), {kSaveUntilKilled, ini});
            QVERIFY(saver.waitForReadyRead(20000));
            QTest::qSleep(QRandomGenerator::global()->bounded(1, 15));
            saver.kill();
            QVERIFY(saver.waitForFinished(20000));
            QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
            // A writer killed between creating QSettings' lock file and
            // writing its owner into it leaves an empty one, which the next
            // writer waits out for 30 seconds; that is Qt's own matter.
            QFile::remove(ini + ".lock");
            const QStringList stored = StoredFive(ini);
            QVERIFY2(stored == a || stored == b, qPrintable(stored.join(", ")));
        }
    }

    void anErrorInAHandlerShowsTheBoxAndTheProgramRunsOn() {
        QStringList shown;
        Application::SetErrorSink([&](const QString& text) { shown << text; });
        QPushButton button;
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            throw errors::CannotOpenFile("/x/FS98.log");
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(shown,
                 (QStringList{"Cannot open file /x/FS98.log", "Cannot open file /x/FS98.log"}));
        Application::SetErrorSink(nullptr);
    }
};

}  // namespace common

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], common::kSaveUntilKilled) == 0)
        return common::SaveUntilKilled(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], common::kLoadAndSaveOnce) == 0)
        return common::LoadAndSaveOnce(QString::fromLocal8Bit(argv[2]));
    common::Application app(argc, argv);
    common::QtSettingsStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QtSettingsStore_qtest.moc"
