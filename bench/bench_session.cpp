// bench_session: a whole session of the program in one process, with the
// calls its windows make, and the process's peak memory.
//
// bench_session --write DIR ROWS COLS
//     writes DIR/session.dat (ROWS objects x COLS variables: a few strong
//     components plus noise, as spectra are), DIR/session.csv (the same table
//     in the ".csv" form, for the R script beside this program) and
//     DIR/session.riv (every column "x").
// bench_session pca DIR OUT
//     Data > Open File of DIR/session.dat into the main table (and the
//     hand-off that follows it), Methods > PCA: the source matrix and drive
//     vector read by the latent window, a run with 5 latent variables (or
//     fewer where the data allow fewer), "Plots Biplot" in the real plot
//     window (first two columns picked and drawn), the plot window and the
//     latent window closed (each hands its matrix back) and the main program's
//     reload. OUT is the data root (its "Data/" holds the working files and
//     the results).
// bench_session edit DIR OUT
//     Data > Open File & Edit: the file read into the main table, the data
//     editor shown over the matrix handed to it, accepted, and the matrix
//     taken back.
// Both runs print the seconds of each step, cells=, peak_rss_mb= and, last,
// seconds= for the whole session.
#include "bench/BenchInput.h"
#include "bench/BenchUi.h"
#include "bench/PeakMemory.h"
#include "latent/core/LatentCores.h"
#include "latent/core/LatentRun.h"
#include "outside/ledgerly/DataEditorWindow.h"
#include "outside/ledgerly/Ledgerly.h"
#include "plot2d/corvane/ui/TNPlot.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/LargeBuffer.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace tabulo;

namespace {

double secondsOf(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

// Spectra-like data: eight components of falling strength over a baseline,
// plus noise; the same for every run.
TextTable sessionMatrix(int rows, int cols) {
    QRandomGenerator rng(20240305);
    auto normal = [&rng] {
        const double u = std::max(rng.generateDouble(), 1e-300);
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * rng.generateDouble());
    };
    constexpr int k = 8;
    std::vector<double> scores(size_t(rows) * k), loadings(size_t(k) * cols);
    for (double& s : scores)
        s = normal();
    for (int j = 0; j < k; ++j)
        for (int c = 0; c < cols; ++c)
            loadings[size_t(j) * cols + c] = normal() * (8.0 - 7.0 * j / (k - 1));
    TextTable table(cols + 1, rows + 1);
    table.setCell(0, 0, kValidDataMarker);
    for (int c = 1; c <= cols; ++c)
        table.setCell(c, 0, QStringLiteral("nm%1").arg(900 + 2 * c).leftJustified(20));
    for (int r = 1; r <= rows; ++r) {
        table.setCell(0, r, QStringLiteral("Sample%1").arg(r).leftJustified(20));
        for (int c = 1; c <= cols; ++c) {
            double v = 50.0 + normal();
            for (int j = 0; j < k; ++j)
                v += scores[size_t(r - 1) * k + j] * loadings[size_t(j) * cols + c - 1];
            table.setCell(c, r, FormatNumber10(v));
        }
    }
    return table;
}

int writeFiles(const QString& dir, int rows, int cols) {
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
        return 1;
    }
    const TextTable table = sessionMatrix(rows, cols);
    const QString dat = joinPath(dir, QStringLiteral("session.dat"));
    const QString riv = joinPath(dir, QStringLiteral("session.riv"));
    QStringList drive{riv, QString::number(cols)};
    for (int c = 1; c <= cols; ++c)
        drive << QStringLiteral("x ") + table.cell(c, 0).trimmed();
    QString error;
    if (!WriteMatrixFile(dat, table, dat, nullptr, &error) ||
        !WriteCsvFile(joinPath(dir, QStringLiteral("session.csv")), table, &error) ||
        !writeTextLines(riv, drive, &error)) {
        std::fprintf(stderr, "cannot write into %s: %s\n", qPrintable(dir), qPrintable(error));
        return 1;
    }
    std::printf("rows=%d\ncols=%d\n", rows, cols);
    return 0;
}

MatrixReadResult readMatrix(const QString& path, TextTable& table) {
    TextTable lines;
    MatrixReadOptions quiet;
    quiet.quiet = true;
    return ReadMatrixFile(path, table, lines, nullptr, quiet);
}

// The main window's state that the session touches.
struct MainTable {
    TextTable matrix;
    QString fileName;
};

// Data > Open File: the file read into a table of its own, then made the
// current matrix and put on the hand-off channel. Prints open_s=.
bool openFile(MainTable& main, const QString& progDir, const QString& path) {
    QElapsedTimer timer;
    timer.start();
    TextTable table;
    const MatrixReadResult read = readMatrix(path, table);
    if (!read.ok) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    main.fileName = path;
    main.matrix = std::move(table);
    if (!PutMatrix(progDir, path, main.matrix)) return false;
    std::printf("open_s=%.3f\n", secondsOf(timer));
    return true;
}

// The main program's reload after a module call.
bool takeBack(MainTable& main, const QString& progDir) {
    QString name;
    TextTable table;
    if (!GetMatrix(name, progDir, table)) {
        std::fprintf(stderr, "nothing handed back\n");
        return false;
    }
    main.matrix = table;
    main.fileName = name;
    return true;
}

