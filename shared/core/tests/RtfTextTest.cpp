// The rich-text subset: the templates the plot windows write, rich texts as a
// rich-edit control saves them, hostile input, and the writer's round trip.
#include "shared/core/RtfText.h"

#include <gtest/gtest.h>

namespace tabulo {
namespace {

// The check is non-fatal, so a refused input still returns its text and the caller's own checks go
// on. A failure is reported at this helper's line, which is why the loops below name their case
// with SCOPED_TRACE.
RtfText readOk(const QString& rtf) {
    const RtfReadResult r = readRtf(rtf);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.text;
}

// The document group stays open here; each test adds the colour table and the body and closes it
// with the final brace.
const QString kPlotTitleHead = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss\\fcharset238{\\*\\fname "
    "Arial;}Arial CE;}}");

TEST(RtfRead, PlotTitleTemplates) {
    // The 2D plot window's title, with a Czech name escaped into it.
    const RtfText plot =
        readOk(kPlotTitleHead + "{\\colortbl ;\\red0\\green0\\blue0;}" +
               "\\deflang1029\\pard\\plain\\f0\\fs18\\ " + escapeRtf(u"Hmotnost Č {x}") + "\\par }");
    // Fatal, because the lines after it index the run.
    ASSERT_EQ(plot.runs.size(), 1u);
    EXPECT_EQ(plot.runs[0].text, QStringLiteral("Hmotnost Č {x}"));
    EXPECT_EQ(plot.runs[0].face, "Arial");
    EXPECT_EQ(plot.runs[0].halfPoints, 18);
    EXPECT_EQ(plot.runs[0].colour, 0u);
    EXPECT_EQ(plot.runs[0].offsetTwips, 0);

    // The implicit-curve window's: no leading empty colour entry, 7 points.
    const RtfText implicit = readOk(kPlotTitleHead + "{\\colortbl\\red0\\green0\\blue0;}" +
                                    "\\deflang1029\\pard\\plain\\f0\\fs14 x1\\par }");
    ASSERT_EQ(implicit.runs.size(), 1u);
    EXPECT_EQ(implicit.runs[0].text, "x1");
    EXPECT_EQ(implicit.runs[0].halfPoints, 14);
}

TEST(RtfRead, RichEditDocumentWithFormatsOffsetsAndCodePages) {
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset238 Arial CE;}"
        "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f2\\fmodern\\fprq1\\fcharset238 Courier New "
        "CE;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang1029\\f0\\fs24 "
        "x\\cf1\\up9\\fs16 2\\cf0\\dn0\\fs24  \\b\\'e8\\b0\\f1\\i\\'e8\\i0\\f2\\ul\\strike m\\ulnone\\strike0"
        "\\f0\\dn8\\fs16 i\\par\r\n\\plain\\f0\\fs20\\u945?\\uc2\\u946 ab\\par\r\n}");
    const RtfText t = readOk(rtf);
    // x, raised red 2, blank, bold č (1250), italic è (1252), underlined and
    // struck-out m in a fixed font, lowered i, a line break, alpha and beta (the
    // two-character fallback "ab" skipped); the final \par is dropped.
    EXPECT_EQ(t.plainText(), QStringLiteral("x2 čèmi\nαβ"));
    // The format changes seven times, which gives eight runs; even the lone blank is its own run,
    // being neither raised like the 2 nor bold like the letter after it.
    ASSERT_GE(t.runs.size(), 8u);
    EXPECT_EQ(t.runs[0].text, "x");
    EXPECT_EQ(t.runs[0].face, "Arial");
    EXPECT_EQ(t.runs[0].pitch, 2);
    EXPECT_EQ(t.runs[0].halfPoints, 24);
    EXPECT_EQ(t.runs[1].text, "2");
    EXPECT_EQ(t.runs[1].colour, 0x0000FFu); // red as TColor
    EXPECT_EQ(t.runs[1].offsetTwips, 90);
    EXPECT_EQ(t.runs[1].halfPoints, 16);
    EXPECT_EQ(t.runs[2].text, " ");
    // The same byte E8 is read twice: \f0 has charset 238 and gives č, \f1 has charset 0 and gives
    // è. The font in force decides, not the \ansicpg1250 of the header.
    EXPECT_EQ(t.runs[3].text, QStringLiteral("č"));
    EXPECT_TRUE(t.runs[3].bold);
    EXPECT_EQ(t.runs[4].text, QStringLiteral("è"));
    EXPECT_EQ(t.runs[4].face, "Times New Roman");
    EXPECT_TRUE(t.runs[4].italic);
    EXPECT_EQ(t.runs[5].text, "m");
    EXPECT_EQ(t.runs[5].face, "Courier New");
    EXPECT_EQ(t.runs[5].pitch, 1);
    EXPECT_TRUE(t.runs[5].underline);
    EXPECT_TRUE(t.runs[5].strikeOut);
    // \par adds its line break to the run in force, so the break carries the lowered format of the
    // i.
    EXPECT_EQ(t.runs[6].text, "i\n");
    EXPECT_EQ(t.runs[6].offsetTwips, -80);
    EXPECT_EQ(t.runs.back().text, QStringLiteral("αβ"));
    EXPECT_EQ(t.runs.back().halfPoints, 20);
}

