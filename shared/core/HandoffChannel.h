#pragma once
// The in-process channel on which the program and its module libraries hand
// matrices to each other. It holds at most one hand-off text. It is not the
// system clipboard: another program cannot forge a hand-off, and the user's
// clipboard is left alone.

#include <QString>
#include <cstdint>
#include <optional>

namespace tabulo {

class HandoffChannel {
public:
    static HandoffChannel& instance();

    void put(const QString& text) { m_text = text; }
    // Takes the text and empties the channel.
    std::optional<QString> take() {
        auto t = std::move(m_text);
        m_text.reset();
        return t;
    }
    bool hasText() const { return m_text.has_value(); }
    const std::optional<QString>& peek() const { return m_text; }
    void clear() { m_text.reset(); }

    // How many matrices have been handed over so far (on the channel or in
    // the working file). A caller notes it before a module's call to tell
    // whether the module handed one over during the call.
    std::uint64_t matricesHandedOver() const { return m_matrices; }
    void countMatrix() { ++m_matrices; }

private:
    std::optional<QString> m_text;
    std::uint64_t m_matrices = 0;
};

} // namespace tabulo
