/*
 * Plays the tidying screen, where nine objects are offered one at a time and each is dragged onto
 * the place that shares its tag, the last two into the dustbin. CleaningPanel holds the objects
 * and their hints in parallel lists and moves on through EnableNextItem(), while ItemPlacement on
 * an object records that it was put away. The shipped templates are first checked unstarted, then
 * played under the camera alone and under a navigation controller. Fades and delayed steps advance
 * with world time, so the waits between actions are part of the tests.
 */
#include <filesystem>

#include "cleaning/cleaning_panel.hpp"
#include "cleaning/item_placement.hpp"
#include "cleaning/tool_controller.hpp"
#include "cleaning_fixture.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "engine/physics.hpp"
#include "ui/drag.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"

using namespace scrub;
using scrub::test::CleaningWorld;

namespace {

// The macro is joined to "/assets" as adjacent literals, so it has to expand to a string literal.
const std::string kAssets = SCRUB_SOURCE_DIR "/assets";

// The panel and the templates it includes.
bool loadPanel(SceneLoader& loader) {
    // Loading stops at the first failure, so loader.error() then speaks of the template that
    // failed.
    return loader.loadTemplateFile(kAssets + "/scene/panels/buttons_bar.json") &&
           loader.loadTemplateFile(kAssets + "/scene/panels/drag_item.json") &&
           loader.loadTemplateFile(kAssets + "/scene/panels/cleaning_panel.json");
}

// Given to the loader as its asset check. A clip needs a .wav file; other kinds are looked for as
// art, either .svg or .png. why is written only when the asset is not found.
bool assetExists(FieldKind kind, const std::string& name, std::string& why) {
    namespace fs = std::filesystem;
    bool ok = kind == FieldKind::Clip
                  ? fs::exists(kAssets + "/audio/" + name + ".wav")
                  : fs::exists(kAssets + "/art/" + name + ".svg") || fs::exists(kAssets + "/art/" + name + ".png");
    if (!ok) why = "'" + name + "' is not among the game's assets";
    return ok;
}

// Two boxes overlap when their ranges meet on both axes. Edges count: x ranges 0 to 10 and 10 to
// 20 meet at 10, so boxes that merely touch are reported.
bool overlaps(const BoxCollider& a, const BoxCollider& b) {
    auto p = a.worldBox(), q = b.worldBox();
    return p.min.x <= q.max.x && q.min.x <= p.max.x && p.min.y <= q.max.y && q.min.y <= p.max.y;
}

// panel and cp stay null until open() or the test itself sets them, and the helpers below work on
// whatever they point to. A test that switches to another copy of the panel has to change both.
struct CleaningPanelTest : CleaningWorld {
    GameObject* panel = nullptr;
    CleaningPanel* cp = nullptr;

