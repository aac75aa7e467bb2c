#include "shared/gui/PictureFileReader.h"

#include "shared/core/RegularFile.h"
#include "shared/gui/PictureCheck.h"

namespace tabulo {

PictureFileReader::PictureFileReader(const QString& path) : m_file(path) {
    if (!openRegularFile(m_file, &m_openError)) return;
    // The decoder sees only a file whose declared sizes the file holds.
    if (QString why = pictureProblem(m_file); !why.isEmpty()) {
        m_openError = why;
        m_file.close();
        return;
    }
    // The reader takes the file's name from it: the extension first, then
    // the content decide the format, as for a reader given the name.
    m_reader.setDevice(&m_file);
}

} // namespace tabulo
