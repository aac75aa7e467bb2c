#pragma once
// Bankcalc: the matrix calculator with ten matrix banks. Exported entry point.

extern "C" {
// Calculator window. PointRow and PointCol give the start cell of bank A's
// table and receive its current cell when the window closes.
void multiDNumer(const char* helpFile, const char* progDir, const char* resultsDir, const char* moduleFolder,
                 const char* presentDir, int* pointRow, int* pointCol, unsigned char canPrint);
}
