#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <system_error>

#include "common/core/RuntimeError.h"
#include "common/qt/Latin1.h"
#include "common/tests/OtherUser.h"
#include "common/tests/qt/EnvironmentScope.h"
#include "common/tests/qt/LoggedWarnings.h"
#include "conversion/core/FS2000Plan.h"
#include "conversion/core/FSNavigatorPlan.h"
#include "conversion/core/PlanFile.h"
#include "workbench/qt/UDM.h"
#include "workbench/tests/FakeServices.h"

namespace workbench {

namespace {

using common::EnvironmentScope;
using common::testing::AsOtherUser;
using common::testing::kOtherUser;

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Writes a plan under a fixed name in the temporary folder, as the converters
// do; the error's text, or "" when it was written.
QString WritePlan(TDM& dm, const char* name) {
    try {
        conversion::PlanFile plan(dm.TempFolder() + name);
        plan.Write("the pilot's plan");
        plan.Close();
    } catch (const common::RuntimeError& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

// A folder shared by every user, as the system's temporary folder is.
struct SharedFolder {
    QTemporaryDir dir;
    SharedFolder() { chmod(QFile::encodeName(dir.path()).constData(), 01777); }
    QByteArray Name(const QString& name) const { return QFile::encodeName(dir.filePath(name)); }
};

// The rights of the file itself, not of what a link at the name names.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The folder the data module keeps its files in, without the separator.
QString FolderOf(TDM& dm) {
    const QString folder = common::PathFromCore(dm.TempFolder());
    return folder.endsWith(QDir::separator()) ? folder.chopped(1) : folder;
}

// A folder of this user's own, closed to everyone else, and no link.
bool IsOwnPrivateFolder(const QString& path) {
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == geteuid() && (st.st_mode & 07777) == 0700;
}

// The names the workbench has used or might use for its folder in the shared
// temporary folder: fixed ones, and the pattern for a fresh one taken
// literally.
QStringList FixedFolderNames() {
    return {"quorvexdesk-" + QString::number(geteuid()), "quorvexdesk", "quorvexdesk-XXXXXX"};
}

}  // namespace

// The data module's temporary files, copy and delete to the trash, on real
// files in a scratch folder.
class FileServicesTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    QTemporaryDir dataHome_;
    QTemporaryDir cacheHome_;

    // Where the workbench keeps its folder when there is no runtime folder.
    QString CacheFolder() const { return cacheHome_.filePath("velmara/quorvexdesk"); }

  private slots:
    void initTestCase() {
        QVERIFY(scratch_.isValid() && dataHome_.isValid() && cacheHome_.isValid());
        // The trash is the one under the data folder of the freedesktop rules.
        qputenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome_.path()));
        // The session's runtime folder is set by the cases that want one.
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // Without a runtime folder (su, sudo -u, cron) the folder is the user's
    // own in the cache folder, the same at each start, whatever the shared
    // temporary folder is or holds: nothing is left there.
    void withoutARuntimeFolderTheFolderIsTheSameOwnOneAtEachStart() {
        const EnvironmentScope keep{"TMPDIR"};
        SharedFolder shared;
        // The shared folder, none, and one taken from wherever the program starts.
        for (const QByteArray& tmpdir : {shared.Name(""), QByteArray(), QByteArray("relative")}) {
            tmpdir.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);
            TDM dm, nextStart;
            QString folder;
            try {
                folder = common::PathFromCore(dm.TempFolder());
            } catch (const common::RuntimeError& e) {
                QFAIL(qPrintable(tmpdir + ": " + e.what()));
            }
            QVERIFY2(folder.endsWith(QDir::separator()), qPrintable(folder));
            QCOMPARE(FolderOf(dm), CacheFolder());
            QVERIFY2(IsOwnPrivateFolder(CacheFolder()), tmpdir.constData());
            QVERIFY2(IsOwnPrivateFolder(QFileInfo(CacheFolder()).path()), tmpdir.constData());
            QCOMPARE(WritePlan(dm, "FS98.pln"), QString());
            QCOMPARE(FolderOf(nextStart), CacheFolder());
            QCOMPARE(Contents(CacheFolder() + "/FS98.pln"), QByteArray("the pilot's plan"));
            QVERIFY2(QDir(shared.dir.path()).isEmpty(), tmpdir.constData());
        }
    }

