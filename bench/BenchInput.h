#pragma once
// Reading the data matrix and drive vector that the numerical benchmarks
// take on their command lines.

#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"

#include <QString>

#include <cstdio>

namespace tabulo::bench {

// Reads DATA.dat into `data` and DRIVE.riv into `roles`; false with a message
// on standard error when either fails or their column counts differ.
inline bool readDataAndDrive(const QString& dataFile, const QString& driveFile, TextTable& data,
                             TextTable& roles) {
    TextTable lines;
    MatrixReadOptions quiet;
    quiet.quiet = true;
    const MatrixReadResult read = ReadMatrixFile(dataFile, data, lines, nullptr, quiet);
    if (!read.ok) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(dataFile), qPrintable(read.error));
        return false;
    }
    const DriveVectorReadResult drive = ReadDriveVectorFile(driveFile, roles);
    if (!drive.ok) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(driveFile), qPrintable(drive.error));
        return false;
    }
    if (roles.rowCount() != data.colCount()) {
        std::fprintf(stderr, "the drive vector has %d entries for %d data columns\n", roles.rowCount() - 1,
                     data.colCount() - 1);
        return false;
    }
    return true;
}

} // namespace tabulo::bench
