#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ads/advertisement_manager.hpp"
#include "backends/headless/recording_services.hpp"
#include "base/settings.hpp"
#include "consent/analytics_client.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "engine/audio.hpp"
#include "finale/capture_gallery_screenshot.hpp"
#include "finale/final_scene.hpp"
#include "finale/kept_picture_cue.hpp"
#include "finale/native_share_test.hpp"
#include "finale/rate_script.hpp"
#include "helpers.hpp"
#include "services/outbox.hpp"
#include "services/prefs.hpp"
#include "ui/tween.hpp"
#include "ui/ui_system.hpp"
#include "ui/widgets.hpp"

using namespace scrub;
namespace fs = std::filesystem;

namespace {

// Keeps the pictures and texts of each drawn frame; a capture hands back a picture of the
// screen's size and notes what the frame it shows held.
class DrawLog final : public Renderer {
public:
    int width = 1280, height = 720;
    std::vector<std::string> drawing, finished;
    std::vector<std::vector<std::string>> captured;

    void beginFrame(Color) override { drawing.clear(); }
    void drawPicture(const std::string& p, const Quad&, Color) override { drawing.push_back(p); }
    void drawRect(const Quad&, Color) override {}
    void drawText(const std::string& t, int, const Quad&, TextAlign, Color) override { drawing.push_back("text:" + t); }
    bool pictureSize(const std::string&, int&, int&) override { return false; }
    bool checkPicture(const std::string&, std::string&) override { return true; }
    void endFrame() override { finished = drawing; }
    Image capture() override { return captureScreen(); }
    void screenSize(int& w, int& h) const override {
        w = width;
        h = height;
    }
    Image captureScreen() override {
        captured.push_back(finished);
        Image img;
        img.width = width;
        img.height = height;
        img.rgb.assign(std::size_t(width) * height * 3, 200);
        return img;
    }
    static bool has(const std::vector<std::string>& frame, const std::string& what) {
        return std::find(frame.begin(), frame.end(), what) != frame.end();
    }
};

// The real final-scene and rating templates over a small scene, drawn only on demand as
// headless runs are.
struct FinaleTest : ::testing::Test {
    RecordingAudio audio;
    DrawLog screen;
    RecordingUrlOpener opener;
    RecordingGallery gallery;
    RecordingShareSheet shareSheet;
    Clock clock;
    std::unique_ptr<Outbox> outbox;
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<World> world;
    std::unique_ptr<SceneLoader> loader;
    std::unique_ptr<UiInput> input;
    fs::path dir;

