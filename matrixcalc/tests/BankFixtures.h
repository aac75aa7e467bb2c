#pragma once
// Small bank grids for the calculator's tests.

#include "matrixcalc/core/BankCalculator.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/TextTable.h"

#include <QStringList>
#include <initializer_list>
#include <vector>

namespace tabulo::matrixcalc::testing {

// A data matrix with the body given row by row, columns named C1.., rows R1...
inline TextTable bankGrid(std::initializer_list<QStringList> rows) {
    const int r = int(rows.size());
    const int c = r ? int(rows.begin()->size()) : 0;
    TextTable t(c + 1, r + 1);
    t.setCell(0, 0, kValidDataMarker);
    for (int j = 1; j <= c; ++j)
        t.setCell(j, 0, QStringLiteral("C%1").arg(j));
    int i = 1;
    for (const QStringList& row : rows) {
        t.setCell(0, i, QStringLiteral("R%1").arg(i));
        for (int j = 1; j <= c; ++j)
            t.setCell(j, i, row.at(j - 1));
        ++i;
    }
    return t;
}

// The body of a grid row by row, for compact comparisons.
inline std::vector<QStringList> body(const TextTable& t) {
    std::vector<QStringList> rows;
    for (int r = 1; r < t.rowCount(); ++r) {
        QStringList row;
        for (int c = 1; c < t.colCount(); ++c)
            row << t.cell(c, r);
        rows.push_back(row);
    }
    return rows;
}

// Puts `grid` into the selected bank as "FromClipbrd" takes a hand-off.
inline QStringList loadSelected(BankCalculator& calc, const TextTable& grid,
                                const QString& name = QStringLiteral("/data/m.dat")) {
    PutMatrix(calc.progDir(), name, grid);
    return calc.takeHandedOver();
}

} // namespace tabulo::matrixcalc::testing
