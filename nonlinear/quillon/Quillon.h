#pragma once
// Quillon: factor modelling with generated model functions. Exported entry point.

extern "C" {
// factor-modelling window; PointRow and PointCol are read and written back.
void PrgModFac(const char* helpFile, const char* progDir, const char* resultsDir, const char* moduleFolder,
               const char* presentDir, int* pointRow, int* pointCol, unsigned char canPrint);
}
