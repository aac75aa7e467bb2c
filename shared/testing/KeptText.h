#pragma once
// For the tests of the writers that keep a user's texts (names, cells, paths,
// typed texts): texts that Windows-1250 cannot carry and one that it
// carries, and what a file written with them must show.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace tabulo::testing {

struct KeptTextCase {
    const char* what;
    QString text;
    bool cp1250 = false; // Windows-1250 carries it
    // Its Windows-1250 bytes are valid UTF-8 ("Ă©" is C3 A9, "é") and its
    // "#" falls where a UTF-8 reading looks for a marker: where the layout
    // puts it on a marker column, Windows-1250 bytes would read back as
    // other text.
    bool bytesReadAsUtf8 = false;
};

// Greek, Cyrillic, an emoji (one character of two UTF-16 units), Czech, and
// a name whose Windows-1250 bytes a UTF-8 reading takes ("Ă©abcdefghi#").
const std::vector<KeptTextCase>& keptTextCases();

// The bytes of a file that carries the case's text: UTF-8 after a
// byte-order mark where Windows-1250 cannot carry it; Windows-1250 without
// a mark, holding the text's Windows-1250 bytes, where it can (what the
// package has always written); for bytes a UTF-8 reading takes, either, so
// long as the file reads back with the text.
void expectEncodingFor(const QByteArray& bytes, const KeptTextCase& c, const QString& file);

// What the plot windows read from a matrix file (ReadMatrixFile): its names
// (row 0 and column 0) and the cells of its line table, blanks trimmed.
// Empty when the file does not read.
QStringList matrixFileTexts(const QString& path);

// The matrix file at `path` reads with each of `texts` among its
// matrixFileTexts (at least as often as `texts` holds it), and its bytes are
// in the encoding for the case (expectEncodingFor).
void expectMatrixFileKeeps(const QString& path, const QStringList& texts, const KeptTextCase& c);

} // namespace tabulo::testing
