// Text table, codec, line handling, fixed-width helpers and paths.
#include "shared/core/Cp1250Codec.h"
#include "shared/core/FileEncodingChoice.h"
#include "shared/core/FileText.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/TextTable.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>

namespace tabulo {
namespace {

TEST(TextTable, GrowsOnWriteAndReadsUnsetCellsAsEmpty) {
    TextTable t;
    t.setCell(3, 2, "x");
    EXPECT_EQ(t.colCount(), 4);
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.cell(3, 2), "x");
    EXPECT_EQ(t.cell(0, 0), "");
    EXPECT_EQ(t.cell(10, 10), "");
    EXPECT_EQ(t.cell(-1, 0), "");
}

TEST(TextTable, ResizeDiscardsCellsOutsideTheNewSize) {
    TextTable t(3, 3);
    t.setCell(2, 2, "old");
    t.setCell(1, 1, "kept");
    t.resize(2, 2);
    t.resize(3, 3);
    EXPECT_EQ(t.cell(2, 2), "");
    EXPECT_EQ(t.cell(1, 1), "kept");
}

TEST(TextTable, TransposeSwapsColumnsAndRows) {
    TextTable t(3, 2);
    t.setCell(2, 0, "a");
    t.setCell(0, 1, "b");
    t.setCell(2, 1, "c");
    t.transpose();
    EXPECT_EQ(t.colCount(), 2);
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.cell(0, 2), "a");
    EXPECT_EQ(t.cell(1, 0), "b");
    EXPECT_EQ(t.cell(1, 2), "c");
}

// Every kind of stored cell: empty, short (kept in its slot), at and past
// the slot's 14 characters (kept in the pool), Latin-1 beyond ASCII, and
// characters beyond Latin-1 (kept as UTF-16).
const QStringList kCellKinds = {"",
                                "1.5",
                                "12345678901234",
                                "123456789012345",
                                "Var1                ",
                                QStringLiteral("caf\u00e9"),
                                QStringLiteral("S\u00cd\u0164"),
                                QStringLiteral("\u0160koda a long name past fourteen")};

TEST(TextTable, EveryKindOfCellKeepsItsTextThroughOverwritesResizesAndTransposes) {
    const int n = static_cast<int>(kCellKinds.size());
    TextTable t;
    // Each cell overwritten by every other kind, ending at kind (c + r) % n.
    for (int round = 0; round < n; ++round)
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                t.setCell(c, r, kCellKinds[(c + r + round + 1) % n]);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const QString& expected = kCellKinds[(c + r) % n];
            EXPECT_EQ(t.cell(c, r), expected) << c << "," << r;
            EXPECT_EQ(t.cellView(c, r).toString(), expected);
            EXPECT_EQ(t.cellSize(c, r), expected.size());
            EXPECT_EQ(t.isCellEmpty(c, r), expected.isEmpty());
        }
    TextTable copy = t;
    EXPECT_EQ(copy, t);
    copy.setCell(1, 1, kCellKinds[0]);
    EXPECT_NE(copy, t);

    t.transpose();
    t.resize(n + 2, n - 1); // wider and shorter: the row width changes
    for (int r = 0; r < n - 1; ++r)
        for (int c = 0; c < n; ++c)
            EXPECT_EQ(t.cell(c, r), kCellKinds[(c + r) % n]) << c << "," << r;
    EXPECT_EQ(t.cell(n, 0), "");
    t.setRowCount(2); // the same width: rows cut at the end
    t.setRowCount(n);
    EXPECT_EQ(t.cell(3, 1), kCellKinds[4]);
    EXPECT_EQ(t.cell(3, 2), "");
}

TEST(TextTable, RowsCopyAndClearWithEveryKindOfCell) {
    const int n = static_cast<int>(kCellKinds.size());
    TextTable t(n, 3);
    for (int c = 0; c < n; ++c)
        t.setCell(c, 1, kCellKinds[c]);
    t.copyRow(1, 4); // past the end: the table grows
    ASSERT_EQ(t.rowCount(), 5);
    t.clearRows(1, 2);
    for (int c = 0; c < n; ++c) {
        EXPECT_EQ(t.cell(c, 4), kCellKinds[c]) << c;
        EXPECT_TRUE(t.isCellEmpty(c, 1)) << c;
    }
    // A cleared row equals a row that was never written; rows past the end
    // are left alone.
    TextTable fresh(n, 5);
    t.clearRows(3, 99);
    EXPECT_EQ(t.rowCount(), 5);
    EXPECT_EQ(t, fresh);
}

