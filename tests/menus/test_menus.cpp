/*
 * Tests the buttons bar, the popups it opens and the room behind the menus. MenusTest loads the
 * real bar and consent withdrawal templates into a small scene of bare panels, and each of its
 * tests starts with CleaningScene on top of MainMenu. Taps travel as pointer events through the
 * screen, while some tests call a handler directly to single out one component; results are read
 * from the navigation stack, the log, the played sounds and the buttons' positions. The last test
 * loads the whole game instead and compares touch targets with the furniture at several screen
 * shapes.
 */
#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "core/sound_manager.hpp"
#include "engine/audio.hpp"
#include "menus/menus.hpp"
#include "support/test_world.hpp"
#include "ui/audio_source.hpp"
#include "ui/button.hpp"
#include "ui/touch_targets.hpp"
#include "ui/tween.hpp"
#include "ui/ui_system.hpp"
#include "ui/widgets.hpp"

using namespace scrub;

namespace {

// A play panel carrying the real buttons bar, a main menu and the popups the bar opens.
struct MenusTest : scrub::test::WorldTest {
    // The templates have to be loaded before the scene, because the navigation controller in it
    // names them as "@menu", "@play" and so on. Further down, the main menu gets two frames to
    // come up before the play panel is pushed over it, and two more let the bar get ready.
    void SetUp() override {
        std::string dir = std::string(SCRUB_SOURCE_DIR) + "/assets/scene/panels/";
        ASSERT_TRUE(loader.loadTemplateFile(dir + "buttons_bar.json")) << loader.error();
        // Writes a panel template as JSON text. For example, panel("store", "Store", true, false)
        // gives a BasePanel with state Store and isPopup true and no children; a true last
        // argument adds the real bar as the child "ButtonsBar".
        auto panel = [&](const char* name, const char* state, bool popup, bool bar) {
            std::string j = std::string(R"({"name": ")") + name +
                            R"(", "components": [{"type": "BasePanel", "state": ")" + state + R"(", "isPopup": )" +
                            (popup ? "true" : "false") + "}]" +
                            (bar ? R"(, "children": [{"include": "buttons_bar", "name": "ButtonsBar"}])" : "") + "}";
            ASSERT_TRUE(loader.loadTemplateText(name, j, std::string(name) + ".json")) << loader.error();
        };
        panel("menu", "MainMenu", false, false);
        panel("play", "CleaningScene", false, true);
        panel("store", "Store", true, false);
        ASSERT_TRUE(loader.loadTemplateFile(dir + "gdpr_consent_withdrawal_popup.json")) << loader.error();
        // The click sound is named "pop" because clicks() counts that clip. The Loop child is the
        // source that Replay and Home are expected to stop.
        ASSERT_TRUE(loader.loadSceneText(R"({"objects": [
          {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager"}]},
          {"name": "Sound", "components": [{"type": "AudioSource"}, {"type": "SoundManager", "inGameLoopAudioSource": "/Sound/Loop",
            "button1ClickSound": "pop", "brushSound": "brush"}], "children": [{"name": "Loop", "components": [{"type": "AudioSource", "loop": true}]}]},
          {"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera"}]},
          {"name": "Nav", "tag": "GameNavigationController", "components": [{"type": "GameNavigationController",
            "initialState": "MainMenu", "panels": ["@menu", "@play", "@store", "@gdpr_consent_withdrawal_popup"]}]}]})",
                                         "scene.json"))
            << loader.error();
        world.runFrames(2);
        managers(world).navigation()->PushPanel(GameState::CleaningScene);
        world.runFrames(2);
    }

    // Ask again after anything that replaces the panel, since the bar goes with the old copy. It
    // is null while the top panel has no bar, as with the store.
    GameObject* bar() { return Script_find("ButtonsBar"); }
    // Paths start at the panel on top of the stack, so with a popup open they are looked up in the
    // popup and not in the panel beneath. The result is null if that state has no panel yet.
    GameObject* Script_find(const std::string& path) {
        auto* nav = managers(world).navigation();
        BasePanel* p = nav->createdPanel(nav->NavigationStackPeek());
        return p ? p->gameObject().find(path) : nullptr;
    }
    // Sends a press and a release at the object's place on the screen, so whatever lies on top
    // there takes the tap, just as for a player. An object hidden behind another is therefore not
    // reached, even though its path is found.
    void tap(const std::string& path) {
        GameObject* o = Script_find(path);
        ASSERT_NE(o, nullptr) << path;
        Vec3 p = o->position();
        Vec2 s = worldToScreen(world, {p.x, p.y});
        world.pushInput({InputEvent::Kind::PointerDown, s});
        world.pushInput({InputEvent::Kind::PointerUp, s});
        world.runFrames(1);
    }
    // Only one-shot plays of "pop" count, so the brush and the loop do not disturb the number.
    int clicks() {
        int n = 0;
        for (auto& e : audio.events) n += e.what == "oneshot" && e.clip == "pop";
        return n;
    }
};

