// The file text buffer of the latent run: what it holds must be exactly what
// was appended, however many chunks it spans, whether it is written whole
// or streamed while it is made, and when it is emptied and filled again.

#include "latent/core/LineBuffer.h"
#include "latent/core/LatentSource.h"
#include "shared/core/NumberText.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <memory>
#include <string>

using namespace tabulo;
using namespace tabulo::latent;
using tabulo::testing::TempRoot;

namespace {

// Appends `lines` value lines of varied numbers, blanks and texts, and the
// same text (as the plot files spell it) to `expected`.
void fill(LineBuffer& out, std::string& expected, int lines, double offset) {
    for (int i = 0; i < lines; ++i) {
        switch (i % 5) {
        case 0:
            out.line(std::string_view("Name of column"));
            expected += "Name of column\r\n";
            break;
        case 1:
            out.blankValue();
            expected += "          #\r\n";
            break;
        case 2: {
            const double v = (i + offset) * 1.25;
            out.valueE(v);
            const QString text = ReportE(v);
            expected += std::string(10 - text.size(), ' ') + text.toStdString() + "#\r\n";
            break;
        }
        case 3: {
            const double values[] = {-(i + offset) * 1e-5, std::nan(""), 7};
            out.valuesOrBlank(values, 3);
            for (double v : values)
                expected += std::isnan(v) ? std::string("          #\r\n")
                                          : std::string(10 - ReportE(v).size(), ' ') +
                                                ReportE(v).toStdString() + "#\r\n";
            break;
        }
        default:
            out.value(std::string_view("12.5"));
            expected += "      12.5#\r\n";
        }
    }
}

std::string fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(missing)");
}

} // namespace

TEST(LineBuffer, HoldsExactlyWhatWasAppendedAcrossChunksAndRefills) {
    TempRoot root;
    const QString path = root.path(QStringLiteral("out.dat"));
    LineBuffer buffer;
    // A few lines (one chunk), then texts of several megabytes (many chunks,
    // the largest ones reused after the buffer is emptied), then a short one
    // again: nothing of a longer earlier text may remain.
    for (const int lines : {7, 150000, 300000, 3}) {
        std::string expected;
        buffer.clear();
        fill(buffer, expected, lines, lines);
        EXPECT_EQ(buffer.text(), expected) << lines;
        QString error;
        ASSERT_TRUE(buffer.writeTo(path, &error)) << error.toStdString();
        EXPECT_EQ(fileBytes(path), expected) << lines;

        // The same text streamed into the file while it is made.
        const QString streamed = root.path(QStringLiteral("streamed.dat"));
        std::string again;
        ASSERT_TRUE(buffer.writeStreamed(
            streamed, [&](LineBuffer& out) { fill(out, again, lines, lines); }, &error));
        EXPECT_EQ(again, expected);
        EXPECT_EQ(fileBytes(streamed), expected) << lines;
        EXPECT_TRUE(buffer.isEmpty());
    }

    // Another buffer's text appended after this one's.
    LineBuffer head, tail;
    std::string expected;
    fill(head, expected, 300000, 1);
    fill(tail, expected, 11, 2);
    head.append(tail);
    EXPECT_EQ(head.text(), expected);
}

TEST(LineBuffer, AFileThatCannotBeWrittenIsReported) {
    TempRoot root;
    const QString target = root.path(QStringLiteral("no/such/folder/out.dat"));
    LineBuffer buffer;
    buffer.line(std::string_view("new"));
    QString error;
    EXPECT_FALSE(buffer.writeTo(target, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write file: ") + target)) << error.toStdString();
    error.clear();
    // Streamed: the text made after the failure is dropped, and the failure told.
    EXPECT_FALSE(buffer.writeStreamed(
        target, [](LineBuffer& out) { fill(out, *std::make_unique<std::string>(), 200000, 0); }, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write file: ") + target)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

TEST(SourceTexts, TrimmedAsciiCellIsWhatTrimmedLeavesOrNothing) {
    TextTable table(2, 2);
    const struct {
        QString cell;
        bool ascii;
    } cases[] = {{QStringLiteral("  1.5 "), true},     {QStringLiteral("\t-2E3\r"), true},
                 {QStringLiteral(""), true},           {QStringLiteral("    "), true},
                 {QStringLiteral("a b"), true},        {QStringLiteral("\u00A0x"), false},
                 {QStringLiteral("\u0160koda"), false}};
    for (const auto& c : cases) {
        table.setCell(1, 1, c.cell);
        for (const bool transposed : {false, true}) {
            const std::optional<std::string_view> bytes =
                SourceTexts(table, transposed).trimmedAsciiCell(1, 1);
            ASSERT_EQ(bytes.has_value(), c.ascii) << c.cell.toStdString();
            if (bytes)
                EXPECT_EQ(QString::fromLatin1(bytes->data(), qsizetype(bytes->size())), c.cell.trimmed())
                    << c.cell.toStdString();
        }
    }
}