// Copies share their cells until one is written; a write through either
// side, by every kind of change, never shows in the other.
TEST(TextTable, ACopySharesItsCellsUntilEitherSideIsWritten) {
    const int n = static_cast<int>(kCellKinds.size());
    auto filled = [n] {
        TextTable t(n, n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                t.setCell(c, r, kCellKinds[(c + 2 * r) % n]);
        return t;
    };
    const struct Change {
        const char* what;
        std::function<void(TextTable&)> apply;
    } changes[] = {
        {"setCell", [](TextTable& t) { t.setCell(1, 1, QStringLiteral("changed")); }},
        {"setCell Latin-1", [](TextTable& t) { t.setCellLatin1(2, 0, "a Latin-1 text past fourteen"); }},
        {"setCell past the end", [](TextTable& t) { t.setCell(20, 20, QStringLiteral("x")); }},
        {"resize", [](TextTable& t) { t.resize(3, 40); }},
        {"setRowCount", [](TextTable& t) { t.setRowCount(2); }},
        {"clear", [](TextTable& t) { t.clear(); }},
        {"clearCells", [](TextTable& t) { t.clearCells(); }},
        {"clearRows", [](TextTable& t) { t.clearRows(0, 2); }},
        {"copyRow", [](TextTable& t) { t.copyRow(0, 3); }},
        {"transpose", [](TextTable& t) { t.transpose(); }},
        {"assigned", [](TextTable& t) { t = TextTable(1, 1); }},
    };
    for (const Change& change : changes) {
        for (const bool writeCopy : {true, false}) {
            const TextTable snapshot = filled(); // built apart: shares nothing
            TextTable original = filled();
            TextTable copy = original;
            EXPECT_TRUE(copy.sharesCellsWith(original)) << change.what;
            EXPECT_EQ(copy.storageBytes(), original.storageBytes());
            TextTable& written = writeCopy ? copy : original;
            const TextTable& other = writeCopy ? original : copy;
            change.apply(written);
            EXPECT_FALSE(written.sharesCellsWith(other)) << change.what;
            EXPECT_EQ(other, snapshot)
                << change.what << (writeCopy ? ": the original" : ": the copy") << " changed with the other";
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c)
                    EXPECT_EQ(other.cellView(c, r).toString(), kCellKinds[(c + 2 * r) % n]) << change.what;
        }
    }
}

// A cell viewed in a shared table stays readable while that table copies
// its cells to be written, also when it is written into the same table.
TEST(TextTable, AViewOfSharedCellsSurvivesTheCopyForWriting) {
    TextTable original(3, 3);
    const QString longText = QStringLiteral("a text long enough for the pool");
    original.setCell(1, 1, longText);
    original.setCell(2, 2, QStringLiteral("\u0160koda, a UTF-16 text in its pool"));
    TextTable copy = original;
    const std::string_view latin1 = *copy.cellLatin1(1, 1);
    copy.setCellLatin1(0, 0, latin1);
    EXPECT_EQ(copy.cell(0, 0), longText);
    EXPECT_EQ(QLatin1StringView(latin1.data(), qsizetype(latin1.size())), longText)
        << "the original keeps the store the view is of";
    TextTable third = copy;
    ASSERT_FALSE(copy.cellLatin1(2, 2));
    copy.cellView(2, 2).visit([&](auto view) {
        if constexpr (std::is_same_v<decltype(view), QStringView>) copy.setCell(0, 2, view);
    });
    EXPECT_EQ(copy.cell(0, 2), QStringLiteral("\u0160koda, a UTF-16 text in its pool"));
    EXPECT_EQ(third.cell(0, 2), "");
    EXPECT_EQ(original.cell(0, 0), "");
}

