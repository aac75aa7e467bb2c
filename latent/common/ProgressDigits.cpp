#include "latent/common/ProgressDigits.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

namespace tabulo::latent {

ProgressDigits::ProgressDigits(QWidget* parent) : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    m_gauge1 = new QProgressBar(this);
    m_gauge1->setObjectName(QStringLiteral("Gauge1"));
    m_gauge1->setFormat(QStringLiteral("Progress of Calculation %p%"));
    m_gauge1->setValue(0);
    m_gauge2 = new QProgressBar(this);
    m_gauge2->setObjectName(QStringLiteral("Gauge2"));
    m_gauge2->setFormat(QStringLiteral("Variance Extracted Measure %p%"));
    m_gauge2->setValue(0);
    layout->addWidget(m_gauge1, 0, 0, 1, kDigitCount);
    layout->addWidget(m_gauge2, 1, 0, 1, kDigitCount);
    for (int i = 0; i < kDigitCount; ++i) {
        auto* label = new QLabel(QStringLiteral("0"), this);
        label->setObjectName(QStringLiteral("Label%1").arg(8 + i));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label, 2, i);
        m_digits.append(label);
    }
}

void ProgressDigits::setProgress(int value, bool repaintNow) {
    m_gauge1->setValue(std::clamp(value, m_gauge1->minimum(), m_gauge1->maximum()));
    if (repaintNow) m_gauge1->repaint();
}

void ProgressDigits::setVariance(int value, bool repaintNow) {
    m_gauge2->setValue(std::clamp(value, m_gauge2->minimum(), m_gauge2->maximum()));
    if (repaintNow) m_gauge2->repaint();
}

QLabel* ProgressDigits::flipDigit(double uniform) const {
    if (!std::isfinite(uniform)) uniform = 0.0;
    const int index = std::clamp(int(std::floor(uniform * kDigitCount)), 0, kDigitCount - 1);
    QLabel* label = m_digits[index];
    label->setText(label->text() == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
    return label;
}

void ProgressDigits::toggleDigit(double uniform) {
    flipDigit(uniform)->repaint();
}

void ProgressDigits::blinkDigits(int count, const std::function<double()>& uniform) {
    for (int i = 0; i < count; ++i)
        flipDigit(uniform());
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < 40) return;
    m_sinceRepaint.start();
    for (QLabel* label : m_digits)
        label->repaint();
}

} // namespace tabulo::latent