// Half a second is enough for the slide to end. Home then stands 125 to the left of its folded
// place at 0, give or take half a unit for the tween's last step.
TEST_F(MenusTest, GearSlidesTheRowOutAndBackWithAClickEachTime) {
    auto* s = bar()->GetComponent<settings>();
    tap("ButtonsBar/Gear");
    EXPECT_TRUE(s->pressed());
    world.runSeconds(0.5);
    EXPECT_NEAR(Script_find("ButtonsBar/Home")->localPosition.x, -125, 0.5);
    tap("ButtonsBar/Gear");
    EXPECT_FALSE(s->pressed());
    world.runSeconds(0.5);
    EXPECT_NEAR(Script_find("ButtonsBar/Home")->localPosition.x, 0, 0.5);
    EXPECT_EQ(clicks(), 2);
}

// Calls BaseButtonsMenu directly, so the settings component on the same bar has no part in the
// result.
TEST_F(MenusTest, MenuButtonIgnoresASecondPressUntilTheFoldOutEnds) {
    auto* m = bar()->GetComponent<BaseButtonsMenu>();
    m->OnMenuButtonClicked();
    EXPECT_TRUE(m->expanded());
    m->OnMenuButtonClicked();  // the fold-out is still moving
    EXPECT_TRUE(m->expanded());
    // The second press must be dropped before the handler logs anything, so one line stands for
    // two calls.
    EXPECT_EQ(Log::count("Menu Button Clicked"), 1);
    world.runSeconds(0.5);  // the home tween's end switches the menu button back on
    m->OnMenuButtonClicked();
    EXPECT_FALSE(m->expanded());
}

// One tap on a button of the bar has to run two handlers, the bar's own and the popup's. The log
// lines prove the first and the volume or the stack the second.
TEST_F(MenusTest, TheBarsOwnHomeReplayAndSoundHandlersRunBesideThePopups) {
    tap("ButtonsBar/Gear");
    world.runSeconds(0.5);
    tap("ButtonsBar/Sound");
    EXPECT_TRUE(managers(world).game()->isSoundPaused);  // the bar's look
    EXPECT_EQ(AudioListener::volume(world), 0.f);  // the popup's action
    tap("ButtonsBar/Replay");
    EXPECT_EQ(Log::count("Replay Button Clicked"), 1);
    world.runFrames(2);
    // Replay has put a fresh copy of the panel in place with its row folded in, so the row must be
    // slid out again before Home can be tapped.
    tap("ButtonsBar/Gear");
    world.runSeconds(0.5);
    tap("ButtonsBar/Home");
    EXPECT_EQ(Log::count("Home Button Clicked"), 1);
    EXPECT_EQ(managers(world).navigation()->stack(), (std::vector<GameState>{GameState::MainMenu}));
}

TEST_F(MenusTest, ASecondGearTapWhileTheRowMovesIsIgnoredByPopupAndBarAlike) {
    auto* s = bar()->GetComponent<settings>();
    auto* m = bar()->GetComponent<BaseButtonsMenu>();
    tap("ButtonsBar/Gear");
    // Well short of the half second allowed for the slide, so the next tap falls while the row is
    // moving.
    world.runSeconds(0.1);
    tap("ButtonsBar/Gear");  // the row is still sliding out
    EXPECT_TRUE(s->pressed());
    EXPECT_TRUE(m->expanded());
    world.runSeconds(0.5);
    // The ignored tap must not stop the slide halfway either: the nearest and the farthest button
    // both reach their full places. If only one of the two components had dropped the tap, they
    // would now disagree on whether the row is out.
    EXPECT_NEAR(Script_find("ButtonsBar/Store")->localPosition.x, -485, 0.5);
    EXPECT_NEAR(Script_find("ButtonsBar/Home")->localPosition.x, -125, 0.5);
    tap("ButtonsBar/Gear");
    EXPECT_FALSE(s->pressed());
    EXPECT_FALSE(m->expanded());
    world.runSeconds(0.5);
    for (const char* b : {"Home", "Replay", "Sound", "Store", "Withdraw"})
        EXPECT_NEAR(Script_find(std::string("ButtonsBar/") + b)->localPosition.x, 0, 0.5) << b;
    // Three taps but two clicks: the ignored one makes no sound.
    EXPECT_EQ(clicks(), 2);
}

