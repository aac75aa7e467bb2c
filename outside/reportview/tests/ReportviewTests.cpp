#include "outside/reportview/ReportPrinter.h"
#include "outside/reportview/ReportViewer.h"
#include "outside/reportview/Reportview.h"
#include "shared/core/Cp1250Codec.h"
#include "shared/testing/PrintFailures.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

using tabulo::testing::expectPrintFailuresTold;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;
using namespace tabulo::reportview;

namespace {

// A report as a module writes it: Czech text, columns, an empty line.
const QStringList kReportLines = {
    QStringLiteral("Vícenásobná regrese, soubor: Příliš žluťoučký kůň.dat"),
    QStringLiteral("  Proměnná        Koef.     Směr.odch."),
    QStringLiteral("  x1          1.235E+03     4.000E-02"),
    QString(),
    QStringLiteral("Konec §"),
};

QByteArray cp1250(const QString& s) {
    return tabulo::encodeCp1250(s);
}

int countPdfPages(const QByteArray& pdf) {
    // Every page object carries "/Type /Page" (and the tree "/Type /Pages").
    return int(pdf.count("/Type /Page")) - int(pdf.count("/Type /Pages"));
}

} // namespace

struct EncodingCase {
    const char* name;
    QByteArray bytes;
};

class ViewerShowsReport : public ::testing::TestWithParam<EncodingCase> {};

// The viewer shows exactly the lines of the file, whatever the line ends and
// encoding; no CR shows up as a character.
TEST_P(ViewerShowsReport, ExactLines) {
    ScriptedUiServices ui;
    TempRoot root;
    const QString path = root.writeBytes(QStringLiteral("TempResult.txt"), GetParam().bytes);
    ReportViewer viewer(QString(), root.path() + QLatin1Char('/'), path);
    QString error;
    ASSERT_TRUE(viewer.load(&error)) << error.toStdString();
    const QString shown = viewer.textView()->toPlainText();
    EXPECT_EQ(shown, kReportLines.join(QLatin1Char('\n')));
    EXPECT_FALSE(shown.contains(QLatin1Char('\r')));
    EXPECT_EQ(viewer.textView()->document()->blockCount(), kReportLines.size());
    EXPECT_TRUE(QFontInfo(viewer.textView()->font()).fixedPitch());
    EXPECT_EQ(viewer.textView()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(ui.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, ViewerShowsReport,
    ::testing::Values(EncodingCase{"Cp1250CrLf", cp1250(kReportLines.join(QStringLiteral("\r\n")) + "\r\n")},
                      EncodingCase{"Cp1250CrLfNoFinal", cp1250(kReportLines.join(QStringLiteral("\r\n")))},
                      EncodingCase{"Cp1250Lf", cp1250(kReportLines.join(QStringLiteral("\n")) + "\n")},
                      EncodingCase{"Cp1250Cr", cp1250(kReportLines.join(QStringLiteral("\r")) + "\r")},
                      // UTF-8 is told by its byte-order mark (valid UTF-8 alone is not
                      // enough: the Windows-1250 bytes of many Czech names are).
                      EncodingCase{"Utf8BomCrLf",
                                   "\xEF\xBB\xBF" +
                                       (kReportLines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportViewer, FixtureBytesAreWindows1250) {
    // The fixture must really be single-byte Windows-1250, not UTF-8 by accident.
    const QByteArray bytes = cp1250(QStringLiteral("ř"));
    ASSERT_EQ(bytes.size(), 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xF8);
}

TEST(ReportViewer, MissingFileIsReportedByTheEntryPoint) {
    ScriptedUiServices ui;
    TempRoot root;
    VyslMan("", root.path().toUtf8().constData(),
            root.path(QStringLiteral("nothing.txt")).toUtf8().constData());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("nothing.txt")));
}

TEST(ReportViewer, FindWrapsAroundAndIgnoresCase) {
    ScriptedUiServices ui;
    TempRoot root;
    const QString path =
        root.writeBytes(QStringLiteral("r.txt"), cp1250(QStringLiteral("alpha\r\nBeta\r\nalpha beta\r\n")));
    ReportViewer viewer(QString(), QString(), path);
    ASSERT_TRUE(viewer.load());

    ASSERT_TRUE(viewer.find(QStringLiteral("beta")));
    EXPECT_EQ(viewer.textView()->textCursor().blockNumber(), 1);
    EXPECT_EQ(viewer.selectedText(), QStringLiteral("Beta"));
    ASSERT_TRUE(viewer.find(QStringLiteral("beta")));
    EXPECT_EQ(viewer.textView()->textCursor().blockNumber(), 2);
    ASSERT_TRUE(viewer.find(QStringLiteral("beta"))); // wraps to the first again
    EXPECT_EQ(viewer.textView()->textCursor().blockNumber(), 1);
    ASSERT_TRUE(viewer.find(QStringLiteral("beta"), true)); // backwards wraps to the last
    EXPECT_EQ(viewer.textView()->textCursor().blockNumber(), 2);

    EXPECT_FALSE(viewer.find(QStringLiteral("gamma")));
    EXPECT_TRUE(viewer.statusText().contains(QStringLiteral("not found")));
}

TEST(ReportViewer, CopyPutsTheSelectionOnTheUserClipboard) {
    ScriptedUiServices ui;
    TempRoot root;
    const QString path = root.writeBytes(QStringLiteral("r.txt"),
                                         cp1250(QStringLiteral("first  1.5\r\nsecond 2.5\r\nthird\r\n")));
    ReportViewer viewer(QString(), QString(), path);
    ASSERT_TRUE(viewer.load());
    EXPECT_FALSE(viewer.copySelection()); // nothing selected yet
    EXPECT_TRUE(ui.clipboard.isEmpty());

    QTextCursor c(viewer.textView()->document());
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
    viewer.textView()->setTextCursor(c);
    EXPECT_TRUE(viewer.copySelection());
    EXPECT_EQ(ui.clipboard, QStringLiteral("first  1.5\nsecond 2.5\n"));
}

TEST(ReportPrinter, TabsExpandToStopsOfEight) {
    EXPECT_EQ(expandTabs(QStringLiteral("a\tb")), QStringLiteral("a       b"));
    EXPECT_EQ(expandTabs(QStringLiteral("abcdefgh\tb")), QStringLiteral("abcdefgh        b"));
    EXPECT_EQ(expandTabs(QStringLiteral("\t")), QString(8, QLatin1Char(' ')));
}

TEST(ReportPrinter, PrintsAPaginatedPdfThroughTheTestPrinter) {
    ScriptedUiServices ui;
    TempRoot root;
    ui.hasPrinter = true;
    ui.printFolder = root.mkdir(QStringLiteral("prints"));
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("Řádek %1   %2").arg(i, 4).arg(i * 1.5, 10, 'f', 2);
    const QString path =
        root.writeBytes(QStringLiteral("TempResult.txt"), cp1250(lines.join("\r\n") + "\r\n"));

    VysTisk("", root.path().toUtf8().constData(), path.toUtf8().constData());

    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(" | ").toStdString();
    ASSERT_EQ(ui.printJobs.size(), 1u);
    EXPECT_EQ(ui.printJobs[0], QStringLiteral("TempResult.txt"));
    const QStringList pdfs = QDir(ui.printFolder).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    QFile pdf(ui.printFolder + QLatin1Char('/') + pdfs[0]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // 200 lines at 10 pt do not fit on one A4 or Letter page, nor need ten.
    const int pages = countPdfPages(bytes);
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 6);
}

TEST(ReportPrinter, LongLinesContinueInsteadOfBeingCut) {
    ScriptedUiServices ui;
    TempRoot root;
    ui.hasPrinter = true;
    ui.printFolder = root.mkdir(QStringLiteral("prints"));
    auto device = ui.beginPrint(QStringLiteral("wide"), false);
    ASSERT_TRUE(device);
    // 2000 characters cannot fit one line even at the smallest size.
    const PrintOutcome outcome =
        printTextLines(*device.device, QStringLiteral("wide.txt"), {QString(2000, QLatin1Char('x'))});
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.pages, 1);
}

TEST(ReportPrinter, ACancelledPrintSaysNothingAndAFailedOneSaysWhy) {
    ScriptedUiServices ui;
    TempRoot root;
    const QString path = root.writeBytes(QStringLiteral("r.txt"), "x\r\n");
    expectPrintFailuresTold(ui, root, QStringLiteral("The printer cannot be started."),
                            [&] { EXPECT_FALSE(printReport(QString(), QString(), path)); });
}

TEST(ReportPrinter, NoPrinterGivesAMessageAndNoJob) {
    ScriptedUiServices ui;
    TempRoot root;
    const QString path = root.writeBytes(QStringLiteral("r.txt"), "x\r\n");
    EXPECT_FALSE(printReport(QString(), QString(), path));
    EXPECT_TRUE(ui.printJobs.empty());
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("No printer is installed.")});
}

