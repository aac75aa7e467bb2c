#include "latent/core/LineBuffer.h"

#include "shared/core/Cp1250Codec.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextFile.h"

#include <QByteArray>

#include <cmath>

namespace tabulo::latent {

void LineBuffer::line(const QString& text) {
    const QByteArray bytes = encodeCp1250(text);
    line(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void LineBuffer::value(const QString& text) {
    // The usual cell: plain ASCII of at most 10 characters.
    bool ascii = text.size() <= 10;
    for (qsizetype i = 0; ascii && i < text.size(); ++i)
        ascii = text[i].unicode() < 0x80;
    if (!ascii) {
        line(PadLeft10(text) + QLatin1Char('#'));
        return;
    }
    char out[11];
    const int n = static_cast<int>(text.size());
    std::fill(out, out + 10 - n, ' ');
    for (int i = 0; i < n; ++i)
        out[10 - n + i] = static_cast<char>(text[i].unicode());
    out[10] = '#';
    line(std::string_view(out, 11));
}

void LineBuffer::valueE(double x) {
    char text[16];
    const int n = ReportE(x, text);
    if (n > 10) {
        value(QString::fromLatin1(text, n));
        return;
    }
    char out[13] = "          #\r";
    std::copy(text, text + n, out + 10 - n);
    out[12] = '\n';
    m_bytes.append(out, 13);
}

bool LineBuffer::writeTo(const QString& path, QString* error) const {
    return writeFileAtomically(
        path, QByteArray::fromRawData(m_bytes.data(), static_cast<qsizetype>(m_bytes.size())), error);
}

void LineBuffer::valueOrBlank(double x) {
    if (std::isnan(x))
        blankValue();
    else
        valueE(x);
}

} // namespace tabulo::latent
