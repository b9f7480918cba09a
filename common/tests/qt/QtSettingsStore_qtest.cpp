#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "common/core/PilotSettings.h"
#include "common/core/RuntimeError.h"
#include "common/qt/Application.h"
#include "common/qt/QtSettingsStore.h"
#include "common/tests/qt/ThrownMessage.h"

#ifdef Q_OS_UNIX
#include "common/tests/FileSizeLimit.h"
#endif

namespace common {

// The real store against an INI file in a temporary configuration folder.
class QtSettingsStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir config_;

  private slots:
    void init() {
        QVERIFY(config_.isValid());
        QFile::remove(config_.filePath("Quorvex2004.ini"));
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    }

    void liveInTheUsersConfigurationFolder() {
        QCOMPARE(QtSettingsStore::DefaultLocation(), config_.filePath("Quorvex2004.ini"));
    }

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
#endif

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
    common::Application app(argc, argv);
    common::QtSettingsStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QtSettingsStore_qtest.moc"
