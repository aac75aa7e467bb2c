#pragma once
// Patternix: modelling of latent variables defined by pattern columns.
// Exported entry points.

extern "C" {
// Pattern-model window. PointRow and PointCol are read and written back.
void PrgModLat(const char* helpFile, const char* progDir, const char* resultsDir, const char* moduleFolder,
               const char* presentDir, int* pointRow, int* pointCol, unsigned char canPrint);
// Sign of life of a running model: one digit of the open window blinks.
void InfoModLat(int value);
// The variance gauge of the open window, drawn at once.
void InfoModLatVV(int value);
// The progress gauge of the open window (drawn with the next repaint).
void InfoModLatProgr(int value);
}
