#include "classification/core/ClusterRun.h"

#include "classification/core/ClassTexts.h"
#include "classification/core/StreamedTextFile.h"
#include "classification/core/numerics/Hierarchy.h"
#include "shared/core/FileEncodingChoice.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace tabulo::classification {

namespace {

const QString kStars(77, QLatin1Char('*'));

// The integers 1..count right-aligned in fields of `width` characters,
// padded with `pad`: field k at k * width.
std::string numberFields(int count, int width, char pad) {
    std::string fields(size_t(count + 1) * size_t(width), pad);
    char digits[16];
    for (int k = 0; k <= count; ++k) {
        const auto end = std::to_chars(digits, digits + sizeof digits, k).ptr;
        const int length = std::min(static_cast<int>(end - digits), width);
        std::memcpy(fields.data() + size_t(k) * size_t(width) + size_t(width - length), digits,
                    size_t(length));
    }
    return fields;
}

std::string_view field(const std::string& fields, int k, int width) {
    return std::string_view(fields).substr(size_t(k) * size_t(width), size_t(width));
}

// The integers 0..count right-aligned in fields of `width` characters after
// em dashes ("—"), in `encoding`: field k at k.
std::vector<std::string> dashedFields(int count, int width, FileEncoding encoding) {
    const std::string_view dash = encoding == FileEncoding::Utf8 ? "\xE2\x80\x94" : "\x97";
    const std::string digits = numberFields(count, width, ' ');
    std::vector<std::string> fields(size_t(count) + 1);
    for (int k = 0; k <= count; ++k)
        for (const char c : field(digits, k, width))
            if (c == ' ')
                fields[size_t(k)] += dash;
            else
                fields[size_t(k)] += c;
    return fields;
}

// The ratio and Delta columns of the quality table: 4 significant digits,
// a signed exponent of 2 digits.
QString ratioText(double x) {
    return FloatToStrF(x, FloatFormat::Exponent, 4, 2);
}

QString percentText(double x) {
    return FloatToStrF(x, FloatFormat::Fixed, 11, 3);
}

bool hasRatio(double extPercent) {
    return std::fabs(extPercent) > 1e-20;
}

// The weight text of a report line: everything up to the first ":" goes.
QString weightShown(const QString& text) {
    return text.mid(text.indexOf(QLatin1Char(':')) + 1);
}

QStringList measureLines(const DissimilaritySettings& s) {
    QStringList lines;
    if (s.hasMetric)
        lines << QStringLiteral("Metric data similarity measure: ") + metricMeasureName(s.metricMeasure);
    if (s.hasOrdinal)
        lines << QStringLiteral("Ordinary data similarity measure: ") + metricMeasureName(s.ordinalMeasure);
    if (s.hasNominal)
        lines << QStringLiteral("Nominal data similarity measure: ") + nominalIndexName(s.nominalMeasure);
    return lines;
}

QStringList weightLines(const DissimilaritySettings& s) {
    QStringList lines;
    int position = 0;
    if (s.hasMetric)
        lines << QStringLiteral("Metric data weight: ") + weightShown(s.weightTexts[size_t(position++)]);
    if (s.hasOrdinal)
        lines << QStringLiteral("Ordinary data weight: ") + weightShown(s.weightTexts[size_t(position++)]);
    if (s.hasNominal)
        lines << QStringLiteral("Nominal data weight: ") + weightShown(s.weightTexts[size_t(position++)]);
    return lines;
}

QString classMatrixTitle(const ClusterReportInput& in) {
    const DissimilaritySettings& s = in.settings;
    QString title =
        s.sourceFile + QStringLiteral(" Prep_") + transformationName(s.transformation) + QLatin1Char(' ');
    if (s.hasMetric) title += QStringLiteral(" M_") + metricMeasureName(s.metricMeasure);
    if (s.hasOrdinal) title += QStringLiteral(" O_") + metricMeasureName(s.ordinalMeasure);
    if (s.hasNominal) title += QStringLiteral(" B_") + nominalIndexName(s.nominalMeasure);
    return title + QStringLiteral("  ") + methodName(in.method);
}

// The names as fixed fields of 20 characters in `encoding`.
std::vector<QByteArray> nameFields(const ClassificationTable& t, FileEncoding encoding) {
    std::vector<QByteArray> fields(size_t(t.objects()));
    for (int p = 1; p <= t.objects(); ++p)
        appendEncoded(fields[size_t(p - 1)], padRightTo(t.nameAt(p), 20), encoding);
    return fields;
}

// The user's texts of the class matrix: the source in its title and the
// object names; the report adds the drive vector and the weights.
FileEncodingChoice classMatrixTexts(const ClusterReportInput& in, const ClassificationTable& t) {
    FileEncodingChoice texts;
    texts.add(in.settings.sourceFile);
    for (int p = 1; p <= t.objects(); ++p)
        texts.add(t.nameAt(p));
    return texts;
}

FileEncodingChoice reportTexts(const ClusterReportInput& in, const ClassificationTable& t) {
    FileEncodingChoice texts = classMatrixTexts(in, t);
    texts.add(in.settings.driveFile);
    for (const QString& weight : in.settings.weightTexts)
        texts.add(weight);
    return texts;
}

bool writeClassMatrix(const QString& path, const ClusterReportInput& in, const ClassificationTable& t,
                      QString& error) {
    const int n = t.objects();
    const std::string labels = numberFields(n, 10, ' ');
    StreamedTextFile file(path, classMatrixTexts(in, t).encoding());
    const std::vector<QByteArray> names = nameFields(t, file.encoding());
    file.line(classMatrixTitle(in));
    file.line(QString::number(n));
    file.line(QString::number(n));
    for (int k = 1; k <= n; ++k) {
        file.line(padRightTo(QStringLiteral("Cls ") + QString::number(k), 20));
        for (const int label : t.column(k)) {
            file.append(field(labels, label, 10));
            file.append('#');
            file.endLine();
        }
    }
    for (const QByteArray& name : names) {
        file.append(std::string_view(name.constData(), size_t(name.size())));
        file.append('#');
        file.endLine();
    }
    return file.commit(&error);
}

// The table of classification in pages of ten levels; per position a
// connector line and a label line, cells of 5 characters after 22.
void writeTablePages(StreamedTextFile& file, const ClassificationTable& t,
                     const std::vector<QByteArray>& names) {
    const int n = t.objects();
    std::vector<int> join(size_t(n) + 1, 0);
    std::vector<int> joinedAt(size_t(n) + 2, 0); // the position whose join level is L
    for (int p = 2; p <= n; ++p) {
        join[size_t(p)] = t.joinLevel(p);
        joinedAt[size_t(join[size_t(p)])] = p;
    }
    std::vector<unsigned> marks(size_t(n) + 1);
    const std::string levels = numberFields(n, 5, ' ');
    const std::vector<std::string> cells = dashedFields(n, 5, file.encoding());
    for (int first = 1; first <= n; first += 10) {
        const int width = std::min(first + 9, n) - first + 1;
        // A cluster's line runs up from the connector below its last label
        // through the blank label cells above it.
        std::fill(marks.begin(), marks.end(), 0u);
        for (int k = 0; k < width; ++k) {
            const int c = first + k;
            const int p = c + 1 <= n ? joinedAt[size_t(c + 1)] : 0;
            if (p < 2) continue;
            for (int q = p - 1; q >= 2; --q) {
                const bool blank = c >= join[size_t(q)] && !(marks[size_t(q)] & (1u << k));
                if (!blank) break;
                marks[size_t(q)] |= 1u << k;
            }
        }

        file.line(std::string_view());
        file.line(std::string_view());
        file.append("    Object          j=");
        for (int k = 0; k < width; ++k)
            file.append(field(levels, first + k, 5));
        file.endLine();

        std::vector<int> labels(size_t(width), 1);
        for (int p = 1; p <= n; ++p) {
            if (p == 1) {
                file.line(std::string_view());
            } else {
                for (int k = 0; k < width; ++k)
                    if (join[size_t(p)] > first + k) ++labels[size_t(k)];
                file.append(' ', 22);
                for (int k = 0; k < width; ++k) {
                    const bool bar = join[size_t(p)] - 1 == first + k || (marks[size_t(p)] & (1u << k));
                    file.append(bar ? "    |" : "     ");
                }
                file.endLine();
            }
            const QByteArray& name = names[size_t(p - 1)];
            file.append(std::string_view(name.constData(), size_t(name.size())));
            file.append("  ");
            for (int k = 0; k < width; ++k) {
                if (p >= 2 && first + k >= join[size_t(p)])
                    file.append((marks[size_t(p)] & (1u << k)) ? "    |" : "     ");
                else
                    file.append(cells[size_t(labels[size_t(k)])]);
            }
            file.endLine();
        }
    }
}

bool writeReport(const QString& path, const ClusterReportInput& in, const ClusterAnalysis& a,
                 QString& error) {
    const DissimilaritySettings& s = in.settings;
    const int n = a.table.objects();
    StreamedTextFile file(path, reportTexts(in, a.table).encoding());
    const std::vector<QByteArray> names = nameFields(a.table, file.encoding());
    QStringList head = reportHead(QString(30, QLatin1Char(' ')) + QStringLiteral("CLUSTER ANALYSIS"), in.now);
    head << QStringLiteral("Source matrix:") + s.sourceFile << QStringLiteral("Drive vector :") + s.driveFile
         << QString() << QStringLiteral("Preprocessing: ") + transformationName(s.transformation);
    if (s.transformation != 0) head << QString();
    head << measureLines(s) << QString() << weightLines(s) << QString()
         << QStringLiteral("Method of clustering: ") + methodName(in.method) << QString() << kStars
         << QString() << QStringLiteral("Quality of classification") << QString()
         << QStringLiteral("    j   Number of clusters     IntVar      ExtVar  IntVar/ExtVar    Delta");
    for (const QString& line : head)
        file.line(line);

    double previous = 0.0;
    const auto signedField = [](double x) {
        return (x >= 0 ? QStringLiteral("    ") : QStringLiteral("   ")) + ratioText(x);
    };
    for (int c = 1; c <= n; ++c) {
        const double inP = a.intPercent[size_t(c)], ext = a.extPercent[size_t(c)];
        QString line = padLeftTo(QString::number(c), 5) + padLeftTo(QString::number(n + 1 - c), 11) +
                       QString(9, QLatin1Char(' ')) + StrWD(inP, 12, 3) + StrWD(ext, 12, 3);
        if (hasRatio(ext)) {
            const double ratio = inP / ext;
            line += signedField(ratio);
            if (c > 1) line += signedField(ratio - previous);
            previous = ratio;
        }
        file.line(line);
    }
    for (const QString& line : {QString(), kStars, QString(), QStringLiteral("Table of classification")})
        file.line(line);
    writeTablePages(file, a.table, names);
    file.line(kStars);
    file.line(kStars);
    return file.commit(&error);
}

bool writeQualityPlot(const QString& path, const ClusterReportInput& in, const ClusterAnalysis& a,
                      QString& error) {
    const int n = a.table.objects();
    // Per level the texts of the columns IntVar, ExtVar, IntVar/ExtVar, Delta.
    std::vector<std::array<QString, 4>> values(size_t(n) + 1);
    double previous = 0.0;
    for (int c = 1; c <= n; ++c) {
        const double inP = a.intPercent[size_t(c)], ext = a.extPercent[size_t(c)];
        auto& v = values[size_t(c)];
        v[0] = percentText(inP);
        v[1] = percentText(ext);
        const bool ratio = hasRatio(ext);
        const double r = ratio ? inP / ext : 0.0;
        if (ratio && c >= 2) {
            v[2] = ratioText(r);
            v[3] = ratioText(r - previous);
        }
        previous = r;
    }
    const auto field = [](const QString& text) { return padLeftTo(text, 10) + QLatin1Char('#'); };
    QStringList lines;
    lines.reserve(3 + 10 * (n + 1) + n);
    lines << QLatin1Char(' ') + reportDateText(in.now.date()) + QLatin1Char(' ') +
                 reportTimeText(in.now.time())
          << QStringLiteral("10") << QString::number(n);
    lines << padRightTo(QStringLiteral("1 ... N"), 20);
    for (int c = 1; c <= n; ++c)
        lines << field(QString::number(n + 1 - c));
    lines << padRightTo(QStringLiteral("N ... 1"), 20);
    for (int c = 1; c <= n; ++c)
        lines << field(QString::number(c));
    const char* names[] = {"IntVar", "ExtVar", "IntVar/ExtVar", "Delta"};
    for (int last15 = 0; last15 < 2; ++last15)
        for (int k = 0; k < 4; ++k) {
            lines << padRightTo(QString::fromLatin1(names[k]) + (last15 ? QStringLiteral("15") : QString()),
                                20);
            for (int c = 1; c <= n; ++c)
                lines << field(!last15 || c > n - 15 ? values[size_t(c)][size_t(k)] : QString());
        }
    for (int c = 1; c <= n; ++c)
        lines << padRightTo(QStringLiteral("Clus") + QString::number(n + 1 - c), 20) + QLatin1Char('#');
    StreamedTextFile file(path);
    for (const QString& line : lines)
        file.line(line);
    return file.commit(&error);
}

} // namespace

