#pragma once
// Reading the data matrix and drive vector that the numerical benchmarks
// take on their command lines, and the random matrix the file benchmarks
// write.

#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextFile.h"

#include <QRandomGenerator>
#include <QString>

#include <cstdio>
#include <cstdlib>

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
        const QString& why = read.fatal ? read.error : read.firstProblem;
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(dataFile), qPrintable(why));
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

// ROWS and COLS from the command line; false with a message when either is
// not a positive number.
inline bool readRowsAndCols(const char* rowsArg, const char* colsArg, int& rows, int& cols) {
    rows = std::atoi(rowsArg);
    cols = std::atoi(colsArg);
    if (rows >= 1 && cols >= 1) return true;
    std::fprintf(stderr, "ROWS and COLS must be positive\n");
    return false;
}

// A matrix of `rows` objects and `cols` variables with 20-character names
// and random values in the matrix cell form, the same for every run.
inline TextTable randomNamedMatrix(int rows, int cols) {
    QRandomGenerator rng(12345);
    TextTable table(cols + 1, rows + 1);
    table.setCell(0, 0, kValidDataMarker);
    for (int c = 1; c <= cols; ++c)
        table.setCell(c, 0, QStringLiteral("Var%1").arg(c).leftJustified(20));
    for (int r = 1; r <= rows; ++r) {
        table.setCell(0, r, QStringLiteral("Obj%1").arg(r).leftJustified(20));
        for (int c = 1; c <= cols; ++c)
            table.setCell(c, r, FormatNumber10((rng.generateDouble() - 0.5) * 2000.0));
    }
    return table;
}

// Writes `data` as DIR/synthetic.dat and its drive vector DIR/synthetic.riv.
// The role of column c is roles->cell(1, c) when a roles table is given, else
// the first letter of the column's name ("y", "x1" -> "x", "w"). False with a
// message on standard error on failure.
inline bool writeSyntheticFiles(const QString& dir, const TextTable& data, QString& dataFile,
                                QString& driveFile, const TextTable* roles = nullptr) {
    dataFile = dir + QStringLiteral("synthetic.dat");
    driveFile = dir + QStringLiteral("synthetic.riv");
    QString error;
    QStringList riv{driveFile, QString::number(data.colCount() - 1)};
    for (int c = 1; c < data.colCount(); ++c) {
        const QString name = data.cell(c, 0).trimmed();
        riv << (roles ? roles->cell(1, c) : name.left(1)) + QLatin1Char(' ') + name;
    }
    if (!WriteMatrixFile(dataFile, data, dataFile, nullptr, &error) ||
        !writeTextLines(driveFile, riv, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(dir), qPrintable(error));
        return false;
    }
    return true;
}

} // namespace tabulo::bench
