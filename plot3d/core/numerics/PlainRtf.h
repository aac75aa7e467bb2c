#pragma once
// The rich text of a plain black Arial text as the package's text objects
// hold it ("\fs20": 10 points), for the texts the 3D windows export.

#include <string>

namespace tabulo::plot3d {

inline std::string plainRtf(const std::string& text, int halfPoints = 20) {
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss\\fcharset238{\\*\\fname "
           "Arial;}Arial CE;}}{\\colortbl\\red0\\green0\\blue0;}\\deflang1029\\pard\\plain\\f0\\fs" +
           std::to_string(halfPoints) + " " + text + "\\par }";
}

} // namespace tabulo::plot3d
