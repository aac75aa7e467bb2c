#pragma once
// Dunmere: non-linear mapping of the objects onto a plane. Exported entry point.

extern "C" {
// non-linear mapping window; PointRow and PointCol are read and written back.
void NelinMap(const char* helpFile, const char* progDir, const char* resultsDir, const char* moduleFolder,
              const char* presentDir, int* pointRow, int* pointCol, unsigned char canPrint);
}
