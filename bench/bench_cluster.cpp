// bench_cluster --random NxQ --method K --out DIR [--save-sim FILE] [--save-condensed FILE] [--linkage-only]
// bench_cluster --data F.dat --drive F.riv [--transform T] [--metric M] [--ordinal O] [--nominal B]
//               [--exponent P] [--weights wm,wo,wb] --method K --out DIR [--save-sim FILE]
// bench_cluster --sim FILE [--root DIR] --method K --out DIR
//
// The classification window's Calculate and clustering Run through its run
// layer. --random makes N objects of Q metric columns in seeded Gaussian
// blobs ("random.dat" and "random.riv" in DIR, all "x"), computed with
// Standardiazation and the Euclidean distance. With --data the choices are
// the codes of the window (defaults: T 1, M 1, O 1, B 1, P 2, weights 1).
// Writes "ClassMat.dat", "TempResult.txt" and "ClsFunc.plt" into DIR and, in
// data mode, "D.csv" (D after the run, ";" between values, 17 digits).
// --save-sim writes the similarity file of D after Calculate (sim_write_s=);
// --sim takes D and the settings from a similarity file and reads the data
// matrix and drive vector it names, resolved under the package root DIR
// (sim_read_s=), in place of Calculate. --save-condensed writes D's values
// above the diagonal row by row as raw doubles (the condensed form other
// clustering programs take), for comparisons on the same matrix
// (bench/cluster_peer_compare.py); --linkage-only stops after the hierarchy.
// Prints error= (a message that stopped the run, if any), calc_s= (the
// dissimilarities), linkage_s= (the hierarchy of the method alone),
// analysis_s= (display order, table and quality), outputs_s= (the three
// files), peak_rss_mb= (the peak resident memory of the process) and, last,
// total_s=.
#include "bench/BenchInput.h"
#include "bench/BenchUi.h"
#include "bench/GaussianBlobs.h"
#include "bench/PeakMemory.h"
#include "classification/core/Calculation.h"
#include "classification/core/ClassInputs.h"
#include "classification/core/ClassTexts.h"
#include "classification/core/ClusterRun.h"
#include "classification/core/SimilarityFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace tabulo;
using namespace tabulo::classification;

