#pragma once
// The largest file the package reads whole (or maps) as text: 2 GiB.

#include <QtGlobal>

namespace tabulo {

inline constexpr qint64 kMaxTextFileBytes = qint64(2) << 30;

} // namespace tabulo
