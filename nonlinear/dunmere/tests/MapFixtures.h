#pragma once
// Small data matrices and drive vectors of the mapping tests, as the readers
// would fill the grids, and the package's iris data.

#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextTable.h"
#include "shared/testing/TempRoot.h"

#include <QString>
#include <vector>

namespace tabulo::nonlinear::fixtures {

// A data grid of `rows` objects "O1".. with the given columns of values.
inline TextTable dataGrid(const std::vector<std::vector<double>>& columns, int rows) {
    TextTable t(static_cast<int>(columns.size()) + 1, rows + 1);
    t.setCell(0, 0, kValidDataMarker);
    for (int c = 1; c <= static_cast<int>(columns.size()); ++c) {
        t.setCell(c, 0, QStringLiteral("C%1").arg(c));
        for (int i = 1; i <= rows; ++i)
            t.setCell(c, i,
                      FloatToStr(columns[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(i - 1)]));
    }
    for (int i = 1; i <= rows; ++i)
        t.setCell(0, i, QStringLiteral("O%1").arg(i));
    return t;
}

// A role grid with one role character per data column.
inline TextTable roleGrid(const char* roles) {
    const QString r = QString::fromLatin1(roles);
    TextTable t(2, static_cast<int>(r.size()) + 1);
    t.setCell(0, 0, kValidDataMarker);
    for (int j = 1; j <= r.size(); ++j)
        t.setCell(1, j, r.mid(j - 1, 1));
    return t;
}

inline QString packageClassFolder() {
    return tabulo::testing::TempRoot::sourceDir() + QStringLiteral("/package/Data/Class/");
}

} // namespace tabulo::nonlinear::fixtures
