#pragma once
// The window of a method that a separate package of the same maker provides
// (the outside method libraries that only the main menu calls): it names the
// method and says where it comes from. It hands nothing back.

#include <QDialog>
#include <QString>

namespace tabulo::outside {

struct OutsideMethod {
    const char* entryPoint;  // exported name, e.g. "Interpol"
    const char* library;     // the maker's library, e.g. "Graybel"
    const char* caption;     // the menu caption, e.g. "1D-NumCal"
    const char* description; // what the method does
    int helpContext;
};

class OutsideMethodWindow : public QDialog {
public:
    explicit OutsideMethodWindow(const OutsideMethod& method, QWidget* parent = nullptr);

    // The sentence the window shows.
    static QString noticeText(const OutsideMethod& method);

    const OutsideMethod& method() const { return m_method; }

private:
    OutsideMethod m_method;
};

// The body of an outside method's entry point: the window, shown modally with
// the caller's help file. Exceptions stay inside.
void runOutsideMethod(const OutsideMethod& method, const char* helpFile) noexcept;

} // namespace tabulo::outside
