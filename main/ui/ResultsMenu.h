#pragma once
// The items of the "Results  " menu: show, print and copy the results text
// that the last module run wrote, and open it in the user's text editor or
// word processor.

#include <QObject>
#include <QString>
#include <functional>

namespace tabulo {

class MainMenus;
class TNVexa;

// The outside calls (Reportview); tests put fakes in their place.
struct ResultsMenuCalls {
    std::function<void(const QString& helpFile, const QString& progDir, const QString& fileName)> showReport;
    std::function<void(const QString& helpFile, const QString& progDir, const QString& fileName)> printReport;

    static ResultsMenuCalls outside();
};

class ResultsMenu : public QObject {
    Q_OBJECT
public:
    ResultsMenu(TNVexa& window, ResultsMenuCalls calls, QObject* parent = nullptr);

    void attach(MainMenus& menus);

    void ResMonitorClick();
    void ResPrintClick();
    void ResCopyClick();
    void NotePad1Click();
    void WordPad1Click();

    // The results folder ("Data/" + ResultsDir + "/") and its "TempResult.txt".
    QString resultsFolder() const;
    QString resultsText() const;

private:
    // Open dialog on "TempResult.txt"; the chosen path becomes the results
    // file name. "" when cancelled.
    QString chooseResultsFile(const QString& title);
    void openWith(const QString& program, const QStringList& arguments, const QString& path);

    TNVexa& m_window;
    ResultsMenuCalls m_calls;
};

// Creates the "Results  " items for a started main window (child of it).
ResultsMenu* installResultsMenu(TNVexa& mainWindow);

} // namespace tabulo
