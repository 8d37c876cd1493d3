// The preference file reader. Input: the text of prefs.json. Whatever reads without damage must
// come back unchanged after a save and a fresh read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "fuzz_common.hpp"
#include "services/prefs.hpp"

using namespace scrub;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::initOnce();
    auto dir = fuzz::scratch("prefs");
    {
        std::ofstream(dir / "prefs.json", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Log::clear();
    Prefs p(dir.string());
    bool damaged = Log::contains("is damaged");
    if (!damaged) {
        auto before = p.values();
        if (!p.Save()) std::abort();
        Prefs again(dir.string());
        if (Log::contains("is damaged") || again.values() != before) std::abort();
    } else if (!p.values().empty()) {
        std::abort();
    }
    Log::clear();
    return 0;
}
