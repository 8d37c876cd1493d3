#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/base_item.hpp"
#include "core/navigation.hpp"

namespace scrub {

class World;

// One kind of fixture the player washes (toilet, bath tub, basin): its screen on the road, what
// the catalogue offers of it, how its washing scene behaves, and the names scene files and scripts
// bind its per-kind parts by. The game manager, the selection screen, the washing scenes, the final
// scene, the rewards and scripts all read this table; a row's position is its gameSelectedIndex,
// its key in SelectionItemDictionary and its place in every per-kind list.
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
    // The game manager's fields for the model chosen and the finished flag.
    const char* numberField;
    const char* finishedField;

    struct Washing {
        // The toilet clears the bacteria count and its model number at start.
        bool resetsToiletRun = false;
        // The toilet shows one group and swaps its picture; the others show one object per model.
        bool showsFixtureByPicture = false;
        // The fixture list lives in the side panel (bath tub, basin) or beside it (toilet).
        bool fixtureButtonShowsSideGrids = true;
        bool flowersOnActiveFlowers = true;
    } washing = {};

    // The final scene's widget and its pictures, one per model in the order of modelKeys; a
    // kind without them is not shown there.
    struct Final {
        const char* widgetField = nullptr;
        const char* picturesField = nullptr;
    } finale = {};

    // The selection screen's model list and what shows the chosen model: a big picture swapped
    // (bigPictureField with picturesField) or one object per key switched on (modelsField). A kind
    // without a listField is not offered there.
    struct Selection {
        const char* listField = nullptr;
        const char* bigPictureField = nullptr;
        const char* picturesField = nullptr;
        const char* modelsField = nullptr;
        // The list entries' tap handler and the lock icon pass, by the names the scene calls.
        const char* tapHandler = nullptr;
        const char* lockPass = nullptr;
    } selection = {};
};

const std::vector<FixtureKind>& fixtureKinds();
// Null for an index outside the table.
const FixtureKind* fixtureKindAt(std::int32_t index);
// The kind whose screen is `state`; null for any other state.
const FixtureKind* fixtureKindShownAt(GameState state);
std::int32_t fixtureKindIndex(const FixtureKind& kind);
std::size_t fixtureKindSlot(const FixtureKind& kind);
// The first washing screen after the cleaning screen: the kind no other kind leads to.
GameState firstFixtureState();

// The model's place among the kind's keys (the final scene's pictures go by it); -1 when none.
std::int32_t modelPosition(const FixtureKind& kind, std::int32_t number);

ItemDictionary buildFixtureDictionary(World& world, const FixtureKind& kind);
// The fixture kinds themselves as catalogue items, keyed by position.
ItemDictionary buildFixtureKindDictionary(World& world);

}  // namespace scrub