TEST(TextTable, OverwrittenLongCellsDoNotPileUp) {
    TextTable t(2, 2);
    const QString longText = QStringLiteral("a name longer than fourteen characters ") + QString(200, 'x');
    for (int i = 0; i < 100000; ++i) {
        t.setCell(1, 1, longText + QString::number(i));
        t.setCell(0, 1, QStringLiteral("\u0160") + longText);
    }
    EXPECT_EQ(t.cell(1, 1), longText + "99999");
    EXPECT_LT(t.storageBytes(), size_t(8) << 20);
}

TEST(TextTable, NumbersReadFromTheStoredBytesFollowTheParser) {
    const QStringList texts = {"1.5",
                               " -2.5e3 ",
                               "1,5",
                               "+.5",
                               "1e400",
                               "1e-400",
                               "NAN",
                               "",
                               "1 000",
                               "0x10",
                               "1.5#",
                               QStringLiteral("1\u00a05"),
                               QStringLiteral("\u0160"),
                               "12345678901234567890.5"};
    TextTable t;
    for (int i = 0; i < texts.size(); ++i)
        t.setCell(0, i, texts[i]);
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(t.number(0, i), parseNumber(texts[i])) << texts[i].toStdString();
        EXPECT_EQ(t.numberCommaOrPoint(0, i), parseNumberCommaOrPoint(texts[i])) << texts[i].toStdString();
    }
    EXPECT_EQ(t.number(5, 5), std::nullopt);
}

TEST(Codec, Windows1250RoundTripOfCzechText) {
    const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
    const QByteArray bytes = encodeCp1250(czech);
    EXPECT_EQ(bytes.size(), czech.size());
    // "ř" is 0xF8 and "ž" 0x9E in Windows-1250 (Microsoft's code page table).
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xF8);
    EXPECT_EQ(static_cast<unsigned char>(bytes[7]), 0x9E);
    EXPECT_EQ(decodeCp1250(bytes), czech);
    EXPECT_EQ(decodeFileText(bytes), czech) << "invalid UTF-8 falls back to Windows-1250";
}

// A matrix file with one column and one row, both named `name` (20
// characters), as text.
QString oneCellFile(const QString& name) {
    return "t\r\n1\r\n1\r\n" + name + "\r\n         1#\r\n" + name + "#\r\n";
}

TEST(Codec, FilesAreWindows1250UnlessTheirMarkersSayUtf8) {
    // Every pair of Windows-1250 characters whose bytes also form one UTF-8
    // character: a file that the package wrote with it in a row name reads
    // back as written (read as UTF-8, the name would lose a character and
    // its "#" would move off character 21).
    int pairs = 0;
    for (int lead = 0xC2; lead <= 0xDF; ++lead)
        for (int next = 0x80; next <= 0xBF; ++next) {
            const QString name = decodeCp1250(QByteArray("S") + char(lead) + char(next)).leftJustified(20);
            const QByteArray written = encodeCp1250(oneCellFile(name));
            ASSERT_EQ(decodeFileText(written), oneCellFile(name)) << std::hex << lead << " " << next;
            ++pairs;
        }
    EXPECT_EQ(pairs, 30 * 64);
    const QString sit = QStringLiteral("S\u00cd\u0164").leftJustified(20); // "SÍŤ", written 53 CD 8D
    EXPECT_EQ(encodeCp1250(sit).left(3), QByteArray("\x53\xCD\x8D"));
    EXPECT_EQ(decodeFileText(encodeCp1250(oneCellFile(sit))), oneCellFile(sit));

    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8 from another program, names padded to 20 characters", oneCellFile(sit).toUtf8(),
         oneCellFile(sit)},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + oneCellFile(sit).toUtf8(), oneCellFile(sit)},
        {"UTF-8 with a mark and no markers", "\xEF\xBB\xBFP\xC5\x99\r\n", QString::fromUtf8("P\xC5\x99\r\n")},
        {"a second mark is text", "\xEF\xBB\xBF\xEF\xBB\xBFP\r\n", QStringLiteral("\uFEFFP\r\n")},
        {"UTF-8 without markers is read as Windows-1250", "P\xC5\x99\r\n", decodeCp1250("P\xC5\x99\r\n")},
        {"not UTF-8 at all", "P\xF8\r\n", QStringLiteral("P\u0159\r\n")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeFileText(c.bytes), c.text) << c.what;
}

