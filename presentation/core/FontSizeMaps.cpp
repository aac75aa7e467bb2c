#include "presentation/core/FontSizeMaps.h"

#include <array>
#include <utility>

namespace tabulo::presentation {

namespace {

// Normal size and its script size; the inverse map reads the pairs backwards.
constexpr std::array<std::pair<int, int>, 26> kScriptSizes{{
    {3, 1},   {5, 2},   {7, 3},   {8, 4},   {9, 5},   {10, 6},  {11, 7},  {12, 8},   {14, 9},
    {16, 10}, {18, 11}, {20, 12}, {22, 13}, {24, 15}, {26, 16}, {28, 17}, {32, 19},  {36, 21},
    {40, 23}, {44, 25}, {48, 28}, {52, 31}, {56, 34}, {72, 43}, {96, 58}, {144, 86},
}};

// First and last size of a band and the size it gives.
struct Band {
    int from, to, size;
};
constexpr std::array<Band, 18> kRoundBands{{
    {3, 11, 0}, // unchanged
    {12, 13, 12},
    {14, 15, 14},
    {16, 17, 16},
    {18, 19, 18},
    {20, 21, 20},
    {22, 23, 22},
    {24, 25, 24},
    {26, 27, 26},
    {28, 30, 28},
    {31, 34, 32},
    {35, 37, 36},
    {38, 42, 40},
    {43, 46, 44},
    {47, 50, 48},
    {51, 55, 52},
    {56, 63, 56},
    {64, 72, 72},
}};

} // namespace

int RoundFontSize(int points) {
    for (const Band& b : kRoundBands)
        if (points >= b.from && points <= b.to) return b.size == 0 ? points : b.size;
    return points;
}

int ScriptSizeFromSize(int points) {
    for (const auto& [normal, script] : kScriptSizes)
        if (points == normal) return script;
    return points;
}

int SizeFromScriptSize(int points) {
    for (const auto& [normal, script] : kScriptSizes)
        if (points == script) return normal;
    return points;
}

} // namespace tabulo::presentation