namespace {

struct Arguments {
    QString random, data, drive, out, saveSim, sim, root, saveCondensed;
    int method = 0;
    bool linkageOnly = false;
    int transform = 1, metric = 1, ordinal = 1, nominal = 1, exponent = 2;
    QStringList weights{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
};

bool parseArguments(int argc, char** argv, Arguments& a) {
    for (int k = 1; k < argc; k += 2) {
        const QString key = QString::fromLocal8Bit(argv[k]);
        if (key == QLatin1String("--linkage-only")) {
            a.linkageOnly = true;
            --k;
            continue;
        }
        if (k + 1 >= argc) return false;
        const QString value = QString::fromLocal8Bit(argv[k + 1]);
        if (key == QLatin1String("--random"))
            a.random = value;
        else if (key == QLatin1String("--data"))
            a.data = value;
        else if (key == QLatin1String("--drive"))
            a.drive = value;
        else if (key == QLatin1String("--out"))
            a.out = value;
        else if (key == QLatin1String("--save-sim"))
            a.saveSim = value;
        else if (key == QLatin1String("--sim"))
            a.sim = value;
        else if (key == QLatin1String("--save-condensed"))
            a.saveCondensed = value;
        else if (key == QLatin1String("--root"))
            a.root = value;
        else if (key == QLatin1String("--method"))
            a.method = value.toInt();
        else if (key == QLatin1String("--transform"))
            a.transform = value.toInt();
        else if (key == QLatin1String("--metric"))
            a.metric = value.toInt();
        else if (key == QLatin1String("--ordinal"))
            a.ordinal = value.toInt();
        else if (key == QLatin1String("--nominal"))
            a.nominal = value.toInt();
        else if (key == QLatin1String("--exponent"))
            a.exponent = value.toInt();
        else if (key == QLatin1String("--weights"))
            a.weights = value.split(QLatin1Char(','));
        else
            return false;
    }
    return !a.out.isEmpty() &&
           (!a.random.isEmpty() || !a.sim.isEmpty() || (!a.data.isEmpty() && !a.drive.isEmpty())) &&
           a.method >= 0 && a.method < kMethodCount;
}

// N objects in five Gaussian blobs of unit spread around centres in
// [-10, 10]^Q, the same for every run; written as data and drive vector.
bool makeRandom(const Arguments& a, TextTable& data, TextTable& drive, QString& dataFile,
                QString& driveFile) {
    const QStringList nq = a.random.split(QLatin1Char('x'));
    if (nq.size() != 2 || nq[0].toInt() < 1 || nq[1].toInt() < 1) return false;
    const int n = nq[0].toInt(), q = nq[1].toInt();
    data = bench::gaussianBlobs(n, q, 5, 10.0, 3000);
    drive = TextTable(2, q + 1);
    drive.setCell(0, 0, kValidDataMarker);
    QStringList riv{QStringLiteral("random.riv"), QString::number(q)};
    for (int j = 1; j <= q; ++j) {
        drive.setCell(1, j, QStringLiteral("x"));
        riv << QStringLiteral("x ") + data.cell(j, 0);
    }
    dataFile = joinPath(a.out, QStringLiteral("random.dat"));
    driveFile = joinPath(a.out, QStringLiteral("random.riv"));
    return WriteMatrixFile(dataFile, data, dataFile) && writeTextLines(driveFile, riv);
}

bool writeMatrixCsv(const QString& path, const DissimilarityStore& d) {
    const int n = d.objects();
    QByteArray bytes;
    bytes.reserve(qsizetype(n) * n * 25);
    char buffer[32];
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (j > 1) bytes += ';';
            const auto end =
                std::to_chars(buffer, buffer + sizeof buffer, d.at(i, j), std::chars_format::general, 17);
            bytes.append(buffer, end.ptr - buffer);
        }
        bytes += "\r\n";
    }
    return writeFileAtomically(path, bytes);
}

