#pragma once
// Pictrace: digitising data from a picture of a plot. Exported entry point.

extern "C" {
// Digitiser window. PointRow and PointCol are read and set to 1 on return.
void FromPlot(const char* helpFile, const char* progDir, const char* resultsDir, int* pointRow,
              int* pointCol);
}
