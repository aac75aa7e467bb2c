#pragma once
// Folioset: the presentation's picture editor and page composer. Exported
// entry points.

extern "C" {
// Opens the picture editor modally on "<progDir>/Data/<presentDir>/". With
// *pictExists 1 it reads "IntPresent.prs" first, its bitmap objects from the
// ".bmp" files when *fromBmpSaved is 1, else from the ".jpg" files. On
// return "IntPresent.bmp" has been rewritten at `pictSize` pixels,
// *pictExists is 1 when "IntPresent.prs" exists and *fromBmpSaved is 1
// exactly when the user saved the picture at closing. `pixelFormat` is the
// caller's bitmap format (6: 24 bits per pixel). Null references are read as
// 0 and not written.
void PresPict(const char* helpFile, const char* progDir, const char* presentDir, int pictSize,
              unsigned char pixelFormat, unsigned char* pictExists, unsigned char* fromBmpSaved);

// Opens the page composer modally on "<progDir>/Data/<presentDir>/". `fresh`
// 1 deletes the picture left from an earlier run; `pictReady` 1 shows
// "IntPresent.bmp" at once; `canPrint` 1 allows printing. `resultsDir` is not
// used.
void Present(const char* helpFile, const char* progDir, const char* resultsDir, const char* presentDir,
             unsigned char fresh, unsigned char pictReady, unsigned char canPrint);
}
