#include <gtest/gtest.h>

#include <set>

#include "catalogue/selection_screen_panel.hpp"
#include "core/fixture_kinds.hpp"
#include "core/game_manager.hpp"
#include "finale/final_scene.hpp"

using namespace scrub;

namespace {

// What a new row must get right for the screens that read the table to find their way.
TEST(FixtureKinds, EachRowHasItsOwnStateNameAndGameManagerFields) {
    std::set<GameState> states;
    // Both field columns go into one set, so a name used as a number field in one row and a
    // finished field in another also fails.
    std::set<std::string> names, fields;
    const ClassInfo& gm = GameManager::staticClass();
    for (const FixtureKind& k : fixtureKinds()) {
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(states.insert(k.state).second);
        EXPECT_TRUE(names.insert(k.name).second);
        EXPECT_TRUE(fields.insert(k.numberField).second);
        EXPECT_TRUE(fields.insert(k.finishedField).second);
        EXPECT_NE(gm.field(k.numberField), nullptr);
        EXPECT_NE(gm.field(k.finishedField), nullptr);
        // Addresses are compared, so the lookups must return the table's own row and not a copy.
        EXPECT_EQ(fixtureKindShownAt(k.state), &k);
        EXPECT_EQ(fixtureKindAt(fixtureKindIndex(k)), &k);
        std::set<std::string> keys(k.modelKeys.begin(), k.modelKeys.end());
        EXPECT_EQ(keys.size(), k.modelKeys.size());
        EXPECT_FALSE(keys.empty());
    }
    EXPECT_EQ(fixtureKindAt(-1), nullptr);
    // The size is one past the last valid index.
    EXPECT_EQ(fixtureKindAt(static_cast<std::int32_t>(fixtureKinds().size())), nullptr);
    EXPECT_EQ(fixtureKindShownAt(GameState::MainMenu), nullptr);
}

// The names a row gives its kind's parts are the ones the screens bind, each name by one row only:
// a misspelt or shared name would leave a scene's field unset or set for the wrong kind.
TEST(FixtureKinds, EveryPartNameOfARowIsBoundOnItsScreenOnce) {
    const ClassInfo& finale = FinalScene::staticClass();
    const ClassInfo& selection = SelectionScreenPanel::staticClass();
    std::set<std::string> finaleNames, selectionNames;
    for (const FixtureKind& k : fixtureKinds()) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.finale.widgetField == nullptr, k.finale.picturesField == nullptr);
        for (const char* n : {k.finale.widgetField, k.finale.picturesField}) {
            if (!n) continue;
            EXPECT_NE(finale.field(n), nullptr) << n;
            EXPECT_TRUE(finaleNames.insert(n).second) << n;
        }
        const FixtureKind::Selection& s = k.selection;
        for (const char* n : {s.listField, s.bigPictureField, s.picturesField, s.modelsField}) {
            if (!n) continue;
            EXPECT_NE(selection.field(n), nullptr) << n;
            EXPECT_TRUE(selectionNames.insert(n).second) << n;
        }
        for (const char* n : {s.tapHandler, s.lockPass}) {
            if (!n) continue;
            EXPECT_NE(selection.method(n), nullptr) << n;
            EXPECT_TRUE(selectionNames.insert(n).second) << n;
        }
        if (!s.listField) continue;
        EXPECT_NE(s.tapHandler, nullptr);
        EXPECT_NE(s.lockPass, nullptr);
        // The chosen model shows one way: objects switched, or a big picture swapped to one of its pictures.
        EXPECT_NE(s.modelsField != nullptr, s.bigPictureField != nullptr && s.picturesField != nullptr);
    }
}

TEST(FixtureKinds, TheRoadVisitsEveryKindOnceThenTheFinalScene) {
    std::vector<std::string> road;
    GameState at = firstFixtureState();
    while (const FixtureKind* k = fixtureKindShownAt(at)) {
        road.push_back(k->name);
        // Guards against next states that form a loop: with three rows the walk stops at the
        // fourth entry, and the comparison below fails instead of hanging.
        if (road.size() > fixtureKinds().size()) break;
        at = k->nextState;
    }
    EXPECT_EQ(road, (std::vector<std::string>{"Basin", "Bath Tub", "Toilet"}));
    EXPECT_EQ(at, GameState::FinalScene);
}

TEST(FixtureKinds, ModelPositionsFollowTheKeysNotTheNumbers) {
    const FixtureKind& tub = *fixtureKindShownAt(GameState::WashingScene2);
    struct Case {
        // The tub's keys are 0, 2 and 4, so number 2 is at position 1, while 1, 3 and 6 match no
        // key and give -1.
        std::int32_t number, position;
    } cases[] = {{0, 0}, {2, 1}, {4, 2}, {1, -1}, {3, -1}, {-1, -1}, {6, -1}};
    for (const Case& c : cases) EXPECT_EQ(modelPosition(tub, c.number), c.position) << c.number;
    EXPECT_EQ(modelPosition(*fixtureKindShownAt(GameState::WashingScene3), 3), 3);
}

}  // namespace
