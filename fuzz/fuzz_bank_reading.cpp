// The matrix calculator's banks: a matrix file read into a bank, saved and
// read again, and a few operations on a small bank. Properties: a file that
// cannot be read leaves the bank as it was; a bank that cannot be saved
// stays as it was and writes nothing; a bank saved and read again, saved and
// read once more holds the same; an operation that fails leaves every bank as
// it was.

#include "fuzz/FuzzSupport.h"
#include "matrixcalc/core/BankCalculator.h"

#include <QDir>
#include <QFile>

namespace {

using namespace tabulo;
using namespace tabulo::fuzz;
using namespace tabulo::matrixcalc;

std::array<TextTable, BankCalculator::kBankCount> banks(const BankCalculator& calc) {
    std::array<TextTable, BankCalculator::kBankCount> grids;
    for (int k = 1; k <= BankCalculator::kBankCount; ++k)
        grids[std::size_t(k - 1)] = calc.bank(k).grid;
    return grids;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    countingUi();
    QDir().mkpath(scratchFolder() + QStringLiteral("Data"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QString path = writeScratch(QStringLiteral("in.dat"), data + 1, size - 1);
    BankCalculator calc(scratchFolder());
    calc.open();
    calc.select(1 + data[0] % BankCalculator::kBankCount);
    const TextTable before = calc.selected().grid;
    calc.readFile(path);
    if (calc.selected().isFree()) {
        // Not read (or read with missing values, which empties the bank).
        FUZZ_CHECK(calc.selected().grid == before || calc.selected().grid == TextTable(2, 2));
        return 0;
    }
    const TextTable read = calc.selected().grid;
    if (qint64(read.colCount()) * read.rowCount() > 4 * qint64(size) + 64) return 0;

    const QString out = scratchFolder() + QStringLiteral("bank.dat");
    QFile::remove(out);
    // A bank with a cell that is no number is not saved, and stays.
    if (!calc.saveBank(out).isEmpty()) {
        FUZZ_CHECK(calc.selected().grid == read && !QFile::exists(out));
        return 0;
    }
    // Names come back blank-padded to their field: a bank saved and read
    // once is what a second save and read must give.
    calc.readFile(out);
    const TextTable once = calc.selected().grid;
    FUZZ_CHECK(calc.saveBank(out).isEmpty());
    calc.readFile(out);
    FUZZ_CHECK(calc.selected().grid == once);
    const TextTable& saved = once;

    if (saved.colCount() > 13 || saved.rowCount() > 13) return 0;
    using Operation = QStringList (BankCalculator::*)();
    for (Operation op : {&BankCalculator::transpose, &BankCalculator::invert, &BankCalculator::diagonalise,
                         &BankCalculator::square, &BankCalculator::centre, &BankCalculator::standardise}) {
        const auto beforeOperation = banks(calc);
        const QStringList messages = (calc.*op)();
        if (!messages.isEmpty()) FUZZ_CHECK(banks(calc) == beforeOperation);
    }
    return 0;
}
