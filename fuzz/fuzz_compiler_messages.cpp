// The compiler's output as the compile service and the regression-function
// editor read it: the input up to its first NUL byte is the compiler's
// output, the rest the user's function lines. Properties: every message
// parsed has a kind of Free Pascal's; "Error.txt" holds at most one line a
// message; the editor reads at most its limit of messages, each on a line of
// the user's text when it names one; placed under the code lines, the
// messages keep the user's lines in order around them.

#include "fuzz/FuzzSupport.h"
#include "nonlinear/fnsmith/core/CompilerMessages.h"
#include "shared/userfn/UserFunctionCompiler.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tabulo;
    using namespace tabulo::nonlinear;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString output = QString::fromLocal8Bit(split < 0 ? bytes : bytes.left(split));
    const QStringList functionLines =
        split < 0 ? QStringList() : QString::fromLatin1(bytes.mid(split + 1)).split(QLatin1Char('\n'));

    const QList<userfn::CompilerMessage> parsed = userfn::parseCompilerMessages(output);
    static const QStringList kinds{"Fatal", "Error", "Warning", "Note", "Hint"};
    for (const userfn::CompilerMessage& m : parsed) {
        FUZZ_CHECK(kinds.contains(m.kind));
        FUZZ_CHECK(m.line >= 0 && m.column >= 0);
    }
    const QStringList errorLines = errorFileLines(output);
    FUZZ_CHECK(errorLines.size() <= parsed.size());

    const QList<EditorMessage> messages = readCompilerMessages(errorLines);
    FUZZ_CHECK(messages.size() <= kMaxCompilerMessages);
    const MessagePlacement p = placeMessages(functionLines, messages, !messages.isEmpty());
    FUZZ_CHECK(p.lines.size() == functionLines.size() + p.messageLines.size());
    qsizetype user = 0;
    for (qsizetype i = 0; i < p.lines.size(); ++i) {
        if (p.messageLines.contains(i)) continue;
        FUZZ_CHECK(p.lines[i] == functionLines[user++]);
    }
    return 0;
}
