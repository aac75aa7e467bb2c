// The file text buffer of the latent run: what it holds must be exactly what
// was appended, however many chunks it spans, whether it is written whole
// or streamed while it is made, and when it is emptied and filled again.

#include "latent/core/LineBuffer.h"
#include "latent/core/LatentSource.h"
#include "shared/core/NumberText.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

// Value lines take a short path for the usual magnitudes. Every line must
// be the one the general exponent form gives (the form NumberTextTest checks
// against a table printed by Free Pascal): random doubles across magnitudes,
// halves of the fourth digit and their neighbours, carries such as 9999.5,
// the edges of the short path, zeros, NaN and infinities, mixed so that
// lines of the general path fall inside and between the blocks of the
// column loop.
TEST(LineBuffer, ValueLinesAreTheGeneralExponentForm) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::mt19937_64 rng(23);
    std::vector<double> values;
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> decade(-25, 25);
    std::uniform_int_distribution<std::uint64_t> bits(std::bit_cast<std::uint64_t>(1e-25),
                                                      std::bit_cast<std::uint64_t>(1e25));
    for (int i = 0; i < 600000; ++i) {
        const double sign = rng() % 2 ? -1 : 1;
        values.push_back(sign * mantissa(rng) * std::pow(10.0, decade(rng)));
        values.push_back(sign * std::bit_cast<double>(bits(rng)));
    }
    for (int e = -25; e <= 25; ++e) {
        const double scale = std::pow(10.0, e - 3);
        for (int d = 1000; d < 10000; d += e % 3 == 0 ? 1 : 37) {
            const double half = (d + 0.5) * scale;
            values.insert(values.end(), {half, -half, std::nextafter(half, 0.0), std::nextafter(half, inf),
                                         (d + 0.4999999999999) * scale, (d + 0.5000001) * scale, d * scale});
        }
        for (const double carry : {9999.5, 9999.4999999999, 9999.5000001, 9999.999999, 999.99999999999})
            values.insert(values.end(), {carry * scale, -carry * scale, std::nextafter(carry * scale, 0.0),
                                         std::nextafter(carry * scale, inf)});
    }
    for (int i = 0; i < 2000; ++i)
        values.insert(values.end(), {0.0, -0.0, std::nan(""), inf, -inf, 1e-19, std::nextafter(1e-19, 0.0),
                                     1e22, std::nextafter(1e22, 0.0), -9.9995e21, 5e-324, 1e100, -1.234e-100,
                                     std::numeric_limits<double>::max()});
    std::shuffle(values.begin(), values.end(), rng);

    const auto lineOf = [](double v) {
        if (std::isnan(v)) return std::string("          #\r\n");
        const QString text = FloatToStrF(v, FloatFormat::Exponent, 4, 2);
        return (text.size() > 10 ? PadLeft10(text) : text.rightJustified(10)).toStdString() + "#\r\n";
    };
    const std::ptrdiff_t stride = 3;
    const std::ptrdiff_t strided = static_cast<std::ptrdiff_t>(values.size()) / stride;
    std::string expected;
    for (double v : values)
        expected += lineOf(v);
    for (std::ptrdiff_t i = 0; i < strided; ++i)
        expected += lineOf(values[static_cast<size_t>(i * stride)]);
    for (size_t i = 0; i < 5000; ++i)
        expected += lineOf(values[i]);

    LineBuffer buffer;
    buffer.valuesOrBlank(values.data(), static_cast<std::ptrdiff_t>(values.size()));
    buffer.valuesOrBlank(values.data(), strided, stride);
    for (size_t i = 0; i < 5000; ++i)
        buffer.valueOrBlank(values[i]);
    const std::string text = buffer.text();
    ASSERT_EQ(text.size(), expected.size());
    // The first differing line, with its value, rather than two texts of megabytes.
    for (size_t at = 0; at < text.size(); at += 13) {
        const size_t line = at / 13, n = values.size();
        const double v = line < n             ? values[line]
                         : line < n + strided ? values[(line - n) * stride]
                                              : values[line - n - strided];
        ASSERT_EQ(text.substr(at, 13), expected.substr(at, 13)) << std::hexfloat << v;
    }
}

// A run streams its result files one after the other through one buffer:
// a file in UTF-8 starts with its mark and carries its names whole, and the
// next file is Windows-1250 again unless it too is chosen UTF-8.
TEST(LineBuffer, EachStreamedFileHasItsOwnEncoding) {
    TempRoot root;
    LineBuffer buffer;
    const struct {
        const char* file;
        FileEncoding encoding;
        QString name;
        QByteArray bytes;
    } files[] = {
        {"a.dat", FileEncoding::Utf8, QStringLiteral("λ 🌸"),
         "\xEF\xBB\xBF\xCE\xBB \xF0\x9F\x8C\xB8\r\n       1.5#\r\n"},
        {"b.dat", FileEncoding::Cp1250, QStringLiteral("Šířka"), "\x8A\xED\xF8ka\r\n       1.5#\r\n"},
        {"c.dat", FileEncoding::Utf8, QStringLiteral("Šířka"),
         "\xEF\xBB\xBF\xC5\xA0\xC3\xAD\xC5\x99ka\r\n       1.5#\r\n"},
    };
    for (const auto& f : files) {
        buffer.streamTo(root.path(QString::fromLatin1(f.file)), f.encoding);
        buffer << f.name;
        buffer.value(QStringLiteral("1.5"));
        QString error;
        ASSERT_TRUE(buffer.commitStream(&error)) << error.toStdString();
        EXPECT_EQ(root.readBytes(QString::fromLatin1(f.file)), f.bytes) << f.file;
    }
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
            if (bytes) {
                EXPECT_EQ(QString::fromLatin1(bytes->data(), qsizetype(bytes->size())), c.cell.trimmed())
                    << c.cell.toStdString();
            }
        }
    }
}