    // The session's runtime folder is used when it is a real folder of the
    // user's own that nobody else may enter; any other is passed over for
    // the user's own in the cache folder, and nothing is made in it.
    void theRuntimeFolderOnlyWhenItIsTheUsersAlone() {
        const EnvironmentScope keep{"XDG_RUNTIME_DIR"};
        enum class Used { Runtime, Cache, None };
        struct Case {
            const char* why;
            // Makes the runtime folder to name in the given scratch folder.
            std::function<QString(const QDir& in)> runtime;
            Used used;
            bool needsRoot = false;
        };
        const auto folder = [](mode_t mode) {
            return [mode](const QDir& in) {
                const QString path = in.filePath("run");
                mkdir(QFile::encodeName(path).constData(), mode);
                chmod(QFile::encodeName(path).constData(), mode);
                return path;
            };
        };
        const Case cases[] = {
            {"a private folder of the user's", folder(0700), Used::Runtime},
            {"not set", [](const QDir&) { return QString(); }, Used::Cache},
            {"a relative name", [](const QDir&) { return QStringLiteral("run"); }, Used::Cache},
            {"a folder others may enter", folder(0755), Used::Cache},
            {"a folder open to all", folder(01777), Used::Cache},
            {"another user's folder",
             [&](const QDir& in) {
                 const QString path = folder(0700)(in);
                 chown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser);
                 return path;
             },
             Used::Cache, true},
            {"a link to a private folder of the user's",
             [&](const QDir& in) {
                 const QString target = folder(0700)(in);
                 symlink(QFile::encodeName(target).constData(),
                         QFile::encodeName(in.filePath("link")).constData());
                 return in.filePath("link");
             },
             Used::Cache},
            {"a file",
             [](const QDir& in) {
                 Put(in.filePath("run"), "");
                 return in.filePath("run");
             },
             Used::Cache},
            // The user's own doing: said, not worked around.
            {"a private folder whose name for the workbench is a file",
             [&](const QDir& in) {
                 const QString path = folder(0700)(in);
                 Put(path + "/quorvexdesk", "");
                 return path;
             },
             Used::None},
        };
        for (const Case& c : cases) {
            if (c.needsRoot && geteuid() != 0) continue;
            QTemporaryDir home;
            QDir(CacheFolder()).removeRecursively();
            const QString runtime = c.runtime(QDir(home.path()));
            runtime.isEmpty() ? qunsetenv("XDG_RUNTIME_DIR")
                              : qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
            const QStringList before =
                QDir(home.filePath("run")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

            TDM dm;
            if (c.used == Used::None) {
                QCOMPARE(WritePlan(dm, "FS98.pln"),
                         "Cannot create file " + QDir(runtime).filePath("quorvexdesk/"));
                continue;
            }
            const QString own = FolderOf(dm);
            QVERIFY2(IsOwnPrivateFolder(own), c.why);
            QCOMPARE(WritePlan(dm, "FS98.pln"), QString());
            QCOMPARE(own, c.used == Used::Runtime ? QDir(runtime).filePath("quorvexdesk")
                                                  : CacheFolder());
            // The next start finds it again, with what it held.
            TDM nextStart;
            QCOMPARE(FolderOf(nextStart), own);
            QCOMPARE(Contents(own + "/FS98.pln"), QByteArray("the pilot's plan"));
            if (c.used == Used::Cache)
                QVERIFY2(
                    QDir(home.filePath("run")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) ==
                        before,
                    c.why);
        }
    }

