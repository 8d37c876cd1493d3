/*
 * Checks how a singleton type finds, creates and loses its instance within a world, and then how
 * GameManager, which is looked up the same way, behaves in a loaded scene. The singleton tests use
 * two bare component types, so that the lookup is tested by itself. The GameManager tests call
 * load(), which builds a scene from JSON text and keeps a pointer to the manager found there. They
 * then read the effects from the preferences, the log, the notification outbox and the world's
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "consent/analytics_client.hpp"
#include "consent/google_analytics.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "services/prefs.hpp"
#include "support/test_world.hpp"

namespace scrub::test {

// Two bare singleton types, to show that each type keeps its own state.
class Keeper : public Singleton<Keeper> {
    SCRUB_COMPONENT(Keeper)
};
class OtherKeeper : public Singleton<OtherKeeper> {
    SCRUB_COMPONENT(OtherKeeper)
};
SCRUB_DEFINE_COMPONENT(Keeper, Singleton<Keeper>, nullptr)
SCRUB_DEFINE_COMPONENT(OtherKeeper, Singleton<OtherKeeper>, nullptr)

}  // namespace scrub::test

using namespace scrub;
using scrub::test::Keeper;
using scrub::test::OtherKeeper;

namespace {

const char* kQuittingWarning =
    "[Singleton] Instance 'Keeper' already destroyed on application quit. Won't create again - returning null.";
// The text is compared with the logged message as it stands, spelling included, so the two have to
// change together.
const char* kTooManyError =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the scene "
    "might fix it.";

using SingletonTest = scrub::test::WorldTest;

TEST_F(SingletonTest, CreatesAKeptInstanceWhenTheSceneHasNone) {
    Keeper* k = Keeper::Instance(world);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->gameObject().name(), "(singleton) Keeper");
    EXPECT_TRUE(k->gameObject().keepAlive());
    EXPECT_TRUE(k->gameObject().activeInHierarchy());
    EXPECT_TRUE(
        Log::contains("[Singleton] An instance of Keeper is needed in the scene, so '(singleton) Keeper' was "
                      "created with DontDestroyOnLoad.",
                      LogLevel::Info));
    // The number of log lines before the second lookup is kept to show that a repeated lookup
    // returns the same instance without creating or logging anything more.
    const std::size_t lines = Log::records().size();
    EXPECT_EQ(Keeper::Instance(world), k);
    EXPECT_EQ(Log::records().size(), lines);
    EXPECT_EQ(world.CountObjectsOfType<Keeper>(), 1);
}

TEST_F(SingletonTest, UsesTheSceneInstanceAndComplainsAboutTwo) {
    Keeper* first = world.createObject("Holder")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(world), first);
    EXPECT_TRUE(Log::contains("[Singleton] Using instance already created: Holder", LogLevel::Info));

    // With two instances in the scene the lookup still returns the first one created, A, and
    // reports the second as an error instead of failing.
    OtherKeeper* a = world.createObject("A")->AddComponent<OtherKeeper>();
    world.createObject("B")->AddComponent<OtherKeeper>();
    EXPECT_EQ(OtherKeeper::Instance(world), a);
    EXPECT_TRUE(Log::contains(kTooManyError, LogLevel::Error));
    // Nothing is destroyed or created by the lookup itself.
    world.step(1.0 / 60);
    EXPECT_EQ(world.CountObjectsOfType<OtherKeeper>(), 2);
}

// Once its instance has been destroyed, a type's lookup returns null and does not build a
// replacement, so code that runs late in a shutdown cannot bring the object back. The flag is kept
// per type, which is why OtherKeeper still finds its own instance.
TEST_F(SingletonTest, DestroyedInstanceIsGoneForItsTypeOnly) {
    Keeper* k = Keeper::Instance(world);
    OtherKeeper* other = OtherKeeper::Instance(world);
    world.Destroy(&k->gameObject());
    world.step(1.0 / 60);
    EXPECT_TRUE(Keeper::applicationIsQuitting(world));
    Log::clear();
    EXPECT_EQ(Keeper::Instance(world), nullptr);
    EXPECT_TRUE(Log::contains(kQuittingWarning, LogLevel::Warning));
    EXPECT_EQ(world.CountObjectsOfType<Keeper>(), 0);
    EXPECT_FALSE(OtherKeeper::applicationIsQuitting(world));
    EXPECT_EQ(OtherKeeper::Instance(world), other);
}

TEST_F(SingletonTest, ANewWorldStartsFromNoInstance) {
    Keeper* mine = Keeper::Instance(world);
    // The call returns a reference to this world's flag, so the test can set it directly without
    // destroying the instance.
    Keeper::applicationIsQuitting(world) = true;
    {
        World next;
        EXPECT_FALSE(Keeper::applicationIsQuitting(next));
        Keeper* k = Keeper::Instance(next);
        ASSERT_NE(k, nullptr);
        EXPECT_NE(k, mine);
        EXPECT_EQ(&k->gameObject().world(), &next);
        // Each world keeps its own: the first one's is still over while the second one lives.
        EXPECT_EQ(Keeper::Instance(world), nullptr);
    }
    // Checked after the second world has been destroyed: neither its life nor its end resets the
    // flag of the first.
    EXPECT_TRUE(Keeper::applicationIsQuitting(world));
}

// isSoundPaused is true here so that finding it false after loading proves that the manager resets
// it on waking. Both analytics components start disabled, so switching them on is a visible
// change.
const char* kManagerScene = R"({"objects": [
  {"name": "Game Manager", "tag": "GameManager",
   "components": [{"type": "GameManager", "analytics": "/Analytics", "isSoundPaused": true}]},
  {"name": "Analytics", "components": [{"type": "AnalyticsClient", "enabled": false},
                                       {"type": "GoogleAnalytics", "enabled": false, "GAComponent": "/Analytics"}]}]})";

struct GameManagerTest : scrub::test::WorldTest {
    GameManager* gm = nullptr;
    // Expects the scene to hold a GameManager. The pointer it keeps is good only until that object
    // is destroyed, so a test that destroys the manager must not use gm afterwards.
    void load(const char* scene) {
        ASSERT_TRUE(loader.loadSceneText(scene, "scene.json")) << loader.error();
        gm = world.FindObjectOfType<GameManager>();
        ASSERT_NE(gm, nullptr);
    }
};

TEST_F(GameManagerTest, WakesKeptWithTheCatalogueAndRemindsOnItsFirstFrame) {
    load(kManagerScene);
    EXPECT_TRUE(gm->gameObject().keepAlive());
    EXPECT_FALSE(gm->isSoundPaused);
    EXPECT_EQ(managers(world).game(), gm);
    EXPECT_TRUE(Log::contains("[Singleton] Using instance already created: Game Manager", LogLevel::Info));
    std::set<std::string> lockKeys;
    for (const FixtureKind& k : fixtureKinds()) EXPECT_EQ(gm->fixture(k).dictionary.keys(), k.modelKeys) << k.name;
    EXPECT_EQ(gm->harpicDictionary.size(), 5u);
    EXPECT_EQ(gm->brushDictionary.size(), 5u);
    EXPECT_EQ(gm->SelectionItemDictionary.size(), fixtureKinds().size());
    // Collects the lock keys of the whole catalogue in a set, where a key shared by two items
    // counts once. If the number of stored preferences is equal, waking has written one entry for
    // each key and nothing else.
    for (const ItemDictionary* d : gm->catalogue())
        for (const auto& [key, item] : *d) lockKeys.insert(item->lockKey());
    EXPECT_EQ(prefs.values().size(), lockKeys.size());

    // Nothing is sent while the scene loads; the reminder appears once frames have run. Without
    // this check, a reminder sent on waking would pass as well.
    EXPECT_TRUE(outbox.of("notification").empty());
    world.runFrames(2);
    // The general reminder, every field as the device's service gets it.
    auto sent = outbox.of("notification");
    ASSERT_EQ(sent.size(), 1u);
    NotificationRequest r;
    std::string why;
    ASSERT_TRUE(fromJson(sent[0], r, why)) << why;
    EXPECT_EQ(r.id, 2222);
    // 28800 seconds is 8 hours of 3600 seconds.
    EXPECT_EQ(r.delaySeconds, 28800);
    EXPECT_EQ(r.title, "Scrubtopia");
    // The message is drawn at random, so whichever of the listed texts turns up is accepted.
    EXPECT_NE(std::find(std::begin(GameManager::kGeneralReminderMessages),
                        std::end(GameManager::kGeneralReminderMessages), r.message),
              std::end(GameManager::kGeneralReminderMessages));
    EXPECT_EQ(std::vector<int>(r.colour, r.colour + 4), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_TRUE(r.sound && r.vibrate && r.lights);
    EXPECT_EQ(r.largeIcon, "");
    EXPECT_EQ(r.smallIcon, "notify_icon_small");
    EXPECT_EQ(r.delivery, NotificationDelivery::Inexact);
    ASSERT_EQ(notifier.pending().size(), 1u);
    // The due time is absolute, the clock's present time plus the delay, so the check relies on
    // the test clock standing where it was when the reminder was scheduled.
    EXPECT_EQ(notifier.pending()[0].due, clock.now() + 28800);
}

// Each start draws the message from the world's one seeded random source.
TEST_F(GameManagerTest, OverManySeededStartsEachReminderMessageIsPickedAboutAThirdOfTheTime) {
    load(kManagerScene);
    std::map<std::string, int> picked;
    const int starts = 3000;
    for (int seed = 0; seed < starts; ++seed) {
        // Seeding anew before each call makes it stand for a separate start. Each call adds a
        // record to the outbox, so the last record is the one just sent.
        world.seed(static_cast<std::uint32_t>(seed));
        gm->ScheduleLocalNotification();
        picked[outbox.records().back().at("message").get<std::string>()]++;
    }
    // Must hold before the loop below: if a sent text were not in the list, picked[m] would create
    // a 0 for the unmatched message, far outside the accepted 870 to 1130.
    ASSERT_EQ(picked.size(), 3u);
    // A third is 1000; five standard deviations (about 26 each) either way.
    for (const char* m : GameManager::kGeneralReminderMessages) EXPECT_NEAR(picked[m], starts / 3, 130) << m;
    // The same seed picks the same message.
    world.seed(7);
    gm->ScheduleLocalNotification();
    std::string a = outbox.records().back().at("message");
    world.seed(7);
    gm->ScheduleLocalNotification();
    EXPECT_EQ(outbox.records().back().at("message"), a);
}

// The manager that woke first stays, and the later one removes itself. Its removal must not mark
// the type as gone, or lookups would return null while the first manager is still at work.
TEST_F(GameManagerTest, TaggedDuplicateDestroysItselfAndTheFirstKeepsWorking) {
    load(R"({"objects": [
      {"name": "First", "tag": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "Second", "tag": "GameManager", "components": [{"type": "GameManager"}]}]})");
    GameManager* first = gm;
    EXPECT_TRUE(first->gameObject().keepAlive());
    // The duplicate is still found here because destruction takes effect during the next step, so
    // its absence is checked after that step.
    EXPECT_FALSE(world.find("/Second")->keepAlive());
    world.step(1.0 / 60);
    EXPECT_EQ(world.find("/Second"), nullptr);
    EXPECT_EQ(world.CountObjectsOfType<GameManager>(), 1);
    EXPECT_FALSE(GameManager::applicationIsQuitting(world));
    EXPECT_EQ(managers(world).game(), first);
}

// The counterpart of the duplicate case: here no other manager is left, so the flag is set and the
// lookup ends with a warning and null.
TEST_F(GameManagerTest, DestroyingTheLastTaggedManagerEndsTheLookup) {
    load(kManagerScene);
    world.Destroy(&gm->gameObject());
    world.step(1.0 / 60);
    EXPECT_TRUE(GameManager::applicationIsQuitting(world));
    EXPECT_EQ(managers(world).game(), nullptr);
    EXPECT_TRUE(
        Log::contains("[Singleton] Instance 'GameManager' already destroyed on application quit. Won't create "
                      "again - returning null.",
                      LogLevel::Warning));
}

// Plain function pointers are enough because the lambdas in the table capture nothing; the manager
// is passed in at each call.
struct FlagCase {
    const char* key;
    bool (*get)(const GameManager&);
    void (*set)(GameManager&, bool);
};

TEST_F(GameManagerTest, ConsentAndRatedAreIntegerPreferences) {
    load(kManagerScene);
    const FlagCase cases[] = {
        {"ADS_ENABLED", [](const GameManager& g) { return g.Ads_Enabled(); },
         [](GameManager& g, bool on) { g.setAds_Enabled(on); }},
        {"GAME_RATED", [](const GameManager& g) { return g.Game_Rated(); },
         [](GameManager& g, bool on) { g.setGame_Rated(on); }},
    };
    // Pins the key texts themselves, since values already stored under these names would no longer
    // be found if a constant changed.
    EXPECT_STREQ(GameManager::ADS_ENABLED, "ADS_ENABLED");
    EXPECT_STREQ(GameManager::GAME_RATED, "GAME_RATED");
    for (auto& c : cases) {
        // Nothing has been stored yet, so a missing key must read as false. The reads with a
        // default of -1 below then prove that the setter really wrote 1 or 0.
        EXPECT_FALSE(c.get(*gm)) << c.key;
        c.set(*gm, true);
        EXPECT_EQ(prefs.GetInt(c.key, -1), 1) << c.key;
        EXPECT_TRUE(c.get(*gm)) << c.key;
        c.set(*gm, false);
        EXPECT_EQ(prefs.GetInt(c.key, -1), 0) << c.key;
        EXPECT_FALSE(c.get(*gm)) << c.key;
        // Any value other than 0 counts as true: 7 is neither of the values the setter writes, yet
        // the getter returns true.
        prefs.SetInt(c.key, 7);
        EXPECT_TRUE(c.get(*gm)) << c.key;
    }
}

TEST_F(GameManagerTest, PauseStopsGameTimeAndUnpauseRestoresIt) {
    load(kManagerScene);
    gm->PauseGame();
    EXPECT_TRUE(gm->isPaused);
    EXPECT_EQ(world.timeScale(), 0.0f);
    // The times can be compared exactly, because at time scale 0 the three frames add nothing to
    // the game time.
    const double before = world.time();
    world.runFrames(3);
    EXPECT_EQ(world.time(), before);
    gm->UnPauseGame();
    EXPECT_FALSE(gm->isPaused);
    EXPECT_EQ(world.timeScale(), 1.0f);
}

TEST_F(GameManagerTest, AnalyticsSwitchTurnsBothComponentsOnAndOff) {
    load(kManagerScene);
    GameObject* a = world.find("/Analytics");
    auto* client = a->GetComponent<AnalyticsClient>();
    auto* wrapper = a->GetComponent<GoogleAnalytics>();
    gm->OnAnalyticsComponentEnable();
    EXPECT_TRUE(client->enabled());
    EXPECT_TRUE(wrapper->enabled());
    gm->OnAnalyticsComponentDisable();
    EXPECT_FALSE(client->enabled());
    EXPECT_FALSE(wrapper->enabled());

    // With an empty reference, enabling must log an error and leave the components alone. The
    // client was switched off just before, so a wrongly applied switch would show.
    gm->analytics = ObjRef();
    gm->OnAnalyticsComponentEnable();
    EXPECT_TRUE(Log::contains("GameManager: no analytics object is set; analytics left as it is", LogLevel::Error));
    EXPECT_FALSE(client->enabled());
}

}  // namespace

namespace {

// Reward items stay as stored through the build that opens everything else; an unknown key is
// reported and changes nothing.
TEST_F(GameManagerTest, RewardItemsKeepTheirStoredLockThroughTheCatalogueBuild) {
    // Stored before load(), because the catalogue is built while the scene loads and reads the
    // locks then. "True" means locked and "False" means open.
    prefs.SetString("3_Mop", "False");  // opened in an earlier run
    prefs.SetString("4_Flush", "True");
    load(R"({"objects": [{"name": "GameManager", "tag": "GameManager",
             "components": [{"type": "GameManager", "rewardItems": ["4_Cleaner", "3_Mop", "9_Nothing"]}]}]})");
    // 4_Cleaner had no stored value and ends up locked as a reward item. 3_Mop is a reward too but
    // keeps its earlier "False". 4_Flush is not on the list, so the build opens it and turns its
    // stored "True" into "False".
    EXPECT_EQ(prefs.GetString("4_Cleaner"), "True");
    EXPECT_EQ(prefs.GetString("3_Mop"), "False");
    EXPECT_EQ(prefs.GetString("4_Flush"), "False");
    EXPECT_FALSE(prefs.HasKey("9_Nothing"));
    EXPECT_TRUE(Log::contains("rewardItems: no catalogue item is stored under '9_Nothing'", LogLevel::Warning));
}
}  // namespace
