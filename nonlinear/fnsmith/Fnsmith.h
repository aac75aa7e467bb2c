#pragma once
// Fnsmith: the regression-function editor. Exported entry point, for callers
// outside the package (they load the library with dlopen).

extern "C" {
// Opens the editor modally; true when its last compile built the library
// "Data/Compile/Funkce.so" of progDir without errors.
bool ShowDialogFunc(const char* helpFile, const char* progDir);
}
