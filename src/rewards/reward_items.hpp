#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base_item.hpp"

namespace scrub {

class World;

// The catalogue item stored under a preference key ("4_Cleaner"), from the game manager's
// dictionaries; null when there is none.
std::shared_ptr<BaseItem> catalogueItem(World& w, std::string_view lockKey);

// The items of the keys, in order; an unknown key is reported (who: the component) and skipped.
std::vector<std::shared_ptr<BaseItem>> catalogueItems(World& w, const std::vector<std::string>& lockKeys,
                                                      const char* who);

}  // namespace scrub
