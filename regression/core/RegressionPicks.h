#pragma once
// The guided choice of columns of the regression windows: the "Source Set"
// (columns without a role) and the "Regression Set" (the picks in order,
// "y ", "w " or "x " followed by the column name). The first pick is Y, in the
// weighted mode the second is W, every further pick an X.

#include <QString>
#include <QStringList>

#include <vector>

namespace tabulo::regression {

enum class ColumnRole : char { None, Y, W, X };

class RegressionPicks {
public:
    explicit RegressionPicks(bool withWeight = false) : m_withWeight(withWeight) {}

    // The data columns of a newly loaded matrix: every role cleared, both
    // lists empty until relist().
    void setColumns(const QStringList& names);
    // Every role cleared, the Regression Set empty; the Source Set lists every
    // column again when `listed`.
    void reset(bool listed = true);

    int columnCount() const { return static_cast<int>(m_names.size()); }
    const QStringList& columnNames() const { return m_names; }
    // Role of data column j = 1..columnCount().
    ColumnRole role(int column) const { return m_roles[static_cast<size_t>(column - 1)]; }
    const std::vector<ColumnRole>& roles() const { return m_roles; }

    QStringList sourceList() const;
    QStringList regressionList() const;

    // A click on Source Set entry `index` (from 0): returns the data column
    // picked (from 1), 0 when there is no such entry.
    int pick(int index);
    // A click on Regression Set entry `index`: every column of that name loses
    // its role, and every entry of that name leaves the Regression Set.
    void takeBack(int index);
    // Once Y (and in the weighted mode W) is picked: every other column
    // becomes an X, in column order after the Y and W entries. False (nothing
    // changes) before that.
    bool takeAll();

    bool yPending() const { return column(ColumnRole::Y) == 0; }
    bool wPending() const { return m_withWeight && column(ColumnRole::W) == 0; }
    int xCount() const;
    int pickCount() const { return static_cast<int>(m_entries.size()); }
    // Y, in the weighted mode W, and at least one X.
    bool runEnabled() const { return !yPending() && !wPending() && xCount() > 0; }
    // The first column with the role, 0 when none.
    int column(ColumnRole role) const;

private:
    struct Entry {
        int column;
        QString name;
    };
    void append(int column);

    bool m_withWeight;
    bool m_listed = false;
    QStringList m_names;
    std::vector<ColumnRole> m_roles;
    std::vector<Entry> m_entries;
};

} // namespace tabulo::regression
