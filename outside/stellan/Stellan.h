#pragma once
// Stellan: the 3D implicit-surface window of a separate package; here only
// its window that says so. Exported entry point as the main program and the
// classification module call it.

extern "C" {
void Planety(int helpKind, const char* helpFile, const char* progDir, const char* resultsDir,
             const char* moduleFolder, const char* presentDir, unsigned char canPrint);
}
