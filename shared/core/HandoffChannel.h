#pragma once
// The in-process channel on which the program and its module libraries hand
// matrices to each other. It holds at most one hand-off text. It is not the
// system clipboard: another program cannot forge a hand-off, and the user's
// clipboard is left alone.
//
// A matrix that goes through the working file is also kept on the channel
// as the table it came from (its cells shared, not copied), together with
// what the working file looked like when it was written. A reader in this
// process whose working file is still that one takes the kept table instead
// of reading the file back: one store of cells serves the sender and the
// receiver, and neither can change the other's cells (a table copies them
// when it is written).

#include "shared/core/FileIdentity.h"
#include "shared/core/TextTable.h"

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

    struct KeptMatrix {
        QString workingFile;  // the path of the working file written with it
        FileIdentity written; // that file as it was written
        QString name;
        TextTable table;
    };
    void keep(KeptMatrix matrix) { m_kept = std::move(matrix); }
    // Takes the kept matrix and forgets it.
    std::optional<KeptMatrix> takeKept() {
        auto kept = std::move(m_kept);
        m_kept.reset();
        return kept;
    }
    void forgetKept() { m_kept.reset(); }

    // How many matrices have been handed over so far (on the channel or in
    // the working file). A caller notes it before a module's call to tell
    // whether the module handed one over during the call.
    std::uint64_t matricesHandedOver() const { return m_matrices; }
    void countMatrix() { ++m_matrices; }

private:
    std::optional<QString> m_text;
    std::optional<KeptMatrix> m_kept;
    std::uint64_t m_matrices = 0;
};

} // namespace tabulo
