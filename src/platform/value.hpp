#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace scrub {

// The optional argument of an event entry or a call by name.
using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string>;

}  // namespace scrub
