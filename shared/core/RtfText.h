#pragma once
// The rich-text subset that the package's text objects keep in their tables:
// a reader that turns RTF into runs of equally formatted characters, a writer
// that turns runs back into RTF, and the escaping that puts plain text into a
// fixed RTF template.
//
// Reader: groups, control words and symbols; \'hh in the code page of the
// font's \fcharset (238 -> 1250, 0 -> 1252, otherwise the document's
// \ansicpg; other code pages give "?"); \uN with its \ucN fallback; the font
// table (face from \*\fname when present, else the name without a " CE"
// suffix) and the colour table; character formatting (\plain \f \fs \b \i \ul
// \strike \cf \up \dn \super \sub and their off forms); \tab as a blank;
// \par and \line as a line break ('\n' in the run text; a final \par is
// dropped). Other destinations, \binN and unknown control symbols are skipped.
// The reader works without recursion, refuses groups nested deeper than 64
// and input over 1 MB, and never fails on anything else: a text that does not
// start with "{\rtf" is taken as plain text in the default font.
//
// Writer:
//   {\rtf1\ansi\ansicpg1250\deff0\deftab720{\fonttbl{\f0\fnil\fcharset238 Arial;}}
//   {\colortbl ;\red0\green0\blue0;}\deflang1029\pard\plain\f0\fs20\cf1 text\par }
// (one line). Vertical offsets are written as \upN / \dnN in half points
// (twips / 10, rounded half to even) and read back times 10.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace tabulo {

inline constexpr qsizetype kRtfMaxInput = qsizetype(1) << 20;
inline constexpr int kRtfMaxDepth = 64;

// Characters of one formatting. `text` holds '\n' for a line break; drawing
// code neither draws nor counts line breaks.
struct RtfRun {
    QString text;
    QString face = QStringLiteral("Arial");
    int pitch = 0;       // \fprq: 0 default, 1 fixed, 2 variable
    int halfPoints = 24; // \fs
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint32_t colour = 0; // TColor 0x00BBGGRR
    int offsetTwips = 0;      // raised above (> 0) or lowered below (< 0) the baseline

    double pointSize() const { return halfPoints / 2.0; }
    bool sameFormat(const RtfRun& o) const {
        return face == o.face && pitch == o.pitch && halfPoints == o.halfPoints && bold == o.bold &&
               italic == o.italic && underline == o.underline && strikeOut == o.strikeOut &&
               colour == o.colour && offsetTwips == o.offsetTwips;
    }
    bool operator==(const RtfRun& o) const { return text == o.text && sameFormat(o); }
};

struct RtfText {
    std::vector<RtfRun> runs; // adjacent runs differ in format; no run is empty

    // The characters with their line breaks.
    QString plainText() const;
    // Appends characters, joining them to the last run when the format matches.
    void append(const RtfRun& formatOf, QStringView characters);
    bool operator==(const RtfText& o) const { return runs == o.runs; }
};

struct RtfReadResult {
    RtfText text;
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

RtfReadResult readRtf(QStringView source);

// The RTF of the runs, in the writer's fixed form.
QString writeRtf(const RtfText& text);

// Text for an RTF body: "\", "{" and "}" escaped, Windows-1250 characters
// above 0x7F as \'hh, other characters as \uN?, a tab as \tab and a line
// break as \line; other control characters are dropped.
QString escapeRtf(QStringView text);

} // namespace tabulo
