#include "latent/core/LatentSource.h"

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
    // Row by row, as the table stores its cells; only a cell that is no
    // number is looked at as text.
    for (int i = 1; i <= n; ++i)
        for (int c = 1; c <= m; ++c) {
            const std::optional<double> v = matrix.number(c, i);
            m_values(i - 1, c - 1) = v ? *v : std::numeric_limits<double>::quiet_NaN();
            m_filled(i - 1, c - 1) = v || (!matrix.isCellEmpty(c, i) && hasText(matrix.cell(c, i)));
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