TEST(RtfRead, SkipsDestinationsBinaryDataAndUnknownSymbols) {
    // After \bin3 and its delimiting blank exactly three characters are skipped, so xyz vanishes
    // and the text goes on at \b. \~ gives a no-break space and \_ a plain hyphen, while \|, \:
    // and \- leave nothing.
    const RtfText t = readOk(QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\info{\\title Secret}{\\author Me}}{\\stylesheet{\\s0 "
        "Normal;}}"
        "{\\*\\unknowndest hidden {nested} text}\\f0 a\\bin3 xyz\\b b\\|\\:\\-c{\\pict\\wmetafile8 0102}d"
        "\\tab e\\~f\\_g}trailing"));
    EXPECT_EQ(t.plainText(), QStringLiteral("abcd e\u00a0f-g"));
}

// The \rtf1 group counts towards the depth: 1 + 63 braces make 64, 1 + 64 make 65.
TEST(RtfRead, HostileInputIsRefusedOrSurvived) {
    // 64 nested groups are fine, 65 are refused.
    const QString deep64 =
        QStringLiteral("{\\rtf1 ") + QString(63, QLatin1Char('{')) + "x" + QString(64, QLatin1Char('}'));
    EXPECT_EQ(readOk(deep64).plainText(), "x");
    const RtfReadResult deep65 = readRtf(QStringLiteral("{\\rtf1 ") + QString(64, QLatin1Char('{')) + "x" +
                                         QString(65, QLatin1Char('}')));
    EXPECT_FALSE(deep65.ok());
    // A refused document returns no partial text.
    EXPECT_TRUE(deep65.text.runs.empty());

    // The seven characters of the header push the input past kRtfMaxInput. The missing closing
    // brace is not the cause of the refusal, since an unclosed group is accepted below.
    const RtfReadResult huge = readRtf(QStringLiteral("{\\rtf1 ") + QString(kRtfMaxInput, QLatin1Char('a')));
    EXPECT_FALSE(huge.ok());

    const struct {
        const char* rtf;
        const char* plain;
    } cases[] = {
        {"{\\rtf1 unclosed {group", "unclosed group"}, // ends at the end of the input
        {"{\\rtf1 a}}}} b", "a"},                      // text after the document is ignored
        {"{\\rtf1 \\bin999999999 abc}", ""},           // binary data beyond the end
        {"{\\rtf1 \\fs99999999999999999 x}", "x"},     // saturated parameter
        {"{\\rtf1 \\cf99999 x\\f77 y}", "xy"},         // colour and font that do not exist
        {"{\\rtf1 \\u-3?\\u70000?x}", "\xef\xbf\xbd"
                                      "x"},    // negative code; out of range dropped
        {"{\\rtf1 \\uc99999\\u65 bcd}", "A"},  // fallback count clamped
        {"{\\rtf1 \\'zz\\'4 \\'41}", "zz4 A"}, // broken hex escapes
        {"{\\rtf1 trailing backslash\\", "trailing backslash"},
        {"{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghijklmnop x}",
         "ghijklmnop x"}, // words end at 32 letters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(readOk(QString::fromUtf8(c.rtf)).plainText(), QString::fromUtf8(c.plain));
    }
}

