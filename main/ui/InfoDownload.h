#pragma once
// Downloads the product page for the version check into a file.

#include <QString>

namespace tabulo {

// Fetches `url` over HTTP and writes the body to `path` (atomically). False on
// any error: no connection, an HTTP error status, a timeout, a write error.
// Waits in a local event loop that takes no user input.
bool downloadInfoFile(const QString& url, const QString& path, int timeoutMs = 15000);

// False only when the system positively reports no network connection.
bool networkConnectionPossible();

} // namespace tabulo
