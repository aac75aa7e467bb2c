#include "classification/core/SimilarityFile.h"

#include "classification/core/ClassTexts.h"
#include "classification/core/StreamedTextFile.h"
#include "shared/core/Cp1250Codec.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/FileEncodingChoice.h"
#include "shared/core/FileSizeLimit.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/RegularFile.h"
#include "shared/core/TextHelpers.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <tuple>

namespace tabulo::classification {

namespace {

constexpr int kField = 10;
constexpr int kTrailerLines = 9;

// A text longer than the field may simply be cut when it has no exponent and
// its point lies within the first 9 characters: the cut drops digits after
// the point only.
bool cutKeepsMagnitude(std::string_view text) {
    if (text.find_first_of("Ee") != std::string_view::npos) return false;
    const size_t point = text.find('.');
    return point != std::string_view::npos && point < 9;
}

// The value in as many significant digits as fit the field.
QString fewerDigits(double x) {
    for (int precision = 14; precision >= 1; --precision) {
        const QString text = FloatToStrF(x, FloatFormat::General, precision, 0);
        if (text.size() <= kField) return text;
    }
    return FloatToStr(x).left(kField); // "INF" and the like
}

// `text` (the usual form of x) fitted to the field.
QString fittedText(const QString& text, double x) {
    if (text.size() <= kField) return text;
    const QByteArray latin = text.toLatin1();
    if (cutKeepsMagnitude(std::string_view(latin.constData(), size_t(latin.size()))))
        return text.left(kField);
    return fewerDigits(x);
}

// A cursor over the lines of a file's bytes (CR LF, LF or CR).
class LineCursor {
public:
    LineCursor(const char* data, size_t size) : m_at(data), m_end(data + size) {}

    // The next line without its end; false at the end of the bytes.
    bool next(std::string_view& line) {
        if (m_at >= m_end) return false;
        const char* p = m_at;
        while (p < m_end && *p != '\n' && *p != '\r')
            ++p;
        line = std::string_view(m_at, size_t(p - m_at));
        if (p < m_end) p += (*p == '\r' && p + 1 < m_end && p[1] == '\n') ? 2 : 1;
        m_at = p;
        return true;
    }