// A saved text whose Windows-1250 bytes are also UTF-8 ("Ă©" is C3 A9, "é"),
// with a "#" where a UTF-8 reading expects a marker and none where a
// Windows-1250 reading does: its file is written in UTF-8, so it reads back as
// written; every other file keeps its Windows-1250 bytes, unless it holds
// what Windows-1250 lacks, which UTF-8 keeps too.
TEST(Codec, AFileTheRuleWouldMisreadIsWrittenInUtf8) {
    const QString misread = QStringLiteral("t\r\n\u0102\u00a9abcdefghi#\r\n");
    ASSERT_NE(decodeFileText(encodeCp1250(misread)), misread) << "the rule takes these bytes for UTF-8";
    const QByteArray written = textLinesKeepingText(splitLines(misread));
    EXPECT_TRUE(written.startsWith(kUtf8ByteOrderMark));
    EXPECT_EQ(decodeFileText(written), misread);

    const QString czech = oneCellFile(QStringLiteral("S\u00cd\u0164").leftJustified(20)); // "SÍŤ"
    EXPECT_EQ(textLinesKeepingText(splitLines(czech)), encodeCp1250(czech));
    const QString chinese = misread + QStringLiteral("\u4e2d\r\n");
    EXPECT_EQ(decodeFileText(textLinesKeepingText(splitLines(chinese))), chinese);
}

// A file written as it is made is checked as it goes: fed in pieces of any
// size, the watch agrees with the rule on the whole bytes, and a streamed
// Windows-1250 file that the rule would misread is written again in UTF-8,
// so it reads back as written.
TEST(Codec, StreamedFilesAreCheckedAsTheyAreWritten) {
    const QString misread = QStringLiteral("t\r\n\u0102\u00a9abcdefghi#\r\n");
    const QString rowName = QStringLiteral("\u0102\u00a9abcdefghi#").leftJustified(20) + "#";
    const QStringList texts = {
        misread,
        oneCellFile(QStringLiteral("S\u00cd\u0164").leftJustified(20)),
        QStringLiteral("t\r\n") + rowName + "\r\n" + misread,                 // one line each way
        QString(30, 'a') + QStringLiteral("\u0102\u00a9") + "\r\n" + misread, // a long line first
        QStringLiteral("\u010F\u00BB\u017C and so on\r\n"),                   // bytes of a byte-order mark
        QStringLiteral("1234567890\u0102\u00a9abcdefgh#"),                    // no final line end
        QStringLiteral("ascii only\r\n"),
    };
    for (const QString& text : texts) {
        const QByteArray bytes = encodeCp1250(text);
        for (const int piece : {1, 2, 3, 7, 1000}) {
            Cp1250ReadBack watch;
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                watch.add(bytes.constData() + at, std::min<qsizetype>(piece, bytes.size() - at));
            EXPECT_EQ(watch.readsAsWritten(), readsAsCp1250(bytes)) << text.toStdString() << " / " << piece;
        }
        testing::TempRoot root;
        const QString path = root.path("s.txt");
        AtomicFileWriter file(path);
        file.watchCp1250ReadBack();
        for (qsizetype at = 0; at < bytes.size(); at += 5)
            file.write(bytes.constData() + at, std::min<qsizetype>(5, bytes.size() - at));
        ASSERT_TRUE(file.commit());
        const QByteArray written = root.readBytes("s.txt");
        EXPECT_EQ(decodeFileText(written), text);
        EXPECT_EQ(written == bytes, readsAsCp1250(bytes)) << "Windows-1250 as before wherever it reads back";
    }
}

