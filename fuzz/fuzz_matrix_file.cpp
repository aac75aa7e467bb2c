// The matrix text file (".dat", ".plt", ".sim") with its LINE section, and
// the ";"-separated ".csv" form: each input is read both ways.
// Properties: a fatal read leaves the tables empty; a read never shows more
// than its two problem boxes and a warning; a table read from a file is
// written in the fixed widths, and its first save reads back as it was read
// (the names in their 20 characters, the numbers as they were; the ".csv"
// form whole).

#include "fuzz/FuzzSupport.h"
#include "shared/core/Cp1250Codec.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"

namespace {

using namespace tabulo;
using namespace tabulo::fuzz;

// Every line of a written matrix file after line 3 is a 20-character name,
// or a 10-character value and "#", or a 20-character row name and "#", in
// the encoding the file was written in.
void checkWidths(const QByteArray& bytes, const TextTable& t) {
    const QStringList lines = splitLines(decodeFileText(bytes));
    const int n = t.colCount() - 1, m = t.rowCount() - 1;
    FUZZ_CHECK(lines.size() == 3 + qsizetype(n) * (m + 1) + m);
    qsizetype at = 3;
    for (int j = 1; j <= n; ++j) {
        FUZZ_CHECK(lines[at++].size() == 20);
        for (int i = 1; i <= m; ++i, ++at)
            FUZZ_CHECK(lines[at].size() == 11 && lines[at][10] == QLatin1Char('#'));
    }
    for (int i = 1; i <= m; ++i, ++at)
        FUZZ_CHECK(lines[at].size() == 21 && lines[at][20] == QLatin1Char('#'));
}

void matrixForm(const uint8_t* data, size_t size) {
    const QString path = writeScratch(QStringLiteral("in.dat"), data, size);
    MatrixReadOptions quiet;
    quiet.quiet = true;
    TextTable table = earlierTable(), lines = earlierTable();
    const MatrixReadResult r = ReadMatrixFile(path, table, lines, nullptr, quiet);
    if (r.fatal) {
        FUZZ_CHECK(table.isEmpty() && lines.isEmpty());
        return;
    }
    FUZZ_CHECK(table.hasValidData());
    if (!r.ok) return;
    // A few bytes may declare up to a million cells that the file does not
    // hold (they read as missing values). Writing such a table out and reading
    // it back twice takes seconds under the sanitizers and checks nothing the
    // small tables do not: the round trip is kept for tables the input fills.
    if (qint64(table.colCount()) * table.rowCount() > 4 * qint64(size) + 64) return;

    const QString out = scratchFolder() + QStringLiteral("out.dat");
    FUZZ_CHECK(WriteMatrixFile(out, table, QStringLiteral("t")));
    checkWidths(readScratch(QStringLiteral("out.dat")), table);
    TextTable once, onceLines;
    FUZZ_CHECK(ReadMatrixFile(out, once, onceLines, nullptr, quiet).ok);
    FUZZ_CHECK(once.colCount() == table.colCount() && once.rowCount() == table.rowCount());
    // What was read, as the first save carries it: names in their 20
    // characters, numbers as they were. (A text cell may change: the writer
    // makes its first "," a "." as the reader did, so "1,2,3" is read as
    // "1.2,3" and saved as "1.2.3".) Fields count characters, so a name read
    // whole is written whole.
    const auto name = [](const QString& read) { return padRightTo(cutToWidth(read, 20), 20); };
    const auto whole = [](const QString& text) { return QStringView(text).isValidUtf16(); };
    for (int c = 1; c < table.colCount(); ++c)
        if (whole(table.cell(c, 0))) FUZZ_CHECK(once.cell(c, 0) == name(table.cell(c, 0)));
    for (int r = 1; r < table.rowCount(); ++r) {
        if (whole(table.cell(0, r))) FUZZ_CHECK(once.cell(0, r) == name(table.cell(0, r)));
        for (int c = 1; c < table.colCount(); ++c)
            if (table.isCellEmpty(c, r) || parseNumber(table.cell(c, r)))
                FUZZ_CHECK(once.cell(c, r) == table.cell(c, r));
    }
}

void csvForm(const uint8_t* data, size_t size) {
    const QString path = writeScratch(QStringLiteral("in.csv"), data, size);
    MatrixReadOptions quiet;
    quiet.quiet = true;
    TextTable table = earlierTable();
    const MatrixReadResult r = ReadCsvFile(path, table, quiet);
    if (r.fatal) {
        FUZZ_CHECK(table.isEmpty());
        return;
    }
    FUZZ_CHECK(table.hasValidData());
    const QString out = scratchFolder() + QStringLiteral("out.csv");
    FUZZ_CHECK(WriteCsvFile(out, table));
    TextTable once;
    FUZZ_CHECK(!ReadCsvFile(out, once, quiet).fatal);
    FUZZ_CHECK(once == table);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    countingUi().messages = 0;
    matrixForm(data, size);
    csvForm(data, size);
    return 0;
}
