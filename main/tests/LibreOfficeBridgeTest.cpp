// The LibreOffice bridge: its argument lists, its events and profiles around
// stand-in programs, and the real LibreOffice Calc: one already running does
// not take an editing's document, and an exported sheet converted to ".xlsx"
// imports back.
#include "main/core/LibreOfficeBridge.h"
#include "main/core/FlatOdsFile.h"
#include "main/core/SpreadsheetRules.h"
#include "shared/testing/TempRoot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

namespace tabulo {
namespace {

using testing::TempRoot;

// Runs the event loop until `done` or the deadline.
template <typename Done> bool waitFor(Done done, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

TEST(LibreOfficeBridgeTest, ArgumentListsStartAPrivateInstanceAndNeverEnableMacros) {
    EXPECT_EQ(
        LibreOfficeBridge::editArguments(QStringLiteral("/home/u/Program Vexa/p"),
                                         QStringLiteral("/t/x.fods")),
        (QStringList{QStringLiteral("--calc"), QStringLiteral("--nologo"), QStringLiteral("--norestore"),
                     QStringLiteral("-env:UserInstallation=file:///home/u/Program%20Vexa/p"),
                     QStringLiteral("/t/x.fods")}));
    EXPECT_EQ(
        LibreOfficeBridge::convertArguments(QStringLiteral("/p"), QStringLiteral("/t"),
                                            QStringLiteral("/d/book.xlsx")),
        (QStringList{QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("fods"),
                     QStringLiteral("--outdir"), QStringLiteral("/t"),
                     QStringLiteral("-env:UserInstallation=file:///p"), QStringLiteral("/d/book.xlsx")}));
}

TEST(LibreOfficeBridgeTest, MissingProgramIsNotAvailable) {
    TempRoot root;
    LibreOfficeBridge bridge(root.path(QStringLiteral("no-soffice")), root.path(QStringLiteral("profile")));
    EXPECT_FALSE(bridge.available());
    EXPECT_FALSE(bridge.open(root.path(QStringLiteral("x.fods"))));
    QString error;
    EXPECT_TRUE(bridge.convertToFods(root.path(QStringLiteral("b.xlsx")), root.path(), &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("not found"))) << error.toStdString();
}

// A stand-in for soffice that notes its arguments and ends as `ending` says
// once told to quit.
QString fakeSoffice(const TempRoot& root, const QByteArray& ending) {
    const QString script = root.writeBytes(QStringLiteral("fake-soffice"),
                                           "#!/bin/sh\n"
                                           "here=$(dirname \"$0\")\n"
                                           "printf '%s\\n' \"$@\" > \"$here/args.tmp\"\n"
                                           "mv \"$here/args.tmp\" \"$here/args.txt\"\n"
                                           "while [ ! -e \"$here/quit\" ]; do sleep 0.05; done\n" +
                                               ending + "\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

struct BridgeEvents {
    QStringList events;
    QString failure;
    explicit BridgeEvents(SpreadsheetBridge& bridge) {
        QObject::connect(&bridge, &SpreadsheetBridge::workbookOpen,
                         [this] { events << QStringLiteral("open"); });
        QObject::connect(&bridge, &SpreadsheetBridge::workbookBeforeClose,
                         [this] { events << QStringLiteral("close"); });
        QObject::connect(&bridge, &SpreadsheetBridge::windowDeactivate,
                         [this] { events << QStringLiteral("gone"); });
        QObject::connect(&bridge, &SpreadsheetBridge::programFailed, [this](const QString& why) {
            events << QStringLiteral("failed");
            failure = why;
        });
    }
    std::string text() const { return events.join(QLatin1Char(',')).toStdString(); }
};

TEST(LibreOfficeBridgeTest, HowTheProgramEndsDecidesWhetherTheDocumentComesBack) {
    const struct {
        const char* ending;
        QStringList events;
        const char* failure;
    } cases[] = {
        {"exit 0", {"open", "close", "gone"}, ""},
        {"exit 3", {"open", "failed"}, "ended with exit status 3; nothing was read back."},
        {"kill -9 $$", {"open", "failed"}, "was ended by signal 9; nothing was read back."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        TempRoot root;
        const QString script = fakeSoffice(root, c.ending);
        LibreOfficeBridge bridge(script, root.path(QStringLiteral("profiles")));
        ASSERT_TRUE(bridge.available());
        BridgeEvents seen(bridge);
        const QString file = root.writeBytes(QStringLiteral("x.fods"), "sheet");
        ASSERT_TRUE(bridge.open(file));
        EXPECT_EQ(seen.events, QStringList{QStringLiteral("open")});
        ASSERT_TRUE(waitFor([&] { return QFile::exists(root.path(QStringLiteral("args.txt"))); }, 20000));
        // Still running: one document at a time.
        EXPECT_FALSE(bridge.open(file));
        const QString profile = bridge.profileFolder();
        EXPECT_EQ(QString::fromUtf8(root.readBytes(QStringLiteral("args.txt")))
                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  LibreOfficeBridge::editArguments(profile, file));
        root.writeBytes(QStringLiteral("quit"), "");
        ASSERT_TRUE(waitFor([&] { return seen.events.size() == c.events.size(); }, 20000)) << seen.text();
        EXPECT_EQ(seen.events, c.events);
        EXPECT_EQ(seen.failure, *c.failure ? QStringLiteral("The spreadsheet program ") + script +
                                                 QLatin1Char(' ') + QString::fromLatin1(c.failure)
                                           : QString());
        // The editing's profile goes with it.
        EXPECT_FALSE(QFileInfo::exists(profile));
        EXPECT_TRUE(bridge.profileFolder().isEmpty());
    }
}

// A sheet of one value, "x.fods" in `root`, as an export writes it ("" when
// it could not be written).
QString smallSheet(const TempRoot& root) {
    TextTable grid(2, 2);
    grid.setCell(0, 0, QStringLiteral("Vexa"));
    grid.setCell(1, 0, QStringLiteral("a"));
    grid.setCell(0, 1, QStringLiteral("1"));
    grid.setCell(1, 1, QStringLiteral("2.5"));
    const QString file = root.path(QStringLiteral("x.fods"));
    return writeFods(file, grid, QStringLiteral("x")).ok ? file : QString();
}

// The processes of group `pgid` that have not ended (zombies count as
// ended), each as "pid name".
QStringList groupMembers(qint64 pgid) {
    QStringList members;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool number = false;
        pid.toLongLong(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid pgrp ...": the name may hold blanks.
        const qsizetype close = text.lastIndexOf(')');
        if (close < 0) continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() < 3 || fields[0] == "Z" || fields[0] == "X") continue;
        if (fields[2].toLongLong() == pgid)
            members << pid + QLatin1Char(' ') +
                           QString::fromUtf8(text.mid(text.indexOf('(') + 1, close - text.indexOf('(') - 1));
    }
    return members;
}

bool running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/") + QString::number(pid) + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.size() > close + 2 && text[close + 2] != 'Z' && text[close + 2] != 'X';
}

// soffice starts soffice.bin, which shows the document and outlives it. When
// the process the program started ends abnormally, the program gives up on
// the editing, and what it started must not stay on screen: its whole
// process group ends, also a process that ignores being asked to.
TEST(LibreOfficeBridgeTest, AnEditingGivenUpOnEndsTheOfficeProcessesItStarted) {
    const struct {
        const char* what;
        const char* start;  // starts the office process, in the background
        const char* ending; // how the started program then ends
        bool givenUp;
    } cases[] = {
        {"failed", "sleep 600 &", "exit 3", true},
        {"killed, office ignores TERM", "(trap '' TERM; exec sleep 600) &", "kill -9 $$", true},
        {"closed normally", "sleep 600 &", "exit 0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot root;
        const QString script = root.writeBytes(QStringLiteral("fake-soffice"),
                                               QByteArray("#!/bin/sh\n"
                                                          "here=$(dirname \"$0\")\n") +
                                                   c.start +
                                                   "\n"
                                                   "echo $! > \"$here/office.tmp\"\n"
                                                   "mv \"$here/office.tmp\" \"$here/office.txt\"\n"
                                                   "while [ ! -e \"$here/quit\" ]; do sleep 0.05; done\n" +
                                                   c.ending + "\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        LibreOfficeBridge bridge(script, root.path(QStringLiteral("profiles")));
        bridge.setEndGrace(300);
        BridgeEvents seen(bridge);
        ASSERT_TRUE(bridge.open(root.writeBytes(QStringLiteral("x.fods"), "sheet")));
        ASSERT_TRUE(waitFor([&] { return QFile::exists(root.path(QStringLiteral("office.txt"))); }, 20000));
        const qint64 office = root.readBytes(QStringLiteral("office.txt")).trimmed().toLongLong();
        ASSERT_GT(office, 0);
        auto cleanUp = qScopeGuard([office] {
            if (running(office)) ::kill(static_cast<pid_t>(office), SIGKILL);
        });
        ASSERT_TRUE(running(office));
        root.writeBytes(QStringLiteral("quit"), "");
        ASSERT_TRUE(waitFor([&] { return seen.events.size() >= 2; }, 20000)) << seen.text();
        EXPECT_EQ(seen.events.contains(QStringLiteral("failed")), c.givenUp) << seen.text();
        if (c.givenUp) {
            EXPECT_TRUE(waitFor([&] { return !running(office); }, 10000)) << "the office process stays";
        } else {
            waitFor([] { return false; }, 1000); // longer than the grace
            EXPECT_TRUE(running(office)) << "a normal end ends nothing";
        }
    }
}

TEST(LibreOfficeBridgeTest, EveryEditingHasAProfileOfItsOwnSoNoRunningInstanceTakesItsDocument) {
    TempRoot root;
    // soffice's rule: one instance per profile; a second start on a profile
    // in use hands its file to the running instance and ends at once.
    const QString script = root.writeBytes(
        QStringLiteral("fake-soffice"),
        "#!/bin/sh\n"
        "for a; do case \"$a\" in -env:UserInstallation=file://*) profile=\"${a#*file://}\";; esac; "
        "file=\"$a\"; done\n"
        "if [ -e \"$profile/running\" ]; then echo \"$file\" >> \"$profile/running\"; exit 0; fi\n"
        "mkdir -p \"$profile\"; echo \"$file\" > \"$profile/running\"\n"
        "while [ ! -e \"$(dirname \"$0\")/quit\" ]; do sleep 0.05; done\n"
        "rm -f \"$profile/running\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString profiles = root.path(QStringLiteral("profiles"));
    // Two editings at once, as two programs (or an editing left open by an
    // earlier run) would have them.
    LibreOfficeBridge first(script, profiles), second(script, profiles);
    BridgeEvents firstSeen(first), secondSeen(second);
    ASSERT_TRUE(first.open(root.writeBytes(QStringLiteral("a.fods"), "a")));
    ASSERT_TRUE(
        waitFor([&] { return QFile::exists(first.profileFolder() + QStringLiteral("/running")); }, 20000));
    ASSERT_TRUE(second.open(root.writeBytes(QStringLiteral("b.fods"), "b")));
    // The second one starts an instance of its own and waits for the user.
    EXPECT_TRUE(waitFor(
        [&] {
            return QFile::exists(second.profileFolder() + QStringLiteral("/running")) ||
                   secondSeen.events.size() > 1;
        },
        20000));
    EXPECT_NE(second.profileFolder(), first.profileFolder());
    EXPECT_EQ(secondSeen.events, QStringList{QStringLiteral("open")}) << secondSeen.text();

    root.writeBytes(QStringLiteral("quit"), "");
    ASSERT_TRUE(waitFor([&] { return firstSeen.events.size() == 3 && secondSeen.events.size() == 3; }, 20000))
        << firstSeen.text() << " / " << secondSeen.text();
    EXPECT_EQ(secondSeen.events,
              (QStringList{QStringLiteral("open"), QStringLiteral("close"), QStringLiteral("gone")}));
}

// The settings an editing's Calc starts with: the items of its profile's
// settings file ("oor:path" and the first node's or property's name).
QStringList profileItems(const QByteArray& settings) {
    QStringList items;
    QXmlStreamReader xml(settings);
    QString path;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("item")) {
            path = attributes.value(QStringLiteral("oor:path")).toString();
        } else if (!path.isEmpty()) {
            items << path + QLatin1Char(' ') + attributes.value(QStringLiteral("oor:name")).toString() +
                         QLatin1Char(' ') + attributes.value(QStringLiteral("oor:op")).toString();
            path.clear();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << settings.toStdString();
    return items;
}

const QString kNoTipOfTheDay = QStringLiteral("/org.openoffice.Office.Common/Misc ShowTipOfTheDay fuse");
// Calc shows the Start Center when its last document closes, and keeps
// running, unless its profile removes it.
const QString kNoStartCenter =
    QStringLiteral("/org.openoffice.Setup/Office/Factories com.sun.star.frame.StartModule remove");

TEST(LibreOfficeBridgeTest, NewProfileStartsWithoutTheTipOfTheDayOrTheStartCenter) {
    TempRoot root;
    LibreOfficeBridge bridge(fakeSoffice(root, "exit 0"), root.path(QStringLiteral("profiles")));
    ASSERT_TRUE(bridge.open(root.writeBytes(QStringLiteral("x.fods"), "sheet")));
    const QStringList items = profileItems(root.readBytes(
        QDir(root.path())
            .relativeFilePath(bridge.profileFolder() + QStringLiteral("/user/registrymodifications.xcu"))));
    EXPECT_EQ(items, (QStringList{kNoTipOfTheDay, kNoStartCenter}));
    root.writeBytes(QStringLiteral("quit"), "");
    ASSERT_TRUE(waitFor([&] { return bridge.processId() == 0; }, 20000));
}

// The real soffice rewrites the profile's settings file as it ends and
// keeps only the settings its configuration knows (a misspelt path or
// module is dropped): both of the editing's settings stay. An import's
// conversion runs on the profile that its editing then uses.
TEST(LibreOfficeBridgeTest, RealCalcTakesTheProfilesSettings) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice (soffice) is not installed: scripts/setup.sh installs it";
    TempRoot root;
    LibreOfficeBridge bridge(soffice, root.path(QStringLiteral("profiles")));
    QString error;
    const QString copy = bridge.convertToFods(root.writeBytes(QStringLiteral("book.csv"), "a,b\n1,2\n"),
                                              root.mkdir(QStringLiteral("import")), &error);
    ASSERT_FALSE(copy.isEmpty()) << error.toStdString();
    QFile settings(bridge.profileFolder() + QStringLiteral("/user/registrymodifications.xcu"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QStringList items = profileItems(settings.readAll());
    // soffice's own notes: the file was rewritten.
    ASSERT_TRUE(items.contains(QStringLiteral("/org.openoffice.Setup/Office ooSetupInstCompleted fuse")))
        << items.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(items.contains(kNoStartCenter));
    EXPECT_TRUE(items.contains(kNoTipOfTheDay));
}

// The real LibreOffice Calc with an instance of it already running on the
// folder the editings' profiles are made in.
TEST(LibreOfficeBridgeTest, RealCalcAlreadyRunningNeverTakesTheEditedDocument) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice (soffice) is not installed: scripts/setup.sh installs it";
    TempRoot root;
    const QString profiles = root.mkdir(QStringLiteral("profiles"));
    QProcess running;
    running.setChildProcessModifier([] { ::setsid(); });
    running.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            LibreOfficeBridge::profileArgument(profiles)});
    ASSERT_TRUE(running.waitForStarted(60000));
    auto stopAll = qScopeGuard([&] {
        ::kill(-static_cast<pid_t>(running.processId()), SIGKILL);
        running.waitForFinished(30000);
    });
    // Its lock file tells that it runs and listens for documents.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(profiles + QStringLiteral("/.lock")); }, 120000));
    QThread::msleep(1000);

    const QString file = smallSheet(root);
    ASSERT_FALSE(file.isEmpty());

    LibreOfficeBridge bridge(soffice, profiles);
    BridgeEvents seen(bridge);
    ASSERT_TRUE(bridge.open(file));
    const qint64 editing = bridge.processId();
    auto stopEditing = qScopeGuard([&] {
        if (bridge.processId() > 0) ::kill(-static_cast<pid_t>(editing), SIGKILL);
    });
    // A document handed over would end the new soffice at once, and the
    // sheet would come back before the user edited it. Calc without a
    // desktop ends with a failure when it opens a document to edit.
    waitFor([&] { return seen.events.size() > 1; }, 20000);
    EXPECT_FALSE(seen.events.contains(QStringLiteral("close"))) << seen.text();
    if (seen.events.contains(QStringLiteral("failed"))) {
        EXPECT_TRUE(seen.failure.contains(QStringLiteral("exit status")) ||
                    seen.failure.contains(QStringLiteral("signal")))
            << seen.failure.toStdString();
    }
}

// The real soffice: the program the bridge starts (oosplash) starts
// soffice.bin, which takes the profile's lock and loads the document. The
// started program killed once soffice.bin has the profile: soffice.bin,
// which would go on alone, is ended within the grace. (Calc without a
// desktop fails a few seconds later when it shows the document, so the
// test gives it little time.)
TEST(LibreOfficeBridgeTest, RealCalcEndsWithTheProgramItStartedWhenThatIsKilled) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice (soffice) is not installed: scripts/setup.sh installs it";
    TempRoot root;
    const QString file = smallSheet(root);
    ASSERT_FALSE(file.isEmpty());

    LibreOfficeBridge bridge(soffice, root.path(QStringLiteral("profiles")));
    bridge.setEndGrace(300);
    BridgeEvents seen(bridge);
    ASSERT_TRUE(bridge.open(file));
    const qint64 started = bridge.processId();
    const QString lock = bridge.profileFolder() + QStringLiteral("/.lock");
    auto stopAll = qScopeGuard([started] {
        if (!groupMembers(started).isEmpty()) ::kill(-static_cast<pid_t>(started), SIGKILL);
    });
    // A new profile makes soffice.bin start twice; the second one stays.
    QString office;
    QElapsedTimer steady;
    ASSERT_TRUE(waitFor(
        [&] {
            const QStringList bin = groupMembers(started).filter(QStringLiteral("soffice.bin"));
            if (bin.size() != 1 || !QFile::exists(lock)) return false;
            if (bin.first() != office) {
                office = bin.first();
                steady.start();
            }
            return steady.elapsed() > 1000;
        },
        60000))
        << groupMembers(started).join(QLatin1Char(',')).toStdString() << " / " << seen.text();
    ASSERT_EQ(::kill(static_cast<pid_t>(started), SIGKILL), 0);
    ASSERT_TRUE(waitFor([&] { return seen.events.size() >= 2; }, 20000)) << seen.text();
    EXPECT_TRUE(seen.failure.contains(QStringLiteral("was ended by signal 9"))) << seen.failure.toStdString();
    EXPECT_TRUE(waitFor([&] { return groupMembers(started).isEmpty(); }, 1500))
        << groupMembers(started).join(QLatin1Char(',')).toStdString();
}

// LibreOffice is installed by the test command; without it this fails.
TEST(LibreOfficeBridgeTest, ExportConvertedToXlsxImportsBackAsTheSameGrid) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice (soffice) is not installed: scripts/setup.sh installs it";
    TempRoot root;
    const QString profile = root.path(QStringLiteral("profile"));

    TextTable grid(4, 4);
    const char* cells[4][4] = {{"Vexa", "length              ", "mass", "SÍŤ a  b"},
                               {"obj 1", "1.5", "-2.5E-7", "12"},
                               {"obj 2", "", "1234567.125", "text"},
                               {" 3", "0.1", "6E20", "1,5"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            grid.setCell(c, r, QString::fromUtf8(cells[r][c]));
    const QString exported = root.path(QStringLiteral("x.fods"));
    ASSERT_TRUE(writeFods(exported, grid, exportCaption(QStringLiteral("/d/x.dat"))).ok);

    // The user saves the sheet as a workbook...
    QProcess toXlsx;
    toXlsx.setProcessChannelMode(QProcess::MergedChannels);
    toXlsx.start(soffice,
                 {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                  QStringLiteral("--outdir"), root.path(QStringLiteral("book")),
                  LibreOfficeBridge::profileArgument(profile), exported});
    ASSERT_TRUE(toXlsx.waitForFinished(300000)) << toXlsx.errorString().toStdString();
    const QString workbook = root.path(QStringLiteral("book/x.xlsx"));
    ASSERT_TRUE(QFile::exists(workbook)) << toXlsx.readAll().toStdString();

    // ...and imports it again.
    LibreOfficeBridge bridge(soffice, profile);
    QString error;
    const QString copy = bridge.convertToFods(workbook, root.mkdir(QStringLiteral("import")), &error);
    ASSERT_FALSE(copy.isEmpty()) << error.toStdString();
    SheetCells sheet;
    const FodsResult read = readFods(copy, sheet);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const SheetBlock block = filledBlockAroundA1(sheet);
    TextTable back(block.cols, block.rows);
    ExcelToGrid(sheet, back);
    EXPECT_EQ(back, sheetRoundTrip(grid));
    for (int r = 0; r < back.rowCount(); ++r)
        for (int c = 0; c < back.colCount(); ++c)
            EXPECT_EQ(back.cell(c, r), sheetRoundTrip(grid).cell(c, r)) << c << "," << r;
}

} // namespace
} // namespace tabulo