    // The services come first because the camera that the panel is placed under belongs to their
    // scene. The single step at the end lets the panel start and offer its first object.
    void open() {
        loadServices();
        ASSERT_TRUE(loadPanel(loader)) << loader.error();
        panel = loader.instantiate(*loader.find("cleaning_panel"), camera());
        ASSERT_NE(panel, nullptr);
        cp = panel->GetComponent<CleaningPanel>();
        ASSERT_NE(cp, nullptr);
        world.step(1.0 / 60);
    }
    GameObject* item(std::size_t i) const { return cp->screenItems.at(i).get(); }
    GameObject* hint(std::size_t i) const { return cp->gestures.at(i).get(); }
    // An object on offer has its drag, collider and scale tween switched on together; one of them
    // alone does not count.
    bool offered(std::size_t i) const {
        GameObject* o = item(i);
        return o->GetComponent<UIDragObject>()->enabled() && o->GetComponent<BoxCollider>()->enabled() &&
               o->GetComponent<TweenScale>()->enabled();
    }
    // The object's place: the other object with its tag that has a trigger.
    GameObject* placeOf(GameObject* o) const {
        for (GameObject* g : world.FindGameObjectsWithTag(o->tag()))
            if (g != o && g->GetComponent<BoxCollider>()) return g;
        // The two rubbish places are also tried by their path inside the dustbin. The tag check
        // then picks the one that belongs to this object.
        for (const char* bin : {"Dustbin/RubbishPlace7", "Dustbin/RubbishPlace8"})
            if (GameObject* g = panel->find(bin); g && g->CompareTag(o->tag())) return g;
        return nullptr;
    }
    void tap(GameObject* button) {
        // Presses at the button's own position, so the click goes through input handling and not
        // straight to a handler.
        press(button->position());
        release();
    }
};

TEST_F(CleaningWorld, ThePanelTemplateLoadsWithItsArtAndIsWiredAsTheTidyingScreen) {
    // Has to be set before the templates load, since the names are checked during loading.
    loader.assetCheck = assetExists;
    ASSERT_TRUE(loadPanel(loader)) << loader.error();
    // The prototype has not been started, so the checks below see the template's own state:
    // nothing offered, with the bin, the Next button and the hints hidden.
    GameObject* panel = loader.prototype(*loader.find("cleaning_panel"));
    auto* cp = panel->GetComponent<CleaningPanel>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->state, GameState::CleaningScene);
    EXPECT_FALSE(cp->isPopup);
    ASSERT_EQ(cp->screenItems.size(), 9u);
    ASSERT_EQ(cp->gestures.size(), 9u);
    ASSERT_TRUE(cp->bin && cp->nextButton);
    EXPECT_FALSE(cp->bin->activeSelf());
    EXPECT_FALSE(cp->nextButton->activeSelf());
    std::vector<const BoxCollider*> places;
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE("screen item " + std::to_string(i));
        GameObject* o = cp->screenItems[i].get();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag(), std::to_string(i));
        EXPECT_FALSE(o->GetComponent<UIDragObject>()->enabled());
        EXPECT_EQ(o->GetComponent<UIDragObject>()->dragEffect, UIDragObject::DragEffect::None);
        EXPECT_FALSE(o->GetComponent<BoxCollider>()->enabled());
        EXPECT_FALSE(o->GetComponent<TweenScale>()->enabled());
        ASSERT_NE(o->GetComponent<UITexture>(), nullptr);
        ASSERT_NE(o->GetComponent<ItemPlacement>(), nullptr);
        EXPECT_TRUE(o->GetComponent<ToolController>()->initial_pos_flag);
        // Object i must carry the same hint as gestures[i]; the panel and the placement would
        // otherwise act on different hints.
        EXPECT_EQ(o->GetComponent<ItemPlacement>()->gesture, cp->gestures[i]);
        EXPECT_FALSE(cp->gestures[i]->activeSelf());

        int withTag = 0;
        const BoxCollider* place = nullptr;
        // Walks the children by hand so that inactive objects are reached as well, such as the
        // places inside the hidden dustbin.
        std::vector<GameObject*> stack{panel};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            for (auto& c : g->children()) stack.push_back(c.get());
            // The object carries its own tag and is left out, so the count is of other objects
            // with that tag. Exactly one may exist, or the place would be ambiguous.
            if (g == o || !g->CompareTag(o->tag())) continue;
            ++withTag;
            place = g->GetComponent<BoxCollider>();
        }
        ASSERT_EQ(withTag, 1);
        ASSERT_NE(place, nullptr);
        EXPECT_TRUE(place->isTrigger && place->enabled());
        places.push_back(place);
    }
    // Nothing starts on a place that is out at its turn: its own could never be entered while held,
    // another's would confuse. The dustbin only comes out for the rubbish.
    for (std::size_t i = 0; i < 9; ++i)
        for (const BoxCollider* p : places)
            if (i >= 7 || p->gameObject().parent() != cp->bin.get()) {
                // With the places of objects 7 and 8 in the bin, 7 * 2 = 14 of the 9 * 9 = 81
                // pairs are skipped and 67 are compared.
                EXPECT_FALSE(overlaps(*cp->screenItems[i]->GetComponent<BoxCollider>(), *p))
                    << "item " << i << " starts on the place of " << p->gameObject().tag();
            }
    for (std::size_t i : {7u, 8u}) EXPECT_EQ(places[i]->gameObject().parent(), cp->bin.get());
    EXPECT_TRUE(cp->screenItems[3]->GetComponent<ItemPlacement>()->toothBrush);
    // Object 8 is the last one, so its placement needs the Next button and the bin: putting it
    // away shows the one and fades out the other.
    EXPECT_EQ(cp->screenItems[8]->GetComponent<ItemPlacement>()->nextButton, cp->nextButton);
    EXPECT_EQ(cp->screenItems[8]->GetComponent<ItemPlacement>()->dustBin, cp->bin);
}

