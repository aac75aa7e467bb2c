#pragma once
// Factorium: the latent-variable methods (PCA, FA, CDA, CCA, PLS, omegaPCA,
// TP matrix decomposition). Exported entry points.

extern "C" {
// Latent-variable window; mode 1 PCA, 2 FA, 3 CDA, 4 CCA, 5 PLS, 6 omegaPCA,
// 7 TP matrix decomposition. PointRow and PointCol are read and written back.
void PrgLatent(const char* helpFile, const char* progDir, const char* resultsDir, const char* moduleFolder,
               const char* presentDir, int mode, int* pointRow, int* pointCol, unsigned char canPrint);
// Progress of a running factor analysis on the open window's gauge.
void InfoProgr(int value);
// Sign of life of a running factor analysis: one digit of the open window blinks.
void Info(int value);
}
