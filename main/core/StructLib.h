#pragma once
// The module configuration file "ExeS/StructLib.txt": 25 pairs of a tag line
// and a folder line in a fixed tag order, then an optional "###Printer" pair.

#include <QString>
#include <QStringList>

namespace tabulo {

inline constexpr int FolderCount = 25;

// Indices into the folder table, in the file's tag order.
enum FolderIndex : int {
    ResultsFolder = 0,
    NumCal1DFolder = 1,
    NumCal2DFolder = 2,
    StatAnal1DFolder = 3,
    StatAnalMDFolder = 4,
    AnovaFolder = 5,
    MulRegFolder = 6,
    OmegaMulRegFolder = 7,
    MiMulRegFolder = 8,
    OptimFolder = 9,
    PcaFolder = 10,
    OmegaPcaFolder = 11,
    FaFolder = 12,
    CdaFolder = 13,
    RivEzUFolder = 14,
    ModFacFolder = 15,
    CcaFolder = 16,
    PlsFolder = 17,
    ClassFolder = 18,
    NonLinearMappingFolder = 19,
    CalibrationFolder = 20,
    Shapes3DFolder = 21,
    Graphic3DFolder = 22,
    Graphic3DTabFolder = 23,
    PresentationFolder = 24,
};

// The 25 tags in the order the file must give them.
const QStringList& structLibTags();

struct PackageConfig {
    QStringList folders;         // FolderCount entries; "" where a tag did not match
    bool configComplete = false; // every tag matched
    bool printingOn = true;      // no "###Printer" followed by "No"
};

// Lines are at most this long; the rest of a longer line is skipped.
inline constexpr int StructLibLineLimit = 255;

// Reads the pairs: each tag is compared exactly (case and length) with the
// next unread line; a mismatch consumes only that line, so later tags meet
// shifted lines. Missing lines read as empty.
PackageConfig parseStructLib(const QStringList& lines);

} // namespace tabulo
