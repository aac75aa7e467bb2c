#pragma once
// Editing the picture's objects with the mouse. The editor window forwards
// the canvas's press, move and release (its FormMouseDown, FormMouseMove and
// FormMouseUp) here; what they do depends on the panel chosen in the switch,
// each panel's part being a `MouseBranch` that the window registers for its
// switch. The framework keeps the mouse state, maps between window pixels
// and axis units with the last drawing's mapping, ends a drag when the
// pointer leaves the picture, and shows the overlays (rubber band, marked
// rectangle, guide cross, position read-out) on the canvas: they are drawn
// over the picture, never into it.

#include "presentation/core/MouseMapping.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <array>

namespace tabulo::presentation {

class PictureCanvas;
class TNPres;

// The panel switch, in the order of its radio buttons.
enum class EditorPanel { Axis = 0, Shapes, Lines, Points, Texts, BitMaps };
inline constexpr int kEditorPanelCount = 6;

struct MouseState {
    bool leftDown = false;     // a left press not yet released
    bool rightDown = false;    // a right press not yet released
    bool bandDrawn = false;    // a rubber-band segment was drawn since the last press
    bool textGrabbed = false;  // the press picked a placed text
    bool regionMarked = false; // a right press in the bitmap panel started a marked rectangle
    bool guideCross = false;   // the guide cross shows through `lastPos`
    QPoint lastPos;            // last pointer position recorded, window pixels
    QPoint anchor;             // fixed end of the rubber band or the marked rectangle
    int nearestRow = 1;        // row found by the last nearest-object search
    int nearestCol = 0;        // 4 or 6 for the nearest Bezier control point B1 or B2
    QPointF lastLinePoint;     // axis position of the last point added to a line
    QPoint rotationCentre;     // window pixel of the selected shape's centre
    bool lineSelect = false;   // a left press in the lines panel selects a line
};

// The pointer of an event: its window pixel and its axis position.
struct MousePoint {
    QPoint window;
    QPointF axis;
};

class MouseEditing;

// One panel's part of mouse editing. The framework calls `move` only while
// the pointer is inside the picture and away from `lastPos`; `leftRelease`
// and `rightRelease` only when that button's press is still on (a drag that
// left the picture is over). `anyPress` runs first at every press.
class MouseBranch {
public:
    virtual ~MouseBranch() = default;
    virtual void anyPress(MouseEditing&, const MousePoint&) {}
    virtual void leftPress(MouseEditing&, const MousePoint&) {}
    virtual void rightPress(MouseEditing&, const MousePoint&) {}
    virtual void move(MouseEditing&, const MousePoint&) {}
    virtual void leftRelease(MouseEditing&, const MousePoint&) {}
    virtual void rightRelease(MouseEditing&, const MousePoint&) {}
};

class MouseEditing {
public:
    MouseEditing(TNPres& editor, PictureCanvas& canvas);

    // The branch of one switch (not owned); none leaves that switch inert.
    void setBranch(EditorPanel panel, MouseBranch* branch);

    void press(Qt::MouseButton button, QPoint window);
    void move(QPoint window);
    void release(Qt::MouseButton button, QPoint window);

    MouseState& state() { return m_state; }
    const MouseState& state() const { return m_state; }
    TNPres& editor() { return m_editor; }

    // The mapping of the last drawing.
    WindowMapping mapping() const;
    MousePoint point(QPoint window) const { return {window, mapping().toAxis(window)}; }
    // The pointer strictly inside the picture.
    bool insidePicture(QPoint window) const;
    // The object layer (the inner rectangle) in window pixels: shapes, lines
    // and points show only there.
    QRect layerRect() const;

    // Overlays on the canvas. The rubber band runs from `anchor` to the
    // pointer, cut at the object layer's edges, as a line drawn there would
    // be; the marked rectangle is normalised.
    void showRubberBand(QPoint from, QPoint to);
    void hideRubberBand();
    void showMarkedRect(QPoint from, QPoint to);
    void hideMarkedRect();
    void setGuideCross(bool on);
    // "Position X = " and "Position Y = " below the picture.
    void showPosition(QPointF axis);
    void setCursor(Qt::CursorShape shape);

    // The drags end (a new picture, closing the editor): buttons, band,
    // grabbed text, guide cross, overlays.
    void endDrags();
    // Redraws the picture unless the editor is busy.
    void redrawUnlessBusy();

private:
    MouseBranch* branch();

    TNPres& m_editor;
    PictureCanvas& m_canvas;
    MouseState m_state;
    std::array<MouseBranch*, kEditorPanelCount> m_branches{};
};

} // namespace tabulo::presentation