ClassificationTable::ClassificationTable(std::vector<int> order, std::vector<int> join, QStringList names)
    : m_order(std::move(order)), m_join(std::move(join)), m_names(std::move(names)) {}

std::vector<int> ClassificationTable::column(int clusters) const {
    return labelsAtLevel(m_join, objects() + 1 - clusters);
}

std::vector<int> ClassificationTable::row(int position) const {
    const int n = objects();
    // Position p is a new cluster at every level below the join level of
    // each position up to it: count the join levels by level.
    std::vector<int> joinsAbove(size_t(n) + 2, 0);
    for (int q = 2; q <= position; ++q)
        ++joinsAbove[size_t(m_join[size_t(q - 1)])];
    std::vector<int> labels(static_cast<size_t>(n));
    int count = 0; // positions 2..p joined above the level
    for (int level = n; level >= 1; --level) {
        labels[size_t(n - level)] = 1 + count;
        count += joinsAbove[size_t(level)];
    }
    return labels;
}

QString ClassificationTable::cell(int col, int row) const {
    if (col < 0 || row < 0 || col > objects() || row > objects()) return QString();
    if (row == 0) return col == 0 ? QString() : QStringLiteral("Cls ") + QString::number(col);
    if (col == 0) return nameAt(row);
    return QString::number(this->row(row)[size_t(col - 1)]);
}

