#pragma once
#include <string>
#include <string_view>

namespace scrub {

// The preference store of the current world, in the shape game code expects. Without a store
// (bare test worlds) values live in memory for the process.
struct PlayerPrefs {
    static int GetInt(std::string_view key, int def = 0);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int v);
    static void SetString(std::string_view key, std::string_view v);
    static void DeleteKey(std::string_view key);
    static void Save();
};

// Process-level calls: quitting, opening links.
struct Application {
    static void Quit();
    // Hands a market:, mailto: or https: link to the desktop opener; other schemes are refused.
    static bool OpenURL(const std::string& url);
    // Where the game may write its files (the data folder).
    static std::string persistentDataPath();
};

}  // namespace scrub
