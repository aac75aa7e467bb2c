#pragma once
// Graybel: a method library of a separate package; here only its window that
// says so. Exported entry points as the main program calls them.

extern "C" {
void Interpol(const char* helpFile, const char* progDir, const char* resultsDir, const char* moduleFolder,
              const char* presentDir, int* pointRow, int* pointCol, unsigned char canPrint);
}
