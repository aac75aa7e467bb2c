#pragma once
// Montaro: the 3D surface and point viewer. Exported entry point.

extern "C" {
// 3D plot window; mode 1 interpolation and 3 approximation of an xyz table,
// 2 interpolation and 4 approximation of picked columns. No point indices.
void Turistika(int helpKind, const char* helpFile, const char* progDir, const char* resultsDir,
               const char* moduleFolder, const char* presentDir, int mode, unsigned char canPrint);
}
