/*
 * Holds one table of washable fixtures and looks its rows up by position, by screen or by model
 * number. Rows point into the game manager through member pointers, so a single loop can reach
 * every kind's dictionary, chosen number and finished flag. The builders turn the same rows into
 * catalogue dictionaries.
 */
#include "core/fixture_kinds.hpp"

#include <algorithm>

#include "core/game_manager.hpp"

namespace scrub {

const std::vector<FixtureKind>& fixtureKinds() {
    // The rows run against the order of play: Basin leads to Bath Tub, that to Toilet, and that to
    // FinalScene. Moving a row changes its index and the lock key made from it.
    static const std::vector<FixtureKind> kinds = {
        {"Toilet", GameState::WashingScene3, GameState::FinalScene, "Toilet Cleaning Screen", "Flush",
         {"0", "1", "2", "3", "4"}, &GameManager::flushDictionary, &GameManager::toiletNumber,
         &GameManager::washingScene3Played, "toiletNumber", "washingScene3Played"},
        // The bath tubs really are keyed 0, 2 and 4: the scene's list entries carry those names.
        {"Bath Tub", GameState::WashingScene2, GameState::WashingScene3, "Bath Tub Cleaning Screen", "Bath tub",
         {"0", "2", "4"}, &GameManager::bathtubDictionary, &GameManager::BathTubNumber,
         &GameManager::washingScene2Played, "BathTubNumber", "washingScene2Played"},
        {"Basin", GameState::WashingScene, GameState::WashingScene2, "WashBasin Cleaning Screen", "Basin",
         {"0", "1", "2", "3", "4"}, &GameManager::basinDictionary, &GameManager::BasinNumber,
         &GameManager::washingScenePlayed, "BasinNumber", "washingScenePlayed"},
    };
    return kinds;
}

const FixtureKind* fixtureKindAt(std::int32_t index) {
    const auto& kinds = fixtureKinds();
    if (index < 0 || static_cast<std::size_t>(index) >= kinds.size()) return nullptr;
    return &kinds[static_cast<std::size_t>(index)];
}

const FixtureKind* fixtureKindShownAt(GameState state) {
    for (const FixtureKind& k : fixtureKinds())
        if (k.state == state) return &k;
    return nullptr;
}

std::int32_t fixtureKindIndex(const FixtureKind& kind) {
    // Pointer subtraction gives the row only for a reference into the table itself, not for a
    // copied FixtureKind.
    return static_cast<std::int32_t>(&kind - fixtureKinds().data());
}

GameState firstFixtureState() {
    const auto& kinds = fixtureKinds();
    // Basin's WashingScene is no row's nextState, so it is returned; WashingScene3 is skipped
    // because Bath Tub leads to it.
    for (const FixtureKind& k : kinds)
        if (std::none_of(kinds.begin(), kinds.end(), [&](const FixtureKind& o) { return o.nextState == k.state; }))
            return k.state;
    return GameState::FinalScene;
}

std::int32_t modelPosition(const FixtureKind& kind, std::int32_t number) {
    // Position and number differ for bath tubs: number 4 is at position 2, and number 1 gives -1.
    const auto at = std::find(kind.modelKeys.begin(), kind.modelKeys.end(), std::to_string(number));
    return at == kind.modelKeys.end() ? -1 : static_cast<std::int32_t>(at - kind.modelKeys.begin());
}

namespace {
void addOpen(ItemDictionary& d, const std::string& id, const char* name) {
    d.add(id, std::make_shared<BaseItem>(id, name, BaseItem::CurrencyType::Default, 0.0f, false));
}
}  // namespace

ItemDictionary buildFixtureDictionary(const FixtureKind& kind) {
    ItemDictionary d;
    for (const std::string& key : kind.modelKeys) addOpen(d, key, kind.modelName);
    return d;
}

ItemDictionary buildFixtureKindDictionary() {
    ItemDictionary d;
    for (const FixtureKind& k : fixtureKinds()) addOpen(d, std::to_string(fixtureKindIndex(k)), k.name);
    return d;
}

}  // namespace scrub
