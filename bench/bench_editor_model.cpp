// bench_editor_model [ROWS COLS]: loads a ROWS x COLS matrix (default
// 1000 x 1000) into the data editor's model and window, sweeps the model's
// data() over a viewport while scrolling, repaints the grid at scrolled
// positions, and runs the whole data-editor call through the hand-off. Prints
// name=value lines (seconds).
#include "outside/ledgerly/DataEditorWindow.h"
#include "outside/ledgerly/Ledgerly.h"
#include "outside/ledgerly/MatrixTableModel.h"
#include "outside/ledgerly/MatrixTableView.h"
#include "shared/core/MatrixHandoff.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

using namespace tabulo;
using namespace tabulo::ledgerly;

namespace {

TextTable makeMatrix(int rows, int cols) {
    TextTable t(cols + 1, rows + 1);
    t.setCell(0, 0, kValidDataMarker);
    for (int c = 1; c <= cols; ++c)
        t.setCell(c, 0, QStringLiteral("Var%1").arg(c).leftJustified(20));
    for (int r = 1; r <= rows; ++r) {
        t.setCell(0, r, QStringLiteral("Obj%1").arg(r).leftJustified(20));
        for (int c = 1; c <= cols; ++c)
            t.setCell(c, r, QString::number(r * 0.001 + c, 'g', 8));
    }
    return t;
}

double seconds(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = 1000, cols = 1000;
    if (argc == 3) {
        rows = std::atoi(argv[1]);
        cols = std::atoi(argv[2]);
    }
    if (rows < 1 || cols < 1) {
        std::fprintf(stderr, "usage: bench_editor_model [ROWS COLS]\n");
        return 2;
    }
    std::printf("rows=%d\ncols=%d\n", rows, cols);
    const TextTable matrix = makeMatrix(rows, cols);

    QElapsedTimer timer;
    timer.start();
    MatrixTableModel model(matrix);
    std::printf("model_load_s=%.6f\n", seconds(timer));

    // data() over a 40 x 15 viewport, scrolled down a row at a time and then
    // across a column at a time, as the view asks while the user scrolls.
    const int viewRows = std::min(40, rows), viewCols = std::min(15, cols);
    qint64 chars = 0;
    int steps = 0;
    timer.restart();
    for (int top = 0; top + viewRows <= rows; ++top, ++steps)
        for (int r = top; r < top + viewRows; ++r) {
            chars += model.headerData(r, Qt::Vertical).toString().size();
            for (int c = 0; c < viewCols; ++c)
                chars += model.data(model.index(r, c)).toString().size();
        }
    for (int left = 0; left + viewCols <= cols; ++left, ++steps)
        for (int c = left; c < left + viewCols; ++c) {
            chars += model.headerData(c, Qt::Horizontal).toString().size();
            for (int r = 0; r < viewRows; ++r)
                chars += model.data(model.index(r, c)).toString().size();
        }
    const double sweep = seconds(timer);
    std::printf("viewport_sweep_steps=%d\nviewport_sweep_s=%.6f\nviewport_step_us=%.3f\n", steps, sweep,
                steps ? sweep / steps * 1e6 : 0.0);

    // The window: open it, then repaint the grid at 200 scroll positions.
    timer.restart();
    DataEditorWindow window(matrix, QStringLiteral("bench.dat"), 1, 1, DataEditorSetup{});
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    std::printf("window_open_s=%.6f\n", seconds(timer));
    QScrollBar* vbar = window.view()->verticalScrollBar();
    QScrollBar* hbar = window.view()->horizontalScrollBar();
    const int frames = 200;
    timer.restart();
    for (int i = 0; i < frames; ++i) {
        vbar->setValue(int(qint64(vbar->maximum()) * i / (frames - 1)));
        hbar->setValue(int(qint64(hbar->maximum()) * ((i * 7) % frames) / (frames - 1)));
        window.view()->viewport()->repaint();
    }
    const double paint = seconds(timer);
    std::printf("scroll_repaint_frames=%d\nscroll_repaint_s=%.6f\nscroll_frame_ms=%.3f\n", frames, paint,
                paint / frames * 1e3);

    // Editing one cell in a large matrix (the undo step is a single cell).
    timer.restart();
    for (int i = 0; i < 1000; ++i)
        window.model()->setData(window.model()->index(i % rows, (i * 13) % cols), QString::number(i));
    std::printf("cell_edit_us=%.3f\n", seconds(timer) / 1000 * 1e6);
    // Inserting a row copies the matrix (and keeps it for undo).
    timer.restart();
    window.model()->insertRows(rows / 2, 1);
    std::printf("insert_row_s=%.6f\n", seconds(timer));
    window.hide();

    // The whole call: taken from the channel, shown, accepted unchanged, handed back.
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/Data"));
    const QString progDir = dir.path() + QLatin1Char('/');
    if (!PutMatrix(progDir, QStringLiteral("bench.dat"), matrix)) return 1;
    int pointRow = 1, pointCol = 1;
    timer.restart();
    editData(EditDataArgs{QString(), progDir, QString(), QString(), false}, pointRow, pointCol,
             [](DataEditorWindow& w) {
                 w.show();
                 QApplication::processEvents();
                 return true;
             });
    std::printf("edit_call_s=%.6f\n", seconds(timer));
    QString name;
    TextTable back;
    if (!GetMatrix(name, progDir, back) || back != matrix) {
        std::fprintf(stderr, "hand-off mismatch\n");
        return 1;
    }
    std::printf("checksum_chars=%lld\n", static_cast<long long>(chars));
    return 0;
}
