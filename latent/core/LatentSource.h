#pragma once
// The source matrix of a latent-variable run, read once into numbers, with
// its drive-vector roles, and the names and cell texts that the writers print.

#include "shared/core/TextTable.h"

#include <Eigen/Dense>

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace tabulo::latent {

class LatentSource {
public:
    LatentSource() = default;
    // Cells of rows 1.. and columns 1.. of `matrix`; roles from column 1 of
    // `roles` (row j for data column j).
    LatentSource(const TextTable& matrix, const TextTable& roles);

    int objects() const { return static_cast<int>(m_values.rows()); }
    int columns() const { return static_cast<int>(m_values.cols()); }

    // Data column c = 1..columns(), object i = 1..objects(). value() is NaN
    // for an empty cell and for text that is no number; filled() tells an
    // empty cell (blanks only) from one that holds text.
    double value(int c, int i) const { return m_values(i - 1, c - 1); }
    bool filled(int c, int i) const { return m_filled(i - 1, c - 1); }
    int filledCount(int c) const { return static_cast<int>(m_filled.col(c - 1).count()); }
    // Every value, objects x data columns.
    const Eigen::MatrixXd& values() const { return m_values; }
    const QString& role(int c) const { return m_roles[static_cast<size_t>(c)]; }
    void setRole(int c, const QString& role) { m_roles[static_cast<size_t>(c)] = role; }

    // The transposed problem: objects become the data columns (every one with
    // the role "x") and data columns the objects.
    LatentSource transposed() const;

private:
    Eigen::MatrixXd m_values;                                    // objects x columns
    Eigen::Array<bool, Eigen::Dynamic, Eigen::Dynamic> m_filled; // objects x columns
    std::vector<QString> m_roles;                                // index 0 unused
};

// The names and cell texts of the source table, in the orientation of the
// current pass (the second TP pass reads the table transposed).
class SourceTexts {
public:
    SourceTexts(const TextTable& table, bool transposed) : m_table(&table), m_transposed(transposed) {}

    int objects() const { return (m_transposed ? m_table->colCount() : m_table->rowCount()) - 1; }
    int columns() const { return (m_transposed ? m_table->rowCount() : m_table->colCount()) - 1; }
    QString cell(int c, int i) const { return m_transposed ? m_table->cell(i, c) : m_table->cell(c, i); }
    // The stored bytes of a cell of ASCII text without its leading and
    // trailing white space, as trimmed() leaves them; nullopt for any other
    // cell (take cell() then).
    std::optional<std::string_view> trimmedAsciiCell(int c, int i) const;
    QString columnName(int c) const { return cell(c, 0); }
    QString objectName(int i) const { return cell(0, i); }
    SourceTexts transposed() const { return SourceTexts(*m_table, !m_transposed); }

private:
    const TextTable* m_table;
    bool m_transposed;
};

} // namespace tabulo::latent
