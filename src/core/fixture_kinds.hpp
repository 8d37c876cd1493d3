#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/base_item.hpp"
#include "core/navigation.hpp"

namespace scrub {

class GameManager;

// One kind of fixture the player washes (toilet, bath tub, basin): its screen on the road, what
// the catalogue offers of it, and where the game manager keeps the player's choice. The selection
// screen, the washing scenes, the final scene, the rewards and scripts all read this table; a
// row's position is its gameSelectedIndex and its key in SelectionItemDictionary.
struct FixtureKind {
    // The selection item's name; its lock key is "<position>_<name>".
    const char* name;
    GameState state;
    // What its Next button shows: the road is the cleaning screen, then the kinds in this chain.
    GameState nextState;
    const char* screenView;
    // The catalogue item name of its models, and their keys (the names of the list entries).
    const char* modelName;
    std::vector<std::string> modelKeys;
    ItemDictionary GameManager::*dictionary;
    std::int32_t GameManager::*number;
    bool GameManager::*finished;
    // The game manager's field names for number and finished, as scene files and scripts use them.
    const char* numberField;
    const char* finishedField;
};

const std::vector<FixtureKind>& fixtureKinds();
// Null for an index outside the table.
const FixtureKind* fixtureKindAt(std::int32_t index);
// The kind whose screen is `state`; null for any other state.
const FixtureKind* fixtureKindShownAt(GameState state);
std::int32_t fixtureKindIndex(const FixtureKind& kind);
// The first washing screen after the cleaning screen: the kind no other kind leads to.
GameState firstFixtureState();

// The model's place among the kind's keys (the final scene's pictures go by it); -1 when none.
std::int32_t modelPosition(const FixtureKind& kind, std::int32_t number);

ItemDictionary buildFixtureDictionary(const FixtureKind& kind);
// The fixture kinds themselves as catalogue items, keyed by position.
ItemDictionary buildFixtureKindDictionary();

}  // namespace scrub
