#pragma once
// Brightness and contrast of bitmap objects: one 256-entry table applied to
// every byte of every pixel. 128 and 128 give the identity.

#include <array>
#include <cstdint>

namespace tabulo::presentation {

using LevelsTable = std::array<std::uint8_t, 256>;

// b = brightness - 128, c = contrast - 128; each input v goes through the
// contrast slope about 128 (255 / (255 - c) for c > 0, (255 + c) / 255 for
// c <= 0, a step at 128 for c >= 255), truncated towards zero and limited to
// 0..255, then b is added and the sum limited to 0..255.
LevelsTable buildLevelsTable(int brightness, int contrast);

} // namespace tabulo::presentation
