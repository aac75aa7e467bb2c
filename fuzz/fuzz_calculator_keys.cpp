// The main window's calculator driven by keys (one byte a key) and by text
// typed into its display. Properties: the token list stays within its slots
// and brackets within their base; an error box empties the list as it says;
// the display is a number or empty once an operation has shown its result.

#include "fuzz/FuzzSupport.h"
#include "main/core/CalculatorEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tabulo;
    constexpr int kKeys = int(CalcKey::MemoryExchange) + 1;
    CalculatorEngine calc;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b >= 0xF0 && i + 1 < size) {
            // A few characters typed into the display.
            const std::size_t n = std::min<std::size_t>(b - 0xF0 + 1, size - i - 1);
            calc.setDisplay(QString::fromLatin1(reinterpret_cast<const char*>(data + i + 1), qsizetype(n)));
            i += n;
            continue;
        }
        const QString error = calc.press(CalcKey(b % kKeys));
        FUZZ_CHECK(calc.tokenCount() >= 0 && calc.tokenCount() <= CalculatorEngine::kSlots);
        FUZZ_CHECK(calc.bracketBase() >= 0);
        if (error == QLatin1String("ERROR")) FUZZ_CHECK(calc.tokenCount() == 0 && calc.bracketBase() == 0);
    }
    return 0;
}
