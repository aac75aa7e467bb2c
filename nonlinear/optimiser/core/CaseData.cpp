/*
 * Turns the opener's text grids into packed numeric cases, and those into the arrays the model
 * procedure takes. readCaseData() picks columns by role, drops rows with blank cells and stores
 * the rest from 0; toModelData() moves everything up by one index. xIndex keeps the grid row of
 * each case, so results can be put back beside their rows. Conversion failures do not stop the
 * reading, so ok() has to be asked before the numbers are used.
 */
#include "nonlinear/optimiser/core/CaseData.h"

#include "shared/core/NumberParse.h"
#include "shared/core/TextHelpers.h"

#include <algorithm>

namespace tabulo::nonlinear {

CaseData readCaseData(const TextTable& modelData, const TextTable& modelRoles,
                      const std::vector<int>& explanatoryColumns, int arrayLength) {
    CaseData cases;
    const int columns = modelData.colCount();
    std::vector<int> xColumns; // the columns in the role "X", in order
    std::vector<int> used;     // the columns whose blank cells drop a row
    for (int c = 1; c < columns; ++c) {
        const QString role = modelRoles.cell(1, c);
        if (role == QLatin1String("X")) {
            xColumns.push_back(c);
            used.push_back(c);
        } else if (role == QLatin1String("Y")) {
            cases.yColumn = c;
            used.push_back(c);
        }
    }
    std::vector<int> sources(xColumns.size());
    for (std::size_t g = 0; g < xColumns.size(); ++g) {
        // With 5 columns, entries 1 to 4 are used as they are; 0, 5 or a missing entry falls back
        // to the g-th X column.
        const int entry = g < explanatoryColumns.size() ? explanatoryColumns[g] : 0;
        sources[g] = entry >= 1 && entry < columns ? entry : xColumns[g];
    }

    const QString blank(10, QLatin1Char(' '));
    std::vector<double> y;
    cases.x.assign(xColumns.size(), {});
    for (int w = 1; w < modelData.rowCount(); ++w) {
        const bool taken = std::none_of(used.begin(), used.end(),
                                        [&](int c) { return PadTo10(modelData.cell(c, w)) == blank; });
        if (!taken) continue;
        const auto value = [&](int c, double& out) {
            const std::optional<double> v = modelData.number(c, w);
            // The first bad cell alone is reported; 0.0 takes its place so that the arrays stay
            // equally long.
            if (!v && cases.error.isEmpty()) cases.error = conversionErrorText(modelData.cell(c, w));
            out = v.value_or(0.0);
        };
        cases.xIndex.push_back(w);
        for (std::size_t g = 0; g < sources.size(); ++g)
            value(sources[g], cases.x[g].emplace_back());
        if (cases.yColumn > 0)
            value(cases.yColumn, y.emplace_back());
        else
            y.push_back(0.0);
    }
    cases.rad = static_cast<int>(cases.xIndex.size());
    cases.y = Eigen::Map<const Eigen::VectorXd>(y.data(), static_cast<Eigen::Index>(y.size()));
    // 12 cases need 13 entries: an arrayLength of 10 is raised to 13, one of 50 stays.
    cases.arrayLength = std::max(arrayLength, cases.rad + 1);
    return cases;
}

userfn::ModelData toModelData(const CaseData& cases) {
    userfn::ModelData d;
    const auto length = static_cast<std::size_t>(cases.arrayLength);
    d.rad = cases.rad;
    d.y.assign(length, 0.0);
    d.xIndex.assign(length, 0);
    for (int r = 1; r <= cases.rad; ++r) {
        d.y[r] = cases.y(r - 1);
        d.xIndex[r] = cases.xIndex[static_cast<std::size_t>(r - 1)];
    }
    // The outer index shifts too: cases.x[0] becomes d.x[1], and d.x[0] is a row of zeros, present
    // even without explanatory columns.
    d.x.assign(cases.x.size() + 1, std::vector<double>(length, 0.0));
    for (std::size_t g = 0; g < cases.x.size(); ++g)
        for (int r = 1; r <= cases.rad; ++r)
            d.x[g + 1][static_cast<std::size_t>(r)] = cases.x[g][static_cast<std::size_t>(r - 1)];
    d.fLength = cases.arrayLength;
    return d;
}

} // namespace tabulo::nonlinear