// Input without an RTF header is taken as text: CR LF becomes one \n, and the run gets Arial at 10
// points. Empty input gives no run at all, not an empty one.
TEST(RtfRead, PlainTextIsOneRunInTheDefaultFont) {
    const RtfText t = readOk(QStringLiteral("Just text\r\nsecond"));
    ASSERT_EQ(t.runs.size(), 1u);
    EXPECT_EQ(t.runs[0].text, "Just text\nsecond");
    EXPECT_EQ(t.runs[0].face, "Arial");
    EXPECT_EQ(t.runs[0].halfPoints, 20);
    EXPECT_TRUE(readOk(QString()).runs.empty());
}

TEST(RtfWrite, FixedFormAndEscaping) {
    RtfText t;
    RtfRun plain;
    plain.halfPoints = 20;
    t.append(plain, u"a\\b{c}");
    RtfRun sup = plain;
    sup.face = QStringLiteral("Times New Roman");
    sup.pitch = 2;
    sup.bold = true;
    sup.colour = 0x0000FF;
    sup.offsetTwips = 95; // 9.5 half points, rounded to even: 10
    t.append(sup, u"Čα");
    EXPECT_EQ(writeRtf(t),
              QStringLiteral(
                  "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deftab720{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}"
                  "{\\f1\\fnil\\fprq2\\fcharset238 Times New Roman;}}"
                  "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\\deflang1029\\pard\\plain"
                  "\\f0\\fs20\\cf1 a\\\\b\\{c\\}\\plain\\f1\\fs20\\b\\cf2\\up10 \\'c8\\u945?\\par }"));
    // The tab and the line break become control words; the control character 01 is dropped.
    EXPECT_EQ(escapeRtf(u"x\ty\nz\x01"), QStringLiteral("x\\tab y\\line z"));
    // A character beyond 16 bits is written as its two surrogates, each as a signed number: D83D
    // is 55357 - 65536 = -10179, DE00 is 56832 - 65536 = -8704.
    EXPECT_EQ(escapeRtf(QString::fromUcs4(U"\U0001F600")), QStringLiteral("\\u-10179?\\u-8704?"));
}

TEST(RtfWrite, RoundTripKeepsTheRuns) {
    RtfRun base;
    base.halfPoints = 24;
    RtfRun red = base;
    red.colour = 0x0000FF;
    RtfRun lowered = base;
    // A multiple of ten twips, since the file holds whole half points; 95 would come back as 100.
    lowered.offsetTwips = -80;
    lowered.halfPoints = 16;
    RtfRun styled = base;
    styled.face = QStringLiteral("Courier New");
    styled.pitch = 1;
    styled.italic = styled.underline = styled.strikeOut = true;

    // A leading blank must not be lost as the delimiter of the control word before it, and a final
    // line break must survive although the reader drops the closing \par.
    const std::vector<std::vector<std::pair<RtfRun, QString>>> cases = {
        {},
        {{base, QStringLiteral("simple")}},
        {{base, QStringLiteral(" leading blank")}, {red, QStringLiteral("red")}},
        {{base, QStringLiteral("H")}, {lowered, QStringLiteral("2")}, {base, QStringLiteral("O")}},
        {{styled, QStringLiteral("Žluťoučký kůň ÿ €")}, {base, QStringLiteral("two\nlines\n")}},
        {{base, QStringLiteral("ελληνικά \\ {}")}},
    };
    for (const auto& runs : cases) {
        RtfText t;
        for (const auto& [format, text] : runs)
            t.append(format, text);
        const QString written = writeRtf(t);
        SCOPED_TRACE(written.toStdString());
        EXPECT_EQ(readOk(written), t);
        // Writing what was read must give the same text again, so repeated saving changes nothing.
        EXPECT_EQ(writeRtf(readOk(written)), written);
    }
}

} // namespace
} // namespace tabulo
