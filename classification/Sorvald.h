#pragma once
// Sorvald: classification (dissimilarities, hierarchical clustering, the
// discriminant rule). Exported entry point.

extern "C" {
// Classification window; no point indices.
void PrgClass(int helpKind, const char* helpFile, const char* progDir, const char* resultsDir,
              const char* moduleFolder, const char* presentDir, unsigned char canPrint);
}
