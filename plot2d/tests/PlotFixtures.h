#pragma once
// Tiny plot files for the plot window's tests.

#include "plot2d/core/PlotModel.h"
#include "shared/core/Cp1250Codec.h"
#include "shared/core/TextTable.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/TempRoot.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace tabulo::plot2d::testfix {

struct Column {
    QString name;
    QStringList values; // one per row; "" is a missing value
};

// A matrix text file (CR LF): title, column count (with optional axis-range
// fields from character 11), row count, the columns, the row names.
inline QString plotFileText(const QString& title, const std::vector<Column>& columns,
                            const QStringList& rowNames, const QString& rangeFields = QString()) {
    QString text;
    auto line = [&](const QString& l) { text += l + QStringLiteral("\r\n"); };
    line(title);
    line(QString::number(columns.size()).leftJustified(10) + rangeFields);
    line(QString::number(rowNames.size()));
    for (const Column& c : columns) {
        line(c.name.leftJustified(20));
        for (const QString& v : c.values)
            line(v.rightJustified(10) + QStringLiteral("#"));
    }
    for (const QString& r : rowNames)
        line(r.leftJustified(20) + QStringLiteral("#"));
    return text;
}

inline QByteArray plotFileBytes(const QString& title, const std::vector<Column>& columns,
                                const QStringList& rowNames, const QString& rangeFields = QString()) {
    return plotFileText(title, columns, rowNames, rangeFields).toUtf8();
}

// Three points under a Y column whose name holds characters that rich text
// escapes, written in Windows-1250 as the package writes its files.
inline const QString kAwkwardName = QStringLiteral("we{i\\ght \u010D");
inline QByteArray threePointFile() {
    return encodeCp1250(
        plotFileText(QStringLiteral("three points"),
                     {{QStringLiteral("x"), {"1", "2", "4"}}, {kAwkwardName, {"3", "5", "4"}}},
                     {QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3")}));
}

// Five rows: x = 0..4 and three Y columns.
inline QByteArray fiveRowFile(const QString& title = QStringLiteral("test plot")) {
    return plotFileBytes(title,
                         {{QStringLiteral("x"), {"0", "1", "2", "3", "4"}},
                          {QStringLiteral("first"), {"1", "3", "2", "5", "4"}},
                          {QStringLiteral("second"), {"10", "12", "11", "14", "13"}},
                          {QStringLiteral("third"), {"-1", "-2", "", "-4", "-5"}}},
                         {QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3"),
                          QStringLiteral("r4  "), QStringLiteral("r5")});
}

// A model read from rows named `names` with one Y column picked against X,
// plotted on a 600-pixel canvas; its axes are not fitted yet.
inline PlotModel pickedModel(const QStringList& names, const QStringList& xs, const QStringList& ys,
                             const QString& xName = QStringLiteral("x"),
                             const QString& yName = QStringLiteral("y")) {
    PlotModel m;
    TextTable& d = m.file.data;
    d.resize(3, static_cast<int>(names.size()) + 1);
    d.setCell(0, 0, QStringLiteral("Vexa"));
    d.setCell(1, 0, xName.leftJustified(20));
    d.setCell(2, 0, yName.leftJustified(20));
    for (int i = 0; i < names.size(); ++i) {
        d.setCell(0, i + 1, names[i]);
        d.setCell(1, i + 1, xs[i]);
        d.setCell(2, i + 1, ys[i]);
    }
    resetAfterLoad(m, {0, 0, 600, 600});
    chooseXColumn(m, 1);
    m.yColumns = {2};
    m.plotted = true;
    return m;
}

} // namespace tabulo::plot2d::testfix
