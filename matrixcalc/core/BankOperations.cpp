#include "matrixcalc/core/BankOperations.h"

#include "matrixcalc/core/CalculatorTexts.h"
#include "matrixcalc/core/numerics/BankArithmetic.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"

#include <Eigen/Core>
#include <cmath>

namespace tabulo::matrixcalc {

namespace {

using Index = Eigen::Index;

int bodyRows(const TextTable& t) {
    return std::max(t.rowCount() - 1, 0);
}
int bodyCols(const TextTable& t) {
    return std::max(t.colCount() - 1, 0);
}

// Where a cell stands: the grid's row and column numbers with their names.
QString cellPlace(const TextTable& t, int c, int r) {
    const auto named = [](const QString& what, int number, const QString& name) {
        const QString shown = name.trimmed();
        return what + QString::number(number) +
               (shown.isEmpty() ? QString() : QStringLiteral(" (") + shown + QLatin1Char(')'));
    };
    return named(QStringLiteral("Row "), r, t.cell(0, r)) +
           named(QStringLiteral(", column "), c, t.cell(c, 0));
}

// The body as numbers; the first cell (row by row) that does not convert
// gives the conversion error, after its place when `withPlace` is set. With
// `lowerOnly` the cells above the diagonal are neither read nor checked
// (they stay 0).
bool readBody(const TextTable& t, Eigen::MatrixXd& m, QString& error, bool lowerOnly = false,
              bool withPlace = false) {
    m.setZero(bodyRows(t), bodyCols(t));
    for (int r = 1; r < t.rowCount(); ++r) {
        for (int c = 1; c < t.colCount() && (!lowerOnly || c <= r); ++c) {
            const auto v = t.number(c, r);
            if (!v) {
                error = conversionErrorText(t.cell(c, r));
                if (withPlace) error = cellPlace(t, c, r) + QStringLiteral(": ") + error;
                return false;
            }
            m(r - 1, c - 1) = *v;
        }
    }
    return true;
}

// Writes a body of numbers as FormatNumber10 texts; NaN gives an empty cell
// where `emptyForNaN` says so.
void writeBody(TextTable& t, const Eigen::MatrixXd& m, bool emptyForNaN = false) {
    char buf[16];
    for (Index j = 0; j < m.cols(); ++j) {
        for (Index i = 0; i < m.rows(); ++i) {
            const double v = m(i, j);
            if (emptyForNaN && std::isnan(v)) {
                t.setCell(int(j) + 1, int(i) + 1, QString());
                continue;
            }
            const int n = FormatNumber10(v, buf);
            t.setCell(int(j) + 1, int(i) + 1, QString::fromLatin1(buf, n));
        }
    }
}

// A result grid of `cols` x `rows` whose row names come from `rowNames`
// (column 0 of rows 1..) and whose row 0 (cell (0,0) included) from `colNames`.
TextTable namedGrid(int cols, int rows, const TextTable& rowNames, const TextTable& colNames) {
    TextTable t(cols, rows);
    for (int c = 0; c < cols; ++c)
        t.setCell(c, 0, colNames.cell(c, 0));
    for (int r = 1; r < rows; ++r)
        t.setCell(0, r, rowNames.cell(0, r));
    return t;
}

template <typename Compute>
OperationResult elementwise(const TextTable& cur, Compute compute, bool emptyForNaN = false) {
    OperationResult result;
    Eigen::MatrixXd x;
    if (!readBody(cur, x, result.error)) return result;
    result.grid = namedGrid(cur.colCount(), cur.rowCount(), cur, cur);
    writeBody(result.grid, compute(x), emptyForNaN);
    return result;
}

// Operations on two operands; the result has the rows of the first and the
// columns of `columns` (the first operand, or the second for the product),
// whose names it takes.
template <typename Compute>
OperationResult twoBanks(const TextTable& cur, const TextTable& second, const TextTable& columns,
                         Compute compute) {
    OperationResult result;
    Eigen::MatrixXd x, y;
    if (!readBody(cur, x, result.error) || !readBody(second, y, result.error)) return result;
    result.grid = namedGrid(columns.colCount(), cur.rowCount(), cur, columns);
    writeBody(result.grid, compute(x, y));
    return result;
}

// The stored form of a value: its FormatNumber10 text read back.
bool storedValue(double x, double& v, QString& error) {
    const QString text = FormatNumber10(x);
    const auto parsed = parseNumber(text);
    if (!parsed) {
        error = conversionErrorText(text);
        return false;
    }
    v = *parsed;
    return true;
}

TextTable constantBodyLike(const TextTable& bank, const TextTable& cur, bool unit) {
    TextTable t = bank;
    t.resize(cur.colCount(), cur.rowCount());
    for (int r = 1; r < t.rowCount(); ++r)
        for (int c = 1; c < t.colCount(); ++c)
            t.setCell(c, r, unit && r == c ? QStringLiteral("1") : QStringLiteral("0"));
    return t;
}

} // namespace

bool sameSize(const TextTable& a, const TextTable& b) {
    return a.rowCount() == b.rowCount() && a.colCount() == b.colCount();
}

bool productCompatible(const TextTable& a, const TextTable& b) {
    return a.colCount() == b.rowCount();
}

bool isSquare(const TextTable& a) {
    return a.rowCount() == a.colCount();
}

bool hasBody(const TextTable& a) {
    return bodyRows(a) > 0 && bodyCols(a) > 0;
}

OperationResult sumOfBanks(const TextTable& cur, const TextTable& second) {
    return twoBanks(cur, second, cur, addElements);
}

OperationResult differenceOfBanks(const TextTable& cur, const TextTable& second) {
    return twoBanks(cur, second, cur, subtractElements);
}

OperationResult productOfBanks(const TextTable& cur, const TextTable& second) {
    return twoBanks(cur, second, second, multiplyMatrices);
}

TextTable transposedBank(const TextTable& cur) {
    TextTable t = cur;
    t.transpose();
    return t;
}

OperationResult squaredBank(const TextTable& cur) {
    return elementwise(cur, squareElements);
}

OperationResult squareRootBank(const TextTable& cur) {
    return elementwise(cur, sqrtElements, true);
}

OperationResult constantTimesBank(const TextTable& cur, double constant) {
    return elementwise(cur, [constant](const Eigen::MatrixXd& x) { return multiplyByConstant(x, constant); });
}

OperationResult centredBank(const TextTable& cur) {
    return elementwise(cur, centreColumns);
}

OperationResult standardisedBank(const TextTable& cur) {
    return elementwise(cur, standardiseColumns);
}

OperationResult inverseOfBank(const TextTable& cur) {
    OperationResult result;
    if (bodyRows(cur) > kMaxInverseOrder) {
        result.error = kTooLarge;
        return result;
    }
    Eigen::MatrixXd m;
    if (!readBody(cur, m, result.error)) return result;
    if (invertBankMatrix(m) != InverseStatus::Inverted) {
        result.error = kSingular;
        return result;
    }
    result.grid = namedGrid(cur.rowCount(), cur.rowCount(), cur, cur);
    writeBody(result.grid, m);
    return result;
}

DiagResult diagonalisedBank(const TextTable& cur, const QString& cell00) {
    DiagResult result;
    Eigen::MatrixXd m;
    if (!readBody(cur, m, result.error, true)) return result;
    const BankEigen e = eigenDecompose(m);
    if (e.status == JacobiStatus::ValueNotFinite) {
        result.error = conversionErrorText(FloatToStr(e.value));
        return result;
    }
    if (e.status != JacobiStatus::Converged) {
        result.error = kNotConverging;
        return result;
    }
    const int n = int(m.rows());
    result.vectors = TextTable(n + 1, n + 1);
    result.values = TextTable(n + 1, n + 1);
    result.vectors.setCell(0, 0, cell00);
    writeBody(result.vectors, e.vectors);
    for (int c = 1; c <= n; ++c) {
        const QString value = FormatNumber10(e.values(c - 1));
        const QString name = QStringLiteral("Lambda") + QString::number(c);
        result.vectors.setCell(c, 0, value);
        result.vectors.setCell(0, c, cur.cell(c, 0));
        result.values.setCell(c, 0, name);
        result.values.setCell(0, c, name);
        for (int r = 1; r <= n; ++r)
            result.values.setCell(c, r, r == c ? value : QStringLiteral("0"));
    }
    return result;
}

OperationResult varimaxOfBank(const TextTable& cur) {
    OperationResult result;
    Eigen::MatrixXd x;
    if (!readBody(cur, x, result.error)) return result;
    // Row lengths as the bank stores numbers; the same value normalises and
    // rescales.
    Eigen::VectorXd h(x.rows());
    for (Index i = 0; i < x.rows(); ++i) {
        long double sum = 0;
        for (Index j = 0; j < x.cols(); ++j)
            sum += static_cast<long double>(x(i, j)) * x(i, j);
        if (!storedValue(static_cast<double>(std::sqrt(sum)), h(i), result.error)) return result;
    }
    Eigen::MatrixXd b(x.rows(), x.cols());
    for (Index j = 0; j < x.cols(); ++j)
        for (Index i = 0; i < x.rows(); ++i)
            b(i, j) = static_cast<double>(static_cast<long double>(x(i, j)) / h(i));
    const VarimaxResult r = rotateNormalisedLoadings(b);
    if (r.status == VarimaxStatus::ValueNotFinite) {
        result.error = conversionErrorText(FloatToStr(r.value));
        return result;
    }
    for (Index j = 0; j < b.cols(); ++j)
        for (Index i = 0; i < b.rows(); ++i)
            b(i, j) = static_cast<double>(static_cast<long double>(h(i)) * b(i, j));
    result.grid = namedGrid(cur.colCount(), cur.rowCount(), cur, cur);
    writeBody(result.grid, b);
    return result;
}

TextTable zeroMatrixLike(const TextTable& bank, const TextTable& cur) {
    return constantBodyLike(bank, cur, false);
}

TextTable unitMatrixLike(const TextTable& bank, const TextTable& cur) {
    return constantBodyLike(bank, cur, true);
}

OperationResult reformattedBank(const TextTable& bank) {
    OperationResult result;
    Eigen::MatrixXd m;
    if (!readBody(bank, m, result.error, false, true)) return result;
    result.grid = bank;
    writeBody(result.grid, m);
    return result;
}

bool hasMissingData(const TextTable& bank) {
    for (int r = 1; r < bank.rowCount(); ++r)
        for (int c = 1; c < bank.colCount(); ++c)
            if (RemoveBlanks(bank.cell(c, r)).isEmpty()) return true;
    return false;
}

} // namespace tabulo::matrixcalc
