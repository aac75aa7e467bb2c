#pragma once
// Calling a module's exported entry point as the main program does and
// probing the modal window it opens: its caption and help context, whether
// Esc closes it, the point indices written back and what it hands back.

#include <QRect>
#include <QString>

#include <functional>

namespace tabulo::testing {

struct EntryWindowCall {
    bool seen = false; // a modal window opened
    QString title;
    int helpContext = -1;
    QRect geometry;            // where the window opened
    bool openAfterEsc = false; // still open after Esc (it is closed then)
    int pointRow = 0, pointCol = 0;
};

// Empties the hand-off channel of `progDir`, then calls `entry` with the point
// indices 4 and 7; on the window it opens, records title and help context,
// presses Esc and closes the window if it is still open.
EntryWindowCall callEntryWindow(const QString& progDir, const std::function<void(int* row, int* col)>& entry);

// True when the call handed back the empty grid (2 x 2, blank) under an empty name.
bool handedBackEmptyGrid(const QString& progDir);

} // namespace tabulo::testing