QStringList objectNames(const TextTable& data) {
    QStringList names;
    for (int i = 1; i < data.rowCount(); ++i)
        names << data.cell(0, i);
    return names;
}

ClassMessage checkForClustering(const DissimilarityStore& d) {
    const int n = d.objects();
    if (n < 2) return ClassMessage::plain(QStringLiteral("At least two objects are needed for clustering"));
    if (!d.isSet()) return ClassMessage::plain(conversionErrorText(QString()));
    const DissimilarityView values = d.view();
    bool allFinite = true;
    for (int j = 0; j < n && allFinite; ++j) {
        const double* column = values.column(j);
        for (int i = 0; i < j; ++i)
            if (!std::isfinite(column[i])) allFinite = false;
    }
    if (allFinite) return {};
    // The first such cell in the order the methods read them.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (i != j && !std::isfinite(d.at(i, j)))
                return ClassMessage::plain(conversionErrorText(FloatToStr(d.at(i, j))));
    return {};
}

ClusterAnalysis analyseTree(const DissimilarityStore& d, const ClusterTree& tree, const QStringList& names,
                            const GaugeFeed& gauges) {
    const int n = d.objects();
    ClusterAnalysis analysis;
    ClusterLayout layout = layoutClusterTree(tree);
    feed(gauges, 3, n, n);
    const ClusterQuality quality = clusterQuality(d.view(), layout);
    analysis.intPercent = quality.intPercent;
    analysis.extPercent = quality.extPercent;
    analysis.mergeValues = tree.mergeValues;
    QStringList objectNames = names;
    while (objectNames.size() < n)
        objectNames << QString();
    analysis.table = ClassificationTable(std::move(layout.order), std::move(layout.join), objectNames);
    return analysis;
}

