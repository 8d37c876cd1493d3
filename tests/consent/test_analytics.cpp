/*
 * Checks that analytics records reach analytics.jsonl only while reporting is switched on, and
 * that one wrapper per world owns the reporting. The fixture loads a scene with client and wrapper
 * both disabled, and tests toggle them through the GameManager, log through the static
 * GoogleAnalytics calls and read the file back as JSON. Order matters: a frame must run after
 * enabling before the expected session_start comes ahead of the first report. A separate test
 * covers a world with no wrapper, and the last one pins constants.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "consent/constants.hpp"
#include "consent/google_analytics.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "services/prefs.hpp"
#include "support/test_world.hpp"

using namespace scrub;
namespace fs = std::filesystem;

namespace {

// Both analytics components start disabled, so a test has to enable them through the GameManager
// before it can expect output.
const char* kScene = R"({"objects": [
  {"name": "Game Manager", "tag": "GameManager", "components": [{"type": "GameManager", "analytics": "/Analytics"}]},
  {"name": "Analytics", "components": [{"type": "AnalyticsClient", "enabled": false},
                                       {"type": "GoogleAnalytics", "enabled": false, "GAComponent": "/Analytics"}]}]})";

struct AnalyticsTest : scrub::test::WorldTest {
    // A copy taken while the fixture is constructed, after its base; later changes to dataDir
    // would not show here.
    const fs::path dir = dataDir;
    GameManager* gm = nullptr;

    void SetUp() override {
        // A fixed time lets tests compare whole records, including the "t" field.
        clock.set(1700000000);
        ASSERT_TRUE(loader.loadSceneText(kScene, "scene.json")) << loader.error();
        gm = managers(world).game();
        world.runFrames(2);
    }

    // Rereads the file on each call. A missing file gives an empty list, while a malformed line
    // throws from parse and fails the test.
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<std::string> types() const {
        std::vector<std::string> out;
        // A record without a type shows up as "?", so it breaks the comparison instead of
        // vanishing from the list.
        for (auto& l : lines()) out.push_back(l.value("type", "?"));
        return out;
    }
};

TEST_F(AnalyticsTest, NothingIsRecordedBeforeConsentSwitchesAnalyticsOn) {
    GoogleAnalytics::LogScreenView(world, "MainMenu");
    GoogleAnalytics::LogEvent(world, "Feedback", "Not Now", "Button Clicked", 0);
    // Shut down before looking, so that a record written on the way out would be caught too.
    world.shutdown();
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, SwitchedOnItOpensASessionAndReportsUntilSwitchedOff) {
    gm->OnAnalyticsComponentEnable();
    // One frame with analytics enabled, so the session opens before the first report.
    world.step(1.0 / 60);
    GoogleAnalytics::LogScreenView(world, "MainMenu");
    GoogleAnalytics::LogEvent(world, "GDPR", "GDPR WITHDRAWAL", "Agree", 0);
    GoogleAnalytics::LogEvent(world, "Feedback", "Not Now", "", -5);
    auto l = lines();
    // One session_start, one screen and two events. ASSERT stops the test here if the count is
    // off, since the lines below index up to l[3].
    ASSERT_EQ(l.size(), 4u);
    // Compares the whole object, so an extra or missing key fails as well as a wrong value.
    EXPECT_EQ(l[0], (nlohmann::json{{"t", 1700000000}, {"type", "session_start"}}));
    EXPECT_EQ(l[1], (nlohmann::json{{"t", 1700000000}, {"type", "screen"}, {"name", "MainMenu"}}));
    EXPECT_EQ(l[2], (nlohmann::json{{"t", 1700000000},
                                    {"type", "event"},
                                    {"category", "GDPR"},
                                    {"action", "GDPR WITHDRAWAL"},
                                    {"label", "Agree"},
                                    {"value", 0}}));
    // An empty label is still written as a key, and a negative value keeps its sign.
    EXPECT_EQ(l[3]["label"], "");
    EXPECT_EQ(l[3]["value"].get<std::int64_t>(), -5);

    gm->OnAnalyticsComponentDisable();
    GoogleAnalytics::LogScreenView(world, "Final Screen");
    EXPECT_EQ(lines().size(), 4u);
    // The wrapper's own switch is enough to stop reports.
    world.find("/Analytics")->GetComponent<AnalyticsClient>()->setEnabled(true);
    // Only the client is enabled again here; the wrapper is still off, so the count stays at four.
    GoogleAnalytics::LogScreenView(world, "Final Screen");
    EXPECT_EQ(lines().size(), 4u);

    // Consent again: reports resume; the session was opened once, on the first live frame.
    gm->OnAnalyticsComponentEnable();
    world.step(1.0 / 60);
    GoogleAnalytics::LogScreenView(world, "Final Screen");
    world.shutdown();
    // The four earlier records, one screen after the second consent, and the stop written by
    // shutdown. The two screens logged while switched off are absent, and there is no second
    // session_start.
    EXPECT_EQ(types(),
              (std::vector<std::string>{"session_start", "screen", "event", "event", "screen", "session_stop"}));
}

TEST_F(AnalyticsTest, ASecondWrapperRemovesItselfAndReportsStayWithTheFirstClient) {
    AnalyticsClient* first = GoogleAnalytics::googleAnalytics(world);
    ASSERT_EQ(first, world.find("/Analytics")->GetComponent<AnalyticsClient>());
    EXPECT_TRUE(world.find("/Analytics")->keepAlive());
    ASSERT_TRUE(loader.loadTemplateText("more", R"({"name": "More Analytics", "components": [
        {"type": "AnalyticsClient"}, {"type": "GoogleAnalytics", "GAComponent": "."}]})",
                                        "more.json"))
        << loader.error();
    GameObject* spare = loader.instantiate(*loader.find("more"), nullptr);
    // Checked before any frame runs: the duplicate is already marked destroyed when instantiate
    // returns. The step below takes it out of the world, so spare should not be used after that.
    ASSERT_TRUE(spare->destroyed());
    world.step(1.0 / 60);
    EXPECT_EQ(world.find("/More Analytics"), nullptr);
    EXPECT_EQ(GoogleAnalytics::googleAnalytics(world), first);
    // The manager's registration must also still point at the first wrapper, not just the client
    // lookup.
    EXPECT_EQ(managers(world).analytics(), world.find("/Analytics")->GetComponent<GoogleAnalytics>());
}

TEST(AnalyticsWithoutWrapper, ReportsBeforeAnyWrapperWokeSendNothing) {
    const fs::path dir = fs::temp_directory_path() / "scrub-analytics-no-wrapper";
    // Clears leftovers from an earlier run, which would otherwise make the final existence check
    // fail.
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The inner scope destroys the world before the file check, so output written during
        // teardown would count as well.
        World world;
        world.services.dataDir = dir.string();
        // A live client alone is not enough: reports go only through a woken wrapper.
        world.createObject("Client")->AddComponent<AnalyticsClient>();
        GoogleAnalytics::LogScreenView(world, "MainMenu");
        GoogleAnalytics::LogEvent(world, "a", "b", "c", 1);
        EXPECT_EQ(GoogleAnalytics::googleAnalytics(world), nullptr);
        EXPECT_EQ(managers(world).analytics(), nullptr);
    }
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
    fs::remove_all(dir);
}

TEST(Constants, NameAndBundleId) {
    EXPECT_STREQ(Constants::GAME_NAME, "Scrubtopia2");
    EXPECT_STREQ(Constants::GA_CATEGORY_FEEDBACK, "Feedback");
    EXPECT_STREQ(Constants::GA_ACTION_NOTNOW, "Not Now");
    EXPECT_STREQ(Constants::GA_LABEL_CB_DL_AD_Failed, "CB DL Ad Failed");
    // Set before the call because GAME_BUNDLE_ID() reads the setting; the clear afterwards keeps
    // the value from leaking into other tests.
    Settings::set("packageIdentifier", "com.example.test");
    EXPECT_EQ(Constants::GAME_BUNDLE_ID(), "com.example.test");
    Settings::clear();
}

}  // namespace
