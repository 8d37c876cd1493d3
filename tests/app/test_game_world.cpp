#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/scene.hpp"
#include "support/test_world.hpp"
#include "ui/widgets.hpp"

using namespace scrub;
using GameState = GameNavigationController::GameState;

namespace {

struct GameWorld : test::WorldTest {
    void SetUp() override { ASSERT_TRUE(loadGame()); }
};

// The real scene, played as a new player would: consent first, then the menu; any screen can be
// shown directly and tapped by path.
TEST_F(GameWorld, TheRealSceneStartsAtConsentAndItsScreensAnswerTaps) {
    seconds(0.5);
    EXPECT_EQ(state(), "GDPRConsentPopup");
    ASSERT_TRUE(tap("PanelContainer/Agree"));
    EXPECT_EQ(state(), "GrownUpGate");
    EXPECT_FALSE(prefs.HasKey("ADS_ENABLED"));
    ASSERT_TRUE(answerGate());
    EXPECT_EQ(prefs.GetInt("ADS_ENABLED"), 1);
    seconds(1.2);
    EXPECT_EQ(state(), "MainMenu");

    ASSERT_TRUE(show(GameState::PrivacyPolicy));
    ASSERT_TRUE(tap("Card/Ok"));
    seconds(0.5);
    EXPECT_EQ(state(), "MainMenu");
    EXPECT_GE(played("button_click"), 1);

    std::uint64_t before = world.physicsStepCount();
    steps(4);
    EXPECT_EQ(world.physicsStepCount(), before + 4);
}

TEST_F(GameWorld, ExpectedErrorLinesAreFoundAndMissingOnesListTheErrors) {
    frames(2);
    EXPECT_FALSE(Application(world).OpenURL("http://example.org/"));
    EXPECT_TRUE(loggedError("refusing link with an unexpected scheme: http://example.org/"));
    auto missing = loggedError("no such line");
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("refusing link"), std::string::npos);
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(outbox.of("url").size(), 1u);
    EXPECT_FALSE(tap("No/Such/Button"));
}

// A picture drawn at a shape far from its own is the wrong picture: a framed panel squashed into a
// bar gets flattened round ends and an outline twice as thick on two sides. Every texture of every
// screen (the scene's and each template's) keeps within two and a half times its picture's
// proportions (the basin's foam is spread 2.2 times wide); flat fills made to be stretched are left
// out.
TEST_F(GameWorld, EveryPictureIsDrawnNearItsOwnShape) {
    namespace fs = std::filesystem;
    const std::string assets = SCRUB_SOURCE_DIR "/assets";
    auto ownAspect = [&](const std::string& name) {
        std::ifstream in(assets + "/art/" + name + ".svg");
        std::string head(400, '\0');
        in.read(head.data(), std::streamsize(head.size()));
        std::smatch m;
        static const std::regex size(R"re(<svg[^>]* width="([0-9.]+)" height="([0-9.]+)")re");
        return std::regex_search(head, m, size) ? std::stof(m[1]) / std::stof(m[2]) : 0.f;
    };
    std::vector<GameObject*> roots{&world.root()};
    // A template with an abstract part is only ever included (the washing layout); its pictures are
    // seen in the screens that include it.
    auto buildable = [](const Template& t) {
        for (const ObjectDesc& o : t.objects)
            for (const ComponentDesc& c : o.components)
                if (c.cls->abstract()) return false;
        return true;
    };
    for (const auto& f : fs::directory_iterator(assets + "/scene/panels"))
        if (const Template* t = loader.find(f.path().stem().string()); t && buildable(*t))
            roots.push_back(loader.prototype(*t));
    int seen = 0;
    std::ostringstream wrong;
    for (GameObject* r : roots)
        for (UITexture* tex : r->GetComponentsInChildren<UITexture>()) {
            const std::string& name = tex->mainTexture.name;
            if (name.empty() || name == "white" || tex->width <= 0 || tex->height <= 0) continue;
            float own = ownAspect(name);
            if (own <= 0) continue;
            ++seen;
            float drawn = float(tex->width) / float(tex->height);
            if (drawn / own > 2.5f || own / drawn > 2.5f)
                wrong << r->name() << "/" << tex->gameObject().name() << ": " << name << " (" << own << ") drawn "
                      << tex->width << "x" << tex->height << "\n";
        }
    EXPECT_GT(seen, 0);
    EXPECT_EQ(wrong.str(), "");
}

// A taller screen's room goes to the fixture being washed: at 4:3 it is drawn at least a fifth
// larger than at 16:9 (the tools with it, so they meet it where they did), and lies between the
// progress bar above and the tray below.
TEST_F(GameWorld, AtFourToThreeTheFixtureGrowsIntoTheRoomBetweenBarAndTray) {
    auto box = [](const UIWidget& w) {
        Quad q = w.screenQuad();
        return ClipRect{q.cx - std::abs(q.w) / 2, q.cy - std::abs(q.h) / 2, q.cx + std::abs(q.w) / 2,
                        q.cy + std::abs(q.h) / 2};
    };
    auto biggest = [&](GameObject& under) {
        const UITexture* best = nullptr;
        float area = 0;
        for (UITexture* t : under.GetComponentsInChildren<UITexture>()) {
            ClipRect b = box(*t);
            float a = (b.x1 - b.x0) * (b.y1 - b.y0);
            if (t->gameObject().activeInHierarchy() && t->finalAlpha() > 0 && a > area) best = t, area = a;
        }
        return best;
    };
    seconds(0.5);
    ASSERT_TRUE(tap("PanelContainer/Agree"));
    seconds(1.2);
    for (GameState s : {GameState::WashingScene, GameState::WashingScene2, GameState::WashingScene3}) {
        SCOPED_TRACE(int(s));
        ASSERT_TRUE(show(s));
        float height[2] = {};
        for (int i = 0; i < 2; ++i) {
            world.setScreenSize(1280, i ? 960 : 720);
            frames(2);
            GameObject *fixture = find("Fixture"), *tools = find("Tools"), *tray = find("Tray"),
                       *bar = find("Progress");
            ASSERT_TRUE(fixture && tools && tray && bar);
            const UITexture* picture = biggest(*fixture);
            ASSERT_NE(picture, nullptr);
            ClipRect f = box(*picture);
            height[i] = f.y1 - f.y0;
            if (i) {
                EXPECT_GE(f.y0, box(*bar->GetComponent<UITexture>()).y1);
                EXPECT_LE(f.y1, box(*tray->GetComponent<UITexture>()).y0);
            }
            EXPECT_FLOAT_EQ(tools->lossyScale().x, fixture->lossyScale().x);
        }
        EXPECT_GE(height[1], 1.2f * height[0]);
        world.setScreenSize(kDesignWidth, kDesignHeight);
        frames(1);
    }
}

}  // namespace
