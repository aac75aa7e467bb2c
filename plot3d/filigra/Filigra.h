#pragma once
// Filigra: surfaces z = f(x,y) drawn as 2D shapes in an oblique projection.
// Exported entry point.

extern "C" {
// Shapes window; hands nothing back and writes nothing back.
void HadrNaDratech(const char* helpFile, const char* progDir, const char* resultsDir,
                   const char* moduleFolder, const char* presentDir, unsigned char canPrint);
}