    void freshTemporaryFilesAreNewEmptyAndKept() {
        TDM dm;
        const QString first = common::PathFromCore(dm.NewTempFile());
        const QString second = common::PathFromCore(dm.NewTempFile());
        QVERIFY(first != second);
        for (const QString& path : {first, second}) {
            const QFileInfo file(path);
            QVERIFY2(file.isFile(), qPrintable(path));
            QCOMPARE(file.size(), 0);
            QVERIFY(file.fileName().startsWith("tmp"));
            QCOMPARE(file.absolutePath(), FolderOf(dm));
        }
        const EnvironmentScope keep{"XDG_CACHE_HOME"};
        Put(scratch_.filePath("file"), "in the way");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch_.filePath("file/cache")));
        TDM nowhere;
        QCOMPARE(nowhere.NewTempFile(), std::string());
    }

    void copyReplacesTheTargetWithoutAsking() {
        TDM dm;
        const QByteArray plan("\x01\x00\r\nbinary\xff", 11);
        const QString source = scratch_.filePath("Velma.fsn");
        const QString target = scratch_.filePath("Chosen.fsn");
        Put(source, plan);
        Put(target, "an older, longer plan that must go entirely");
        QVERIFY(dm.CopyFileOver(common::PathToCore(source), common::PathToCore(target)));
        QCOMPARE(Contents(target), plan);
        QCOMPARE(Contents(source), plan);

        // Relative names are taken from the working folder.
        const QString before = QDir::currentPath();
        QDir::setCurrent(scratch_.path());
        const bool relative = dm.CopyFileOver("Velma.fsn", "Relative.fsn");
        QDir::setCurrent(before);
        QVERIFY(relative);
        QCOMPARE(Contents(scratch_.filePath("Relative.fsn")), plan);
    }

    void aFailedCopyLeavesTheTargetAlone() {
        TDM dm;
        const QString target = scratch_.filePath("Keep.pln");
        Put(target, "kept");
        struct Case {
            const char* why;
            QString from;
            QString to;
        };
        const Case cases[] = {
            {"missing source", scratch_.filePath("missing.fsn"), target},
            {"a folder as source", scratch_.path(), target},
            {"target folder missing", target, scratch_.filePath("no/such/Out.pln")},
        };
        for (const Case& c : cases) {
            QVERIFY2(!dm.CopyFileOver(common::PathToCore(c.from), common::PathToCore(c.to)), c.why);
            QCOMPARE(Contents(target), QByteArray("kept"));
        }
    }

    // The page tells the pilot in the pilot's words; why the system refused
    // is known only here, so it goes to the log.
    void aFailedCopyLogsTheSystemsReason() {
        TDM dm;
        const QString source = scratch_.filePath("Velma.fsn");
        Put(source, "plan");
        const QString target = scratch_.filePath("no/such/Out.pln");
        const common::LoggedWarnings log;
        QVERIFY(!dm.CopyFileOver(common::PathToCore(source), common::PathToCore(target)));
        const QStringList logged = log.Holding(QStringLiteral("Cannot create file"));
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged[0].contains(QString::fromStdString(
                     std::error_code(ENOENT, std::generic_category()).message())),
                 qPrintable(logged[0]));
    }

    // Another user's files at the fixed names in the shared folder, made
    // before the pilot's first conversion, are neither written nor followed,
    // and what the pilot wrote stays closed to that user.
    void anotherUsersFilesAtTheFixedNamesAreLeftAlone() {
        if (geteuid() != 0) QSKIP("acting as a second user needs root");
        const EnvironmentScope keep{"TMPDIR"};
        QTemporaryDir home;
        const QString logbook = home.filePath("logbook.txt");
        Put(logbook, "the pilot's logbook");
        const QByteArray logbookName = QFile::encodeName(logbook);
        struct Case {
            const char* name;
            std::function<bool(const QByteArray& at)> plant;
            QByteArray left;  // read at the name in the shared folder afterwards
        };
        const Case cases[] = {
            {"FS98.pln",
             [&](const QByteArray& at) {
                 return symlink(logbookName.constData(), at.constData()) == 0;
             },
             "the pilot's logbook"},
            {"Velma.fsn",
             [](const QByteArray& at) {
                 const int fd = open(at.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                 return fd >= 0 && fchmod(fd, 0666) == 0 && close(fd) == 0;
             },
             ""},
        };
        for (const Case& c : cases) {
            SharedFolder shared;
            const QByteArray at = shared.Name(c.name);
            QVERIFY2(AsOtherUser([&] { return c.plant(at); }), c.name);

            qputenv("TMPDIR", shared.Name(""));
            TDM dm;
            QCOMPARE(WritePlan(dm, c.name), QString());
            const QString own = FolderOf(dm);
            QCOMPARE(Contents(QDir(own).filePath(c.name)), QByteArray("the pilot's plan"));
            QCOMPARE(Contents(logbook), QByteArray("the pilot's logbook"));
            QCOMPARE(Contents(shared.dir.filePath(c.name)), c.left);

            const QByteArray ownName = QFile::encodeName(own);
            const QByteArray planName = QFile::encodeName(QDir(own).filePath(c.name));
            QVERIFY2(AsOtherUser([&] {
                         return open(planName.constData(), O_RDONLY) < 0 && errno == EACCES &&
                                open(ownName.constData(), O_RDONLY | O_DIRECTORY) < 0;
                     }),
                     "the other user reads the pilot's folder");
        }
    }

    // Every name the workbench might pick for its folder taken first, by
    // another user's folder, file or link, or by a link of the pilot's own,
    // with a runtime folder open to all: both conversions still write their
    // plans, into a folder of the pilot's alone, and what was planted is left
    // as it was.
    void namesTakenFirstNeverStopAConversion() {
        if (geteuid() != 0) QSKIP("acting as a second user needs root");
        const EnvironmentScope keep{"XDG_RUNTIME_DIR", "TMPDIR"};
        QTemporaryDir planner;
        const QString plannerFile = planner.filePath("plan.wpt");
        Put(plannerFile, "FP\r\nROME TO NAPLES\r\n     0\r\n");
        struct Case {
            const char* why;
            bool byOtherUser;
            std::function<bool(const QByteArray& at, const QByteArray& open)> plant;
        };
        const Case cases[] = {
            {"another user's folder open to all", true,
             [](const QByteArray& at, const QByteArray&) {
                 return mkdir(at.constData(), 0777) == 0 && chmod(at.constData(), 0777) == 0;
             }},
            {"another user's file", true,
             [](const QByteArray& at, const QByteArray&) {
                 const int fd = ::open(at.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                 return fd >= 0 && fchmod(fd, 0666) == 0 && close(fd) == 0;
             }},
            {"another user's link to a folder open to all", true,
             [](const QByteArray& at, const QByteArray& open) {
                 return symlink(open.constData(), at.constData()) == 0;
             }},
            {"the pilot's own link to a folder of the pilot's", false,
             [](const QByteArray& at, const QByteArray& open) {
                 return symlink(open.constData(), at.constData()) == 0;
             }},
        };
        for (const Case& c : cases) {
            SharedFolder shared;
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared.dir.path()));
            qputenv("TMPDIR", QFile::encodeName(shared.dir.path()));
            const QByteArray openFolder = shared.Name("open");
            const auto makeOpen = [&] {
                return mkdir(openFolder.constData(), 0777) == 0 &&
                       chmod(openFolder.constData(), c.byOtherUser ? 0777 : 0700) == 0;
            };
            QVERIFY2(c.byOtherUser ? AsOtherUser(makeOpen) : makeOpen(), c.why);
            for (const QString& name : FixedFolderNames()) {
                const QByteArray at = shared.Name(name);
                const auto plant = [&] { return c.plant(at, openFolder); };
                QVERIFY2(c.byOtherUser ? AsOtherUser(plant) : plant(), c.why);
            }

            TDM dm;
            FakeDialogs dialogs;
            conversion::ConversionOutput output;
            const std::string fileName = common::PathToCore(plannerFile);
            try {
                conversion::ConvertToFSNavigator(fileName, dm, output);
                QCOMPARE(QFileInfo(common::PathFromCore(output.OutFile)).size(), 400);
                conversion::ConvertToFS2000Plan(fileName, 10000, dm, dialogs, output);
            } catch (const common::RuntimeError& e) {
                QFAIL(qPrintable(QString(c.why) + ": " + e.what()));
            }
            QVERIFY2(dialogs.messages.empty() && dialogs.errors.empty(), c.why);
            const QFileInfo plan(common::PathFromCore(output.OutFile));
            QVERIFY2(Contents(plan.filePath()).startsWith("[FlightPlan]\r\n"), c.why);
            QVERIFY2(IsOwnPrivateFolder(plan.path()), c.why);
            QCOMPARE(plan.path(), CacheFolder());
            QVERIFY2(!dm.NewTempFile().empty(), c.why);
            QVERIFY2(QDir(shared.dir.filePath("open")).isEmpty(), c.why);
            for (const QString& name : FixedFolderNames()) {
                const QFileInfo planted(shared.dir.filePath(name));
                if (planted.isDir() && !planted.isSymLink())
                    QVERIFY2(QDir(planted.filePath()).isEmpty(), c.why);
                if (planted.isFile()) QCOMPARE(planted.size(), 0);
            }
        }
    }

    // The folder taken away while the workbench runs (a cleaner): the next
    // conversion makes it again, and no other user can take its name first.
    void aFolderTakenAwayIsMadeAgain() {
        if (geteuid() != 0) QSKIP("acting as a second user needs root");
        TDM dm;
        const QString first = FolderOf(dm);
        QVERIFY(QDir(first).removeRecursively());
        const QByteArray name = QFile::encodeName(first);
        QVERIFY(!AsOtherUser([&] { return mkdir(name.constData(), 0777) == 0; }));

        QCOMPARE(WritePlan(dm, "FS98.pln"), QString());
        QCOMPARE(FolderOf(dm), first);
        QVERIFY(IsOwnPrivateFolder(first));
        QCOMPARE(Contents(first + "/FS98.pln"), QByteArray("the pilot's plan"));
    }

    void deleteMovesTheFileToTheTrash() {
        TDM dm;
        const QString path = scratch_.filePath("FS98.pln");
        Put(path, "plan");
        QVERIFY(dm.DeleteToTrash(common::PathToCore(path)));
        QVERIFY(!QFileInfo::exists(path));
        const QStringList trashed =
            QDir(dataHome_.filePath("Trash/files")).entryList({"FS98*"}, QDir::Files);
        QCOMPARE(trashed.size(), 1);
        QCOMPARE(Contents(dataHome_.filePath("Trash/files/" + trashed[0])), QByteArray("plan"));

        QVERIFY(!dm.DeleteToTrash(common::PathToCore(path)));
        QVERIFY(!dm.DeleteToTrash(common::PathToCore(scratch_.path())));
        QVERIFY(QFileInfo(scratch_.path()).isDir());
    }

    // A fresh account, without even a data folder: the file goes into a trash
    // made where the desktop's rules put it, or where none can be had it is
    // deleted; either way the current folder stays empty.
    void aMissingTrashIsMadeOrTheFileDeleted() {
        const EnvironmentScope keep{"XDG_DATA_HOME", "HOME"};
        struct Case {
            const char* why;
            const char* dataHome;  // "~/" is the fresh home; nullptr: not set
            const char* trash;     // in the fresh home; "": deleted
        };
        const Case cases[] = {
            {"a data folder that does not exist yet", "~/data/home", "data/home/Trash"},
            {"no data folder named", nullptr, ".local/share/Trash"},
            {"an empty data folder name", "", ".local/share/Trash"},
            {"a file where the data folder would be", "~/file/data", ""},
            {"a relative data folder, taken from the current one", "relative/data", ""},
        };
        for (const Case& c : cases) {
            QTemporaryDir home, current;
            Put(home.filePath("file"), "in the way");
            qputenv("HOME", QFile::encodeName(home.path()));
            QString dataHome = c.dataHome;
            if (dataHome.startsWith("~/")) dataHome = home.filePath(dataHome.mid(2));
            c.dataHome ? qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome))
                       : qunsetenv("XDG_DATA_HOME");
            const QString path = scratch_.filePath("FS98.pln");
            Put(path, "plan");

            TDM dm;
            const QString before = QDir::currentPath();
            QDir::setCurrent(current.path());
            const bool deleted = dm.DeleteToTrash(common::PathToCore(path));
            QDir::setCurrent(before);

            QVERIFY2(deleted && !QFileInfo::exists(path), c.why);
            QVERIFY2(QDir(current.path())
                         .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     c.why);
            if (!*c.trash) continue;
            const QDir trash(home.filePath(c.trash));
            QCOMPARE(Contents(trash.filePath("files/FS98.pln")), QByteArray("plan"));
            QVERIFY2(QFileInfo::exists(trash.filePath("info/FS98.pln.trashinfo")), c.why);
            for (const char* folder : {".", "files", "info"})
                QCOMPARE(ModeOf(trash.filePath(folder)), mode_t(0700));
        }
    }
};

}  // namespace workbench

QTEST_MAIN(workbench::FileServicesTest)
#include "FileServices_qtest.moc"
