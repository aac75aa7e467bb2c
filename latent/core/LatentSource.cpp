#include "latent/core/LatentSource.h"

#include "shared/core/LargeBuffer.h"

#include <algorithm>
#include <limits>

namespace tabulo::latent {

namespace {

// Anything but white space (as trimmed() sees it).
bool hasText(const QString& cell) {
    for (const QChar ch : cell)
        if (!ch.isSpace()) return true;
    return false;
}

} // namespace

LatentSource::LatentSource(const TextTable& matrix, const TextTable& roles) {
    const int n = std::max(0, matrix.rowCount() - 1);
    const int m = std::max(0, matrix.colCount() - 1);
    m_values.resize(n, m);
    m_filled.resize(n, m);
    // Fresh memory of a large table is taken in large pages where it can be.
    adviseLargePages(m_values.data(), sizeof(double) * static_cast<size_t>(m_values.size()));
    adviseLargePages(m_filled.data(), sizeof(bool) * static_cast<size_t>(m_filled.size()));
    // A few rows at a time, column by column: the table keeps its cells row
    // by row, the matrix column by column, and both stay in the cache. Only
    // a cell that is no number is looked at as text.
    constexpr int kRows = 8;
    for (int first = 1; first <= n; first += kRows) {
        const int last = std::min(n, first + kRows - 1);
        for (int c = 1; c <= m; ++c)
            for (int i = first; i <= last; ++i) {
                const std::optional<double> v = matrix.number(c, i);
                m_values(i - 1, c - 1) = v ? *v : std::numeric_limits<double>::quiet_NaN();
                m_filled(i - 1, c - 1) = v || (!matrix.isCellEmpty(c, i) && hasText(matrix.cell(c, i)));
            }
    }
    m_roles.resize(static_cast<size_t>(m) + 1);
    for (int c = 1; c <= m; ++c)
        m_roles[static_cast<size_t>(c)] = roles.cell(1, c);
}

LatentSource LatentSource::transposed() const {
    LatentSource t;
    t.m_values = m_values.transpose();
    t.m_filled = m_filled.transpose();
    t.m_roles.assign(static_cast<size_t>(t.columns()) + 1, QStringLiteral("x"));
    t.m_roles[0].clear();
    return t;
}

std::optional<std::string_view> SourceTexts::trimmedAsciiCell(int c, int i) const {
    std::optional<std::string_view> bytes =
        m_transposed ? m_table->cellLatin1(i, c) : m_table->cellLatin1(c, i);
    if (!bytes) return std::nullopt;
    for (const char ch : *bytes)
        if (static_cast<unsigned char>(ch) >= 0x80) return std::nullopt;
    // White space as QChar::isSpace sees it in ASCII.
    const auto space = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
    std::string_view text = *bytes;
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace tabulo::latent
