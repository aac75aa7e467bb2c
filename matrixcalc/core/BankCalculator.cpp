#include "matrixcalc/core/BankCalculator.h"

#include "matrixcalc/core/CalculatorTexts.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/NumberParse.h"
#include "shared/core/Paths.h"

#include <QFileInfo>
#include <utility>

namespace tabulo::matrixcalc {

namespace {

QString withoutFolder(const QString& path) {
    return QFileInfo(path).fileName();
}

} // namespace

BankCalculator::BankCalculator(QString progDir) : m_progDir(std::move(progDir)), m_caption(kWindowCaption) {}

QString BankCalculator::letter(int bank) {
    return QString(QChar(u'A' + bank - 1));
}

QStringList BankCalculator::takeMessages() {
    return std::exchange(m_messages, {});
}

QStringList BankCalculator::open() {
    for (Bank& b : m_banks)
        b.description.clear();
    m_cur = TextTable();
    m_second = TextTable();
    m_pending = NoOperation;
    m_selected = 0;
    doSelect(1);
    return takeMessages();
}

QStringList BankCalculator::select(int bank) {
    doSelect(bank);
    return takeMessages();
}

void BankCalculator::setDescription(int bank, const QString& text) {
    bankRef(bank).description = text;
}

void BankCalculator::doSelect(int k) {
    if (k == m_selected || k < 1 || k > kBankCount) return;
    m_selected = k;
    m_previousLetter = m_currentLetter;
    m_currentLetter = letter(k);
    if (m_pending != NoOperation) {
        m_second = bank(k).grid;
        runPendingOperation();
    } else {
        m_cur = bank(k).grid;
    }
    if (k == 1) showInputPrompt();
    // The caption names bank k even when the pending operation has selected
    // its result bank in between.
    m_caption = kCaptionFilePrefix + bank(k).description;
}

int BankCalculator::firstFreeBank() {
    for (int k = 1; k <= kBankCount; ++k)
        if (bank(k).isFree()) return k;
    message(kAllBanksFull);
    return 0;
}

void BankCalculator::showInputPrompt() {
    for (const Bank& b : m_banks)
        if (!b.isFree()) return;
    m_instruction = kDoInputData;
}

void BankCalculator::runPendingOperation() {
    switch (m_pending) {
    case Addition:
        twoBankOperation(QStringLiteral("+"), sameSize(m_cur, m_second), sumOfBanks);
        break;
    case Subtraction:
        twoBankOperation(QStringLiteral("-"), sameSize(m_cur, m_second), differenceOfBanks);
        break;
    case Multiplication:
        twoBankOperation(QStringLiteral("*"), productCompatible(m_cur, m_second), productOfBanks);
        break;
    case NoOperation:
        break;
    }
    m_instruction = kSelectBankAndOperation;
}

// A rewritten grid of the selected bank is copied into CUR again, so the next
// operation works on what the bank shows.
void BankCalculator::setGrid(int k, TextTable grid) {
    bankRef(k).grid = std::move(grid);
    if (k == m_selected) m_cur = bank(k).grid;
}

void BankCalculator::place(int k, const QString& description, TextTable grid) {
    bankRef(k).description = description;
    setGrid(k, std::move(grid));
    doSelect(k);
}

// The placement of a result: the operation's check (its message already
// given), then the first free bank whatever the check gave; the result is
// computed and placed only with a passed check and a free bank.
template <typename Compute>
void BankCalculator::placeResult(const QString& description, bool checked, Compute compute) {
    const int target = firstFreeBank();
    if (!checked || target == 0) return;
    OperationResult result = compute();
    if (!result.ok()) {
        message(result.error);
        return;
    }
    place(target, description, std::move(result.grid));
}

void BankCalculator::twoBankOperation(const QString& sign, bool compatible,
                                      OperationResult (*compute)(const TextTable&, const TextTable&)) {
    m_pending = NoOperation;
    if (!compatible) message(kNotCompatible);
    placeResult(m_previousLetter + sign + m_currentLetter, compatible,
                [&] { return compute(m_cur, m_second); });
}

QStringList BankCalculator::oneBankOperation(const QString& prefix,
                                             OperationResult (*compute)(const TextTable&)) {
    placeResult(prefix + m_currentLetter, true, [&] { return compute(m_cur); });
    return takeMessages();
}

QStringList BankCalculator::clear() {
    selectedRef().description.clear();
    setGrid(m_selected, TextTable(2, 2));
    showInputPrompt();
    return takeMessages();
}

QStringList BankCalculator::copy() {
    placeResult(QStringLiteral("CopyFrom ") + m_currentLetter, true, [&] {
        return OperationResult{m_cur, {}};
    });
    return takeMessages();
}

void BankCalculator::armOperation(PendingOperation operation) {
    m_instruction = kSelectSecondBank;
    m_pending = operation;
}

QStringList BankCalculator::transpose() {
    placeResult(QStringLiteral("Transposition of ") + m_currentLetter, true, [&] {
        return OperationResult{transposedBank(m_cur), {}};
    });
    return takeMessages();
}

QStringList BankCalculator::invert() {
    if (!hasBody(m_cur)) return {};
    const bool square = isSquare(m_cur);
    if (!square) message(kNotQuadratic);
    placeResult(QStringLiteral("Inversion of ") + m_currentLetter, square,
                [&] { return inverseOfBank(m_cur); });
    return takeMessages();
}

QStringList BankCalculator::diagonalise() {
    const bool square = isSquare(m_cur);
    if (!square) message(kNotQuadratic);
    const int vectorsBank = firstFreeBank();
    if (!square || vectorsBank == 0) return takeMessages();
    DiagResult result = diagonalisedBank(m_cur, bank(vectorsBank).grid.cell(0, 0));
    if (!result.ok()) {
        message(result.error);
        return takeMessages();
    }
    // Two results one after the other: the eigenvector bank is selected
    // before the eigenvalue bank is looked for.
    place(vectorsBank, QStringLiteral("Diag(v) of ") + m_currentLetter, std::move(result.vectors));
    const int valuesBank = firstFreeBank();
    if (valuesBank != 0)
        place(valuesBank, QStringLiteral("Diag(l) of ") + m_previousLetter, std::move(result.values));
    return takeMessages();
}

QStringList BankCalculator::zeroMatrix() {
    selectedRef().description = QStringLiteral("ZeroMat from ") + m_currentLetter;
    setGrid(m_selected, zeroMatrixLike(selected().grid, m_cur));
    return takeMessages();
}

QStringList BankCalculator::unitMatrix() {
    selectedRef().description = QStringLiteral("UnoMat from ") + m_currentLetter;
    setGrid(m_selected, unitMatrixLike(selected().grid, m_cur));
    return takeMessages();
}

QStringList BankCalculator::varimax() {
    return oneBankOperation(QStringLiteral("Rotation of "), varimaxOfBank);
}

QStringList BankCalculator::square() {
    return oneBankOperation(QStringLiteral("SqrEl of "), squaredBank);
}

QStringList BankCalculator::squareRoot() {
    return oneBankOperation(QStringLiteral("SqrtEl of "), squareRootBank);
}

QStringList BankCalculator::centre() {
    return oneBankOperation(QStringLiteral("Centr "), centredBank);
}

QStringList BankCalculator::standardise() {
    return oneBankOperation(QStringLiteral("Standard "), standardisedBank);
}

void BankCalculator::beginConstant() {
    m_instruction = kSetConstant;
}

QStringList BankCalculator::enterConstant(const QString& text, bool* accepted) {
    const auto constant = parseNumber(text);
    if (accepted) *accepted = constant.has_value();
    if (!constant) {
        message(conversionErrorText(text));
        return takeMessages();
    }
    placeResult(QStringLiteral("Const*El of ") + m_currentLetter, true,
                [&] { return constantTimesBank(m_cur, *constant); });
    m_instruction = kSelectBankAndOperation;
    return takeMessages();
}

QStringList BankCalculator::readFile(const QString& path) {
    m_lastFileName = path;
    // The file is read into a new grid: a file that cannot be read leaves the
    // bank (and SECOND) as they were.
    TextTable grid, lines;
    if (ReadMatrixFile(path, grid, lines).fatal) return takeMessages();
    m_second = std::move(lines);
    if (hasMissingData(grid)) {
        message(kMissingData);
        selectedRef().grid = TextTable(2, 2);
    } else {
        selectedRef().description = withoutFolder(path);
        selectedRef().grid = std::move(grid);
        PutMatrix(m_progDir, path, selected().grid);
        m_cur = selected().grid;
        m_caption = kCaptionFilePrefix + path;
    }
    m_instruction = kSelectBankAndOperation;
    return takeMessages();
}

QStringList BankCalculator::saveBank(const QString& path) {
    m_lastFileName = path;
    // Every cell is parsed before the file is touched: a cell that does not
    // convert leaves both the file and the bank as they were.
    OperationResult formatted = reformattedBank(selected().grid);
    if (!formatted.ok()) {
        message(formatted.error + kNothingWrittenText);
        return takeMessages();
    }
    QString title = path;
    title.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    QString error;
    if (!WriteMatrixFile(path, formatted.grid, title, nullptr, &error)) {
        message(error);
        return takeMessages();
    }
    selectedRef().grid = std::move(formatted.grid);
    PutMatrix(m_progDir, path, selected().grid);
    m_caption = kCaptionFilePrefix + path;
    return takeMessages();
}

QStringList BankCalculator::takeHandedOver() {
    QString name;
    TextTable grid;
    // Nothing handed over: nothing changes.
    if (!GetMatrix(name, m_progDir, grid)) return takeMessages();
    if (hasMissingData(grid)) {
        message(kMissingData);
        selectedRef().grid = TextTable(2, 2);
    } else {
        m_lastFileName = name;
        selectedRef().description = withoutFolder(name);
        selectedRef().grid = std::move(grid);
        m_cur = selected().grid;
    }
    m_instruction = kSelectBankAndOperation;
    return takeMessages();
}

void BankCalculator::handToDataManager() {
    m_lastFileName = joinPath(m_progDir, QStringLiteral("Data"),
                              QStringLiteral("NumerBank ") + QString::number(m_selected));
    PutMatrix(m_progDir, m_lastFileName, selected().grid);
}

void BankCalculator::takeFromDataManager() {
    QString name;
    GetMatrix(name, m_progDir, selectedRef().grid);
    m_lastFileName = name;
    m_cur = selected().grid;
}

} // namespace tabulo::matrixcalc