    void SetUp() override {
        Log::clear();
        dir = fs::temp_directory_path() / ("scrub-finale-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Settings::set("packageIdentifier", "com.example.scrub");
        Settings::set("feedbackEmail", "hello@example.com");
        Settings::set("storeLink", "market://details?id=com.example.scrub");
        // The gate has tests of its own below; the others tap links as before it.
        Settings::set("grownUpGate", "off");
        clock.set(0);
        startRun();
    }
    void TearDown() override {
        world.reset();
        prefs.reset();  // it saves as it goes, which would write the folder back
        fs::remove_all(dir);
    }

    // A fresh start of the game over the same data folder.
    void startRun() {
        if (world) world->shutdown();
        world.reset();
        if (prefs) prefs->Save();
        outbox = std::make_unique<Outbox>(dir.string());
        prefs = std::make_unique<Prefs>(dir.string());
        world = std::make_unique<World>();
        world->services.audio = &audio;
        audio.gameTime = [w = world.get()] { return w->time(); };
        world->services.renderer = &screen;
        world->services.prefs = prefs.get();
        world->services.clock = &clock;
        world->services.urlOpener = &opener;
        world->services.gallery = &gallery;
        world->services.shareSheet = &shareSheet;
        world->services.outbox = outbox.get();
        world->services.dataDir = dir.string();
        world->renderHook = [this] {
            if (world->takeFrameRequest()) {
                renderUi(*world, screen, {0, 0, 0, 1});
                screen.endFrame();
            }
        };
        input = std::make_unique<UiInput>(*world);
        world->inputHandler = [this](const std::vector<InputEvent>& e) { input->handle(e); };
        loader = std::make_unique<SceneLoader>(*world);
        std::string panels = std::string(SCRUB_SOURCE_DIR) + "/assets/scene/panels/";
        ASSERT_TRUE(loader->loadTemplateFile(panels + "final_scene.json")) << loader->error();
        ASSERT_TRUE(loader->loadTemplateFile(panels + "rate_us.json")) << loader->error();
        ASSERT_TRUE(loader->loadTemplateFile(panels + "grown_up_gate.json")) << loader->error();
        ASSERT_TRUE(loader->loadTemplateText(
            "menu", R"({"name": "Menu", "components": [{"type": "BasePanel", "state": "MainMenu"}]})", "menu.json"));
        ASSERT_TRUE(loader->loadTemplateText(
            "tidy", R"({"name": "Tidy", "components": [{"type": "BasePanel", "state": "CleaningScene"}]})",
            "tidy.json"));
        ASSERT_TRUE(loader->loadTemplateText(
            "popup",
            R"({"name": "Popup", "components": [{"type": "BasePanel", "state": "TryLaterVideoPopup", "isPopup": true}]})",
            "popup.json"));
        ASSERT_TRUE(loader->loadSceneText(R"({"objects": [
          {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager", "analytics": "/Analytics"}]},
          {"name": "Analytics", "components": [{"type": "AnalyticsClient"}, {"type": "GoogleAnalytics", "GAComponent": "/Analytics"}]},
          {"name": "Sound", "components": [{"type": "AudioSource"}, {"type": "SoundManager", "buttonClickSound": "button_click",
            "celebrationSound": "celebration", "CameraSound": "shutter"}]},
          {"name": "Ads", "components": [{"type": "AdvertisementManager"}]},
          {"name": "Screenshots", "components": [{"type": "CaptureGalleryScreenshot"}, {"type": "NativeShareTest"}]},
          {"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera"}]},
          {"name": "Nav", "tag": "GameNavigationController", "components": [{"type": "GameNavigationController",
            "initialState": "MainMenu", "panels": ["@menu", "@tidy", "@final_scene", "@rate_us", "@grown_up_gate", "@popup"]}]}]})",
                                          "scene.json"))
            << loader->error();
        world->runFrames(2);
    }

    GameNavigationController* nav() { return managers(*world).navigation(); }
    GameManager* gm() { return managers(*world).game(); }
    // Menu, tidying, then the final scene, as a play-through reaches it.
    void reachFinalScene() {
        nav()->PushPanel(GameState::CleaningScene);
        world->runFrames(1);
        nav()->PushPanel(GameState::FinalScene);
        world->runFrames(2);
    }
    // ... and on until the rating offer of an unrated game has come.
    void reachRatingOffer() {
        reachFinalScene();
        world->runSeconds(kOfferAfter);
    }
    static constexpr double kOfferAfter = 4.3;
    GameState top() { return nav()->NavigationStackPeek(); }
    GrownUpGatePopup* gate() { return dynamic_cast<GrownUpGatePopup*>(nav()->createdPanel(GameState::GrownUpGate)); }
    GameObject* find(GameState s, const std::string& path) {
        BasePanel* p = nav()->createdPanel(s);
        return p ? p->gameObject().find(path) : nullptr;
    }
    void tap(GameState s, const std::string& path) {
        GameObject* o = find(s, path);
        ASSERT_NE(o, nullptr) << path;
        Vec3 p = o->position();
        Vec2 at = worldToScreen(*world, {p.x, p.y});
        world->pushInput({InputEvent::Kind::PointerDown, at});
        world->pushInput({InputEvent::Kind::PointerUp, at});
        world->runFrames(1);
    }
    std::string picture(GameState s, const std::string& path) {
        GameObject* o = find(s, path);
        auto* t = o ? o->GetComponent<UITexture>() : nullptr;
        return t ? t->mainTexture.name : "?";
    }
    bool active(GameState s, const std::string& path) {
        GameObject* o = find(s, path);
        return o && o->activeInHierarchy();
    }
    std::string analytics() {
        std::ifstream in(dir / AnalyticsClient::kFileName);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static int logged(const std::string& part) {
        int n = 0;
        for (auto& r : Log::records()) n += r.text.find(part) != std::string::npos;
        return n;
    }
    std::vector<double> playedAt(const std::string& clip) {
        std::vector<double> t;
        for (auto& e : audio.events)
            if (e.clip == clip) t.push_back(e.time);
        return t;
    }
};

TEST(MyEscapeURL, EscapesBytesAsTheFormEncodingDoesWithSpacesAsPercent20) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Deficiencies in Scrubtopia2", "Deficiencies%20in%20Scrubtopia2"},
        {"Hello!\n", "Hello%21%0a"},
        {"a+b", "a%2bb"},  // a literal plus stays a plus, not a space
        {"AZaz09-_.*()~", "AZaz09-_.*()~"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {std::string("\x01\x1f\x7f", 3), "%01%1f%7f"},
        {"caf\xc3\xa9", "caf%c3%a9"},  // UTF-8 bytes, lower-case hex
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(RateScript::MyEscapeURL(c.in), c.out) << c.in;
}

