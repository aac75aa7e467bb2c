#pragma once
// The in-process channel on which the program and its module libraries hand
// matrices to each other. It holds at most one hand-off text. It is not the
// system clipboard: another program cannot forge a hand-off, and the user's
// clipboard is left alone.

#include <QString>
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

private:
    std::optional<QString> m_text;
};

} // namespace tabulo
