#include "main/ui/AboutPanel.h"

#include "shared/numerics/RoundHalfEven.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace tabulo {

const std::vector<AboutLine>& aboutLines() {
    static const std::vector<AboutLine> lines = {
        {10, 36, "Tabulo"},
        {64, 18, "program package"},
        {120, 10, "Data, results and 2D, 3D managers"},
        {140, 10, "1D-NumCal, FFT"},
        {160, 10, "2D-NumCal"},
        {180, 10, "Distribution functions & quantiles"},
        {200, 10, "1D-StatAnal"},
        {220, 10, "mD-StatAnal"},
        {240, 10, "AnoVa"},
        {260, 10, "MulReg, omegaMulReg"},
        {280, 10, "Optim"},
        {300, 10, "PCA"},
        {320, 10, "FA"},
        {340, 10, "CDA"},
        {360, 10, "RivEzU"},
        {380, 10, "ModFac"},
        {400, 10, "CCA"},
        {420, 10, "PLS"},
        {440, 10, "CA, LDA, NLM"},
        {460, 10, "Calibration"},
        {480, 10, "Presentation"},
        {560, 10, "Version 6.10"},
    };
    return lines;
}

AboutPanel::AboutPanel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void AboutPanel::redraw(double scale) {
    m_scale = scale;
    const int height = std::max(1, int(roundHalfEven(scale * 600.0)));
    const int width = std::max(1, this->width());
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    for (const AboutLine& line : aboutLines()) {
        QFont font(QStringLiteral("Times New Roman"));
        font.setPointSize(std::max(1, int(roundHalfEven(scale * line.size))));
        painter.setFont(font);
        const int y = int(roundHalfEven(scale * line.y0));
        painter.drawText(10, y + QFontMetrics(font).ascent(), QString::fromLatin1(line.text));
    }
    painter.end();
    setPixmap(picture);
}

} // namespace tabulo
