// Provider texts come from replay logs. Any text must either be refused
// without a change or be applied so that the values encode and decode stably.
#include "config/BfsIni.h"
#include "config/Connect6MctsIni.h"
#include "config/Connect6PnsIni.h"
#include "config/GoMctsIni.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The objects live in a folder that does not exist, so nothing is ever written.
const std::filesystem::path kNoFolder = "/nonexistent/editor-fuzz-ini";

void exercise(ReplayConfigProvider& provider, ReplayConfigProvider& second, const std::string& text)
{
    std::string before = provider.encodeConfig();
    if (!provider.decodeConfig(text)) {
        check(provider.encodeConfig() == before);
        return;
    }
    std::string encoded = provider.encodeConfig();
    check(second.decodeConfig(encoded));
    check(second.encodeConfig() == encoded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        BfsIni first(kNoFolder), second(kNoFolder);
        exercise(first, second, text);
        break;
    }
    case 1: {
        GoMctsIni first(kNoFolder), second(kNoFolder);
        exercise(first, second, text);
        break;
    }
    case 2: {
        Connect6MctsIni first(kNoFolder), second(kNoFolder);
        exercise(first, second, text);
        break;
    }
    default: {
        Connect6PnsIni first(kNoFolder), second(kNoFolder);
        exercise(first, second, text);
        break;
    }
    }
    return 0;
}
