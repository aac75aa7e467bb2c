#pragma once
// The font sizes the rich-text boxes of the presentation offer, and the size
// a sub- or superscript takes for a normal size and back. Sizes are points;
// a size the maps do not list is returned unchanged.

namespace tabulo::presentation {

// The nearest size of the size list at or below the given one (13 gives 12,
// 60 gives 56); 64 to 72 give 72.
int RoundFontSize(int points);
// The size of a sub- or superscript for a normal size (12 gives 8).
int ScriptSizeFromSize(int points);
// The normal size of a sub- or superscript size (8 gives 12).
int SizeFromScriptSize(int points);

} // namespace tabulo::presentation
