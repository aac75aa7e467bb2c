#pragma once
// The " By Calculation " group of both 3D windows ("GroupBox2"): the memo
// with the body of z = f(x, y) ("Memo1"), the six grid fields ("Edit2" to
// "Edit7") and "Draw" ("Button3").

#include "plot3d/core/FormulaChain.h"

#include <QGroupBox>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tabulo::plot3d {

class FormulaGroup : public QGroupBox {
public:
    // `memoLines` and `divisions` preset the memo and both division counts.
    FormulaGroup(QWidget* parent, const QStringList& memoLines, int divisions);

    QPushButton* drawButton() const { return m_draw; }
    // The memo's lines: a final line end adds no empty line.
    QStringList memoLines() const;
    GridFieldTexts fieldTexts() const;

private:
    QPlainTextEdit* m_memo = nullptr;
    QLineEdit* m_fields[6] = {};
    QPushButton* m_draw = nullptr;
};

} // namespace tabulo::plot3d
