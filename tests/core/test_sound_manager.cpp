/*
 * Checks how the sound manager turns operations called by name into one-shots, tool loops and
 * music, judged by what a recording audio service was asked to play. The fixture puts the manager
 * beside a main source, adds a loop source on a child object and runs one frame, in which the
 * music starts. Music and one-shots share the main channel and tool sounds use the loop channel.
 * Tests note the length of the event list, call an operation and compare only what was added after
 * that mark.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "engine/audio.hpp"
#include "support/test_world.hpp"
#include "ui/audio_source.hpp"

using namespace scrub;

namespace {

// Every clip field gets a name of its own, so a mix-up shows.
const char* kClips = R"(
    "buttonClickSound": "click", "button1ClickSound": "click1", "celebrationSound": "celebrate",
    "flushOutSound": "flush", "trashSound": "trash", "CameraSound": "shutter", "levelFailedSound": "failed",
    "levelSuccessSound": "success", "popUpSound": "popup", "dailyBonusSound": "bonus",
    "becteriaSound": ["bact0", "bact1", "bact2"], "disgustingSound": ["yuck0", "yuck1"], "HappySound": ["yay0", "yay1", "yay2"],
    "brushSound": "brush", "soapSound": "soap", "showerSound": "shower", "creamApplySound": "cream",
    "dropingSound": "drop", "menuBGSound": "music_menu", "gameBGSound": "music_game", "endGameBGSound": "music_end")";

// The three pointers belong to the loaded scene and stay null until load() has run.
struct SoundTest : scrub::test::WorldTest {
    SoundManager* sound = nullptr;
    AudioSource* main = nullptr;
    AudioSource* loop = nullptr;

    // The manager on an object with the main channel and a loop channel child, after its first frame.
    void load(const std::string& fields, const std::string& mainSource = R"("loop": true)") {
        // Both texts are pasted in as the last fields of their component, after a comma, so each
        // must hold at least one field and must not end in a comma.
        const std::string scene = R"({"objects": [{"name": "Sound", "components": [
            {"type": "AudioSource", )" +
                                  mainSource + R"(},
            {"type": "SoundManager", "inGameLoopAudioSource": "/Sound/Loop", )" +
                                  fields + R"(}],
            "children": [{"name": "Loop", "components": [{"type": "AudioSource", "loop": true}]}]}]})";
        ASSERT_TRUE(loader.loadSceneText(scene, "sound.json")) << loader.error();
        world.runFrames(1);
        sound = managers(world).sound();
        // The managers can also make a sound manager on demand. This makes sure the tests work on
        // the one from the scene, with its clips.
        ASSERT_EQ(sound, world.find("/Sound")->GetComponent<SoundManager>());
        main = world.find("/Sound")->GetComponent<AudioSource>();
        loop = world.find("/Sound/Loop")->GetComponent<AudioSource>();
    }
    // The flag selects the menu clip at start-up, which is why the tests that use this expect
    // "music_menu" to be playing.
    void loadAll() { load(std::string(R"("isMultipleSounds": true,)") + kClips); }

    // Events since the mark, as "what clip".
    std::vector<std::string> since(std::size_t mark) const {
        // The mark is the size of the event list before the call. One button click after it gives
        // the single entry "oneshot click".
        std::vector<std::string> out;
        for (std::size_t i = mark; i < audio.events.size(); ++i)
            out.push_back(audio.events[i].what + " " + audio.events[i].clip);
        return out;
    }
    // Going by name checks the registration together with the behaviour.
    void call(const char* op) { ASSERT_TRUE(sound->callMethod(op)) << op << " is not registered"; }
};

using Events = std::vector<std::string>;

TEST_F(SoundTest, StartUpSetsAndStartsTheChosenMusicOnTheMainChannel) {
    struct Case {
        const char* what;
        const char* fields;
        const char* mainSource;
        Events events;
        bool muted;
    };
    // With isMultipleSounds true the menu clip is chosen, otherwise the game clip; the muted case
    // leaves the flag out and still gets "g". A source that is already playing keeps its own clip,
    // and so does one whose chosen clip is missing.
    const Case cases[] = {
        {"menu music",
         R"("isMultipleSounds": true, "menuBGSound": "m", "gameBGSound": "g")",
         R"("loop": true)",
         {"loop m"},
         false},
        {"game music; the menu clip is never used",
         R"("isMultipleSounds": false, "menuBGSound": "m", "gameBGSound": "g")",
         R"("loop": true)",
         {"loop g"},
         false},
        {"muted at start", R"("isSound": false, "gameBGSound": "g")", R"("loop": true)", {"loop g"}, true},
        {"no clip for the choice keeps the source's own",
         R"("isMultipleSounds": true, "gameBGSound": "g")",
         R"("loop": true, "clip": "own")",
         {"loop own"},
         false},
        {"already playing is not restarted",
         R"("gameBGSound": "g")",
         R"("loop": true, "clip": "own", "playOnAwake": true)",
         {"loop own"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a start-up of its own, so it builds a separate world and leaves the
        // fixture's unused.
        World w;
        RecordingAudio a;
        // Set before the scene is loaded, so that a source playing on awake is recorded as well.
        w.services.audio = &a;
        SceneLoader l(w);
        ASSERT_TRUE(
            l.loadSceneText(std::string(R"({"objects": [{"name": "Sound", "components": [{"type": "AudioSource", )") +
                                c.mainSource + R"(}, {"type": "SoundManager", )" + c.fields + "}]}]}",
                            "sound.json"))
            << l.error();
        // The whole event list is compared, so the extra frames would expose music that is started
        // again after the first one.
        w.runFrames(3);
        Events got;
        for (auto& e : a.events) got.push_back(e.what + " " + e.clip);
        EXPECT_EQ(got, c.events);
        EXPECT_EQ(w.find("/Sound")->GetComponent<AudioSource>()->mute(), c.muted);
        // Muted music is still started, only at volume 0. The -1 matches neither expected volume
        // and avoids reading the last entry of an empty list.
        EXPECT_EQ(a.events.empty() ? -1.f : a.events.back().volume, c.muted ? 0.f : 1.f);
    }
}

TEST_F(SoundTest, OneShotOperationsPlayTheirClipOverTheMusic) {
    loadAll();
    const std::pair<const char*, const char*> cases[] = {
        {"PlayButtonClickSound", "click"},     {"PlayButtonSound", "click"},
        {"PlayButton1ClickSound", "click1"},   {"PlayCelebrationSound", "celebrate"},
        {"PlayFlushSound", "flush"},           {"PlayTrashSound", "trash"},
        {"PlayCameraSound", "shutter"},        {"PlayLevelFailedSound", "failed"},
        {"PlayLevelCompleteSound", "success"}, {"PlayPopUpSound", "popup"},
        {"PlayDailyBonusSound", "bonus"},
    };
    for (auto [op, clip] : cases) {
        SCOPED_TRACE(op);
        std::size_t mark = audio.events.size();
        call(op);
        EXPECT_EQ(since(mark), (Events{std::string("oneshot ") + clip}));
        // A one-shot must leave the source's own clip alone, or the music would be lost to the
        // click.
        EXPECT_EQ(main->clip.name, "music_menu");
        EXPECT_TRUE(main->isPlaying());
    }
    // Two quick clicks overlap each other and the music.
    audio.setClipLength("click", 0.5);
    // One second outlasts a click of 0.5, so clicks left from the table above have ended and the
    // count of 2 comes from the next two calls alone.
    world.runSeconds(1);
    call("PlayButtonClickSound");
    call("PlayButtonClickSound");
    auto heard = audio.audible();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "click"), 2);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "music_menu"), 1);
}

TEST_F(SoundTest, RandomOperationsPickEveryClipOfTheirArrayAndSkipUnassignedOnes) {
    // The null is an unassigned slot: picking it plays nothing.
    load(R"("becteriaSound": ["bact0", "bact1", "bact2"], "disgustingSound": ["yuck0", null], "HappySound": ["yay0"])");
    struct Case {
        const char* op;
        std::set<std::string> clips;
        bool someSkipped;
    };
    const Case cases[] = {
        {"PlayBecteriaSound", {"bact0", "bact1", "bact2"}, false},
        {"PlayDisgustingSound", {"yuck0"}, true},
        {"PlayHappySound", {"yay0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        std::size_t mark = audio.events.size();
        // If the picks are even, the chance of missing one of three clips in 60 calls is about 3 *
        // (2/3)^60, far below one in a billion, so the check for the full set is steady.
        const int calls = 60;
        for (int i = 0; i < calls; ++i) call(c.op);
        std::set<std::string> heard;
        for (auto& e : since(mark)) {
            ASSERT_EQ(e.rfind("oneshot ", 0), 0u) << e;
            // Drops the 8 characters of "oneshot " and keeps the clip name.
            heard.insert(e.substr(8));
        }
        EXPECT_EQ(heard, c.clips);
        std::size_t played = audio.events.size() - mark;
        // With one of two slots unassigned, some calls are silent, so the count must lie strictly
        // between 0 and 60.
        if (c.someSkipped) {
            EXPECT_GT(played, 0u);
            EXPECT_LT(played, std::size_t(calls));
        } else {
            EXPECT_EQ(played, std::size_t(calls));
        }
    }
    // An unassigned slot is passed over without a message, whereas an array with no slots at all
    // is reported as an error.
    EXPECT_FALSE(Log::contains("SoundManager"));
}

TEST_F(SoundTest, AnEmptyRandomArrayIsReportedAndPlaysNothing) {
    load(R"("HappySound": [])");
    std::size_t mark = audio.events.size();
    call("PlayHappySound");
    EXPECT_TRUE(since(mark).empty());
    EXPECT_TRUE(Log::contains("SoundManager: HappySound has no clips", LogLevel::Error));
}

TEST_F(SoundTest, LoopOperationsReplaceTheToolSoundOnTheLoopChannel) {
    loadAll();
    const std::pair<const char*, const char*> cases[] = {
        {"PlayBrushSound", "brush"},      {"PlaySoapSound", "soap"},     {"PlayShowerSound", "shower"},
        {"PlayCreamApplySound", "cream"}, {"PlayDroppingSound", "drop"},
    };
    // Empty for the first operation, when the loop channel is idle and there is nothing to stop.
    // After that each call stops the last clip first: soap after brush gives "stop brush", "loop
    // soap".
    std::string previous;
    for (auto [op, clip] : cases) {
        SCOPED_TRACE(op);
        std::size_t mark = audio.events.size();
        call(op);
        Events expected;
        if (!previous.empty()) expected.push_back("stop " + previous);
        expected.push_back(std::string("loop ") + clip);
        EXPECT_EQ(since(mark), expected);
        EXPECT_EQ(loop->clip.name, clip);
        EXPECT_TRUE(loop->isPlaying());
        // The music is on another voice and goes on.
        EXPECT_NE(audio.events.back().voice, audio.events.front().voice);
        EXPECT_TRUE(main->isPlaying());
        auto heard = audio.audible();
        // Compares the full set of audible clips, so a previous tool sound that lingered would
        // fail here.
        EXPECT_EQ(std::set<std::string>(heard.begin(), heard.end()), (std::set<std::string>{"music_menu", clip}));
        previous = clip;
    }
}

TEST_F(SoundTest, StopInGameLoopEndsOnlyTheToolSound) {
    loadAll();
    call("StopInGameLoop");  // nothing plays there yet
    EXPECT_EQ(audio.audible(), (Events{"music_menu"}));
    call("PlaySoapSound");
    call("StopInGameLoop");
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(audio.audible(), (Events{"music_menu"}));
    // Stopping an idle channel is harmless, whether it never played or was just stopped.
    call("StopInGameLoop");
    EXPECT_EQ(audio.audible(), (Events{"music_menu"}));
    EXPECT_FALSE(Log::contains("SoundManager"));
}

TEST_F(SoundTest, MusicOperationsSetTheClipWithoutRestarting) {
    loadAll();
    // The music starts on the menu clip, so this order makes each call change the clip. With the
    // menu operation first, a call that did nothing would pass.
    const std::pair<const char*, const char*> cases[] = {{"PlayEndGameSound", "music_end"},
                                                         {"PlayBackgroundSound", "music_game"},
                                                         {"PlayMenuBackgroundSound", "music_menu"}};
    for (auto [op, clip] : cases) {
        SCOPED_TRACE(op);
        std::size_t mark = audio.events.size();
        call(op);
        EXPECT_EQ(main->clip.name, clip);
        // Only the clip field changes. There is neither a stop nor a loop event, so the voice
        // already playing is left as it is.
        EXPECT_TRUE(since(mark).empty());
    }
}

TEST_F(SoundTest, MuteOperationsSwitchOnlyTheMainChannel) {
    loadAll();
    call("PlayShowerSound");
    call("PlayMuteSound");
    EXPECT_FALSE(sound->isSound);
    EXPECT_TRUE(main->mute());
    EXPECT_FALSE(loop->mute());
    // The muted music drops out while the shower on the loop channel can still be heard.
    EXPECT_EQ(audio.audible(), (Events{"shower"}));
    std::size_t mark = audio.events.size();
    call("PlayButtonClickSound");
    // Muting doesn't suppress the one-shot: the event is still made, but at volume 0. The count is
    // asserted first because the next line reads the last event.
    ASSERT_EQ(since(mark), (Events{"oneshot click"}));
    EXPECT_EQ(audio.events.back().volume, 0.f);

    call("PlayUnMuteSound");
    EXPECT_TRUE(sound->isSound);
    EXPECT_FALSE(main->mute());
    auto heard = audio.audible();
    EXPECT_EQ(std::set<std::string>(heard.begin(), heard.end()), (std::set<std::string>{"music_menu", "shower"}));
}

TEST_F(SoundTest, WithTheListenerAtZeroCallsSucceedSilentlyAndTheMusicComesBack) {
    loadAll();
    AudioListener::setVolume(world, 0);
    // Loops started in silence still run. The brush is heard once after the volume returns,
    // without a new call, and the music continues beside it.
    call("PlayBrushSound");
    call("PlayHappySound");
    EXPECT_TRUE(audio.audible().empty());
    AudioListener::setVolume(world, 1);
    auto heard = audio.audible();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "music_menu"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "brush"), 1);
}

TEST_F(SoundTest, AManagerMadeOnDemandHasNoClipsAndEveryOperationDoesNothing) {
    // No scene is loaded here, so asking for the manager creates one without any clips.
    SoundManager* made = managers(world).sound();
    ASSERT_NE(made, nullptr);
    world.runFrames(1);
    // Walks the registered methods and not a written list, so an operation added later is covered
    // as well.
    for (const MethodInfo& m : SoundManager::staticClass().methods) {
        // The random picks are left out because an empty clip array logs an error, which the log
        // check below would count as a failure.
        if (m.name == "PlayBecteriaSound" || m.name == "PlayDisgustingSound" || m.name == "PlayHappySound") continue;
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(made->callMethod(m.name));
    }
    EXPECT_TRUE(audio.events.empty());
    EXPECT_FALSE(Log::contains("SoundManager:"));
    EXPECT_TRUE(made->gameObject().keepAlive());
}

}  // namespace
