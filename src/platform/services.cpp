#include "platform/services.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/world.hpp"

extern char** environ;

namespace scrub {
namespace {
Prefs& store() {
    World* w = World::currentOrNull();
    if (w && w->services.prefs) return *w->services.prefs;
    static Prefs memory("");
    return memory;
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int def) { return store().GetInt(key, def); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) { return store().GetString(key, def); }
bool PlayerPrefs::HasKey(std::string_view key) { return store().HasKey(key); }
void PlayerPrefs::SetInt(std::string_view key, int v) { store().SetInt(key, v); }
void PlayerPrefs::SetString(std::string_view key, std::string_view v) { store().SetString(key, v); }
void PlayerPrefs::DeleteKey(std::string_view key) { store().DeleteKey(key); }
void PlayerPrefs::Save() { store().Save(); }

void Application::Quit() {
    if (World* w = World::currentOrNull()) w->Quit();
}

std::string Application::persistentDataPath() {
    World* w = World::currentOrNull();
    return w ? w->services.dataDir : std::string();
}

bool Application::OpenURL(const std::string& url) {
    static const char* allowed[] = {"market:", "mailto:", "https:"};
    bool ok = false;
    for (const char* a : allowed) ok = ok || url.rfind(a, 0) == 0;
    if (!ok) {
        Log::error("OpenURL: refusing link with an unexpected scheme: " + url);
        return false;
    }
    Log::info("OpenURL: " + url);
    if (const char* off = std::getenv("SCRUB_NO_OPENER"); off && *off) return true;
    // An argument vector, never a shell, so nothing in the link is run.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::error("OpenURL: no desktop opener could be started for " + url);
        return false;
    }
    return true;
}

}  // namespace scrub
