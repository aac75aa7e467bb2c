#include "shared/gui/PictureFileReader.h"

#include "shared/core/RegularFile.h"

namespace tabulo {

PictureFileReader::PictureFileReader(const QString& path) : m_file(path) {
    if (!openRegularFile(m_file, &m_openError)) return;
    // The reader takes the file's name from it: the extension first, then
    // the content decide the format, as for a reader given the name.
    m_reader.setDevice(&m_file);
}

} // namespace tabulo
