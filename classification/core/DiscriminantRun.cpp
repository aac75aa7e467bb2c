/*
 * Classifies objects by a linear discrimination rule and reports the outcome as text.
 * runDiscriminant turns the class and metric columns of the data table into a class vector and a
 * compact matrix, passes both to discriminate, then hands the result to writeDiscriminantReport.
 * Input faults end the run before the table is touched; later faults leave the normalised class
 * cells in place. The report takes object names from the same table, so its rows must still match
 * the result's object indices.
 */
#include "classification/core/DiscriminantRun.h"

#include "classification/core/ClassTexts.h"
#include "classification/core/ClusterRun.h"
#include "classification/core/StreamedTextFile.h"
#include "shared/core/FileEncodingChoice.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"

namespace tabulo::classification {

namespace {

// A '-' column passes this check but never enters the metric list, so it takes no part in the
// rule.
bool usableRole(QChar role) {
    return role == QLatin1Char('x') || role == QLatin1Char('y') || role == QLatin1Char('c') ||
           role == QLatin1Char('-');
}

} // namespace

DiscriminantOutcome runDiscriminant(TextTable& data, const ColumnRoles& roles, const DiscriminantInput& input,
                                    const GaugeFeed& gauges) {
    DiscriminantOutcome out;
    for (int j = 1; j <= roles.dataColumns(); ++j)
        if (!usableRole(roles.role(j))) {
            out.error = ClassMessage::of(OnlyMetricData);
            return out;
        }
    if (roles.classColumn == 0) {
        out.error = ClassMessage::of(NoClassColumn);
        return out;
    }

    // Every class cell, then every metric cell, before anything changes.
    const int n = objectCount(data);
    // Class 0 stands for an object still to be classified. Objects are 0-based here but table rows
    // start at 1, so row 5 fills classes[4].
    std::vector<int> classes(size_t(n), 0);
    for (int i = 1; i <= n; ++i) {
        const QString& cell = data.cell(roles.classColumn, i);
        const QString text = RemoveBlanks(cell);
        if (text.isEmpty() || text == QLatin1String("0")) continue;
        const std::optional<int> g = parseInteger(text);
        // Blank and "0" cells were skipped above, so a number below 1 here, such as -2, is an
        // error and not a request to classify.
        if (!g || *g < 1) {
            out.error = ClassMessage::plain(integerConversionErrorText(cell));
            return out;
        }
        classes[size_t(i - 1)] = *g;
    }
    std::vector<int> metric;
    for (int j = 1; j <= roles.dataColumns(); ++j)
        if (roles.role(j) == QLatin1Char('x') || roles.role(j) == QLatin1Char('y')) metric.push_back(j);
    Eigen::MatrixXd values(n, roles.dataColumns());
    const QString error = readColumns(data, metric, values);
    if (!error.isEmpty()) {
        out.error = ClassMessage::plain(error);
        return out;
    }
    // Packs the metric columns side by side: with metric columns 2 and 4, columns 1 and 3 of
    // values become columns 0 and 1 of x.
    Eigen::MatrixXd x(n, Eigen::Index(metric.size()));
    for (size_t k = 0; k < metric.size(); ++k)
        x.col(Eigen::Index(k)) = values.col(metric[k] - 1);

    // Nothing can fail on bad cell input from here on, so the table may change.
    for (int i = 1; i <= n; ++i)
        if (classes[size_t(i - 1)] == 0) data.setCell(roles.classColumn, i, QStringLiteral("0"));
    out.classCellsSet = true;

    out.result = discriminate(x, classes, &sixDigitValue, gauges);
    switch (out.result.error) {
    case DiscriminantError::None:
        break;
    case DiscriminantError::OneObjectInClass:
        out.error = ClassMessage::of(OneObjectInClass);
        return out;
    case DiscriminantError::SingularClass:
        out.error = ClassMessage::of(InversionFailed);
        return out;
    }
    // If the write fails, out.result still holds the finished rule beside the error.
    const QString written = writeDiscriminantReport(input.resultsPath + kReportFile, input, data, out.result);
    if (!written.isEmpty()) out.error = ClassMessage::plain(written);
    return out;
}

QString writeDiscriminantReport(const QString& path, const DiscriminantInput& input, const TextTable& data,
                                const DiscriminantResult& r) {
    const QString stars(77, QLatin1Char('*'));
    // The encoding is fixed when the file is opened, so the paths and object names that will be
    // written are gathered first.
    FileEncodingChoice texts;
    texts.add({input.sourceFile, input.driveFile});
    for (const int object : r.toClassify)
        texts.add(data.cellView(0, object + 1));
    StreamedTextFile file(path, texts.encoding());
    QStringList head = reportHead(
        QString(25, QLatin1Char(' ')) + QStringLiteral("LINEAR DISCRIMINATION ANALYSIS"), input.now);
    head << QStringLiteral("Source matrix:") + input.sourceFile
         << QStringLiteral("Drive vector :") + input.driveFile << QString() << stars << QString()
         << QStringLiteral("Results of Discriminantion");
    for (const QString& line : head)
        file.line(line);

    // The start of each object's line (row number and name) once.
    std::vector<QByteArray> starts(r.toClassify.size());
    for (size_t k = 0; k < r.toClassify.size(); ++k) {
        const int object = r.toClassify[k];
        // Encoded up front because the same bytes recur under each group; the name lies in table
        // row object + 1.
        appendEncoded(starts[k],
                      QString(9, QLatin1Char(' ')) + padLeftTo(QString::number(object + 1), 5) +
                          QString(4, QLatin1Char(' ')) + padRightTo(data.cell(0, object + 1), 20),
                      file.encoding());
    }
    // Each group lists the same objects again. With three groups and an object assigned to 2, its
    // lines read No, Yes, No. Groups count from 1, rows of scores from 0, and the columns of
    // scores follow toClassify.
    for (int g = 1; g <= r.classes; ++g) {
        file.line(std::string_view());
        file.line(QStringLiteral("Group ") + padLeftTo(QString::number(g), 3) +
                  QStringLiteral("  Row        Object                 V         Class to Group "));
        for (size_t k = 0; k < r.toClassify.size(); ++k) {
            file.append(std::string_view(starts[k].constData(), size_t(starts[k].size())));
            file.append(StrW(r.scores(g - 1, Eigen::Index(k)), 13).toStdString());
            file.append(' ', 9);
            file.append(r.assigned[k] == g ? std::string_view("Yes") : std::string_view("No"));
            file.endLine();
        }
    }
    file.line(std::string_view());
    file.line(stars);
    file.line(stars);
    QString error;
    return file.commit(&error) ? QString() : error;
}

} // namespace tabulo::classification
