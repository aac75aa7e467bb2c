#pragma once
// A report or plot file written piece by piece (lines ended by CR LF) and
// replaced atomically by commit(): large residual tables and plot files need
// neither a string per line nor the whole file in memory. Windows-1250, or
// UTF-8 after a byte-order mark for a file whose user's texts Windows-1250
// cannot carry (see FileEncodingChoice.h) or whose Windows-1250 bytes would
// not read back as written (AtomicFileWriter::watchCp1250ReadBack).

#include "shared/core/TextFile.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tabulo::regression {

class TextOut {
public:
    explicit TextOut(const QString& path, FileEncoding encoding = FileEncoding::Cp1250);

    TextOut& operator<<(QStringView line) {
        m_buffer.append(line);
        m_buffer.append(u"\r\n");
        flushIfFull();
        return *this;
    }
    TextOut& operator<<(const QString& line) { return *this << QStringView(line); }
    TextOut& operator<<(const QStringList& lines) {
        for (const QString& l : lines)
            *this << l;
        return *this;
    }
    // A plot value: the text right-aligned in 10 characters, then "#"; a
    // longer number is re-formatted to fit.
    void value(QStringView text);
    // The E-form of x as a plot value.
    void valueE(double x);

    // Writes what is left and replaces the file; false (the old file stays
    // as it was) when it cannot be written.
    bool commit();

private:
    void flushIfFull() {
        if (m_buffer.size() >= kChunk) flush();
    }
    void flush();

    static constexpr qsizetype kChunk = 1 << 18;
    std::unique_ptr<AtomicFileWriter> m_file;
    FileEncoding m_encoding;
    QString m_buffer;
};

} // namespace tabulo::regression
