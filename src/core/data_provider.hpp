#pragma once
#include <string>
#include <vector>

#include "core/base_item.hpp"

namespace scrub {

class World;

// Builds the six catalogue dictionaries afresh on every call. Every item is created unlocked,
// which writes "False" under its key. The fixture kinds' own come from their rows (fixture_kinds.hpp).
struct DataProvider {
    static ItemDictionary GetFlushDictionary(World& world);
    static ItemDictionary GetBathTubDictionary(World& world);
    static ItemDictionary GetBasinDictionary(World& world);
    static ItemDictionary GetHarpicDictionary(World& world);
    static ItemDictionary GetBrushDictionary(World& world);
    static ItemDictionary GetSelectionItemsDictionary(World& world);
};

// Locks again, after the build, the items a player or a test asked for: a comma-separated list
// of preference keys ("2_Basin,0_Flush"), or "all". The catalogue unlocks everything at every
// launch, so a stored "True" alone would never survive to the screens. Unknown keys are
// reported and skipped.
void lockItemsFromList(World& world, const std::vector<const ItemDictionary*>& dictionaries, const std::string& list);

}  // namespace scrub
