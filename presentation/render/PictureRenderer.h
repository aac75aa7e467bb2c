#pragma once
// Draws a picture from its document: the background, the axis frame with
// marks and labels, the bitmap objects below and above everything, shapes,
// point lines, function lines and points on the object layer (the inner
// rectangle of the frame), and the rich texts on the picture.
//
// Layers, bottom to top: background; marks and labels; lower bitmap objects
// (also on the object layer); frame lines; marks and labels again; the
// object layer (plot colour, shapes, lines, points); texts; guide cross;
// upper bitmap objects.
//
// The renderer keeps what the package keeps between drawings: the axis
// mapping (it changes only for an axis whose maximum exceeds its minimum),
// the label font height and baseline that texts snap to, and the pen and
// brush left by the last object. It writes the frame geometry back into the
// header (lines 21 to 29) and ticks the "Exponent" flags when labels need it.
// Problems (points out of range, spline errors) are reported, never shown.

#include "presentation/core/PictureDocument.h"
#include "presentation/core/PictureScene.h"
#include "presentation/core/numerics/PictureGeometry.h"
#include "presentation/render/BitmapObjects.h"
#include "shared/gui/GdiCanvas.h"

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tabulo::presentation {

struct RenderSettings {
    int side = 0;         // PictSide
    int editorSide = 0;   // the side while editing; side / editorSide is the scale
    bool drawAxis = true; // "Axis": frame, marks and labels
    bool mask = false;    // "Mask": transparent layer, upper bitmaps by SRCERASE
    // The guide cross through this picture pixel, when set.
    std::optional<QPoint> guideCross;
    // The bitmap objects on top of everything (left out where the picture is
    // wanted as they lie on it).
    bool upperBitmaps = true;
};

struct RenderProblems {
    bool pointOutOfRange = false;
    std::vector<int> splineErrors; // codes, one per failed spline line
    bool any() const { return pointOutOfRange || !splineErrors.empty(); }
    // The messages, each once: "Any point is out of range" and
    // "Error in calculation of Splines No " + code.
    QStringList messages() const;
};

struct RenderOutcome {
    RenderProblems problems;
    // Whether the "Exponent X" / "Exponent Y" boxes are offered; unset when
    // that axis had no labels this time.
    std::optional<bool> xExponentShown, yExponentShown;
};

// What a test may watch: every call on the picture and on the object layer.
struct RenderTraces {
    gdi::CanvasTrace picture;
    gdi::CanvasTrace layer;
};

class PictureRenderer {
public:
    PictureRenderer();

    // The whole drawing into `picture` (made side x side, 32-bit RGB).
    RenderOutcome render(PictureDocument& doc, const BitmapObjectStore& images, const RenderSettings& s,
                         QImage& picture, RenderTraces* traces = nullptr);
    // Background, frame and lower bitmap objects only (a new picture's first
    // showing).
    void renderFrame(PictureDocument& doc, const BitmapObjectStore& images, const RenderSettings& s,
                     QImage& picture, RenderTraces* traces = nullptr);

    // The next drawing takes its axis mapping from the picture's own limits
    // before anything is placed, also when it draws no axis: a picture just
    // read or made new never places its objects by the mapping of the one
    // before. A new renderer starts so.
    void startPicture() { m_mappingFromLimits = true; }

    const AxisMapping& mapping() const { return m_mapping; }
    const FrameGeometry& frame() const { return m_frame; }
    int axisFontHeight() const { return m_axisFontHeight; }
    int xLabelBaseline() const { return m_xLabelBaseline; }

private:
    struct Pass;
    void drawFrame(Pass& p);
    void drawAxis(Pass& p);
    void drawBitmapObjects(Pass& p, bool upper);
    void drawShapes(Pass& p);
    void drawPointLines(Pass& p);
    void drawFunctionLines(Pass& p);
    void drawPoints(Pass& p);
    void drawTexts(Pass& p);
    void beginPass(Pass& p);
    // The mapping as the axis takes it from the picture's limits.
    void takeMappingFromLimits(const PictureHeader& h);

    // The effects of one bitmap object, kept until its image or cells change.
    struct ProcessedBitmap {
        std::uint64_t imageRevision = 0;
        QString effects; // the effect cells and the fill colour they were made with
        QImage image;
        std::optional<TColor> key;
        QImage keyed; // `image` with the transparent colour left out
    };
    const QImage& processedBitmap(const BitmapItem& item, const QImage& stored, std::uint64_t revision,
                                  TColor fill);
    const QImage& keyedBitmap(const BitmapItem& item, TColor key);

    // Lines mapped to layer pixels, kept while their table part, the mapping
    // and the frame stay: each line as its pieces (a sample that gives no
    // pixel breaks a line).
    struct MappedLines {
        std::uint64_t version = 0;
        AxisMapping mapping;
        FrameGeometry frame;
        std::vector<std::vector<std::vector<QPoint>>> lines;
    };
    const MappedLines&
    mappedLines(MappedLines& cache, PictureTable part,
                const std::function<void(std::vector<std::vector<std::vector<QPoint>>>&)>& map);

    PictureScene m_scene;
    MappedLines m_functionPixels;
    MappedLines m_splinePixels;
    AxisMapping m_mapping;
    bool m_mappingFromLimits = true;
    FrameGeometry m_frame;
    int m_axisFontHeight = -11;
    int m_xLabelBaseline = 0;
    int m_labelStyle = 0;
    gdi::Pen m_layerPen;
    gdi::Brush m_layerBrush;
    std::unordered_map<int, ProcessedBitmap> m_bitmaps;
};

} // namespace tabulo::presentation
