#pragma once
// Reportview: the results viewer. Shows a text file in a modal viewer window
// and prints text files. The C entry points are what the program and the
// modules call; the C++ functions do the same for callers inside the process.

#include <QString>

extern "C" {
// Shows FileName in a modal viewer; returns when the viewer is closed.
void VyslMan(const char* helpFile, const char* progDir, const char* fileName);
// Prints FileName on the printer the user chooses.
void VysTisk(const char* helpFile, const char* progDir, const char* fileName);
}

namespace tabulo::reportview {

void showReport(const QString& helpFile, const QString& progDir, const QString& fileName);
bool printReport(const QString& helpFile, const QString& progDir, const QString& fileName);

// Help context of the viewer window (the results "List" topic).
inline constexpr int kViewerHelpContext = 11000;

} // namespace tabulo::reportview
