#pragma once
// The drive-vector lookup is shared by the analysis windows; it lives in
// shared/core. These names keep the latent module's callers as they are.

#include "shared/core/DriveVectorLookup.h"

namespace tabulo::latent {

using tabulo::collectDriveVectors;
using tabulo::DriveVectorCandidates;
using tabulo::driveVectorLibrary;

} // namespace tabulo::latent
