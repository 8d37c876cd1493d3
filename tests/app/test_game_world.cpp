/*
 * Loads the game's scene for each test and drives it by waiting, showing screens and tapping
 * paths, then reads the state name, preferences, sounds and log. The second test turns to what the
 * helpers themselves answer when a line or a button is not there.
 */
#include <gtest/gtest.h>

#include "support/test_world.hpp"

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
    EXPECT_EQ(prefs.GetInt("ADS_ENABLED"), 1);
    seconds(1.2);
    EXPECT_EQ(state(), "MainMenu");

    ASSERT_TRUE(show(GameState::PrivacyPolicy));
    ASSERT_TRUE(tap("Card/Ok"));
    seconds(0.5);
    EXPECT_EQ(state(), "MainMenu");
    EXPECT_GE(played("button_click"), 1);

    // Frames have already run physics by now, so the count is compared with its value just before
    // the four steps.
    std::uint64_t before = world.physicsStepCount();
    steps(4);
    EXPECT_EQ(world.physicsStepCount(), before + 4);
}

TEST_F(GameWorld, ExpectedErrorLinesAreFoundAndMissingOnesListTheErrors) {
    frames(2);
    EXPECT_FALSE(Application::OpenURL("http://example.org/"));
    EXPECT_TRUE(loggedError("refusing link with an unexpected scheme: http://example.org/"));
    auto missing = loggedError("no such line");
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("refusing link"), std::string::npos);
    EXPECT_TRUE(opener.opened.empty());
    // The refused link never reaches the opener, yet the outbox still holds one record of it.
    EXPECT_EQ(outbox.of("url").size(), 1u);
    EXPECT_FALSE(tap("No/Such/Button"));
}

}  // namespace
