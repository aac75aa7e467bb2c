// The LibreOffice bridge: its argument lists, its events around a stand-in
// program, and one real round trip through LibreOffice Calc (an exported
// sheet converted to ".xlsx" and imported back).
#include "main/core/LibreOfficeBridge.h"
#include "main/core/FlatOdsFile.h"
#include "main/core/SpreadsheetRules.h"
#include "shared/testing/TempRoot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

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

TEST(LibreOfficeBridgeTest, EndOfTheProgramClosesTheDocument) {
    TempRoot root;
    // A stand-in that notes its arguments and ends when told to.
    const QString script = root.writeBytes(
        QStringLiteral("fake-soffice"), "#!/bin/sh\n"
                                        "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"
                                        "while [ ! -e \"$(dirname \"$0\")/quit\" ]; do sleep 0.05; done\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    LibreOfficeBridge bridge(script, root.path(QStringLiteral("profile")));
    ASSERT_TRUE(bridge.available());
    QStringList events;
    QObject::connect(&bridge, &SpreadsheetBridge::workbookOpen, [&] { events << QStringLiteral("open"); });
    QObject::connect(&bridge, &SpreadsheetBridge::workbookBeforeClose,
                     [&] { events << QStringLiteral("close"); });
    QObject::connect(&bridge, &SpreadsheetBridge::windowDeactivate,
                     [&] { events << QStringLiteral("gone"); });

    const QString file = root.writeBytes(QStringLiteral("x.fods"), "sheet");
    ASSERT_TRUE(bridge.open(file));
    EXPECT_EQ(events, QStringList{QStringLiteral("open")});
    ASSERT_TRUE(waitFor([&] { return QFile::exists(root.path(QStringLiteral("args.txt"))); }, 20000));
    // Still running: one document at a time.
    EXPECT_FALSE(bridge.open(file));
    root.writeBytes(QStringLiteral("quit"), "");
    ASSERT_TRUE(waitFor([&] { return events.size() == 3; }, 20000))
        << events.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(events, (QStringList{QStringLiteral("open"), QStringLiteral("close"), QStringLiteral("gone")}));
    EXPECT_EQ(QString::fromUtf8(root.readBytes(QStringLiteral("args.txt")))
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              LibreOfficeBridge::editArguments(root.path(QStringLiteral("profile")), file));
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
