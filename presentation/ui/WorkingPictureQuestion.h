#pragma once
// The question before the working picture of a presentation folder is
// replaced by an export or given up for a fresh page while it holds edits
// that no package holds (presentation/core/WorkingPicture.h).

#include <QString>

namespace tabulo::presentation {

inline const QString kReplaceEditedPictureText =
    QStringLiteral("The working picture IntPresent.prs holds edits that no package holds "
                   "(Save in the page composer packs them). Replace it?");

// True when the folder's working picture may be replaced: it holds no
// unpacked edits, or the user answered Yes.
bool mayReplaceWorkingPicture(const QString& presentPath);

} // namespace tabulo::presentation
