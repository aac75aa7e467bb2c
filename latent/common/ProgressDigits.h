#pragma once
// The calculation group shared by the latent-variable windows: the progress
// gauge, the variance gauge and the row of 24 digits that blink while a long
// computation works.

#include <QElapsedTimer>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

namespace tabulo::latent {

class ProgressDigits : public QWidget {
public:
    static constexpr int kDigitCount = 24;

    explicit ProgressDigits(QWidget* parent = nullptr);

    QProgressBar* progressGauge() const { return m_gauge1; }
    QProgressBar* varianceGauge() const { return m_gauge2; }
    QLabel* digit(int index) const { return m_digits.value(index); }

    // Sets a gauge; with `repaintNow` it is drawn at once, because the
    // computation that reports does not return to the event loop.
    void setProgress(int value, bool repaintNow);
    void setVariance(int value, bool repaintNow);
    // Toggles the digit picked by `uniform` in [0, 1): "1" becomes "0",
    // anything else "1". Every digit has the same chance.
    void toggleDigit(double uniform);
    // For a computation that gives millions of signs of life: toggles `count`
    // digits, each picked by a value of `uniform`, and repaints the row at
    // most every 40 ms.
    void blinkDigits(int count, const std::function<double()>& uniform);

private:
    QLabel* flipDigit(double uniform) const;

    QProgressBar* m_gauge1;
    QProgressBar* m_gauge2;
    QList<QLabel*> m_digits;
    QElapsedTimer m_sinceRepaint;
};

} // namespace tabulo::latent
