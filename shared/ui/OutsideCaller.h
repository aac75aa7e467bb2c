#pragma once
// What an entry point needs when a program outside the package calls it, for
// the length of the call: a QApplication when the caller has none (a host that
// is no Qt program, as for a plug-in) and its window system can be reached,
// and the Qt UiServices when none are installed (any Qt program but ours), so
// that its file dialogs and message boxes reach the user. Both are undone
// when the call returns; what the caller has of its own is left alone.
// Without a window system (no display, or one that does not answer) no
// application is made, and the entry says that it needs one.

#include "shared/core/UiServices.h"

#include <memory>

class QApplication;

namespace tabulo {

class OutsideCallerScope {
public:
    OutsideCallerScope();
    ~OutsideCallerScope();
    OutsideCallerScope(const OutsideCallerScope&) = delete;
    OutsideCallerScope& operator=(const OutsideCallerScope&) = delete;

    // The scope made the application of this call.
    bool madeApplication() const { return m_application != nullptr; }
    // The scope installed the Qt UiServices for this call.
    bool installedServices() const { return m_services != nullptr; }

private:
    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<UiServices> m_services;
    UiServices* m_previous = nullptr;
};

} // namespace tabulo
