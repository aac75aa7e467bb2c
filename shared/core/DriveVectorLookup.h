#pragma once
// The file part of the drive-vector lookup shared by the analysis windows:
// the work folder "Data/PracRidVec/" is emptied of drive vectors and refilled
// with the drive vectors of a library folder whose entry count fits the data
// matrix. The dialog and the reading of the chosen file are the window's.

#include <QString>
#include <QStringList>

namespace tabulo {

struct DriveVectorCandidates {
    bool found = false;  // at least one drive vector fits
    QStringList copied;  // names copied into the work folder, in listing order
    QStringList skipped; // candidates whose line 2 holds no entry count (left out)
    QString workFolder;  // "<data root>/Data/PracRidVec/"
};

// The library folder "<data root>/Data/<module folder>/ridvec/" (found
// case-insensitively).
QString driveVectorLibrary(const QString& progDir, const QString& moduleFolder);

// Empties the work folder of ".riv" files and copies every drive vector of
// `libraryFolder` whose entry count + 1 equals `dataColumnCount` (the data
// grid's column count, name column included). A candidate that cannot be
// read or has no integer on line 2 is skipped, not fatal. Names are taken in
// sorted order; an existing copy is never overwritten.
DriveVectorCandidates collectDriveVectors(const QString& progDir, const QString& libraryFolder,
                                          int dataColumnCount);

} // namespace tabulo