TEST_F(CleaningPanelTest, TheNineObjectsArePutAwayOneAfterAnotherAndTheNextButtonEndsIt) {
    open();
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE("screen item " + std::to_string(i));
        // Looks at all nine on each turn, so an object already put away must not be on offer again
        // either.
        for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(offered(k), k == i) << "item " << k;
        EXPECT_TRUE(hint(i)->activeSelf());
        // The bin appears with object 7, the first piece of rubbish.
        EXPECT_EQ(cp->bin->activeSelf(), i >= 7);
        EXPECT_FALSE(cp->nextButton->activeSelf());
        EXPECT_EQ(cp->sequenceNumber(), int(i) + 1);

        GameObject* o = item(i);
        GameObject* place = placeOf(o);
        ASSERT_NE(place, nullptr);
        // Wait for its rest pose, as a player would take a moment.
        world.runSeconds(1.05);
        // The hint and the place must disappear as soon as the object is dropped, before any
        // further waiting.
        dragOnto(*o, place->position());
        ASSERT_TRUE(o->GetComponent<ItemPlacement>()->isPlaced());
        EXPECT_FALSE(hint(i)->activeSelf());
        EXPECT_FALSE(place->activeSelf());
        // Gives the panel time to move on to the next object. The seven tidied objects remain
        // visible at their places, while the two pieces of rubbish are gone by then.
        world.runSeconds(0.75);
        EXPECT_EQ(o->activeSelf(), i < 7);
    }
    // The counter stops at 9 and does not become 10, as there is no tenth object to offer.
    EXPECT_EQ(cp->sequenceNumber(), 9);
    EXPECT_TRUE(cp->nextButton->activeSelf());
    // 7 objects put in place and 2 thrown away make up the 9 placements, which matches the 9 plays
    // of "shine" below.
    EXPECT_EQ(played("place"), 7);
    EXPECT_EQ(played("trash"), 2);
    EXPECT_EQ(played("happy"), 1);
    EXPECT_EQ(played("shine", "play"), 9);
    EXPECT_TRUE(cp->bin->activeSelf());
    // The bin is caught in the middle of its fade: already below full alpha but still active. One
    // second later it is switched off.
    EXPECT_LT(cp->bin->GetComponent<UITexture>()->alpha(), 1);
    world.runSeconds(1);
    EXPECT_FALSE(cp->bin->activeSelf());
    for (auto& r : Log::records()) EXPECT_NE(r.level, LogLevel::Error) << r.text;
}

// The parameter is true for a returning player and false for a first session.
struct OpeningTest : CleaningPanelTest, ::testing::WithParamInterface<bool> {};

TEST_P(OpeningTest, OpeningStartsAFreshPlayThroughAndOnlyAReturningPlayerMaySkip) {
    const bool returning = GetParam();
    prefs.SetInt("FirstSessionPlayed", returning ? 1 : 0);
    loadServices();
    GameManager* gm = managers(world).game();
    // The three washing fixtures are marked finished before the panel exists, so finding them
    // unfinished later shows that opening the panel cleared them. open() is not used because it
    // leaves no room for this between the services and the panel.
    gm->fixture(GameState::WashingScene).finished = gm->fixture(GameState::WashingScene2)
                                                        .finished = gm->fixture(GameState::WashingScene3).finished = true;
    world.step(1.0 / 60);
    ASSERT_TRUE(loadPanel(loader)) << loader.error();
    panel = loader.instantiate(*loader.find("cleaning_panel"), camera());
    cp = panel->GetComponent<CleaningPanel>();
    world.runSeconds(0.5);
    EXPECT_FALSE(gm->fixture(GameState::WashingScene).finished || gm->fixture(GameState::WashingScene2).finished ||
                 gm->fixture(GameState::WashingScene3).finished);
    EXPECT_EQ(played("disgust"), 1);
    EXPECT_EQ(screenViews("Arrangement Screen"), 1);
    // A returning player can leave at once through Next; a first-time player sees the button only
    // at the end.
    EXPECT_EQ(cp->nextButton->activeSelf(), returning);
    EXPECT_TRUE(offered(0));
    EXPECT_FALSE(cp->bin->activeSelf());
}
INSTANTIATE_TEST_SUITE_P(Players, OpeningTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Returning" : "FirstTime"; });

// The scene with navigation showing the panel from its template.
const char* kNavScene = R"({"objects": [
  {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "SoundManager", "components": [{"type": "AudioSource"},
     {"type": "SoundManager", "buttonClickSound": "button_click", "disgustingSound": ["disgust"]}]},
  {"name": "Ads", "components": [{"type": "AdvertisementManager"}]},
  {"name": "Navigation", "components": [{"type": "GameNavigationController", "panels": ["@cleaning_panel"],
     "mode": "Prefabs", "initialState": "CleaningScene"}]},
  {"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera"}]}]})";