TEST(Codec, CharactersOutsideWindows1250BecomeQuestionMarks) {
    EXPECT_EQ(encodeCp1250(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
    EXPECT_EQ(encodeCp1250(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y"))
        << "one ? per surrogate pair";
    // Bytes that Windows-1250 leaves unused survive a round trip.
    const QByteArray unused("\x81\x83\x88\x90\x98", 5);
    EXPECT_EQ(encodeCp1250(decodeCp1250(unused)), unused);
}

TEST(TextFile, SplitsEveryLineEndConvention) {
    struct Case {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
        // The byte walker of ASCII files splits the same way and counts first.
        TextLines<QLatin1StringView> lines{QLatin1StringView(c.text)};
        EXPECT_EQ(lines.remaining(), c.lines.size()) << c.text;
        EXPECT_EQ(lines.rest(), c.lines) << c.text;
    }
}

TEST(TextFile, WritesWindows1250WithCrLfAndReadsItBack) {
    testing::TempRoot root;
    const QString path = root.path("out.txt");
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("Šárka"), QString(), QStringLiteral("end")}));
    EXPECT_EQ(root.readBytes("out.txt"), QByteArray("\x8A\xE1rka\r\n\r\nend\r\n"));
    const auto read = readTextLines(path);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.lines, QStringList({QStringLiteral("Šárka"), QString(), QStringLiteral("end")}));
}