ClusterAnalysisOutcome analyseClusters(DissimilarityStore& d, int method, const QStringList& names,
                                       const GaugeFeed& gauges) {
    ClusterAnalysisOutcome out;
    out.error = checkForClustering(d);
    if (out.error.isError()) return out;
    const ClusterTree tree = buildClusterTree(d.view(), static_cast<ClusterMethod>(method), gauges);
    out.analysis = analyseTree(d, tree, names, gauges);
    return out;
}

QString writeClusterResults(const ClusterReportInput& input, const ClusterAnalysis& analysis) {
    QString error;
    if (!writeClassMatrix(input.resultsPath + kClassMatrixFile, input, analysis.table, error)) return error;
    if (!writeReport(input.resultsPath + kReportFile, input, analysis, error)) return error;
    if (!writeQualityPlot(input.resultsPath + kQualityPlotFile, input, analysis, error)) return error;
    return QString();
}

void keepMergeLevels(DissimilarityStore& d, int method, const ClusterAnalysis& analysis) {
    if (method != static_cast<int>(ClusterMethod::NearestNeighbour) || analysis.mergeValues.empty()) return;
    d.set(1, 1, 0.0);
    for (size_t r = 0; r < analysis.mergeValues.size(); ++r)
        d.set(int(r) + 2, int(r) + 2, analysis.mergeValues[r]);
}

ClusterRunOutcome runClustering(DissimilarityStore& d, const QStringList& names,
                                const ClusterReportInput& input, const GaugeFeed& gauges) {
    ClusterRunOutcome out;
    ClusterAnalysisOutcome analysed = analyseClusters(d, input.method, names, gauges);
    if (analysed.error.isError()) {
        out.error = analysed.error;
        return out;
    }
    const ClusterAnalysis& a = analysed.analysis;
    keepMergeLevels(d, input.method, a);
    const QString error = writeClusterResults(input, a);
    if (!error.isEmpty()) out.error = ClassMessage::plain(error);
    out.table = a.table;
    return out;
}

} // namespace tabulo::classification