// The last lines of a session: the matrix's cells, the peak memory and the
// seconds of the whole session.
int finish(const MainTable& main, const QElapsedTimer& whole) {
    std::printf("cells=%lld\npeak_rss_mb=%.1f\nseconds=%.3f\n",
                static_cast<long long>(main.matrix.rowCount() - 1) * (main.matrix.colCount() - 1),
                bench::peakRssMb(), secondsOf(whole));
    return 0;
}

struct Folders {
    QString dat, riv, progDir, results;
};

int runPca(const Folders& f) {
    using namespace tabulo::latent;
    QElapsedTimer whole, step;
    whole.start();
    MainTable main;
    if (!openFile(main, f.progDir, f.dat)) return 1;

    double plotSeconds = 0;
    int objects = 0;
    {
        // The latent window: its own grids of the source and the roles.
        step.restart();
        TextTable xymat(2, 2), xyrid;
        {
            TextTable grid;
            if (!readMatrix(f.dat, grid).ok) return 1;
            xymat = grid;
        }
        if (!ReadDriveVectorFile(f.riv, xyrid).ok || xyrid.rowCount() != xymat.colCount()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f.riv));
            return 1;
        }
        std::printf("source_s=%.3f\n", secondsOf(step));

        step.restart();
        LatentRunOptions o;
        o.mode = ModePca;
        o.chosenNlv = 5;
        o.useX = true;
        o.useY = false;
        o.standardize = true;
        o.tTest = false;
        o.standardizedOutput = true;
        o.resultsPath = f.results;
        o.sourcePath = f.dat;
        o.driveVectorPath = f.riv;
        o.clock = ui().now();
        const std::unique_ptr<LatentCores> cores = makeOutsideCores();
        LatentRunOutcome out;
        {
            LatentRun run(*cores, o, xymat, xyrid, 6);
            out = run.execute();
        }
        for (const LatentMessage& m : out.messages)
            std::printf("message=%s\n", qPrintable(m.text));
        if (!out.resultsReady) return 1;
        std::printf("nlv=%d\npca_s=%.3f\n", out.nlv, secondsOf(step));

        // "Plots Biplot": the plot window on the biplot file, the first two
        // columns picked, drawn, then closed (it hands its matrix back).
        step.restart();
        {
            plot2d::PlotWindowArgs a;
            a.fileName = f.results + QStringLiteral("LatBiplot.plt");
            a.progDir = f.progDir;
            plot2d::TNPlot window(a, 768);
            window.resize(1366, 768);
            window.show();
            window.activate();
            if (!window.readOk()) {
                std::fprintf(stderr, "the plot window cannot read the biplot file\n");
                return 1;
            }
            window.pickColumn(0);
            window.pickColumn(1);
            QApplication::processEvents();
            objects = window.interaction().model().file.rowCount() - 1;
            window.accept();
        }
        plotSeconds = secondsOf(step);
        std::printf("biplot_rows=%d\nbiplot_s=%.3f\n", objects, plotSeconds);

        // The latent window closes and hands its matrix back.
        step.restart();
        if (!PutMatrix(f.progDir, f.dat, xymat)) return 1;
    }
    if (!takeBack(main, f.progDir)) return 1;
    std::printf("hand_back_s=%.3f\n", secondsOf(step));
    return finish(main, whole);
}

int runEdit(const Folders& f) {
    QElapsedTimer whole, step;
    whole.start();
    MainTable main;
    if (!openFile(main, f.progDir, f.dat)) return 1;
    // The editor's call as the main program makes it: the matrix put on the
    // channel, the editor shown and accepted, the matrix taken back.
    step.restart();
    if (!PutMatrix(f.progDir, main.fileName, main.matrix)) return 1;
    int pointRow = 1, pointCol = 1;
    ledgerly::editData(ledgerly::EditDataArgs{QString(), f.progDir, QString(), QString(), false}, pointRow,
                       pointCol, [](ledgerly::DataEditorWindow& w) {
                           w.resize(1366, 768);
                           w.show();
                           QApplication::processEvents();
                           return true;
                       });
    if (!takeBack(main, f.progDir)) return 1;
    std::printf("edit_s=%.3f\n", secondsOf(step));
    return finish(main, whole);
}

int usage() {
    std::fprintf(stderr, "usage: bench_session --write DIR ROWS COLS | pca DIR OUT | edit DIR OUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    returnLargeBuffersWhenFreed(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::FixedClockUi fixedClock;
    if (argc == 5 && std::strcmp(argv[1], "--write") == 0) {
        int rows = 0, cols = 0;
        if (!bench::readRowsAndCols(argv[3], argv[4], rows, cols)) return 2;
        return writeFiles(QString::fromLocal8Bit(argv[2]), rows, cols);
    }
    if (argc != 4) return usage();
    const QString mode = QString::fromLatin1(argv[1]);
    const QString dir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const QString out = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
    Folders f;
    f.dat = joinPath(dir, QStringLiteral("session.dat"));
    f.riv = joinPath(dir, QStringLiteral("session.riv"));
    f.progDir = asFolder(out);
    f.results = asFolder(joinPath(out, QStringLiteral("Data/Results")));
    if (!QDir().mkpath(f.results)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(f.results));
        return 1;
    }
    if (mode == QLatin1String("pca")) return runPca(f);
    if (mode == QLatin1String("edit")) return runEdit(f);
    return usage();
}