TEST_F(MenusTest, NoTapReachesThePanelBeneathAnOpenPopup) {
    tap("ButtonsBar/Gear");  // the bar's row out, reaching under the popup's close cross
    world.runSeconds(0.5);
    auto* nav = managers(world).navigation();
    GameObject& play = nav->createdPanel(GameState::CleaningScene)->gameObject();
    nav->PushPanel(GameState::GDPRConsentWithdrawalPopup);
    world.runSeconds(0.5);
    GameObject& popup = nav->createdPanel(GameState::GDPRConsentWithdrawalPopup)->gameObject();
    // Climbs from the object through its parents and counts the top itself as inside. A null
    // object, from a point where nothing was hit, is within neither panel.
    auto within = [](const GameObject* o, const GameObject& top) {
        for (; o; o = o->parent())
            if (o == &top) return true;
        return false;
    };
    // The grid tries the middle of every 10 by 10 square of the design area, at 5, 15, 25 and so
    // on, so a target narrower than that could slip between two points.
    int onPopup = 0;
    for (int y = 5; y < kDesignHeight; y += 10)
        for (int x = 5; x < kDesignWidth; x += 10) {
            GameObject* hit = ui.pick({float(x), float(y)});
            EXPECT_FALSE(within(hit, play)) << x << "," << y << " reaches " << hit->path();
            onPopup += within(hit, popup);
        }
    // Without a hit on the popup the loop would prove nothing, since a screen that takes no taps
    // at all would pass it too.
    EXPECT_GT(onPopup, 0);
    // The cross closes the popup; the home button under it stays untouched.
    tap("PanelContainer/Cross");
    EXPECT_EQ(nav->NavigationStackPeek(), GameState::CleaningScene);
    // The row was left out on purpose, so a tap that went through the cross would have logged a
    // press of Home.
    EXPECT_EQ(Log::count("Home Button Clicked"), 0);
}

TEST_F(MenusTest, HomeReplayStoreAndWithdrawNavigate) {
    auto* nav = managers(world).navigation();
    auto* loop = managers(world).sound()->inGameLoopAudioSource.get();

    // Replay: the stack stays, the panel is a fresh copy, the loop stops.
    managers(world).sound()->PlayBrushSound();
    GameObject* before = &nav->createdPanel(GameState::CleaningScene)->gameObject();
    // The reference turns false once its object is destroyed, which shows that Replay replaced the
    // panel and did not just reset it. The raw pointer could not be asked after that.
    ObjRef old(before);
    bar()->GetComponent<settings>()->OnReplayButtonClicked();
    world.runFrames(1);
    EXPECT_EQ(nav->stack(), (std::vector<GameState>{GameState::MainMenu, GameState::CleaningScene}));
    EXPECT_FALSE(old);
    EXPECT_FALSE(loop->isPlaying());

    bar()->GetComponent<settings>()->OnStoreButtonClicked();
    EXPECT_EQ(nav->NavigationStackPeek(), GameState::Store);
    // The store panel has no bar, so it must be closed before bar() finds one for the next call.
    nav->PopMenu();
    bar()->GetComponent<settings>()->OnPopupBtnClicked();
    EXPECT_EQ(nav->NavigationStackPeek(), GameState::GDPRConsentWithdrawalPopup);
    nav->PopMenu();

    // Home from a deeper stack pops to the main menu in one call.
    nav->PushPanel(GameState::CleaningScene);
    world.runFrames(1);
    managers(world).sound()->PlayBrushSound();
    // The brush sound was played again just before, because Replay had already stopped the loop
    // and Home must be seen to stop it too.
    bar()->GetComponent<settings>()->OnHomeButtonClicked();
    EXPECT_EQ(nav->stack(), (std::vector<GameState>{GameState::MainMenu}));
    EXPECT_FALSE(loop->isPlaying());
}

TEST_F(MenusTest, SoundButtonsFollowTheVolumeAndTheMutedLookAcrossPanels) {
    // Finds the button anew at each call, so after the panel is replaced it reads the new copy's
    // picture.
    auto pictureOfSound = [&] { return Script_find("ButtonsBar/Sound")->GetComponent<UITexture>()->mainTexture.name; };
    EXPECT_EQ(pictureOfSound(), "btn_sound_on");
    // Folded in, the sound button hides behind the gear, which takes the tap.
    tap("ButtonsBar/Gear");
    world.runSeconds(0.5);
    tap("ButtonsBar/Sound");
    EXPECT_EQ(AudioListener::volume(world), 0.f);
    EXPECT_EQ(pictureOfSound(), "btn_sound_off");
    EXPECT_TRUE(managers(world).game()->isSoundPaused);
    auto* button = Script_find("ButtonsBar/Sound")->GetComponent<UIButton>();
    // The picture and the button's normal sprite are two separate looks, and both have to change
    // when the sound goes off.
    EXPECT_EQ(button->normalSprite, "button_mute");

    // A new copy of the panel shows the silent state at its first frame.
    auto* nav = managers(world).navigation();
    // CleaningScene is already on top, so this goes back to the state the player is in and builds
    // its panel again.
    nav->PopMenuToState(GameState::CleaningScene);
    world.runFrames(2);
    EXPECT_EQ(pictureOfSound(), "btn_sound_off");
    EXPECT_EQ(Script_find("ButtonsBar/Sound")->GetComponent<UIButton>()->normalSprite, "button_mute");

    tap("ButtonsBar/Gear");
    world.runSeconds(0.5);
    tap("ButtonsBar/Sound");
    // The second tap, on the new copy, brings back full volume, so the copy took over the muted
    // state and not only its look.
    EXPECT_EQ(AudioListener::volume(world), 1.f);
    EXPECT_EQ(pictureOfSound(), "btn_sound_on");
    EXPECT_FALSE(managers(world).game()->isSoundPaused);
}

