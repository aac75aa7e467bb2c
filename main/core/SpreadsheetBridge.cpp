// The bridge's signals are generated for this file's header.
#include "main/core/SpreadsheetBridge.h"
