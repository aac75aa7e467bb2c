/*
 * Keeps the choice of columns in two records that have to agree: a role for each data column, and
 * the picks in the order they were made. The Source Set is derived from the roles; the Regression
 * Set comes from the entries, with the prefix looked up in the roles. A change of one record
 * therefore needs the matching change of the other. Column numbers count from 1, list indexes from
 * 0.
 */
#include "regression/core/RegressionPicks.h"

#include <algorithm>

namespace tabulo::regression {

namespace {

QString rolePrefix(ColumnRole role) {
    switch (role) {
    case ColumnRole::Y:
        return QStringLiteral("y ");
    case ColumnRole::W:
        return QStringLiteral("w ");
    default:
        return QStringLiteral("x ");
    }
}

} // namespace

void RegressionPicks::setColumns(const QStringList& names) {
    m_names = names;
    // The roles must be resized along with the names, because loops bounded by the names index
    // into them.
    reset(false);
}

void RegressionPicks::reset(bool listed) {
    m_roles.assign(static_cast<size_t>(m_names.size()), ColumnRole::None);
    m_entries.clear();
    m_listed = listed;
}

QStringList RegressionPicks::sourceList() const {
    QStringList out;
    if (!m_listed) return out;
    for (int j = 1; j <= columnCount(); ++j)
        if (role(j) == ColumnRole::None) out << m_names[j - 1];
    return out;
}

QStringList RegressionPicks::regressionList() const {
    QStringList out;
    for (const Entry& e : m_entries)
        out << rolePrefix(role(e.column)) + e.name;
    return out;
}

int RegressionPicks::column(ColumnRole wanted) const {
    const auto it = std::find(m_roles.begin(), m_roles.end(), wanted);
    return it == m_roles.end() ? 0 : static_cast<int>(it - m_roles.begin()) + 1;
}

int RegressionPicks::xCount() const {
    return static_cast<int>(std::count(m_roles.begin(), m_roles.end(), ColumnRole::X));
}

void RegressionPicks::append(int column) {
    m_entries.push_back({column, m_names[column - 1]});
}

int RegressionPicks::pick(int index) {
    if (!m_listed || index < 0) return 0;
    int seen = -1;
    for (int j = 1; j <= columnCount(); ++j) {
        // Counts the columns without a role just as sourceList() does, so `index` matches the
        // shown position. With roles Y, None, X, None, index 1 passes column 2 as entry 0 and
        // stops at column 4.
        if (role(j) != ColumnRole::None || ++seen != index) continue;
        ColumnRole& r = m_roles[static_cast<size_t>(j - 1)];
        // What is pending is worked out afresh at each pick: after Y was taken back, the next pick
        // becomes Y again.
        if (yPending())
            r = ColumnRole::Y;
        else if (wPending())
            r = ColumnRole::W;
        else
            r = ColumnRole::X;
        append(j);
        return j;
    }
    return 0;
}

void RegressionPicks::takeBack(int index) {
    if (index < 0 || index >= pickCount()) return;
    // A copy, because erase_if moves the entries while the name is still being compared.
    const QString name = m_entries[static_cast<size_t>(index)].name;
    for (int j = 1; j <= columnCount(); ++j)
        if (m_names[j - 1] == name) m_roles[static_cast<size_t>(j - 1)] = ColumnRole::None;
    std::erase_if(m_entries, [&](const Entry& e) { return e.name == name; });
}

bool RegressionPicks::takeAll() {
    if (yPending() || wPending()) return false;
    const int y = column(ColumnRole::Y);
    const int w = m_withWeight ? column(ColumnRole::W) : 0;
    // Rebuilt from nothing, so X columns picked earlier in another order also end up in column
    // order.
    m_entries.clear();
    append(y);
    if (w) append(w);
    for (int j = 1; j <= columnCount(); ++j) {
        ColumnRole& r = m_roles[static_cast<size_t>(j - 1)];
        if (r == ColumnRole::Y || r == ColumnRole::W) continue;
        r = ColumnRole::X;
        append(j);
    }
    return true;
}

} // namespace tabulo::regression
