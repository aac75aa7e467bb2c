#pragma once
// The drive-vector window: one row per data column, its drive character
// typed into the second column. The main window creates it once and shows it
// modally from the "DriVec  " menu; at every showing it takes the main
// window's vector, and it hands the table back when it closes.

#include "main/core/DriveVectorEditor.h"

#include <QDialog>
#include <functional>

class QKeyEvent;
class QPushButton;
class QTableWidget;

namespace tabulo {

class TNRidVec : public QDialog {
    Q_OBJECT
public:
    // `state` is the main window's drive vector; `progDir` the data root
    // (NewData opens in its "Data" folder).
    TNRidVec(DriveVectorState state, QString progDir, QWidget* parent = nullptr);

    DriveVectorEditor& editor() { return m_editor; }
    const DriveVectorEditor& editor() const { return m_editor; }
    bool Edited() const { return m_editor.edited(); }
    // Esc was pressed: the program is ending, so the caller does nothing more.
    bool endRequested() const { return m_endRequested; }
    // What Esc runs to end the program: closes the main window, which may
    // ask about unsaved work first; false when the program goes on, and so
    // does the typing here. Without one, Esc always ends.
    void setEndProgram(std::function<bool()> endProgram) { m_endProgram = std::move(endProgram); }

    QTableWidget* StringGrid3() const { return m_grid; }
    QPushButton* Button1() const { return m_newData; }
    QPushButton* BitBtn1() const { return m_close; }

    // The window's handlers, public so that the menu's tests can drive the
    // window without a modal loop.
    void FormActivate();
    void FormClose();
    void Button1Click();
    void StringGrid3DblClick();

signals:
    // Esc in the table or on a button ended the program.
    void endProgramRequested();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requestEnd();
    void refreshGrid();
    void showCurrentRow();
    // Sizes both columns to the visible width of the grid.
    void fitColumns();

    DriveVectorEditor m_editor;
    QString m_progDir;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_newData = nullptr;
    QPushButton* m_close = nullptr;
    int m_standardColumnWidth = 0; // a third of the screen height
    bool m_endRequested = false;
    std::function<bool()> m_endProgram;
    bool m_syncing = false;
};

} // namespace tabulo
