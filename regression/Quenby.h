#pragma once
// Quenby: multiple linear regression and the search for the best subset of
// regressors. Exported entry points as the main program calls them.

extern "C" {
// Regression window; regressionMode 1 ordinary, 2 weighted, 3 self-consistent
// weighted regression. PointRow and PointCol are read and written back.
void PrgMulreg(unsigned char regressionMode, const char* helpFile, const char* progDir,
               const char* resultsDir, const char* moduleFolder, const char* presentDir, int* pointRow,
               int* pointCol, unsigned char canPrint);
// Best-subset window.
void PrgMulVyber(const char* helpFile, const char* progDir, const char* resultsDir, const char* moduleFolder,
                 const char* presentDir, int* pointRow, int* pointCol, unsigned char canPrint);
}
