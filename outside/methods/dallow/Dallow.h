#pragma once
// Dallow: a method library of a separate package; here only its window that
// says so. Exported entry points as the main program calls them.

extern "C" {
void MFiSne(const char* helpFile, const char* progDir);
}