TEST_F(FinaleTest, RatingIsOfferedOncePerRunUntilRatedAndFeedbackAlwaysOpensIt) {
    reachRatingOffer();
    ASSERT_EQ(nav()->NavigationStackPeek(), GameState::RateUs);
    EXPECT_TRUE(active(GameState::FinalScene, "Buttons"));  // the popup lies over the scene

    tap(GameState::RateUs, "PanelContainer/NotNow");
    world->runFrames(1);
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::FinalScene);
    EXPECT_NE(analytics().find(R"("category":"Feedback")"), std::string::npos) << analytics();
    EXPECT_NE(analytics().find(R"("action":"Not Now")"), std::string::npos);
    EXPECT_NE(analytics().find(R"("label":"Button Clicked")"), std::string::npos);
    EXPECT_FALSE(PlayerPrefs(*world).HasKey("GAME_RATED") && PlayerPrefs(*world).GetInt("GAME_RATED") != 0);

    // Same run: no second offer.
    nav()->PopMenuToState(GameState::CleaningScene);
    nav()->PushPanel(GameState::FinalScene);
    world->runSeconds(kOfferAfter);
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::FinalScene);

    // The next run asks again; rating with no star chosen still rates and opens the store.
    startRun();
    reachRatingOffer();
    ASSERT_EQ(nav()->NavigationStackPeek(), GameState::RateUs);
    tap(GameState::RateUs, "PanelContainer/Rate");
    world->runFrames(1);
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::FinalScene);
    EXPECT_EQ(PlayerPrefs(*world).GetInt("GAME_RATED"), 1);
    EXPECT_EQ(opener.opened.back(), "market://details?id=com.example.scrub");
    ASSERT_FALSE(outbox->of("url").empty());
    EXPECT_EQ(outbox->of("url").back()["url"], "market://details?id=com.example.scrub");

    // Rated: a later run never offers it, but the feedback button opens it.
    startRun();
    reachRatingOffer();
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::FinalScene);
    tap(GameState::FinalScene, "Buttons/Feedback");
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::RateUs);
}

TEST_F(FinaleTest, StarsFillUpToTheTappedOne) {
    reachRatingOffer();
    auto row = [&] {
        std::string s;
        for (int i = 1; i <= 5; ++i)
            s += picture(GameState::RateUs, "PanelContainer/Stars/" + std::to_string(i)) == "star" ? '*' : '.';
        return s;
    };
    EXPECT_EQ(row(), ".....");
    tap(GameState::RateUs, "PanelContainer/Stars/3");
    EXPECT_EQ(row(), "***..");
    tap(GameState::RateUs, "PanelContainer/Stars/1");
    EXPECT_EQ(row(), "*....");
    tap(GameState::RateUs, "PanelContainer/Stars/5");
    EXPECT_EQ(row(), "*****");
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::RateUs);  // choosing stars rates nothing
    EXPECT_FALSE(PlayerPrefs(*world).HasKey("GAME_RATED"));
}

TEST_F(FinaleTest, FeedbackMailLinkIsExactAndThePanelStaysOpen) {
    reachRatingOffer();
    tap(GameState::RateUs, "PanelContainer/Mail");
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(
        opener.opened[0],
        "mailto:hello@example.com?subject=Deficiencies%20in%20Scrubtopia2&body=Hello%21%20Following%20is%20what%20I%20"
        "think%20can%20improve%20the%20game%20Scrubtopia2%0a" +
            RateScript::MyEscapeURL(RateScript::SentFromLine()));
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::RateUs);
#if defined(__linux__) && !defined(__ANDROID__)
    // It once said Android wherever it was sent from.
    EXPECT_EQ(RateScript::SentFromLine(), "Sent from Linux");
#endif

    // An address setting that would add parts to the link is not used.
    Settings::set("feedbackEmail", "a@b.c?cc=someone@else");
    world->runSeconds(GrownUpGate::kLinkOnItsWay);
    Log::clear();
    tap(GameState::RateUs, "PanelContainer/Mail");
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(logged("is not a plain mail address"), 1);
}

TEST_F(FinaleTest, ShowsTheChosenFixtures) {
    struct Case {
        int toilet, tub, basin;
        std::string toiletPic, tubPic, basinPic;
    } cases[] = {
        {0, 0, 0, "toilet_0", "bathtub_0", "basin_0"},
        {3, 2, 4, "toilet_3", "bathtub_2", "basin_4"},
        {4, 4, 1, "toilet_4", "bathtub_4", "basin_1"},
        {1, 3, 2, "toilet_1", "bathtub_0", "basin_2"},  // 3 is no bath-tub key: the authored picture stays
        {9, 1, -1, "toilet_0", "bathtub_0", "basin_0"},  // outside the pictures: authored ones, no crash
    };
    gm()->setGame_Rated(true);
    for (auto& c : cases) {
        gm()->fixture(GameState::WashingScene3).number = c.toilet;
        gm()->fixture(GameState::WashingScene2).number = c.tub;
        gm()->fixture(GameState::WashingScene).number = c.basin;
        nav()->PushPanel(GameState::FinalScene);
        world->runFrames(2);
        EXPECT_EQ(picture(GameState::FinalScene, "Fixtures/Toilet/Picture"), c.toiletPic) << c.toilet;
        EXPECT_EQ(picture(GameState::FinalScene, "Fixtures/BathTub/Picture"), c.tubPic) << c.tub;
        EXPECT_EQ(picture(GameState::FinalScene, "Fixtures/Basin/Picture"), c.basinPic) << c.basin;
        nav()->PopMenu();
        world->runFrames(1);
    }
}

