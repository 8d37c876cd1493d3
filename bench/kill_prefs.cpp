// Kills a process with SIGKILL at random moments while it saves preferences, again and again, and
// checks after each kill that prefs.json parses and holds one state that was saved whole.
//   kill_prefs [KILLS] [FOLDER]
// Each save writes a state where every counter key holds the same number, one more than the state
// it read at start, beside 100 item texts; a file that mixes two states or does not parse is torn.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "base/log.hpp"
#include "base/safe_input.hpp"
#include "services/prefs.hpp"

namespace fs = std::filesystem;
using namespace scrub;

namespace {

constexpr int kCounters = 20;

[[noreturn]] void saveForever(const std::string& dir) {
    Log::setEcho(false);
    Prefs p(dir);
    p.setCoalesceDelay(std::chrono::milliseconds(0));
    int n = p.GetInt("C0");
    for (;;) {
        ++n;
        for (int k = 0; k < kCounters; ++k) p.SetInt("C" + std::to_string(k), n);
        for (int k = 0; k < 100; ++k) p.SetString(std::to_string(k), (n + k) % 3 ? "True" : "False");
        p.SetString("GameLastOpened", "2024-03-03 14:05:" + std::to_string(n % 60));
        if (!p.Save()) std::_Exit(3);
    }
}

// The saved state's number, or -1 when the file is torn (the reason in why).
long readState(const std::string& dir, std::string& why) {
    std::string text;
    ReadStatus st = readRegularFile((fs::path(dir) / "prefs.json").string(), kMaxDataFileBytes, text, why);
    if (st == ReadStatus::Missing) return 0;
    if (st != ReadStatus::Ok) return -1;
    try {
        auto j = nlohmann::json::parse(text);
        long n = j.at("C0").get<long>();
        for (int k = 1; k < kCounters; ++k)
            if (j.at("C" + std::to_string(k)).get<long>() != n) {
                why = "counters of two states";
                return -1;
            }
        for (int k = 0; k < 100; ++k)
            if (j.at(std::to_string(k)).get<std::string>() != ((n + k) % 3 ? "True" : "False")) {
                why = "item texts of another state";
                return -1;
            }
        return n;
    } catch (const std::exception& e) {
        why = e.what();
        return -1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int kills = argc > 1 ? std::atoi(argv[1]) : 300;
    fs::path dir = argc > 2 ? fs::path(argv[2])
                            : fs::temp_directory_path() / ("scrub-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 rng(std::random_device{}());
    int torn = 0, damagedReads = 0;
    long last = 0;
    for (int i = 0; i < kills; ++i) {
        pid_t child = ::fork();
        if (child == 0) saveForever(dir.string());
        // A spread of moments: some before the first save, most in the middle of one.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            std::fprintf(stderr, "kill %d: the saving process stopped by itself (status %d)\n", i, WEXITSTATUS(status));
            return 2;
        }
        std::string why;
        long n = readState(dir.string(), why);
        if (n < 0 || n < last) {
            ++torn;
            std::fprintf(stderr, "kill %d: torn file (%s)\n", i, n < 0 ? why.c_str() : "an older state than before");
            fs::remove(dir / "prefs.json");
            last = 0;
            continue;
        }
        last = n;
        // The game's own reader agrees.
        Log::setEcho(false);
        Log::clear();
        Prefs check(dir.string());
        if (Log::contains("is damaged")) ++damagedReads;
    }
    std::printf("kills: %d, torn files: %d, damaged on reading: %d, last state saved: %ld\n", kills, torn, damagedReads,
                last);
    fs::remove_all(dir);
    return torn || damagedReads ? 1 : 0;
}
