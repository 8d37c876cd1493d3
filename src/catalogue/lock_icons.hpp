#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>
#include "base/value.hpp"
#include "core/base_item.hpp"
#include "engine/object.hpp"

namespace scrub {

// Entry i of a list stands for the i-th key of the dictionary; child 0 of the entry is its lock
// icon, switched off for an unlocked item and never switched back on. `missing` hears each
// unlocked item the list has no entry for, so every screen words its own complaint.
void HideUnlockedLockIcons(const ItemDictionary& dict, const std::vector<ObjRef>& list,
                           const std::function<void(std::size_t at, const std::string& key)>& missing);

}  // namespace scrub
