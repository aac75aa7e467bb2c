#pragma once
// The text of a report, plot or result file built in memory as the bytes
// that go to disk (Windows-1250, CR LF after every line), so large plot and
// result files need no string per line. Numbers are formatted straight into
// the buffer.

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace tabulo::latent {

class LineBuffer {
public:
    void line(const QString& text);
    void line(std::string_view ascii) {
        m_bytes.append(ascii);
        m_bytes.append("\r\n", 2);
    }
    // A plot value line: the text right-aligned in 10 characters, then "#"
    // (a longer number re-formatted to fit, other text cut).
    void value(const QString& text);
    // The report E-form of x as a plot value line.
    void valueE(double x);
    void blankValue() { line(std::string_view("          #")); }
    // The report E-form of x, or a blank value line for NaN (nothing there).
    void valueOrBlank(double x);
    void append(const LineBuffer& other) { m_bytes.append(other.m_bytes); }
    void reserve(size_t bytes) { m_bytes.reserve(bytes); }
    // Empties the buffer; its memory stays for the next file.
    void clear() { m_bytes.clear(); }

    LineBuffer& operator<<(const QString& text) {
        line(text);
        return *this;
    }
    LineBuffer& operator<<(const QStringList& lines) {
        for (const QString& l : lines)
            line(l);
        return *this;
    }

    bool isEmpty() const { return m_bytes.empty(); }
    std::string_view bytes() const { return m_bytes; }
    // Replaces the file atomically; false and `error` when it cannot.
    bool writeTo(const QString& path, QString* error) const;

private:
    std::string m_bytes;
};

} // namespace tabulo::latent
