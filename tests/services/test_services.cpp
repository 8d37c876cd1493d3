/*
 * Checks the services between the game and its surroundings: links, sharing, gallery,
 * notifications, clock, command line options, settings and the sound log. The fixture wires a
 * World to recording services and an outbox in a temporary folder, so a request made through
 * world.services can be followed to the service that received it and to the line written in
 * outbox.jsonl. Tests of the desktop services use real files, and a script named xdg-open, placed
 * first in PATH, takes the part of the desktop's opener. Persistence is checked by building a
 * second object on the same folder, and log lines are checked after clearing the process-wide log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/app.hpp"
#include "backends/headless/recording_services.hpp"
#include "backends/sdl/desktop_services.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "base/settings.hpp"
#include "engine/audio.hpp"
#include "engine/render.hpp"
#include "engine/world.hpp"
#include "services/outbox.hpp"
#include "services/prefs.hpp"

using namespace scrub;
namespace fs = std::filesystem;

namespace {

// Parses the file line by line. A line that is not valid JSON makes parse throw, which fails the
// calling test, so the files read this way must not contain torn lines.
std::vector<nlohmann::json> readLines(const fs::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// A world whose services are the recording ones, with an outbox in a fresh data folder.
struct ServicesTest : ::testing::Test {
    // Declared first because members are initialised in order of declaration and the outbox below
    // needs this path.
    fs::path dir = fs::temp_directory_path() / ("scrub-services-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Clock clock;
    RecordingUrlOpener opener;
    RecordingGallery gallery;
    RecordingShareSheet shareSheet;
    RecordingNotifier notifier;
    Outbox outbox{dir.string()};
    // The world holds plain pointers to the members above. Being declared last it is destroyed
    // first, so the services outlive it.
    World world;

    ServicesTest() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Services& s = world.services;
        s.clock = &clock;
        s.urlOpener = &opener;
        s.gallery = &gallery;
        s.shareSheet = &shareSheet;
        s.notifier = &notifier;
        s.outbox = &outbox;
        s.dataDir = dir.string();
        Log::clear();
    }
    ~ServicesTest() override { fs::remove_all(dir); }

    // A plain grey picture with three bytes per pixel: 4 by 3 gives 36 bytes. The cast comes first
    // so that the product is computed as size_t and not as int.
    static Image picture(int w, int h) {
        Image img;
        img.width = w;
        img.height = h;
        img.rgb.assign(std::size_t(w) * h * 3, 200);
        return img;
    }
};

TEST_F(ServicesTest, OnlyTheGamesSchemesAreOpenedAndEveryLinkIsRecorded) {
    // The refusals include near misses: the scheme is matched with its case, so MARKET: fails,
    // plain http: is not accepted, and https: with nothing after it is no link.
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"market://details?id=com.scrub.two", true},
        {"mailto:help@example.org?subject=Deficiencies%20in%20Scrubtopia2", true},
        {"https://example.org/page", true},
        {"http://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"MARKET://details", false},
        {"https:", false},
        {"; rm -rf ~", false},
        {"", false},
    };
    for (auto& c : cases) EXPECT_EQ(Application(world).OpenURL(c.url), c.opens) << c.url;
    // Only the three accepted links may reach the opener, while the outbox below holds a line for
    // each of the ten cases.
    ASSERT_EQ(opener.opened.size(), 3u);
    EXPECT_EQ(opener.opened[0], "market://details?id=com.scrub.two");
    EXPECT_TRUE(Log::contains("OpenURL: refusing link with an unexpected scheme: file:///etc/passwd", LogLevel::Error));

    auto lines = readLines(dir / "outbox.jsonl");
    ASSERT_EQ(lines.size(), std::size(cases));
    // The records come in the order of the calls, so the index pairs each line with its case.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["kind"], "url");
        EXPECT_EQ(lines[i]["url"], cases[i].url);
        EXPECT_EQ(lines[i]["ok"], cases[i].opens);
    }
    // A failing opener is reported as a failure, not as an opened link.
    opener.result = false;
    EXPECT_FALSE(Application(world).OpenURL("https://example.org/"));
    // The scheme was fine here, so the false comes from the opener's own result.
    EXPECT_EQ(outbox.records().back()["ok"], false);
}

// Each kind of request reaches its service and lands in the outbox with its arguments and the
// game time at which it went out.
TEST_F(ServicesTest, TheOutboxKeepsEveryRequestWithItsArgumentsAndGameTime) {
    // Fixes the wall clock, so that the recorded times and the due time further down can be
    // compared exactly.
    clock.set(1709471109);
    // Thirty frames advance game time by half a second, the 0.5 expected in each record.
    world.runFrames(30);
    fs::path shot = dir / "Scrubtopia2.png";
    // A share is refused unless its file exists; the contents need not be a real picture.
    std::ofstream(shot) << "png";
    Services& s = world.services;
    EXPECT_TRUE(s.share({shot.string(), "Scrubtopia2", "Hey\nlink", true, "com.scrub.two"}));
    EXPECT_TRUE(s.saveToGallery(picture(4, 3), "Scrubtopia2", "Scrubtopia2 2024-03-03_14-05-09"));
    // Only id, delay, title and message are set; the colour, icon and delivery checked below are
    // the defaults of the request.
    NotificationRequest r;
    r.id = 2222;
    r.delaySeconds = 28800;
    r.title = "Scrubtopia";
    r.message = "Play Scrubtopia now!";
    s.scheduleNotification(r);
    s.cancelNotification(2221);

    auto lines = readLines(dir / "outbox.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    for (auto& l : lines) {
        // Each record carries two times: t is game time in seconds, wall is the clock's time of
        // day.
        EXPECT_NEAR(l["t"].get<double>(), 0.5, 1e-6) << l.dump();
        EXPECT_EQ(l["wall"], 1709471109);
    }
    EXPECT_EQ(lines[0]["kind"], "share");
    EXPECT_EQ(lines[0]["path"], shot.string());
    EXPECT_EQ(lines[0]["message"], "Hey\nlink");
    EXPECT_EQ(lines[0]["authority"], "com.scrub.two");
    EXPECT_EQ(lines[0]["isImage"], true);
    EXPECT_EQ(lines[1]["kind"], "gallery");
    EXPECT_EQ(lines[1]["stem"], "Scrubtopia2 2024-03-03_14-05-09");
    EXPECT_EQ(lines[1]["width"], 4);
    EXPECT_EQ(lines[2]["kind"], "notification");
    EXPECT_EQ(lines[2]["id"], 2222);
    EXPECT_EQ(lines[2]["delay"], 28800);
    EXPECT_EQ(lines[2]["colour"], nlohmann::json({255, 255, 255, 255}));
    EXPECT_EQ(lines[2]["smallIcon"], "notify_icon_small");
    EXPECT_EQ(lines[2]["delivery"], "inexact");
    EXPECT_EQ(lines[3]["kind"], "cancel_notification");
    // of() picks records by exact kind, so the cancel_notification line is not counted as a
    // notification.
    EXPECT_EQ(outbox.of("notification").size(), 1u);

    ASSERT_EQ(shareSheet.shared.size(), 1u);
    EXPECT_EQ(shareSheet.shared[0].subject, "Scrubtopia2");
    ASSERT_EQ(gallery.saved.size(), 1u);
    ASSERT_EQ(notifier.pending().size(), 1u);
    // Due is the wall time of the request plus its delay: 1709471109 + 28800 = 1709499909.
    EXPECT_EQ(notifier.pending()[0].due, 1709471109 + 28800);
}

// A run that died mid-line left the log without its last newline: the next record starts afresh
// on its own line instead of being glued to the torn one, and every whole line still parses.
TEST_F(ServicesTest, ALogWhoseLastLineIsTornGetsTheNextRecordOnAFreshLine) {
    // One whole line and one that stops in the middle of a word with no newline, as an interrupted
    // write leaves it.
    std::ofstream(dir / "outbox.jsonl") << "{\"kind\":\"open_url\",\"ok\":true}\n{\"kind\":\"sha";
    Outbox fresh(dir.string());
    fresh.record("share", {{"ok", true}}, 1.0, 2);
    fresh.record("share", {{"ok", false}}, 1.5, 3);
    std::ifstream in(dir / "outbox.jsonl");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // The whole line, the torn one and the two new records. The torn line stays as it was at index
    // 1, which is why the parse check skips that index.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "{\"kind\":\"sha");
    for (std::size_t i : {0u, 2u, 3u}) EXPECT_TRUE(nlohmann::json::accept(lines[i])) << lines[i];

    // A log that ends properly gets nothing in between; one that starts empty loses the last run's
    // records at once, even in a run that writes none.
    std::ofstream(dir / "whole.jsonl") << "{}\n";
    AppendLog((dir / "whole.jsonl").string()).append("{\"a\":1}");
    std::ofstream(dir / "fresh.jsonl") << "{\"last\":\"run\"}\n";
    {
        // With true as second argument the log is emptied on construction. The size is checked
        // before the first append to show that no record is needed for it.
        AppendLog emptied((dir / "fresh.jsonl").string(), true);
        EXPECT_EQ(fs::file_size(dir / "fresh.jsonl"), 0u);
        emptied.append("{}");
    }
    std::ifstream whole(dir / "whole.jsonl"), started(dir / "fresh.jsonl");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(whole), {}), "{}\n{\"a\":1}\n");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(started), {}), "{}\n");
}

// A preference with nowhere to go is lost aloud: an error naming the key, nothing kept anywhere,
// and reads give the default, in a world without a store as without a world.
TEST_F(ServicesTest, PreferencesWithoutAStoreSayWhichKeyIsLostAndKeepNothing) {
    // The name goes into the failure messages, so that they tell which of the two cases broke.
    struct Case {
        const char* what;
        World* world;
    } cases[] = {{"a world without a store", &world}, {"no world", nullptr}};
    for (const Case& c : cases) {
        Log::clear();
        PlayerPrefs prefs(c.world);
        prefs.SetInt("ADS_ENABLED", 1);
        EXPECT_TRUE(Log::contains("'ADS_ENABLED' is lost", LogLevel::Error)) << c.what;
        prefs.SetString("0_Flush", "False");
        EXPECT_TRUE(Log::contains("'0_Flush' is lost", LogLevel::Error)) << c.what;
        prefs.Save();
        // The default asked for, 7, differs from the 1 just set, so a value kept by mistake would
        // show.
        EXPECT_EQ(prefs.GetInt("ADS_ENABLED", 7), 7) << c.what;
        EXPECT_EQ(prefs.GetString("0_Flush", "True"), "True") << c.what;
        EXPECT_FALSE(prefs.HasKey("ADS_ENABLED")) << c.what;
    }
    // The same calls with a store in the world keep the values and say nothing.
    Prefs memory("");
    world.services.prefs = &memory;
    Log::clear();
    PlayerPrefs(world).SetInt("ADS_ENABLED", 1);
    EXPECT_EQ(memory.GetInt("ADS_ENABLED", 0), 1);
    EXPECT_EQ(PlayerPrefs(world).GetInt("ADS_ENABLED", 0), 1);
    // Success is silent: any line at all would mean that a working store had been reported as a
    // loss.
    EXPECT_TRUE(Log::records().empty());
}

TEST_F(ServicesTest, AShareNeedsAnExistingFileAndAnAuthority) {
    fs::path shot = dir / "Scrubtopia2.png";
    Services& s = world.services;
    // The file does not exist yet. The steps below remove one obstacle at a time, so each refusal
    // has a single cause.
    EXPECT_FALSE(s.share({shot.string(), "S", "M", true, "com.scrub.two"}));
    EXPECT_TRUE(Log::contains("Share: there is no file", LogLevel::Error));
    std::ofstream(shot) << "png";
    EXPECT_FALSE(s.share({shot.string(), "S", "M", true, ""}));
    EXPECT_TRUE(Log::contains("Share: no authority is set", LogLevel::Error));
    EXPECT_FALSE(s.share({dir.string(), "S", "M", true, "com.scrub.two"}));  // a folder is not a file
    EXPECT_TRUE(shareSheet.shared.empty());
    EXPECT_TRUE(s.share({shot.string(), "S", "M", true, "com.scrub.two"}));
    auto shares = outbox.of("share");
    // Refused shares are recorded too: three with ok false, then the one that went through at
    // index 3.
    ASSERT_EQ(shares.size(), 4u);
    EXPECT_EQ(shares[0]["ok"], false);
    EXPECT_EQ(shares[3]["ok"], true);
}

TEST_F(ServicesTest, TheDesktopGalleryWritesAlbumAndStemAndRaisesItsEventsOnlyOnSuccess) {
    // A real gallery replaces the recording one, so files are written under Pictures, album, stem.
    DesktopGallery desktop((dir / "Pictures").string());
    world.services.gallery = &desktop;
    std::vector<std::string> heard;
    // add() returns a handle, kept here so that this listener alone can be removed at the end.
    int a = world.services.screenshotSaved.add([&] { heard.push_back("screenshot"); });
    world.services.imageSaved.add([&] { heard.push_back("image"); });

    EXPECT_TRUE(world.services.saveToGallery(picture(8, 6), "Scrubtopia2", "Scrubtopia2 2024-03-03_14-05-09"));
    fs::path file = dir / "Pictures" / "Scrubtopia2" / "Scrubtopia2 2024-03-03_14-05-09.png";
    ASSERT_TRUE(fs::is_regular_file(file));
    // Both events are raised by one save, the screenshot event before the image event.
    EXPECT_EQ(heard, (std::vector<std::string>{"screenshot", "image"}));
    std::size_t files = 0;
    // Adding the bool counts the regular files; a temporary file forgotten beside the picture
    // would make it 2.
    for (auto& e : fs::directory_iterator(file.parent_path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);  // no temporary file left beside it

    // The same name again (two taps within one second): each picture keeps a file of its own.
    const auto firstBytes = fs::file_size(file);
    // These pictures differ in size from the first, so overwriting it would be likely to change
    // the file size compared below.
    EXPECT_TRUE(world.services.saveToGallery(picture(40, 30), "Scrubtopia2", "Scrubtopia2 2024-03-03_14-05-09"));
    EXPECT_TRUE(world.services.saveToGallery(picture(20, 20), "Scrubtopia2", "Scrubtopia2 2024-03-03_14-05-09"));
    EXPECT_EQ(fs::file_size(file), firstBytes);
    for (const char* copy : {"Scrubtopia2 2024-03-03_14-05-09 (2).png", "Scrubtopia2 2024-03-03_14-05-09 (3).png"})
        EXPECT_TRUE(fs::is_regular_file(file.parent_path() / copy)) << copy;
    files = 0;
    for (auto& e : fs::directory_iterator(file.parent_path())) files += e.is_regular_file();
    EXPECT_EQ(files, 3u);
    // The outbox names each file as written, the stem as asked.
    auto saves = outbox.of("gallery");
    // The file field shows the name really used, with (2) or (3) added, while stem keeps what the
    // game asked for, so the two differ from the second save on.
    ASSERT_EQ(saves.size(), 3u);
    const char* written[] = {"Scrubtopia2 2024-03-03_14-05-09.png", "Scrubtopia2 2024-03-03_14-05-09 (2).png",
                             "Scrubtopia2 2024-03-03_14-05-09 (3).png"};
    for (std::size_t i = 0; i < saves.size(); ++i) {
        EXPECT_EQ(saves[i].value("file", ""), written[i]) << saves[i].dump();
        EXPECT_EQ(saves[i]["stem"], "Scrubtopia2 2024-03-03_14-05-09");
        EXPECT_TRUE(fs::is_regular_file(file.parent_path() / saves[i].value("file", "-")));
    }

    // Names that would leave the album, or an empty picture, are refused and raise nothing.
    heard.clear();
    // The album and the stem are each checked: one tries to be the parent folder, the other to
    // climb out through slashes. The last picture has no pixels.
    EXPECT_FALSE(world.services.saveToGallery(picture(8, 6), "..", "x"));
    EXPECT_FALSE(world.services.saveToGallery(picture(8, 6), "Scrubtopia2", "../../escape"));
    EXPECT_FALSE(world.services.saveToGallery(Image{}, "Scrubtopia2", "empty"));
    EXPECT_FALSE(fs::exists(dir / "escape.png"));
    EXPECT_TRUE(heard.empty());
    // The refusals follow the three successful saves, so they are records 3 to 5.
    for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(outbox.of("gallery")[i]["file"], "") << "refused, so nothing written";

    world.services.screenshotSaved.remove(a);
    // With the screenshot listener removed, the next save is heard by the image listener alone.
    EXPECT_TRUE(world.services.saveToGallery(picture(2, 2), "Scrubtopia2", "again"));
    EXPECT_EQ(heard, (std::vector<std::string>{"image"}));
}

TEST_F(ServicesTest, DesktopNotificationsPersistAndTheSameIdReplaces) {
    NotificationRequest general;
    general.id = 2222;
    general.delaySeconds = 28800;
    general.title = "Scrubtopia";
    general.message = "Play Scrubtopia now!";
    NotificationRequest bonus = general;
    bonus.id = 2221;
    bonus.delaySeconds = 0;
    bonus.title = "Congratulations";
    {
        // The notifier lives only inside this block, so what the next one knows must have come
        // from the folder.
        DesktopNotifier n(dir.string());
        n.schedule(general, 1000);
        n.schedule(bonus, 1000);
        // The same id again with a new text and a later start: the request must be replaced, not
        // added as a third.
        general.message = "Play Scrubtopia to clean your bathroom";
        n.schedule(general, 2000);
    }
    DesktopNotifier again(dir.string());
    auto p = again.pending();
    // 2221 is due at 1000 and 2222 at 2000 + 28800 = 30800, so the earlier one is expected first.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].request.id, 2221);
    EXPECT_EQ(p[0].due, 1000);
    EXPECT_EQ(p[1].request.id, 2222);
    EXPECT_EQ(p[1].due, 2000 + 28800);
    EXPECT_EQ(p[1].request.message, "Play Scrubtopia to clean your bathroom");
    EXPECT_EQ(p[1].request.smallIcon, "notify_icon_small");
    again.cancel(2221);
    // A fresh notifier reads the folder anew, which shows that the cancellation was stored and not
    // just made in memory.
    EXPECT_EQ(DesktopNotifier(dir.string()).pending().size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "notifications.json.tmp"));
}

TEST_F(ServicesTest, ADamagedNotificationFileIsKeptAsideAndNothingIsPending) {
    // The fields a complete entry needs besides id, delay and due. With these in order, the number
    // under test is the only thing wrong in the entries that use them.
    std::string good = R"("title": "t", "message": "m", "colour": [1, 2, 3, 4], "sound": true, "vibrate": true,
        "lights": true, "largeIcon": "", "smallIcon": "", "delivery": "exact")";
    // Besides broken JSON there is an object where a list is expected and an entry with fields
    // missing. 18446744073709551615 would wrap to -1 in 64 bits, 9223372036854775808 is one past
    // the signed limit, and the last text nests 10,001 lists to show that depth alone is met with
    // a refusal.
    const std::string texts[] = {
        "{not json",
        "{\"id\": 1}",
        "[{\"id\": 1, \"delay\": 5}]",
        // Numbers that would wrap into valid-looking ones: 4294969517 into 2221, 256 + 2^32 into 256.
        "[{\"id\": 4294969517, \"delay\": 5, \"due\": 1, " + good + "}]",
        "[{\"id\": 2221, \"delay\": 18446744073709551615, \"due\": 1, " + good + "}]",
        "[{\"id\": 2221, \"delay\": 5, \"due\": 9223372036854775808, " + good + "}]",
        "[" + std::string(10000, '[') + std::string(10000, ']') + "]",
    };
    // Counts the damaged files so far. They are left in place, so the suffix rises from 1 to 7
    // across the loop.
    int n = 0;
    for (const std::string& text : texts) {
        std::ofstream(dir / "notifications.json") << text;
        Log::clear();
        DesktopNotifier notifier(dir.string());
        EXPECT_TRUE(notifier.pending().empty()) << text;
        EXPECT_TRUE(Log::contains("is damaged", LogLevel::Error)) << text;
        // Each damaged file is kept, the newest five of them.
        EXPECT_TRUE(fs::exists(dir / ("notifications.json.damaged-" + std::to_string(++n)))) << text;
        EXPECT_TRUE(Log::contains("Notifications file " + (dir / "notifications.json").string() + " is damaged (",
                                  LogLevel::Error))
            << text;
        EXPECT_TRUE(Log::contains("); moved aside to " + (dir / "notifications.json").string() + ".damaged-" +
                                      std::to_string(n) + " and starting with none pending",
                                  LogLevel::Error))
            << text;
        EXPECT_FALSE(fs::exists(dir / "notifications.json")) << text;
    }
    // Seven files with five kept leaves 3 to 7, so number 2 must be gone.
    EXPECT_FALSE(fs::exists(dir / "notifications.json.damaged-2"));
    // The counterpart to the loop: the same fields with numbers in range load normally, so the
    // refusals above came from the numbers and not from the shared fields.
    std::ofstream(dir / "notifications.json") << "[{\"id\": 2221, \"delay\": 5, \"due\": 1, " + good + "}]";
    EXPECT_EQ(DesktopNotifier(dir.string()).pending().size(), 1u);
}

TEST(ClockTest, LocalTimesReadBackAsWrittenAndNonsenseIsRefused) {
    std::int64_t t = 0;
    // Parsing and formatting are checked as a pair, because the number in t depends on the time
    // zone of the machine.
    ASSERT_TRUE(parseLocalTime("2024-03-03 14:05:09", t));
    EXPECT_EQ(formatLocalTime(t, "%Y-%m-%d_%H-%M-%S"), "2024-03-03_14-05-09");
    // A leap day is accepted, and one second later the date rolls over to 1 March.
    ASSERT_TRUE(parseLocalTime("2024-02-29 23:59:59", t));
    EXPECT_EQ(formatLocalTime(t + 1, "%Y-%m-%d %H:%M:%S"), "2024-03-01 00:00:00");
    // Dates that do not exist, hour 24, missing seconds, a wrong separator, a trailing blank and a
    // time before 1970 are refused alike.
    for (const char* bad : {"2023-02-29 10:00:00", "2024-04-31 10:00:00", "2024-03-03 24:00:00", "2024-03-03 14:05",
                            "2024-03-03T14:05:09", "2024-03-03 14:05:09 ", "yesterday", "", "1969-12-31 23:59:59"})
        EXPECT_FALSE(parseLocalTime(bad, t)) << bad;
    // A sign, a blank or an out-of-range field is refused with the field named, never normalised.
    struct Case {
        const char* text;
        const char* reason;
    };
    for (const Case& c : {Case{"2024-03-03 14:-1:09", "not of the form"}, Case{"2024-03-03 14:+5:09", "not of the form"},
                          Case{"2024-03-03 14: 5:09", "not of the form"}, Case{"2024-03--3 14:05:09", "not of the form"},
                          Case{"2024-03-03 14:60:09", "the minute 60 is not within 0-59"},
                          Case{"2024-03-03 14:05:61", "the second 61 is not within 0-59"},
                          Case{"2024-13-03 14:05:09", "the month 13 is not within 1-12"},
                          Case{"2024-03-00 14:05:09", "the day 0 is not within 1-31"},
                          Case{"2024-04-31 10:00:00", "the day 31 does not exist in month 4 of 2024"}}) {
        std::string why;
        // 7 is a marker: a refused text must leave the caller's value as it was.
        std::int64_t kept = 7;
        EXPECT_FALSE(parseLocalTime(c.text, kept, &why)) << c.text;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << ": " << why;
        EXPECT_EQ(kept, 7) << c.text;
    }

    Clock c;
    c.set(t);
    // advance() takes seconds, so this is 108,000 of them, and the clock stays fixed afterwards
    // instead of going back to real time.
    c.advance(30 * 3600);
    EXPECT_EQ(c.now(), t + 30 * 3600);
    EXPECT_TRUE(c.isFixed());
}

// Puts a program name in front, since parseArgs expects the layout of main's argv, where the first
// entry is not an option. The list is taken by value, so the caller's copy is unchanged; the cast
// only fits the char** parameter.
bool parseOptions(std::vector<const char*> args, AppOptions& o, std::string& err) {
    args.insert(args.begin(), "scrubtopia");
    return parseArgs(int(args.size()), const_cast<char**>(args.data()), o, err);
}

TEST(ClockTest, NowOptionSetsTheClockAndRefusesAnythingElse) {
    auto parse = parseOptions;
    AppOptions o;
    std::string err;
    ASSERT_TRUE(parse({"--now", "2024-03-03 14:05:09", "--pictures-dir", "/tmp/p"}, o, err)) << err;
    EXPECT_TRUE(o.fixedNow);
    EXPECT_EQ(formatLocalTime(o.now, "%H-%M-%S"), "14-05-09");
    EXPECT_EQ(o.picturesDir, "/tmp/p");
    // A separate object, so the refused value cannot disturb the options checked above.
    AppOptions bad;
    EXPECT_FALSE(parse({"--now", "tomorrow"}, bad, err));
    EXPECT_NE(err.find("--now needs a local time"), std::string::npos);
}

TEST(SizeOptionTest, TakesWidthByHeightInPixelsAndRefusesAnythingElse) {
    auto parse = parseOptions;
    AppOptions o;
    std::string err;
    ASSERT_TRUE(parse({"--size", "2520x1080"}, o, err)) << err;
    EXPECT_EQ(o.width, 2520);
    EXPECT_EQ(o.height, 1080);
    // Besides wrong shapes, signs and blanks, this holds sizes that are well formed but out of
    // bounds: 10x10 is too small and 20000x1000 too large.
    for (const char* bad :
         {"2520", "2520x", "x1080", "2520X1080", "-5x100", "10x10", "20000x1000", "1024x768x2", "1e3x720", " 1280x720",
          "1280x720 ", "\t1280x720", "1280x\t720", "+1280x720", "1280x+720", "1280 x720", "1280x 720", "0x500x500"}) {
        AppOptions b;
        EXPECT_FALSE(parse({"--size", bad}, b, err)) << bad;
        EXPECT_NE(err.find("--size needs WIDTHxHEIGHT"), std::string::npos) << bad;
    }
}

// Whole numbers are digits and nothing else, as every option's value is read strictly.
TEST(NumberOptionTest, TakesDigitsOnly) {
    // The three options must obey the same rule, so each first accepts 12 and then refuses the
    // variants around it.
    for (const char* option : {"--frames", "--seed", "--monkey"}) {
        AppOptions o;
        std::string err;
        ASSERT_TRUE(parseOptions({option, "12"}, o, err)) << option << ": " << err;
        for (const char* bad : {" 12", "12 ", "\t12", "+12", "12\n", "1 2", "", "0x10"}) {
            AppOptions b;
            EXPECT_FALSE(parseOptions({option, bad}, b, err)) << option << " '" << bad << "'";
            // The message has to name the option at fault, not just say that a number was
            // expected.
            EXPECT_NE(err.find(std::string(option) + " needs"), std::string::npos) << err;
        }
    }
}

// A value far too long for an error line is cut there, and the line says how long it was.
TEST(OptionErrorTest, LongValuesAreCutAndTheirLengthTold) {
    const std::string huge(100'000, 'a');
    // The unknown option has two dashes in front of the 100,000 letters, so its reported length is
    // 100,002 bytes.
    const std::string set = "grownUpGate=" + huge, unknown = "--" + huge;
    // The lists hold bare pointers into the strings above, which therefore must stay alive and
    // unchanged through the loop.
    for (std::vector<const char*> args :
         {std::vector<const char*>{"--size", huge.c_str()}, std::vector<const char*>{"--frames", huge.c_str()},
          std::vector<const char*>{"--now", huge.c_str()}, std::vector<const char*>{unknown.c_str()}}) {
        AppOptions o;
        std::string err;
        EXPECT_FALSE(parseOptions(args, o, err)) << args[0];
        EXPECT_LT(err.size(), 1000u) << args[0];
        // Only the unknown option is passed without a value, so a list of one entry marks the case
        // where the two dashes count.
        EXPECT_NE(err.find(std::to_string(huge.size() + (args.size() == 1 ? 2 : 0)) + " bytes"), std::string::npos)
            << err;
    }
    // Settings are shared by the whole process; they are cleared here and again at the end, so no
    // other test sees this one's.
    Settings::clear();
    Settings::set("grownUpGate", "on");
    Settings::declareChoices("grownUpGate", {"on", "off"});
    std::string err;
    EXPECT_FALSE(Settings::override("grownUpGate", huge, err));
    EXPECT_LT(err.size(), 1000u);
    // The beginning of the value must survive the cut, so that the reader can recognise it.
    EXPECT_NE(err.find("'aaaaaaaaaa"), std::string::npos) << err;
    EXPECT_NE(err.find("(100000 bytes)"), std::string::npos) << err;
    // Here the overlong text is the name of the setting and not its value; it needs the same cut.
    EXPECT_FALSE(Settings::override(huge, "on", err));
    EXPECT_LT(err.size(), 1000u);
    EXPECT_NE(err.find("(100000 bytes)"), std::string::npos) << err;
    // A cut never splits a character: the text before the cut is whole UTF-8.
    std::string wide;
    // Each character takes two bytes, so the string has 10,000 bytes and a cut at an odd count
    // would split one.
    for (int i = 0; i < 5000; ++i) wide += "\xc3\xa9";
    EXPECT_FALSE(Settings::override("grownUpGate", wide, err));
    std::size_t open = err.find('\''), close = err.find("...'");
    ASSERT_NE(close, std::string::npos) << err;
    // The bytes between the opening quote and the dots must be even in number. With the quote at
    // 10 and the dots at 211 there would be 200 bytes, or 100 whole characters.
    EXPECT_EQ((close - open - 1) % 2, 0u) << err;
    Settings::clear();
}

TEST(SoundLogTest, RecordedSoundsCarryGameTimeAndGoToTheLog) {
    fs::path file = fs::temp_directory_path() / ("scrub-sounds-" + std::to_string(::getpid()) + ".jsonl");
    World world;
    RecordingAudio audio;
    // The recorder asks the world for the time at each event. The lambda holds a reference, so the
    // world is declared before the audio and outlives it.
    audio.gameTime = [&world] { return world.time(); };
    audio.setLogFile(file.string());
    int voice = audio.createVoice();
    // Sixty frames make one second and the thirty below another half, hence the times 1.0 and 1.5.
    world.runFrames(60);
    audio.playOneShot("button_click", 1);
    world.runFrames(30);
    audio.play(voice, "music", true, 0.5f);
    ASSERT_EQ(audio.events.size(), 2u);
    EXPECT_NEAR(audio.events[0].time, 1.0, 1e-6);
    EXPECT_NEAR(audio.events[1].time, 1.5, 1e-6);
    auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["clip"], "button_click");
    // A one-shot belongs to no voice and is logged with channel -1; the looping sound carries the
    // number given by createVoice().
    EXPECT_EQ(lines[0]["channel"], -1);
    EXPECT_EQ(lines[1]["what"], "loop");
    EXPECT_EQ(lines[1]["channel"], voice);
    EXPECT_NEAR(lines[1]["t"].get<double>(), 1.5, 1e-6);
    fs::remove(file);
}

}  // namespace

// Due requests are shown once, earliest first, and forgotten; one that came due while the game
// was closed is shown by the next start's notifier.
TEST_F(ServicesTest, DueNotificationsAreShownOnceWhileRunningAndAtTheNextStart) {
    // The delays are given in hours: 8 hours is 28,800 seconds and 24 hours is 86,400, counted
    // from the time passed to schedule().
    NotificationRequest general = notificationAfterHours(2222, 8, "Scrubtopia", "Play Scrubtopia now!");
    NotificationRequest bonus = notificationAfterHours(2221, 24, "Congratulations", "You have just unlocked a brush");
    std::vector<std::string> shown;
    // Shared by both notifiers, so the list shows whether a notification appears a second time
    // after the restart.
    auto note = [&shown](const NotificationRequest& r) { shown.push_back(std::to_string(r.id) + " " + r.title); };
    {
        DesktopNotifier n(dir.string());
        n.show = note;
        n.schedule(bonus, 0);
        n.schedule(general, 0);
        // One second early shows nothing, the exact second shows one, and an hour later it is not
        // shown again. The return value is the number shown.
        EXPECT_EQ(n.deliverDue(8 * 3600 - 1), 0);
        EXPECT_EQ(n.deliverDue(8 * 3600), 1);
        EXPECT_EQ(n.deliverDue(9 * 3600), 0);
        EXPECT_EQ(shown, (std::vector<std::string>{"2222 Scrubtopia"}));
        ASSERT_EQ(n.pending().size(), 1u);
    }
    DesktopNotifier later(dir.string());
    later.show = note;
    // 30 hours is past the 24 of the bonus, which came due while no notifier existed.
    EXPECT_EQ(later.deliverDue(30 * 3600), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"2222 Scrubtopia", "2221 Congratulations"}));
    // Showing also removes the request from the folder, or each later start would show it again.
    EXPECT_TRUE(DesktopNotifier(dir.string()).pending().empty());

    // Without a show of its own the notifier leaves the log line.
    DesktopNotifier plain(dir.string());
    plain.schedule(general, 0);
    Log::clear();
    plain.deliverDue(8 * 3600);
    EXPECT_TRUE(Log::contains("Notification 2222 shown: \"Scrubtopia\" - \"Play Scrubtopia now!\"", LogLevel::Info));
}

namespace {

// A link or a picture handed to the desktop opener is recorded once the opener has ended, with its
// outcome: a failing opener (xdg-open finding no program, as on a bare desktop) as a failure and
// why, never as opened. One that is still running when the game stops is recorded as opened, and
// so said.
TEST(DesktopOpenerTest, TheOutboxRecordsWhatBecameOfEachRunOfTheOpener) {
    fs::path dir = fs::temp_directory_path() / ("scrub-opener-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    {
        // No method for market: or for pictures, mailto: works, https: runs as long as the game.
        std::ofstream fake(dir / "bin" / "xdg-open");
        // The script chooses its outcome by the kind of address. kill -0 sends no signal and only
        // asks whether the parent still exists, so the https: run lasts as long as the parent but
        // does not linger after it.
        fake << "#!/bin/sh\ncase \"$1\" in\n"
                "  market:*|*.png) echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3 ;;\n"
                "  https:*) while kill -0 $PPID 2>/dev/null; do sleep 0.05; done ;;\n"
                "esac\nexit 0\n";
    }
    // Without the execute permission the search through PATH would not run this script.
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
    fs::path shot = dir / "Scrubtopia2.png";
    std::ofstream(shot) << "png";
    // Kept for restoring PATH later. The folder with the script goes in front, so it is found
    // before a real xdg-open, while the script's own sleep is still found behind it.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
    Log::clear();
    // Declared outside the block below, because the run still open when the opener is destroyed is
    // recorded only then and needs a living outbox.
    Outbox outbox{dir.string()};
    {
        DesktopUrlOpener opener;
        // true makes the sheet really hand the picture to the opener; the default only checks and
        // logs.
        DesktopShareSheet sheet(true);
        World world;
        world.services.outbox = &outbox;
        world.services.urlOpener = &opener;
        world.services.shareSheet = &sheet;
        // True means that the link was handed over, not that it opened: this very run ends with
        // status 3, and the outbox learns of it later.
        EXPECT_TRUE(world.services.openUrl("market://details?id=com.scrub.two"));
        EXPECT_TRUE(world.services.openUrl("mailto:help@example.org?subject=Hi"));
        EXPECT_TRUE(world.services.share({shot.string(), "Scrubtopia2", "Hey", true, "com.scrub.two"}));
        // Waits until the short runs have ended, so that their outcomes are known. The long limit
        // is for slow machines and is not normally used up.
        opener.runs().wait(std::chrono::minutes(2));
        sheet.runs().wait(std::chrono::minutes(2));
        EXPECT_EQ(opener.runs().running() + sheet.runs().running(), 0u);
        // Started only after the waiting, since this run does not end by itself and would use up
        // the whole limit.
        EXPECT_TRUE(world.services.openUrl("https://example.org/page"));
    }
    ::setenv("PATH", oldPath.c_str(), 1);

    auto lines = readLines(dir / "outbox.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    std::map<std::string, nlohmann::json> by;
    // The runs end in no fixed order, so records are found by their link, or by their path for a
    // share, and not by position.
    for (auto& l : lines) by[l.value("url", l.value("path", ""))] = l;
    const auto& market = by["market://details?id=com.scrub.two"];
    EXPECT_EQ(market["kind"], "url");
    EXPECT_EQ(market["ok"], false);
    EXPECT_EQ(market["reason"], "xdg-open ended with status 3 (it found no program to open it with)");
    const auto& picture = by[shot.string()];
    EXPECT_EQ(picture["kind"], "share");
    EXPECT_EQ(picture["ok"], false);
    EXPECT_EQ(picture["message"], "Hey");
    EXPECT_NE(picture.value("reason", "").find("status 3"), std::string::npos) << picture.dump();
    const auto& mail = by["mailto:help@example.org?subject=Hi"];
    EXPECT_EQ(mail["ok"], true);
    // A plain success carries no reason; the field is for failures and for the run that was still
    // open.
    EXPECT_FALSE(mail.contains("reason")) << mail.dump();
    const auto& page = by["https://example.org/page"];
    EXPECT_EQ(page["ok"], true);
    // This run has ok true as well, but the reason tells that its end was never seen.
    EXPECT_EQ(page["reason"], "xdg-open was still running when the game stopped");
    for (auto& l : lines) EXPECT_TRUE(l.contains("t") && l.contains("wall")) << l.dump();
    EXPECT_TRUE(
        Log::contains("OpenURL: the desktop opener failed for market://details?id=com.scrub.two: xdg-open ended "
                      "with status 3",
                      LogLevel::Error));
    fs::remove_all(dir);
}

// The share stand-in hands the picture to the opener as one argument, whatever its name holds,
// and only after checking the file and the authority itself.
TEST(DesktopShareSheetTest, HandsThePictureToTheOpenerAsOneArgumentNeverThroughAShell) {
    fs::path dir = fs::temp_directory_path() / ("scrub-share-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    // Written by the script, so its existence shows that the opener ran, and its lines show what
    // it was given.
    fs::path seen = dir / "seen.txt";
    {
        std::ofstream fake(dir / "bin" / "xdg-open");
        // Prints each argument on a line of its own, into a .part file that is then renamed. The
        // test waits for the final name to appear and so cannot read a half-written list.
        fake << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << seen.string() << ".part'\nmv '"
             << seen.string() << ".part' '" << seen.string() << "'\n";
    }
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);

    // A shell would split this name at the blanks, end the command at the semicolon and then run
    // touch, leaving a file called pwned.
    fs::path shot = dir / "a b; touch pwned $(x).png";
    Log::clear();
    {
        DesktopShareSheet sheet(true);
        EXPECT_FALSE(sheet.share({shot.string(), "S", "M", true, "com.scrub.two"}, {}).ok);  // no file yet
        std::ofstream(shot) << "png";
        EXPECT_FALSE(sheet.share({shot.string(), "S", "M", true, ""}, {}).ok);
        EXPECT_FALSE(fs::exists(seen));
        // The sheet answers later and not ok, because the opener has only been started and its
        // outcome is still unknown.
        EXPECT_TRUE(sheet.share({shot.string(), "Scrubtopia2", "Hey\nlink", true, "com.scrub.two"}, {}).later);
        // Looks every 10 ms, up to 500 times, so for about five seconds. If the file never
        // appears, the list below stays empty and the comparison fails.
        for (int i = 0; i < 500 && !fs::exists(seen); ++i) ::usleep(10000);
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    std::ifstream in(seen);
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    // Exactly one line equal to the full path: a split name would give several lines, an expanded
    // one a different text.
    EXPECT_EQ(args, std::vector<std::string>{shot.string()});
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    // touch would act in the opener's working folder, which may be that of the test program, so
    // both places are checked.
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_TRUE(Log::contains("Share: would share " + shot.string() +
                              " with subject \"Scrubtopia2\" and message \"Hey\\nlink\" for com.scrub.two"));

    // Headless: checked and logged, nothing opened.
    fs::remove(seen);
    // The earlier list was removed first, so a new one could only come from this sheet. Its answer
    // is ok at once, as there is no run to wait for.
    DesktopShareSheet quiet;
    EXPECT_TRUE(quiet.share({shot.string(), "S", "M", true, "com.scrub.two"}, {}).ok);
    EXPECT_FALSE(fs::exists(seen));
    fs::remove_all(dir);
}

}  // namespace
