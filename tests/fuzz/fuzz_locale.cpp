// The catalogue reader. Input: the text of a PO file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/locale.hpp"

using namespace scrub;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Catalogue c;
    std::string error;
    if (!c.parse(std::string_view(reinterpret_cast<const char*>(data), size), "x.po", error)) {
        // A refusal says where and leaves nothing half read.
        if (error.rfind("x.po:", 0) != 0 || !c.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& e : c.entries()) {
        const std::string* t = c.find(e.context, e.id);
        if (!t || *t != e.text || e.text.empty()) __builtin_trap();
        (void)fillIn(e.text, {{"a", "{a}"}});
    }
    return 0;
}