TEST(ReportViewer, CtrlCCopiesThroughTheClipboardSeam) {
    ScriptedUiServices ui;
    TempRoot root;
    const QString path =
        root.writeBytes(QStringLiteral("r.txt"), cp1250(QStringLiteral("žluť 1\r\nkůň 2\r\n")));
    ReportViewer viewer(QString(), QString(), path);
    ASSERT_TRUE(viewer.load());
    viewer.textView()->selectAll();
    QKeyEvent overrideEvent(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(viewer.textView(), &overrideEvent);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(viewer.textView(), &press);
    EXPECT_EQ(ui.clipboard, QStringLiteral("žluť 1\nkůň 2"));
}

// The entry point shows the viewer modally and returns when it is closed.
TEST(ReportViewer, EntryPointShowsTheFileModally) {
    ScriptedUiServices ui;
    TempRoot root;
    const QString path =
        root.writeBytes(QStringLiteral("TempResult.txt"), cp1250(QStringLiteral("Výsledky\r\n")));
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* viewer = qobject_cast<ReportViewer*>(QApplication::activeModalWidget());
        ASSERT_NE(viewer, nullptr);
        shown = viewer->textView()->toPlainText();
        viewer->accept();
    });
    VyslMan("", root.path().toUtf8().constData(), path.toUtf8().constData());
    EXPECT_EQ(shown, QStringLiteral("Výsledky"));
    EXPECT_TRUE(ui.messages.empty());
}
