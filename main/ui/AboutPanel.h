#pragma once
// The about panel at the right edge of the main window: the package's name,
// its parts and its version in Times New Roman, redrawn at each activation.

#include <QLabel>
#include <vector>

namespace tabulo {

struct AboutLine {
    int y0;
    int size;
    const char* text;
};

// The lines at the unscaled positions (y0) and font sizes.
const std::vector<AboutLine>& aboutLines();

class AboutPanel : public QLabel {
    Q_OBJECT
public:
    explicit AboutPanel(QWidget* parent = nullptr);
    // Draws the lines at y = round(scale * y0), size round(scale * size), x = 10.
    void redraw(double scale);
    double scale() const { return m_scale; }

private:
    double m_scale = 0.0;
};

} // namespace tabulo