bool writeCondensed(const QString& path, const DissimilarityStore& d) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const int n = d.objects();
    std::vector<double> row;
    for (int i = 1; i < n; ++i) {
        row.clear();
        for (int j = i + 1; j <= n; ++j)
            row.push_back(d.at(i, j));
        const qint64 bytes = qint64(row.size() * sizeof(double));
        if (file.write(reinterpret_cast<const char*>(row.data()), bytes) != bytes) return false;
    }
    return file.flush();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::FixedClockUi ui;
    Arguments a;
    if (!parseArguments(argc, argv, a)) {
        std::fprintf(
            stderr,
            "usage: bench_cluster (--random NxQ | --data F.dat --drive F.riv [--transform T] "
            "[--metric M] [--ordinal O] [--nominal B] [--exponent P] [--weights wm,wo,wb] | --sim FILE "
            "[--root DIR]) --method K --out DIR [--save-sim FILE] [--save-condensed FILE] "
            "[--linkage-only]\n");
        return 2;
    }
    QDir().mkpath(a.out);
    QElapsedTimer total;
    total.start();

    TextTable data, drive;
    QString dataFile = a.data, driveFile = a.drive;
    QString error;
    double calcSeconds = 0, linkageSeconds = 0, analysisSeconds = 0, outputSeconds = 0, simSeconds = 0;
    DissimilarityStore d;
    DissimilaritySettings settings;
    QElapsedTimer timer;
    if (!a.sim.isEmpty()) {
        timer.start();
        SimilarityLoad load = loadSimilarityFile(a.sim, asFolder(a.root));
        simSeconds = timer.elapsed() / 1000.0;
        for (const ClassMessage& m : load.messages)
            error += m.text + QLatin1Char(' ');
        if (load.ok) {
            data = std::move(load.data);
            drive = std::move(load.drive);
            d.swap(load.d);
            const ColumnRoles roles = columnRoles(drive, dataColumnCount(data));
            settings = settingsOfFile(load.settings, roles.hasMetric, roles.hasOrdinal, roles.hasNominal);
        } else if (error.isEmpty()) {
            error = QStringLiteral("the data matrix or the drive vector of the file cannot be read");
        }
        error = error.trimmed();
    } else {
        MeasureChoices choices;
        if (!a.random.isEmpty()) {
            if (!makeRandom(a, data, drive, dataFile, driveFile)) {
                std::fprintf(stderr, "cannot make or write the random data %s\n", qPrintable(a.random));
                return 2;
            }
            choices.transformation = Standardization;
            choices.metricMeasure = Euclidean;
            choices.weightTexts = {QStringLiteral("1"), QString(), QString()};
        } else {
            if (!bench::readDataAndDrive(a.data, a.drive, data, drive)) return 2;
            choices.transformation = a.transform;
            choices.metricMeasure = a.metric;
            choices.ordinalMeasure = a.ordinal;
            choices.nominalMeasure = a.nominal;
            choices.minkowskiExponent = a.exponent;
            choices.exponentText = QString::number(a.exponent);
        }
        const ColumnRoles roles = columnRoles(drive, dataColumnCount(data));
        if (a.random.isEmpty()) {
            int position = 0;
            for (const bool present : {roles.hasMetric, roles.hasOrdinal, roles.hasNominal})
                if (present) {
                    choices.weightTexts[size_t(position)] = a.weights.value(position, QStringLiteral("1"));
                    ++position;
                }
        }
        timer.start();
        const CalculationOutcome calculated =
            calculateDissimilarity(data, roles, choices, dataFile, driveFile, d);
        calcSeconds = timer.elapsed() / 1000.0;
        if (calculated.error.isError()) error = calculated.error.text;
        settings = calculated.settings;
        if (error.isEmpty() && !a.saveSim.isEmpty()) {
            timer.restart();
            const SimilarityFileSettings f = similarityFileSettings(settings);
            error = writeSimilarityFile(a.saveSim, f, objectNames(data), d);
            simSeconds = timer.elapsed() / 1000.0;
        }
    }

    if (error.isEmpty() && !a.saveCondensed.isEmpty() && !writeCondensed(a.saveCondensed, d))
        error = QStringLiteral("cannot write ") + a.saveCondensed;
    if (error.isEmpty()) error = checkForClustering(d).text;
    ClusterTree tree;
    if (error.isEmpty()) {
        timer.restart();
        tree = buildClusterTree(d.view(), static_cast<ClusterMethod>(a.method));
        linkageSeconds = timer.nsecsElapsed() / 1e9;
    }
    if (error.isEmpty() && !a.linkageOnly) {
        timer.restart();
        const ClusterAnalysis analysis = analyseTree(d, tree, objectNames(data));
        keepMergeLevels(d, a.method, analysis);
        analysisSeconds = timer.nsecsElapsed() / 1e9;
        timer.restart();
        ClusterReportInput input;
        input.resultsPath = asFolder(a.out);
        input.settings = settings;
        input.method = a.method;
        input.now = ui.now();
        error = writeClusterResults(input, analysis);
        if (error.isEmpty() && !a.data.isEmpty() &&
            !writeMatrixCsv(joinPath(a.out, QStringLiteral("D.csv")), d))
            error = QStringLiteral("cannot write D.csv");
        outputSeconds = timer.elapsed() / 1000.0;
    }
    std::printf("error=%s\n", qPrintable(error));
    std::printf("calc_s=%.3f\n", calcSeconds);
    if (!a.saveSim.isEmpty()) std::printf("sim_write_s=%.3f\n", simSeconds);
    if (!a.sim.isEmpty()) std::printf("sim_read_s=%.3f\n", simSeconds);
    std::printf("linkage_s=%.3f\n", linkageSeconds);
    std::printf("analysis_s=%.3f\n", analysisSeconds);
    std::printf("outputs_s=%.3f\n", outputSeconds);
    std::printf("peak_rss_mb=%.1f\n", tabulo::bench::peakRssMb());
    std::printf("total_s=%.3f\n", total.elapsed() / 1000.0);
    return error.isEmpty() ? 0 : 1;
}