TEST_F(FinaleTest, CelebrationPlaysAfterOneSecondThenEveryTenUntilTheSceneGoes) {
    gm()->setGame_Rated(true);
    reachFinalScene();
    double start = world->time() - 2.0 / 60;  // the scene started on the first of the two frames
    world->runSeconds(31.5);
    std::vector<double> t = playedAt("celebration");
    ASSERT_EQ(t.size(), 4u);
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i] - start, 1.0 + 10.0 * i, 0.05) << i;
    EXPECT_EQ(PlayerPrefs(*world).GetInt("FirstSessionPlayed"), 1);

    tap(GameState::FinalScene, "Buttons/Home");
    EXPECT_EQ(nav()->stack(), std::vector<GameState>{GameState::MainMenu});
    world->runSeconds(20);
    EXPECT_EQ(playedAt("celebration").size(), 4u);
}

TEST_F(FinaleTest, ReplayGoesBackToTidyingAndMoreGamesOnlyClicks) {
    gm()->setGame_Rated(true);
    reachFinalScene();
    std::size_t before = audio.events.size();
    tap(GameState::FinalScene, "Buttons/MoreGames");
    EXPECT_EQ(nav()->NavigationStackPeek(), GameState::FinalScene);
    ASSERT_EQ(audio.events.size(), before + 1);
    EXPECT_EQ(audio.events.back().clip, "button_click");
    EXPECT_TRUE(opener.opened.empty());

    tap(GameState::FinalScene, "Buttons/Replay");
    EXPECT_EQ(nav()->stack(), (std::vector<GameState>{GameState::MainMenu, GameState::CleaningScene}));

    // Reached without the tidying on the stack (the selection screen's road): replay still begins
    // with the tidying, from the main menu, and nothing complains.
    nav()->PopMenuToState(GameState::MainMenu);
    nav()->PushPanel(GameState::FinalScene);
    world->runFrames(2);
    Log::clear();
    tap(GameState::FinalScene, "Buttons/Replay");
    EXPECT_EQ(nav()->stack(), (std::vector<GameState>{GameState::MainMenu, GameState::CleaningScene}));
    EXPECT_EQ(logged("not on the stack"), 0);
}

TEST_F(FinaleTest, CameraFlashesHidesTheButtonsAndSavesTheLogoFrameToTheGallery) {
    gm()->setGame_Rated(true);
    std::int64_t at = 0;
    ASSERT_TRUE(parseLocalTime("2024-03-03 14:05:09", at));
    clock.set(at);
    reachFinalScene();
    double tapped = world->time() + 1.0 / 60;
    tap(GameState::FinalScene, "Buttons/Camera");
    EXPECT_EQ(playedAt("shutter").size(), 1u);
    EXPECT_TRUE(active(GameState::FinalScene, "Flash"));
    EXPECT_TRUE(active(GameState::FinalScene, "Logos"));
    EXPECT_FALSE(active(GameState::FinalScene, "Buttons"));

    while (world->time() < tapped + 0.18) world->runFrames(1);
    EXPECT_TRUE(active(GameState::FinalScene, "Flash"));
    EXPECT_TRUE(gallery.saved.empty());
    while (world->time() < tapped + 0.21) world->runFrames(1);
    EXPECT_FALSE(active(GameState::FinalScene, "Flash"));
    ASSERT_EQ(gallery.saved.size(), 1u);
    EXPECT_EQ(gallery.saved[0].album, "Scrubtopia2");
    EXPECT_EQ(gallery.saved[0].stem, "Scrubtopia2 2024-03-03_14-05-09");
    EXPECT_EQ(gallery.saved[0].width, 1280);
    EXPECT_EQ(gallery.saved[0].height, 720);
    // The frame saved shows the logos, and neither the buttons nor the flash.
    ASSERT_EQ(screen.captured.size(), 1u);
    EXPECT_TRUE(DrawLog::has(screen.captured[0], "title_logo"));
    EXPECT_FALSE(DrawLog::has(screen.captured[0], "btn_camera"));
    EXPECT_FALSE(DrawLog::has(screen.captured[0], "btn_home"));
    EXPECT_FALSE(DrawLog::has(screen.captured[0], "white"));
    EXPECT_TRUE(DrawLog::has(screen.captured[0], "toilet_0"));
    EXPECT_EQ(Log::count("Screenshot finished saving"), 1);
    EXPECT_EQ(Log::count("Finished saving Image"), 1);

    EXPECT_FALSE(active(GameState::FinalScene, "Buttons"));
    while (world->time() < tapped + 0.36) world->runFrames(1);
    EXPECT_TRUE(active(GameState::FinalScene, "Buttons"));
    EXPECT_FALSE(active(GameState::FinalScene, "Logos"));
}