TEST_F(CleaningPanelTest, ReplayShowsAFreshCopyAndNextLeavesForTheBasinScene) {
    // Marks a returning player, so that the Next button is there to be tapped without finishing
    // all nine objects.
    prefs.SetInt("FirstSessionPlayed", 1);
    ASSERT_TRUE(loadPanel(loader)) << loader.error();
    ASSERT_TRUE(loader.loadSceneText(kNavScene, "nav.json")) << loader.error();
    world.runFrames(2);
    auto* nav = managers(world).navigation();
    ASSERT_NE(nav, nullptr);
    CleaningPanel* first = static_cast<CleaningPanel*>(nav->createdPanel(GameState::CleaningScene));
    ASSERT_NE(first, nullptr);
    cp = first;
    panel = &first->gameObject();
    world.runSeconds(1.05);
    // One object is put away so that there is progress to lose: the counter reads 2 here and must
    // read 1 on the fresh copy.
    dragOnto(*item(0), placeOf(item(0))->position());
    world.runSeconds(0.8);
    ASSERT_EQ(cp->sequenceNumber(), 2);
    managers(world).game()->fixture(GameState::WashingScene).finished = true;

    tap(panel->find("ReplayButton"));
    world.runFrames(2);
    // Replay pushes the same state a second time instead of replacing it, so the stack holds it
    // twice and createdPanel() gives the newer copy.
    EXPECT_EQ(nav->stack(), (std::vector<GameState>{GameState::CleaningScene, GameState::CleaningScene}));
    auto* fresh = static_cast<CleaningPanel*>(nav->createdPanel(GameState::CleaningScene));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    // The helpers are pointed at the new copy; item(0) would otherwise still be the object already
    // put away on the old one.
    cp = fresh;
    panel = &fresh->gameObject();
    EXPECT_EQ(cp->sequenceNumber(), 1);
    EXPECT_TRUE(offered(0));
    EXPECT_TRUE(item(0)->GetComponent<ItemPlacement>() && !item(0)->GetComponent<ItemPlacement>()->isPlaced());
    EXPECT_FALSE(managers(world).game()->fixture(GameState::WashingScene).finished);
    EXPECT_EQ(played("button_click"), 1);

    // The basin scene has no panel here: navigation refuses, and the tidying screen stays.
    tap(panel->find("NextButton/Button"));
    world.runFrames(2);
    // The click sound is counted although navigation refuses the move, so it does not depend on
    // the next screen opening.
    EXPECT_EQ(played("button_click"), 2);
    EXPECT_TRUE(Log::contains("PushPanel(WashingScene)", LogLevel::Error));
    EXPECT_EQ(nav->stack().size(), 2u);
    EXPECT_EQ(nav->createdPanel(GameState::CleaningScene), fresh);
}

TEST_F(CleaningWorld, EnableNextItemPastTheEndOrOnABrokenEntryChangesNothing) {
    loadServices();
    // A is complete, B lacks its UIDragObject, and there are three hints for two objects, so the
    // lists end at different lengths.
    GameObject* p = spawn("short", R"({"name": "Short",
      "components": [{"type": "CleaningPanel", "screenItems": ["A", "B"], "gestures": ["HintA", "HintB", "HintC"]}],
      "children": [
        {"name": "A", "components": [{"type": "UIDragObject", "enabled": false}, {"type": "BoxCollider", "enabled": false},
                                     {"type": "TweenScale", "enabled": false}]},
        {"name": "B", "components": [{"type": "BoxCollider", "enabled": false}, {"type": "TweenScale", "enabled": false}]},
        {"name": "HintA", "active": false}, {"name": "HintB", "active": false}, {"name": "HintC", "active": false}]})");
    // The first step starts the panel, which offers A and brings the counter to 1.
    world.step(1.0 / 60);
    auto* cp = p->GetComponent<CleaningPanel>();
    EXPECT_EQ(cp->sequenceNumber(), 1);
    EXPECT_TRUE(p->find("A")->GetComponent<UIDragObject>()->enabled());
    Log::clear();
    // B has no drag component: nothing of it is switched on and the counter stays.
    cp->EnableNextItem();
    EXPECT_EQ(cp->sequenceNumber(), 1);
    EXPECT_FALSE(p->find("B")->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(p->find("HintB")->activeSelf());
    EXPECT_TRUE(Log::contains("CleaningPanel: screen item 1 has no UIDragObject", LogLevel::Error));

    // Supplies what was missing, switched off like the other components of B. Because the failed
    // call left the counter at 1, the next call tries B again and succeeds.
    p->find("B")->AddComponent<UIDragObject>()->setEnabled(false);
    cp->EnableNextItem();
    EXPECT_EQ(cp->sequenceNumber(), 2);
    EXPECT_TRUE(p->find("HintB")->activeSelf());
    // Past the end of the shorter list: silently nothing.
    Log::clear();
    // The counter is 2 and there are only two objects, so the third hint must stay hidden although
    // it exists.
    cp->EnableNextItem();
    EXPECT_EQ(cp->sequenceNumber(), 2);
    EXPECT_FALSE(p->find("HintC")->activeSelf());
    EXPECT_TRUE(Log::records().empty());
}

}  // namespace
