/*
 * Describes each washable fixture as one table row and answers lookups by index, by screen state
 * and by model number. The pointers handed out refer to the table itself, and an index is a row's
 * offset in it. The catalogue builders turn rows into unlocked items.
 */
#include "core/fixture_kinds.hpp"

#include <algorithm>

namespace scrub {

const std::vector<FixtureKind>& fixtureKinds() {
    // Built once, on the first call, and const, so row pointers stay valid. Row order is not play
    // order, but it does matter: the index becomes an item id, so "0_Toilet" would change if the
    // rows were reordered.
    static const std::vector<FixtureKind> kinds = {
        {.name = "Toilet",
         .state = GameState::WashingScene3,
         .nextState = GameState::FinalScene,
         .screenView = "Toilet Cleaning Screen",
         .modelName = "Flush",
         .modelKeys = {"0", "1", "2", "3", "4"},
         .numberField = "toiletNumber",
         .finishedField = "washingScene3Played",
         .washing = {.resetsToiletRun = true,
                     .showsFixtureByPicture = true,
                     .fixtureButtonShowsSideGrids = false,
                     .flowersOnActiveFlowers = false},
         .finale = {"toilet", "toiletColor"},
         .selection = {.listField = "toiletInGrid",
                       .bigPictureField = "toilet",
                       .picturesField = "screenToiletsTextures",
                       .tapHandler = "ToiletsItems",
                       .lockPass = "InitializeToiletArray"}},
        // The bath tubs really are keyed 0, 2 and 4: the scene's list entries carry those names.
        {.name = "Bath Tub",
         .state = GameState::WashingScene2,
         .nextState = GameState::WashingScene3,
         .screenView = "Bath Tub Cleaning Screen",
         .modelName = "Bath tub",
         .modelKeys = {"0", "2", "4"},
         .numberField = "BathTubNumber",
         .finishedField = "washingScene2Played",
         .finale = {"bathTub", "bathTubColor"},
         .selection = {.listField = "bathTubInGrid",
                       .modelsField = "bathTub",
                       .tapHandler = "TubsItems",
                       .lockPass = "InitializeBathTubArray"}},
        {.name = "Basin",
         .state = GameState::WashingScene,
         .nextState = GameState::WashingScene2,
         .screenView = "WashBasin Cleaning Screen",
         .modelName = "Basin",
         .modelKeys = {"0", "1", "2", "3", "4"},
         .numberField = "BasinNumber",
         .finishedField = "washingScenePlayed",
         .finale = {"basin", "basinColors"},
         .selection = {.listField = "basinInGrid",
                       .bigPictureField = "basin",
                       .picturesField = "screenBasinTextures",
                       .tapHandler = "BasinItems",
                       .lockPass = "InitializeBasinArray"}},
    };
    return kinds;
}

const FixtureKind* fixtureKindAt(std::int32_t index) {
    const auto& kinds = fixtureKinds();
    // With three rows, 0 to 2 are valid; -1 and 3 both give null.
    if (index < 0 || static_cast<std::size_t>(index) >= kinds.size()) return nullptr;
    return &kinds[static_cast<std::size_t>(index)];
}

// Returns the first match, so each row needs a state of its own. A state without a row, such as
// FinalScene, gives null.
const FixtureKind* fixtureKindShownAt(GameState state) {
    for (const FixtureKind& k : fixtureKinds())
        if (k.state == state) return &k;
    return nullptr;
}

std::int32_t fixtureKindIndex(const FixtureKind& kind) {
    // The argument must be a row of the table itself, not a copy, or the pointer subtraction has
    // no meaning. The basin row gives 2.
    return static_cast<std::int32_t>(&kind - fixtureKinds().data());
}

std::size_t fixtureKindSlot(const FixtureKind& kind) { return static_cast<std::size_t>(&kind - fixtureKinds().data()); }

// Finds the row that no other row leads to. WashingScene3 follows the bath tub and WashingScene2
// follows the basin, but nothing leads to WashingScene, so the basin comes first. If the rows
// formed a ring, FinalScene would be returned.
GameState firstFixtureState() {
    const auto& kinds = fixtureKinds();
    for (const FixtureKind& k : kinds)
        if (std::none_of(kinds.begin(), kinds.end(), [&](const FixtureKind& o) { return o.nextState == k.state; }))
            return k.state;
    return GameState::FinalScene;
}

// Turns a model number into its place in the list, which differs when keys have gaps: bath tub 4
// is at position 2, and bath tub 1 gives -1.
std::int32_t modelPosition(const FixtureKind& kind, std::int32_t number) {
    const auto at = std::find(kind.modelKeys.begin(), kind.modelKeys.end(), std::to_string(number));
    return at == kind.modelKeys.end() ? -1 : static_cast<std::int32_t>(at - kind.modelKeys.begin());
}

namespace {
void addOpen(World& world, ItemDictionary& d, const std::string& id, const char* name) {
    d.add(id, std::make_shared<BaseItem>(world, id, name, BaseItem::CurrencyType::Default, 0.0f, false));
}
}  // namespace

ItemDictionary buildFixtureDictionary(World& world, const FixtureKind& kind) {
    ItemDictionary d;
    // Items are named by modelName, not name, so toilets are stored under keys such as "0_Flush".
    for (const std::string& key : kind.modelKeys) addOpen(world, d, key, kind.modelName);
    return d;
}

ItemDictionary buildFixtureKindDictionary(World& world) {
    ItemDictionary d;
    for (const FixtureKind& k : fixtureKinds()) addOpen(world, d, std::to_string(fixtureKindIndex(k)), k.name);
    return d;
}

}  // namespace scrub