// The copy that flies into the corner says the picture was kept, so it comes only then.
TEST_F(FinaleTest, TheKeptCopyFliesOnlyForAPictureTheGalleryKept) {
    gm()->setGame_Rated(true);
    for (bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept" : "not kept");
        gallery.result = kept;
        startRun();
        reachFinalScene();
        EXPECT_FALSE(active(GameState::FinalScene, "KeptPicture"));
        tap(GameState::FinalScene, "Buttons/Camera");
        world->runSeconds(0.25);
        EXPECT_EQ(active(GameState::FinalScene, "KeptPicture"), kept);
        world->runSeconds(0.6);
        EXPECT_EQ(active(GameState::FinalScene, "KeptPicture"), kept);
        world->runSeconds(2);
        EXPECT_FALSE(active(GameState::FinalScene, "KeptPicture"));
    }
    // Shared while the copy rests in its corner: the shared picture is the bathroom alone.
    gallery.result = true;
    tap(GameState::FinalScene, "Buttons/Camera");
    world->runSeconds(1);
    ASSERT_TRUE(active(GameState::FinalScene, "KeptPicture"));
    tap(GameState::FinalScene, "Buttons/Share");
    EXPECT_FALSE(active(GameState::FinalScene, "KeptPicture"));
    ASSERT_EQ(shareSheet.shared.size(), 1u);
}

TEST(KeptPictureCueTest, TheCopyIsThePictureInAnOutlinedWhiteFrame) {
    Image picture{8, 4, {}};
    for (int i = 0; i < 32; ++i) picture.rgb.insert(picture.rgb.end(), {std::uint8_t(i), 20, 30});
    int border = 0;
    Image copy = KeptPictureCue::FramedCopy(picture, 0.25f, &border);
    ASSERT_EQ(border, 2);
    ASSERT_EQ(copy.width, 12);
    ASSERT_EQ(copy.height, 8);
    const Color outline = Color{58 / 255.f, 42 / 255.f, 74 / 255.f, 1}, white{1, 1, 1, 1};
    EXPECT_EQ(copy.at(0, 0), outline);
    EXPECT_EQ(copy.at(11, 7), outline);
    EXPECT_EQ(copy.at(1, 1), white);
    EXPECT_EQ(copy.at(10, 4), white);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(copy.at(x + 2, y + 2), picture.at(x, y)) << x << "," << y;
    // A screen is shrunk first: the frame is a share of the copy's width.
    Image screen{1280, 720, std::vector<std::uint8_t>(std::size_t(1280) * 720 * 3, 90)};
    copy = KeptPictureCue::FramedCopy(screen, 0.035f, &border);
    EXPECT_EQ(border, 22);
    EXPECT_EQ(copy.width, KeptPictureCue::kCopyWidth + 44);
    EXPECT_EQ(copy.height, 360 + 44);
}

TEST_F(FinaleTest, ShareWritesTheScreenToOneFileAndOffersItTwice) {
    gm()->setGame_Rated(true);
    reachFinalScene();
    tap(GameState::FinalScene, "Buttons/Share");
    EXPECT_EQ(Log::count("Capture screen"), 1);
    // Captured at the end of the tap's frame: the logos, no buttons.
    ASSERT_EQ(screen.captured.size(), 1u);
    EXPECT_TRUE(DrawLog::has(screen.captured[0], "title_logo"));
    EXPECT_FALSE(DrawLog::has(screen.captured[0], "btn_share"));
    fs::path file = dir / "Scrubtopia2.png";
    ASSERT_EQ(shareSheet.shared.size(), 1u);
    const ShareRequest& r = shareSheet.shared[0];
    EXPECT_EQ(r.path, file.string());
    EXPECT_EQ(r.subject, "Scrubtopia2");
    EXPECT_EQ(r.message,
              "Hey, Checkout this awesome Scrubtopia2 game, its just amazing.\nmarket://details?id=com.example.scrub");
    EXPECT_TRUE(r.isImage);
    EXPECT_EQ(r.authority, "com.example.scrub");
    ASSERT_TRUE(fs::exists(file));

    world->runSeconds(0.6);
    EXPECT_FALSE(active(GameState::FinalScene, "Buttons"));
    world->runSeconds(0.15);
    EXPECT_TRUE(active(GameState::FinalScene, "Buttons"));
    EXPECT_FALSE(active(GameState::FinalScene, "Logos"));

    // A second share at another screen size replaces the same file (once the first has gone).
    world->runSeconds(GrownUpGate::kLinkOnItsWay);
    screen.width = 800;
    screen.height = 480;
    tap(GameState::FinalScene, "Buttons/Share");
    ASSERT_EQ(shareSheet.shared.size(), 2u);
    EXPECT_EQ(shareSheet.shared[1].path, file.string());
    std::size_t pngs = 0;
    for (auto& e : fs::directory_iterator(dir))
        pngs += e.path().extension() == ".png" || e.path().extension() == ".tmp";
    EXPECT_EQ(pngs, 1u);
    std::ifstream png(file, std::ios::binary);
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), 24);
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(be32(16), 800);
    EXPECT_EQ(be32(20), 480);
}

TEST_F(FinaleTest, AShareWhoseFileCannotBeWrittenOffersNothing) {
    gm()->setGame_Rated(true);
    reachFinalScene();
    fs::create_directories(dir / "Scrubtopia2.png" / "blocked");  // a folder where the file should go
    Log::clear();
    tap(GameState::FinalScene, "Buttons/Share");
    EXPECT_TRUE(shareSheet.shared.empty());
    EXPECT_EQ(logged("nothing shared"), 1);
    EXPECT_FALSE(fs::exists(dir / "Scrubtopia2.png.tmp"));
}

