#pragma once
// A module window that hands its data matrix back to its caller exactly once,
// when it closes, however it closes (button, Esc, the window's close box).

#include <QDialog>

namespace tabulo {

class HandBackDialog : public QDialog {
public:
    using QDialog::QDialog;

    void done(int result) override {
        if (!m_handedBack) {
            m_handedBack = true;
            handBack();
        }
        QDialog::done(result);
    }

protected:
    // Puts the window's matrix on the hand-off channel (PutMatrix).
    virtual void handBack() = 0;

private:
    bool m_handedBack = false;
};

} // namespace tabulo
