#pragma once
// What an entry point needs when a program outside the package calls it from
// its own QApplication: the Qt UiServices for the length of the call when none
// are installed (any Qt program but ours), so that its file dialogs and message
// boxes reach the user. Undone when the call returns; what the caller has of
// its own is left alone. A caller without a QApplication gets the window in
// a program of the package instead (see Fnsmith's entry).

#include "shared/core/UiServices.h"

#include <memory>

namespace tabulo {

class OutsideCallerScope {
public:
    OutsideCallerScope();
    ~OutsideCallerScope();
    OutsideCallerScope(const OutsideCallerScope&) = delete;
    OutsideCallerScope& operator=(const OutsideCallerScope&) = delete;

private:
    std::unique_ptr<UiServices> m_services;
    UiServices* m_previous = nullptr;
};

} // namespace tabulo