// The offer comes once the first celebration sound has played, not over the scene's start; it
// waits while something lies over the scene or a picture is taken, and a scene left before it
// leaves it to the next one.
TEST_F(FinaleTest, TheRatingOfferComesAfterTheCelebrationsFirstRound) {
    auto top = [&] { return nav()->NavigationStackPeek(); };
    reachFinalScene();
    const double start = world->time() - 2.0 / 60;
    while (world->time() < start + 4.1) world->runFrames(1);
    EXPECT_EQ(top(), GameState::FinalScene);
    EXPECT_EQ(playedAt("celebration").size(), 1u);
    world->runSeconds(0.2);
    EXPECT_EQ(top(), GameState::RateUs);
    EXPECT_TRUE(gm()->isRate);

    // Left before the offer: the next final scene of the run offers it.
    startRun();
    reachFinalScene();
    world->runSeconds(2);
    tap(GameState::FinalScene, "Buttons/Home");
    EXPECT_FALSE(gm()->isRate);
    nav()->PushPanel(GameState::CleaningScene);
    world->runFrames(1);
    nav()->PushPanel(GameState::FinalScene);
    world->runFrames(2);
    world->runSeconds(kOfferAfter);
    EXPECT_EQ(top(), GameState::RateUs);

    // The camera's picture is taken without the offer in it: it waits for the buttons to return.
    startRun();
    reachFinalScene();
    world->runSeconds(4.1);
    tap(GameState::FinalScene, "Buttons/Camera");
    world->runSeconds(0.2);
    EXPECT_EQ(top(), GameState::FinalScene);
    world->runSeconds(0.8);
    EXPECT_EQ(top(), GameState::RateUs);
    ASSERT_EQ(screen.captured.size(), 1u);
    EXPECT_FALSE(DrawLog::has(screen.captured[0], "btn_later"));

    // A grown-up gate open at the offer's time: the offer waits until it has gone.
    Settings::set("grownUpGate", "on");
    startRun();
    reachFinalScene();
    world->runSeconds(3.9);
    tap(GameState::FinalScene, "Buttons/Share");
    world->runSeconds(1);
    EXPECT_EQ(top(), GameState::GrownUpGate);
    world->pushInput({InputEvent::Kind::Back, {}});
    world->runFrames(1);
    EXPECT_EQ(top(), GameState::FinalScene);
    EXPECT_TRUE(shareSheet.shared.empty());
    world->runSeconds(0.6);
    EXPECT_EQ(top(), GameState::RateUs);

    // The feedback button before the offer: its panel is this run's offer, none follows.
    startRun();
    reachFinalScene();
    world->runSeconds(1);
    tap(GameState::FinalScene, "Buttons/Feedback");
    tap(GameState::RateUs, "PanelContainer/NotNow");
    world->runSeconds(kOfferAfter);
    EXPECT_EQ(top(), GameState::FinalScene);
}

// A waiting offer follows the scene's return to the top by its pause, however long the popup above
// it stayed; a scene that has gone listens no more (a push and pop after it must not reach it).
TEST_F(FinaleTest, AWaitingRatingOfferComesItsPauseAfterThePopupAboveTheSceneCloses) {
    auto top = [&] { return nav()->NavigationStackPeek(); };
    reachFinalScene();
    world->runSeconds(1);
    nav()->PushPanel(GameState::TryLaterVideoPopup);
    world->runSeconds(kOfferAfter + 2);
    EXPECT_EQ(top(), GameState::TryLaterVideoPopup);
    nav()->PopMenu();
    world->runSeconds(FinalScene::kOfferPause - 0.05);
    EXPECT_EQ(top(), GameState::FinalScene);
    world->runSeconds(0.1);
    EXPECT_EQ(top(), GameState::RateUs);
    EXPECT_TRUE(gm()->isRate);

    startRun();
    reachFinalScene();
    world->runSeconds(1);
    nav()->PushPanel(GameState::TryLaterVideoPopup);
    world->runSeconds(kOfferAfter);
    nav()->PopMenu();
    tap(GameState::FinalScene, "Buttons/Home");
    world->runFrames(2);
    nav()->PushPanel(GameState::TryLaterVideoPopup);
    nav()->PopMenu();
    world->runFrames(2);
    EXPECT_EQ(top(), GameState::MainMenu);
}

// The digits a gate's question asks for ("Tap seven, two, five", in words), or none when the text
// is not such a question.
std::vector<int> digitsAsked(const std::string& text) {
    static const std::vector<std::string> words = {"zero", "one", "two",   "three", "four",
                                                   "five", "six", "seven", "eight", "nine"};
    std::istringstream in(text);
    std::string word;
    if (!(in >> word) || word != "Tap") return {};
    std::vector<int> out;
    while (in >> word) {
        const bool last = word.back() != ',';
        if (!last) word.pop_back();
        auto it = std::find(words.begin(), words.end(), word);
        if (it == words.end()) return {};
        out.push_back(static_cast<int>(it - words.begin()));
        if (last && (in >> word)) return {};
    }
    return out;
}

