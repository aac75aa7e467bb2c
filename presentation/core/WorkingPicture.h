#pragma once
// The working picture of a presentation folder ("IntPresent.prs" and its
// bitmap objects "IntPresent<n>.bmp" / ".jpg") holds edits that no package
// holds from the moment the picture editor saves it until the page composer
// packs it into a ".prp" or opens a package over it. An export ("Export and
// run") replaces it; before that the exporting window asks.
//
// The editor notes the description it wrote (a digest of its bytes, kept in
// the program's settings per folder); the note counts while the file still
// holds those bytes.

#include <QString>

namespace tabulo::presentation {

// The editor wrote the folder's "IntPresent.prs" (A-Save, Yes at closing).
void noteEditedPicture(const QString& presentPath);
// A package holds the folder's picture now, or the picture was replaced.
void forgetEditedPicture(const QString& presentPath);
// True when the folder's "IntPresent.prs" is the one the editor last wrote
// there and no package has taken it since.
bool pictureHoldsUnpackedEdits(const QString& presentPath);

// After an export has written a new "IntPresent.prs": the bitmap-object
// files of the picture it replaced go, that is every "IntPresent<n>.jpg" and
// the "IntPresent<n>.bmp" beyond the objects the new description declares.
void removeReplacedPictureObjects(const QString& presentPath);

} // namespace tabulo::presentation
