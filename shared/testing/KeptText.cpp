/*
 * Supplies sample texts and checks that a written file keeps them, both through the encoding of
 * its raw bytes and through the texts read back from a matrix file.
 */
#include "shared/testing/KeptText.h"

#include "shared/core/Cp1250Codec.h"
#include "shared/core/MatrixFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tabulo::testing {

const std::vector<KeptTextCase>& keptTextCases() {
    // Flags left out are false, so the first three cases expect UTF-8 after a mark.
    static const std::vector<KeptTextCase> cases = {
        {"Greek", QStringLiteral("λ (nm)")},
        {"Cyrillic", QStringLiteral("Длина")},
        {"emoji", QStringLiteral("🌸 setosa")},
        {"Czech", QStringLiteral("Šířka"), true},
        {"Windows-1250 bytes a UTF-8 reading takes", QStringLiteral("\u0102\u00a9abcdefghi#"), true, true},
    };
    return cases;
}

void expectEncodingFor(const QByteArray& bytes, const KeptTextCase& c, const QString& file) {
    // Has to come first: the case with this flag also sets cp1250, and the next branch would
    // refuse a byte-order mark that is allowed here.
    if (c.bytesReadAsUtf8) {
        EXPECT_TRUE(decodeFileText(bytes).contains(c.text)) << qPrintable(file) << ": reads back as written";
    } else if (c.cp1250) {
        EXPECT_FALSE(bytes.startsWith(kUtf8ByteOrderMark)) << qPrintable(file) << ": Windows-1250 as before";
        EXPECT_TRUE(bytes.contains(encodeCp1250(c.text))) << qPrintable(file);
    } else {
        EXPECT_TRUE(bytes.startsWith(kUtf8ByteOrderMark)) << qPrintable(file) << ": UTF-8 after a mark";
    }
}

QStringList matrixFileTexts(const QString& path) {
    TextTable table, lines;
    // An unreadable file gives an empty list, and expectMatrixFileKeeps then fails for each text
    // it was asked to find.
    if (!ReadMatrixFile(path, table, lines).ok) return {};
    QStringList texts;
    // Starts at 1, as does the row loop, so the corner cell (0, 0) is left out.
    for (int c = 1; c < table.colCount(); ++c)
        texts << table.cell(c, 0).trimmed();
    for (int r = 1; r < table.rowCount(); ++r)
        texts << table.cell(0, r).trimmed();
    for (int r = 0; r < lines.rowCount(); ++r)
        for (int c = 0; c < lines.colCount(); ++c)
            texts << lines.cell(c, r).trimmed();
    return texts;
}

void expectMatrixFileKeeps(const QString& path, const QStringList& texts, const KeptTextCase& c) {
    const QStringList read = matrixFileTexts(path);
    // Counts matter, not mere presence: a text listed twice must be read at least twice, while
    // extra texts in the file are ignored.
    for (const QString& text : texts)
        EXPECT_GE(read.count(text), texts.count(text)) << qPrintable(path) << ": " << qPrintable(text);
    // For bytes a UTF-8 reading takes, the texts read back are the test.
    if (c.bytesReadAsUtf8) return;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    expectEncodingFor(file.readAll(), c, path);
}

} // namespace tabulo::testing