TEST(TextFile, FailedWriteKeepsTheOldFile) {
    testing::TempRoot root;
    const QString path = root.writeBytes("keep.txt", "precious\r\n");
    QString error;
    EXPECT_FALSE(writeTextLines(root.path("missing-folder/x.txt"), {"a"}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(readTextLines(root.path("nothing-here.txt")).ok);
    EXPECT_EQ(root.readBytes("keep.txt"), QByteArray("precious\r\n"));
    (void)path;
}

TEST(TextHelpers, FixedWidthFields) {
    EXPECT_EQ(RemoveBlanks(" 1 2\t3 "), "12\t3");
    EXPECT_EQ(StripBlanks(QString(85, 'a') + " b"), QString(80, 'a'));
    EXPECT_EQ(PadTo10("abc"), "abc       ");
    EXPECT_EQ(PadTo10("abcdefghijkl"), "abcdefghij");
    EXPECT_EQ(PadTo20("name"), "name                ");
    EXPECT_EQ(padLeftTo("1.5", 10), "       1.5");
    EXPECT_EQ(firstCommaToPoint("1,5,6"), "1.5,6");
}

// Every cut of a text to a field counts characters: a character of two
// UTF-16 units (an emoji) at a field's last place is kept whole and fills
// it; one beyond the last place is left out whole, never split into a lone
// half.
TEST(TextHelpers, FieldsCountCharactersNotUnits) {
    const QString flower = QStringLiteral("🌸");
    const QString nine(9, 'a');
    const QString nineteen(19, 'a');
    const struct {
        const char* what;
        QString got, expected;
    } cases[] = {
        {"padRightTo, last place", padRightTo(nine + flower + "bcd", 10), nine + flower},
        {"padRightTo, beyond", padRightTo(QString(10, 'a') + flower, 10), QString(10, 'a')},
        {"padRightTo pads by characters", padRightTo(QString(8, 'a') + flower, 10),
         QString(8, 'a') + flower + " "},
        {"PadTo20, last place", PadTo20(nineteen + flower + "bcd"), nineteen + flower},
        {"PadTo20, beyond", PadTo20(QString(20, 'a') + flower), QString(20, 'a')},
        {"PadTo10 pads by characters", PadTo10(flower), flower + QString(9, ' ')},
        {"StripBlanks, last place", StripBlanks(QString(79, 'a') + flower + "b"), QString(79, 'a') + flower},
        {"cutToWidth, beyond", cutToWidth(QString(80, 'a') + flower, 80), QString(80, 'a')},
        {"padLeftTo pads by characters", padLeftTo(flower, 3), "  " + flower},
        {"PadLeft10 of a text", PadLeft10(nine + flower + "b"), nine + flower},
        {"fitNumberText of a text", fitNumberText(nine + flower + "b", 10), nine + flower},
        {"fitNumberText keeps a text of ten characters", fitNumberText(nine + flower, 10), nine + flower},
        {"padRightTo with a fill", padRightTo(flower, 4, QLatin1Char('=')), flower + "==="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
        EXPECT_TRUE(c.got.isValidUtf16()) << c.what;
    }
    EXPECT_EQ(characterCount(nine + flower), 10);
    EXPECT_EQ(unitsOfCharacters(QStringView(nine + flower + "b"), 10), 11);
    EXPECT_EQ(unitsOfCharacters(QStringView(flower), 5), 2);
}

// The encoding of a file written as it is made, from the texts it carries:
// Windows-1250 while it carries all of them, also Latin-1 letters it has
// ("ä") but not those it lacks ("ñ").
TEST(FileEncodingChoice, Windows1250UnlessATextItCarriesHasNoForm) {
    TextTable czech(3, 3);
    czech.setCell(0, 0, kValidDataMarker);
    czech.setCell(1, 0, QStringLiteral("Šířka"));
    czech.setCell(2, 0, QStringLiteral("Käse"));
    czech.setCell(0, 1, QStringLiteral("Řádek"));
    czech.setCell(0, 2, QStringLiteral("r2"));
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 2; ++r)
            czech.setCell(c, r, QStringLiteral("1.5"));
    const struct {
        const char* what;
        int col, row;
        QString text;
        bool cellsOfColumn1;
        QString extra;
        FileEncoding expected;
    } cases[] = {
        {"Czech names, numbers", 0, 0, kValidDataMarker, true, QString(), FileEncoding::Cp1250},
        {"Greek column name", 1, 0, QStringLiteral("λ"), false, QString(), FileEncoding::Utf8},
        {"emoji row name", 0, 2, QStringLiteral("🌸"), false, QString(), FileEncoding::Utf8},
        {"Latin-1 letter Windows-1250 lacks", 2, 0, QStringLiteral("Peña"), false, QString(),
         FileEncoding::Utf8},
        {"Greek cell of a column carried", 1, 1, QStringLiteral("α"), true, QString(), FileEncoding::Utf8},
        {"Greek cell of a column not carried", 2, 1, QStringLiteral("α"), true, QString(),
         FileEncoding::Cp1250},
        {"Cyrillic path", 0, 0, kValidDataMarker, false, QStringLiteral("/home/Данные/x.dat"),
         FileEncoding::Utf8},
    };
    for (const auto& c : cases) {
        TextTable t = czech;
        t.setCell(c.col, c.row, c.text);
        FileEncodingChoice choice;
        choice.addNames(t);
        if (c.cellsOfColumn1) choice.addCells(t, 1);
        choice.add(c.extra);
        EXPECT_EQ(choice.encoding(), c.expected) << c.what;
    }
}

TEST(Paths, JoinsWithSingleSlashes) {
    EXPECT_EQ(joinPath("/root/", "Data", "Results/"), "/root/Data/Results/");
    EXPECT_EQ(joinPath("/root", "/Data"), "/root/Data");
    EXPECT_EQ(joinPath("", "a", "", "b"), "a/b");
    EXPECT_EQ(asFolder("/x/y"), "/x/y/");
    EXPECT_EQ(asFolder("/x/y//"), "/x/y/");
}

TEST(Paths, FindsFoldersCopiedFromWindowsCaseInsensitively) {
    testing::TempRoot root;
    root.writeBytes("Data/PCA/Ridvec/iris.RIV", "x");
    EXPECT_EQ(resolveCaseInsensitive(root.path("Data/PCA/ridvec/iris.riv")),
              root.path("Data/PCA/Ridvec/iris.RIV"));
    EXPECT_EQ(resolveCaseInsensitive(root.path("Data/pca/ridvec/")), root.path("Data/PCA/Ridvec/"));
    EXPECT_EQ(resolveCaseInsensitive(root.path("Data/PCA/nothing")), root.path("Data/PCA/nothing"));
}

TEST(Paths, ExtensionDecidesTheFileTypeCaseInsensitively) {
    EXPECT_TRUE(hasExtension("/a/X.DAT", "dat"));
    EXPECT_FALSE(hasExtension("/a.dat/x.txt", "dat")) << "a folder name is not the extension";
    EXPECT_EQ(lowerExtension("/a/b.Plt"), "plt");
    EXPECT_EQ(lowerExtension("/a/noext"), "");
}

} // namespace
} // namespace tabulo