    // Whether `count` more lines follow (a last line without its end counts).
    bool holds(qint64 count) const {
        LineCursor rest = *this;
        std::string_view line;
        for (qint64 k = 0; k < count; ++k)
            if (!rest.next(line)) return false;
        return true;
    }

private:
    const char* m_at;
    const char* m_end;
};

std::string_view withoutBlanks(std::string_view text, char* buffer) {
    size_t length = 0;
    for (const char c : text)
        if (c != ' ') buffer[length++] = c;
    return std::string_view(buffer, length);
}

QString latinText(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

ClassMessage damaged() {
    return ClassMessage::of(BadSimilarityFile);
}

} // namespace

SimilarityFileSettings similarityFileSettings(const DissimilaritySettings& d) {
    SimilarityFileSettings f;
    f.sourceFile = d.sourceFile;
    f.driveFile = d.driveFile;
    f.transformation = d.transformation;
    f.metricMeasure = d.metricMeasure;
    f.ordinalMeasure = d.ordinalMeasure;
    f.nominalMeasure = d.nominalMeasure;
    f.metricWeight = d.metricWeight;
    f.ordinalWeight = d.ordinalWeight;
    f.nominalWeight = d.nominalWeight;
    f.exponentText = d.exponentText;
    return f;
}

DissimilaritySettings settingsOfFile(const SimilarityFileSettings& f, bool hasMetric, bool hasOrdinal,
                                     bool hasNominal) {
    DissimilaritySettings d;
    d.sourceFile = f.sourceFile;
    d.driveFile = f.driveFile;
    d.hasMetric = hasMetric;
    d.hasOrdinal = hasOrdinal;
    d.hasNominal = hasNominal;
    d.transformation = f.transformation;
    d.metricMeasure = f.metricMeasure;
    d.ordinalMeasure = f.ordinalMeasure;
    d.nominalMeasure = f.nominalMeasure;
    d.metricWeight = f.metricWeight;
    d.ordinalWeight = f.ordinalWeight;
    d.nominalWeight = f.nominalWeight;
    d.exponentText = f.exponentText;
    size_t position = 0;
    for (auto [present, prefix, weight] :
         {std::tuple{hasMetric, "m: ", f.metricWeight}, std::tuple{hasOrdinal, "o: ", f.ordinalWeight},
          std::tuple{hasNominal, "b: ", f.nominalWeight}})
        if (present)
            d.weightTexts[position++] =
                QString::fromLatin1(prefix) + FloatToStrF(weight, FloatFormat::Fixed, 11, 3);
    return d;
}

void similarityValueField(double x, char* out) {
    std::memset(out, ' ', kField);
    if (std::isnan(x)) return;
    char text[40];
    int length = FloatToStr(x, text);
    if (length > kField) {
        if (cutKeepsMagnitude(std::string_view(text, size_t(length)))) {
            length = kField;
        } else {
            const QByteArray fitted = fewerDigits(x).toLatin1();
            length = int(fitted.size());
            std::memcpy(text, fitted.constData(), size_t(length));
        }
    }
    std::memcpy(out + kField - length, text, size_t(length));
}

QString similarityValueText(double x) {
    char field[kField];
    similarityValueField(x, field);
    return QString::fromLatin1(field, kField).trimmed();
}

QString similarityWeightField(double weight) {
    return padLeftTo(fittedText(FloatToStrF(weight, FloatFormat::Fixed, 5, 5), weight), kField);
}

QString writeSimilarityFile(const QString& path, const SimilarityFileSettings& s, const QStringList& names,
                            const DissimilarityStore& d) {
    const int n = d.objects();
    // The lines the reader decodes the paths and the exponent with: the row
    // names (as evidence), the paths and the exponent. The column names
    // carry the same texts.
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << padRightTo(names.value(i - 1), 20) + QLatin1Char('#');
    lines << s.sourceFile << s.driveFile << padLeftTo(cutToWidth(s.exponentText, kField), kField);
    FileEncodingChoice texts;
    texts.addLines(lines);
    StreamedTextFile file(path, texts.encoding());
    file.line(s.sourceFile);
    file.line(QString::number(n));
    file.line(QString::number(n));
    char field[kField + 1];
    field[kField] = '#';
    const double unset = std::numeric_limits<double>::quiet_NaN();
    for (int j = 1; j <= n; ++j) {
        file.line(padRightTo(names.value(j - 1), 20));
        for (int i = 1; i <= n; ++i) {
            similarityValueField(d.isSet() ? d.at(i, j) : unset, field);
            file.line(std::string_view(field, kField + 1));
        }
    }
    for (int i = 1; i <= n; ++i)
        file.line(padRightTo(names.value(i - 1), 20) + QLatin1Char('#'));
    file.line(s.driveFile);
    for (const int code : {s.transformation, s.metricMeasure, s.ordinalMeasure, s.nominalMeasure})
        file.line(QString::number(code));
    for (const double weight : {s.metricWeight, s.ordinalWeight, s.nominalWeight})
        file.line(similarityWeightField(weight));
    file.line(padLeftTo(cutToWidth(s.exponentText, kField), kField));
    QString error;
    return file.commit(&error) ? QString() : error;
}

SimilarityFileRead readSimilarityFile(const QString& path) {
    SimilarityFileRead out;
    QFile file(path);
    QString error;
    if (!openRegularFile(file, &error)) {
        out.messages.push_back(ClassMessage::plain(error));
        return out;
    }
    // A file that cannot be mapped is read whole, up to the limit of the text readers.
    QByteArray copy;
    QByteArrayView view;
    if (!mapOrReadAtMost(file, kMaxTextFileBytes, copy, view)) {
        out.messages.push_back(ClassMessage::plain(QStringLiteral("File is too large: ") + path));
        return out;
    }
    const char* bytes = view.data();
    size_t length = size_t(view.size());
    bool utf8 = false;
    if (length >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
        bytes += 3;
        length -= 3;
        utf8 = true;
    }
    LineCursor lines(bytes, length);
    std::string_view line;
    char buffer[64];

    // Line 1 the source path, lines 2 and 3 the counts.
    std::string_view sourceLine;
    if (!lines.next(sourceLine)) {
        out.messages.push_back(damaged());
        return out;
    }
    int counts[2] = {0, 0};
    for (int& count : counts) {
        if (!lines.next(line)) {
            out.messages.push_back(damaged());
            return out;
        }
        const QString text = RemoveBlanks(latinText(line.substr(0, kField)));
        const std::optional<int> value = parseInteger(text);
        if (!value) {
            out.messages.push_back(ClassMessage::plain(integerConversionErrorText(text)));
            return out;
        }
        count = *value;
    }
    const int n = counts[0];
    // Every value line takes at least 11 bytes: a count the file cannot hold
    // is damage, not an allocation.
    // The lines the counts promise (names, values, row names, settings) must
    // all be there: a file that ends early is one damaged file, not a row of
    // bad cells read out of step.
    if (n < 1 || n != counts[1] || qint64(n) * qint64(n) > qint64(length) / (kField + 1) ||
        !lines.holds(qint64(n) * (n + 2) + kTrailerLines)) {
        out.messages.push_back(damaged());
        return out;
    }
    if (!out.d.allocate(n)) {
        out.messages.push_back(
            ClassMessage::plain(QStringLiteral("Not enough memory for the matrix of similarity of ") +
                                QString::number(n) + QStringLiteral(" objects")));
        return out;
    }

    // The file holds both triangles; the store keeps one. Column j's cells
    // below the diagonal go to their mirror places, and those above it, whose
    // mirrors came with the earlier columns, must equal them: the measures
    // are symmetric, a matrix that is not was damaged.
    int badCells = 0;
    bool asymmetric = false;
    const double unset = std::numeric_limits<double>::quiet_NaN();
    const MutableDissimilarityView d = out.d.view();
    for (int j = 0; j < n; ++j) {
        if (!lines.next(line)) { // the name line
            out.messages.push_back(damaged());
            return out;
        }
        for (int i = 0; i < n; ++i) {
            if (!lines.next(line)) {
                out.messages.push_back(damaged());
                return out;
            }
            double value = unset;
            if (line.size() <= size_t(kField) || line[kField] != '#') {
                // Shown for the first two such cells only.
                if (++badCells <= 2) out.messages.push_back(damaged());
            } else if (const std::string_view text = withoutBlanks(line.substr(0, kField), buffer);
                       !text.empty()) {
                const std::optional<double> number = parseNumberChars(text, true);
                if (!number) {
                    out.messages.push_back(ClassMessage::plain(conversionErrorText(latinText(text))));
                    return out;
                }
                value = *number;
            }
            if (i < j) {
                const double mirror = d(i, j);
                if (!(mirror == value || (std::isnan(mirror) && std::isnan(value)))) asymmetric = true;
            } else {
                d(i, j) = value;
            }
        }
    }
    if (badCells > 0) return out;

    // The object names are not read back (they come from the data matrix);
    // the paths are decoded by the rule of the package's files, with the
    // names' markers as evidence.
    QByteArray decodeSample;
    for (int i = 0; i < n; ++i) {
        if (!lines.next(line)) {
            out.messages.push_back(damaged());
            return out;
        }
        decodeSample.append(line.data(), qsizetype(line.size())).append('\n');
    }
    std::string_view trailer[kTrailerLines];
    for (std::string_view& t : trailer)
        if (!lines.next(t)) {
            out.messages.push_back(damaged());
            return out;
        }
    // The typed exponent is decoded with them.
    decodeSample.append(sourceLine.data(), qsizetype(sourceLine.size())).append('\n');
    decodeSample.append(trailer[0].data(), qsizetype(trailer[0].size())).append('\n');
    decodeSample.append(trailer[8].data(), qsizetype(trailer[8].size()));
    const QString decoded = utf8 ? QString::fromUtf8(decodeSample) : decodeFileText(decodeSample);
    const qsizetype exponentBreak = decoded.lastIndexOf(QLatin1Char('\n'));
    const qsizetype driveBreak = decoded.lastIndexOf(QLatin1Char('\n'), exponentBreak - 1);
    const qsizetype pathBreak = decoded.lastIndexOf(QLatin1Char('\n'), driveBreak - 1);
    SimilarityFileSettings& s = out.settings;
    s.sourceFile = decoded.mid(pathBreak + 1, driveBreak - pathBreak - 1);
    s.driveFile = decoded.mid(driveBreak + 1, exponentBreak - driveBreak - 1);
    const QString exponentLine = decoded.mid(exponentBreak + 1);

    const int maxCodes[] = {4, 5, 3, 3};
    int* codes[] = {&s.transformation, &s.metricMeasure, &s.ordinalMeasure, &s.nominalMeasure};
    for (int k = 0; k < 4; ++k) {
        const QString text = RemoveBlanks(latinText(trailer[1 + k]));
        const std::optional<int> code = parseInteger(text);
        if (!code) {
            out.messages.push_back(ClassMessage::plain(integerConversionErrorText(text)));
            return out;
        }
        if (*code < 0 || *code > maxCodes[k]) {
            out.messages.push_back(damaged());
            return out;
        }
        *codes[k] = *code;
    }
    double* weights[] = {&s.metricWeight, &s.ordinalWeight, &s.nominalWeight};
    for (int k = 0; k < 3; ++k) {
        const std::string_view text = withoutBlanks(trailer[5 + k].substr(0, kField), buffer);
        const std::optional<double> weight = parseNumberChars(text, true);
        if (!weight) {
            out.messages.push_back(ClassMessage::plain(conversionErrorText(latinText(text))));
            return out;
        }
        *weights[k] = *weight;
    }
    s.exponentText = StripBlanks(exponentLine);
    if (asymmetric) out.messages.push_back(damaged());
    return out;
}

QString resolveWrittenPath(const QString& written, const QString& progDir) {
    QString path = written;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString asWritten = resolveCaseInsensitive(path);
    if (QFileInfo::exists(asWritten)) return asWritten;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype k = parts.size() - 2; k >= 0; --k) {
        if (parts[k].compare(QLatin1String("Data"), Qt::CaseInsensitive) != 0) continue;
        const QString underRoot =
            resolveCaseInsensitive(joinPath(QStringList{progDir, QStringLiteral("Data")} + parts.mid(k + 1)));
        if (QFileInfo::exists(underRoot)) return underRoot;
        break;
    }
    return path;
}

SimilarityLoad loadSimilarityFile(const QString& path, const QString& progDir) {
    return completeSimilarityLoad(readSimilarityFile(path), progDir);
}

SimilarityLoad completeSimilarityLoad(SimilarityFileRead file, const QString& progDir) {
    SimilarityLoad load;
    if (!file.ok()) {
        load.messages = std::move(file.messages);
        return load;
    }
    load.settings = file.settings;
    load.settings.sourceFile = resolveWrittenPath(file.settings.sourceFile, progDir);
    load.settings.driveFile = resolveWrittenPath(file.settings.driveFile, progDir);
    TextTable lines;
    if (!ReadMatrixFile(load.settings.sourceFile, load.data, lines).ok) return load;
    if (std::max(load.data.rowCount() - 1, 0) != file.d.objects()) {
        load.messages.push_back(damaged());
        return load;
    }
    if (!ReadDriveVectorFile(load.settings.driveFile, load.drive).ok) return load;
    load.driveFits = load.data.colCount() == load.drive.rowCount();
    load.d.swap(file.d);
    load.ok = true;
    return load;
}

} // namespace tabulo::classification