// A fresh question each time, from the seeded source: three digits in words, each digit at each
// place; the pad shows the digits on their own buttons.
TEST_F(FinaleTest, TheGrownUpGateAsksForThreeDigitsInWords) {
    GrownUpGate* keeper = managers(*world).gate();
    ASSERT_NE(keeper, nullptr);
    std::set<std::string> texts;
    std::array<std::set<int>, GrownUpGate::kLength> seen;
    for (int i = 0; i < 400; ++i) {
        GrownUpGate::Question q = keeper->NewQuestion();
        const std::vector<int> asked = digitsAsked(q.text);
        ASSERT_EQ(asked, std::vector<int>(q.digits.begin(), q.digits.end())) << q.text;
        for (std::size_t k = 0; k < asked.size(); ++k) seen[k].insert(asked[k]);
        texts.insert(q.text);
    }
    EXPECT_GT(texts.size(), 300u);
    for (auto& place : seen) EXPECT_EQ(place.size(), 10u);

    Settings::set("grownUpGate", "on");
    reachRatingOffer();
    tap(GameState::RateUs, "PanelContainer/Rate");
    ASSERT_NE(gate(), nullptr);
    for (int d = 0; d < 10; ++d) {
        auto* label = gate()->digits[std::size_t(d)]->GetComponentInChildren<UILabel>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, std::to_string(d));
    }
    const auto right = gate()->buttonsToTap(true);
    ASSERT_EQ(right.size(), GrownUpGate::kLength);
    const std::vector<int> asked = digitsAsked(gate()->question->text);
    for (std::size_t k = 0; k < right.size(); ++k) EXPECT_EQ(right[k]->name(), std::to_string(asked[k]));
}

// Only the whole sequence, in order, lets the store link out; any wrong digit closes the gate at
// once and shuts it, the back key closes it without shutting it.
TEST_F(FinaleTest, TheGrownUpGateOpensOnlyForTheWholeSequenceInOrder) {
    enum Tap { Right, Wrong, Back };
    struct Case {
        std::vector<Tap> taps;
        bool opened, shut;
    } cases[] = {
        {{Right, Right, Right}, true, false}, {{Wrong}, false, true},
        {{Right, Wrong}, false, true},        {{Right, Right, Wrong}, false, true},
        {{Right, Right, Back}, false, false},
    };
    Settings::set("grownUpGate", "on");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case of " << c.taps.size() << " taps, opened " << c.opened);
        world.reset();
        prefs.reset();
        fs::remove_all(dir);
        fs::create_directories(dir);
        startRun();
        opener.opened.clear();
        reachRatingOffer();
        tap(GameState::RateUs, "PanelContainer/Rate");
        ASSERT_EQ(top(), GameState::GrownUpGate);
        GrownUpGatePopup* popup = gate();
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            if (c.taps[i] == Back) {
                world->pushInput({InputEvent::Kind::Back, {}});
                world->runFrames(1);
                continue;
            }
            ASSERT_EQ(top(), GameState::GrownUpGate) << "tap " << i;
            auto buttons = popup->buttonsToTap(c.taps[i] == Right);
            ASSERT_FALSE(buttons.empty());
            Vec3 p = buttons.front()->position();
            Vec2 at = worldToScreen(*world, {p.x, p.y});
            world->pushInput({InputEvent::Kind::PointerDown, at});
            world->pushInput({InputEvent::Kind::PointerUp, at});
            world->runFrames(1);
            if (c.taps[i] == Right && i + 1 < GrownUpGate::kLength) {
                EXPECT_TRUE(popup->marks[i]->activeSelf()) << "the mark of digit " << i;
            }
        }
        EXPECT_EQ(opener.opened.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(PlayerPrefs(*world).GetInt("GAME_RATED", 0), c.opened ? 1 : 0);
        EXPECT_EQ(top(), c.opened ? GameState::FinalScene : GameState::RateUs);
        EXPECT_EQ(managers(*world).gate()->shutFor() > 0, c.shut);
        EXPECT_EQ(managers(*world).gate()->passed(), c.opened ? 1 : 0);
    }
}