// The bath tub and the plant are the room's decoration, never under a button: on the real menu,
// and on the consent screen that shows the same room, no touch target lies over either picture at
// any shape from 4:3 to 21:9, the surprise box shown too. Both stand by their side of the screen.
TEST(MenuRoom, NoTouchTargetLiesOverTheFurnitureAtAnyShape) {
    // The two 20:9 outputs have the same shape at different sizes, 1600 / 720 and 2400 / 1080 both
    // being about 2.22, so a fault tied to pixel size would show as well.
    const struct {
        const char* shape;
        int w, h;
    } outputs[] = {{"4:3", 1024, 768},  {"16:10", 1280, 800}, {"16:9", 1920, 1080},
                   {"20:9", 1600, 720}, {"20:9", 2400, 1080}, {"21:9", 2520, 1080}};
    for (const auto& out : outputs) {
        for (GameState screen : {GameState::GDPRConsentPopup, GameState::MainMenu}) {
            SCOPED_TRACE(gameStateName(screen) + " at " + out.shape + " (" + std::to_string(out.w) + "x" +
                         std::to_string(out.h) + ")");
            // A fresh game for each of the twelve pairs of output and screen, so no size, panel or
            // opened box is carried over.
            test::TestWorld t;
            ASSERT_TRUE(t.loadGame());
            const ScreenView view = ScreenView::fit(out.w, out.h);
            t.world.setScreenSize(view.width, view.height);
            t.frames(2);
            // With no consent stored the game comes up on the consent screen by itself, so only
            // the main menu has to be asked for.
            if (screen != GameState::GDPRConsentPopup) {
                ASSERT_TRUE(t.show(screen));
            }
            // The box may be hidden at the start, so it is switched on to make its touch target
            // count among those checked.
            if (GameObject* box = t.find("SurpriseBox"); box && screen == GameState::MainMenu) box->SetActive(true);
            t.seconds(1);

            std::vector<std::pair<std::string, ClipRect>> furniture;
            for (const char* name : {"Furniture/BathTub", "Furniture/Plant"}) {
                GameObject* o = t.find(name);
                ASSERT_NE(o, nullptr) << name;
                ASSERT_TRUE(o->activeInHierarchy()) << name;
                // A quad is given by its centre and size and a box by its edges: a centre of 100
                // and a width of 40 become 80 and 120.
                const Quad q = o->GetComponent<UITexture>()->screenQuad();
                furniture.push_back({name, {q.cx - q.w / 2, q.cy - q.h / 2, q.cx + q.w / 2, q.cy + q.h / 2}});
            }
            const ClipRect& tub = furniture[0].second;
            const ClipRect& plant = furniture[1].second;
            // The tub's right edge is compared, so the whole picture and not just its centre lies
            // in the left half; the plant's left edge does the same on the right.
            EXPECT_LT(tub.x1, float(view.width) / 2) << "the tub keeps to the left";
            EXPECT_GT(plant.x0, float(view.width) / 2) << "the plant keeps to the right";
            EXPECT_GE(tub.x0, 0.f);
            EXPECT_LE(plant.x1, float(view.width));

            const std::vector<TouchTarget> targets = touchTargets(t.world);
            if (screen == GameState::MainMenu) {
                // One, five and one make seven. The count also keeps the check below from passing
                // on an empty list.
                EXPECT_GE(targets.size(), 7u) << "Play, the row of five, the surprise box";
            }
            for (const TouchTarget& target : targets)
                for (const auto& [name, box] : furniture) {
                    // Half a pixel of overlap is no fault: boxes are placed in fractions of a pixel.
                    const ClipRect over = target.box.cut(box);
                    // Both sides of the overlap must exceed half a pixel to fail: a strip 0.4 wide
                    // and 80 high passes, a patch of 0.6 by 0.6 does not.
                    EXPECT_FALSE(over.x1 - over.x0 > 0.5f && over.y1 - over.y0 > 0.5f)
                        << "'" << target.path << "' " << describeBox(target.box) << " lies over " << name << " "
                        << describeBox(box);
                }
        }
    }
}

}  // namespace
