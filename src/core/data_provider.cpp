/*
 * Builds the item catalogues and applies a lock list on top. Fixture catalogues come from the
 * fixture table, cleaners and mops from literal lists here. Locking has to follow building, since
 * each build writes "False" for its items.
 */
#include "core/data_provider.hpp"

#include <initializer_list>
#include <sstream>

#include "core/fixture_kinds.hpp"

#include "base/log.hpp"
#include "engine/world_services.hpp"

namespace scrub {

namespace {
struct Entry {
    const char* id;
    const char* name;
};

ItemDictionary build(World& world, std::initializer_list<Entry> entries) {
    ItemDictionary d;
    for (const Entry& e : entries)
        d.add(e.id, std::make_shared<BaseItem>(world, e.id, e.name, BaseItem::CurrencyType::Default, 0.0f, false));
    return d;
}
}  // namespace

ItemDictionary DataProvider::GetFlushDictionary(World& world) {
    // The dereference relies on the fixture table having a row for this state; the same holds for
    // the two getters below.
    return buildFixtureDictionary(world, *fixtureKindShownAt(GameState::WashingScene3));
}

ItemDictionary DataProvider::GetBathTubDictionary(World& world) {
    return buildFixtureDictionary(world, *fixtureKindShownAt(GameState::WashingScene2));
}

ItemDictionary DataProvider::GetBasinDictionary(World& world) {
    return buildFixtureDictionary(world, *fixtureKindShownAt(GameState::WashingScene));
}

ItemDictionary DataProvider::GetHarpicDictionary(World& world) {
    // The shared name is fine because the id keeps the preference keys apart: "0_Cleaner" to
    // "4_Cleaner".
    return build(world, {{"0", "Cleaner"}, {"1", "Cleaner"}, {"2", "Cleaner"}, {"3", "Cleaner"}, {"4", "Cleaner"}});
}

ItemDictionary DataProvider::GetBrushDictionary(World& world) {
    return build(world, {{"0", "Mop"}, {"1", "Mop"}, {"2", "Mop"}, {"3", "Mop"}, {"4", "Mop"}});
}

ItemDictionary DataProvider::GetSelectionItemsDictionary(World& world) { return buildFixtureKindDictionary(world); }

void lockItemsFromList(World& world, const std::vector<const ItemDictionary*>& dictionaries, const std::string& list) {
    auto trim = [](std::string t) {
        const auto b = t.find_first_not_of(" \t");
        const auto e = t.find_last_not_of(" \t");
        // For " 2_Basin " b is 1 and e is 7, giving 7 characters; a blank entry gives an empty
        // string, which the loop skips.
        return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    };
    std::istringstream in(list);
    std::string key;
    while (std::getline(in, key, ',')) {
        key = trim(key);
        if (key.empty()) continue;
        bool found = false;
        for (const ItemDictionary* d : dictionaries) {
            if (!d) continue;
            for (const auto& [k, item] : *d) {
                // The loops don't stop at a match, because "all" must reach every item. A plain
                // key can match twice too: basin model 2 and the fixture kind at index 2 both use
                // "2_Basin".
                if (!item || (key != "all" && item->lockKey() != key)) continue;
                // Written directly: the record's setter never locks an unlocked item again.
                PlayerPrefs(world).SetString(item->lockKey(), "True");
                found = true;
            }
        }
        if (!found) Log::warning("lockedItems: no catalogue item is stored under '" + key + "'");
    }
}

}  // namespace scrub