// After a wrong digit every gated button refuses for ten seconds of the game running, even paused,
// with the soft "no" and a clock on the button that asked; then the gate asks again.
TEST_F(FinaleTest, AWrongDigitKeepsEveryGateShutForTenSecondsWithAClockOnTheButton) {
    Settings::set("grownUpGate", "on");
    reachRatingOffer();
    tap(GameState::RateUs, "PanelContainer/Rate");
    ASSERT_NE(gate(), nullptr);
    auto wrong = gate()->buttonsToTap(false);
    ASSERT_EQ(wrong.size(), 1u);
    Vec3 p = wrong[0]->position();
    world->pushInput({InputEvent::Kind::PointerDown, worldToScreen(*world, {p.x, p.y})});
    world->pushInput({InputEvent::Kind::PointerUp, worldToScreen(*world, {p.x, p.y})});
    world->runFrames(1);
    ASSERT_EQ(top(), GameState::RateUs);
    GrownUpGate* keeper = managers(*world).gate();
    EXPECT_NEAR(keeper->shutFor(), GrownUpGate::kShutFor, 0.05);
    auto clockOn = [&](const std::string& path) { return find(GameState::RateUs, path + "/GateClock"); };
    ASSERT_NE(clockOn("PanelContainer/Rate"), nullptr);
    EXPECT_EQ(clockOn("PanelContainer/Mail"), nullptr);

    // The mail asks too while it is shut: refused, with its own clock; the game paused counts.
    world->setTimeScale(0);
    world->runSeconds(4);
    const float turned = clockOn("PanelContainer/Rate")->child(0)->localRotation.z;
    EXPECT_NEAR(turned, -360.f * 4.f / 10.f, 3.f);
    tap(GameState::RateUs, "PanelContainer/Mail");
    EXPECT_EQ(top(), GameState::RateUs);
    EXPECT_TRUE(opener.opened.empty());
    ASSERT_NE(clockOn("PanelContainer/Mail"), nullptr);
    auto* wiggle = find(GameState::RateUs, "PanelContainer/Mail")->GetComponent<TweenWiggle>();
    ASSERT_NE(wiggle, nullptr);
    EXPECT_TRUE(wiggle->isWiggling());
    EXPECT_NEAR(clockOn("PanelContainer/Mail")->child(0)->localRotation.z, turned, 3.f);
    EXPECT_EQ(keeper->opened(), 1);

    world->runSeconds(6.1);
    world->setTimeScale(1);
    world->runFrames(1);
    EXPECT_EQ(keeper->shutFor(), 0);
    EXPECT_EQ(clockOn("PanelContainer/Rate"), nullptr);
    EXPECT_EQ(clockOn("PanelContainer/Mail"), nullptr);
    // A paused game's gate grows in and answers all the same.
    world->setTimeScale(0);
    tap(GameState::RateUs, "PanelContainer/Mail");
    EXPECT_EQ(top(), GameState::GrownUpGate);
    EXPECT_EQ(keeper->opened(), 2);
    world->runSeconds(0.1);
    EXPECT_GT(find(GameState::GrownUpGate, "Card")->localScale.x, 0.3f);
    EXPECT_LT(find(GameState::GrownUpGate, "Card")->localScale.x, 0.99f);
    world->runSeconds(0.4);
    EXPECT_FLOAT_EQ(find(GameState::GrownUpGate, "Card")->localScale.x, 1);
    for (GameObject* b : gate()->buttonsToTap(true)) {
        Vec3 at = b->position();
        world->pushInput({InputEvent::Kind::PointerDown, worldToScreen(*world, {at.x, at.y})});
        world->pushInput({InputEvent::Kind::PointerUp, worldToScreen(*world, {at.x, at.y})});
    }
    world->runFrames(1);
    EXPECT_EQ(opener.opened.size(), 1u);
    world->setTimeScale(1);
}

// Wrong answers in a row keep the gate shut ever longer, up to a limit; a right answer, or a calm
// minute after it opened again, brings it back to ten seconds. The clock's hand goes once round
// over the whole wait.
TEST_F(FinaleTest, WrongAnswersInARowShutTheGateLongerUntilARightOneOrACalmMinute) {
    struct Step {
        double calm;  // seconds left alone after the gate opened again, before the next ask
        bool right;
        double shut;  // how long it is shut after the answer
    } steps[] = {
        {0, false, 10}, {0, false, 20}, {0, false, 40}, {0, false, 80},  {0, false, 80},
        {0, true, 0},   {0, false, 10}, {0, false, 20}, {61, false, 10}, {30, false, 20},
    };
    Settings::set("grownUpGate", "on");
    reachRatingOffer();
    GrownUpGate* keeper = managers(*world).gate();
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(::testing::Message() << "answer " << i);
        world->runSeconds(keeper->shutFor() + GrownUpGate::kLinkOnItsWay + steps[i].calm);
        tap(GameState::RateUs, "PanelContainer/Mail");
        ASSERT_EQ(top(), GameState::GrownUpGate);
        for (GameObject* b : gate()->buttonsToTap(steps[i].right)) {
            Vec3 p = b->position();
            world->pushInput({InputEvent::Kind::PointerDown, worldToScreen(*world, {p.x, p.y})});
            world->pushInput({InputEvent::Kind::PointerUp, worldToScreen(*world, {p.x, p.y})});
        }
        world->runFrames(1);
        ASSERT_EQ(top(), GameState::RateUs);
        EXPECT_NEAR(keeper->shutFor(), steps[i].shut, 0.05);
        if (steps[i].shut > 0) {
            world->runSeconds(steps[i].shut / 4);
            GameObject* clock = find(GameState::RateUs, "PanelContainer/Mail/GateClock");
            ASSERT_NE(clock, nullptr);
            EXPECT_NEAR(clock->child(0)->localRotation.z, -90.f, 3.f);
        }
    }
    EXPECT_EQ(opener.opened.size(), 1u);
}

}  // namespace
