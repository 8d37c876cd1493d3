#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include "platform/input.hpp"
#include "platform/math.hpp"

namespace scrub {

class World;
class GameObject;

// Plays the game from a text script, one step a line (README lists them all):
//   wait SECONDS | frames N | steps N | tap OBJ | press OBJ|X Y | move OBJ|X Y | release | back
//   drag OBJ onto OBJ [over SECONDS] | hold OBJ on OBJ for SECONDS | push STATE
//   clock +N(s|m|h|d) | clock YYYY-MM-DD HH:MM:SS | screenshot FILE | log TEXT
//   expect state|stack|active|inactive|missing|pref|nopref|log|nolog|file|volume|at|opened|sound|
//          notification|picture|size|alpha|progress|enabled|disabled|count ...
// OBJ is a path from the scene root ("/UI Root/...") or under the panels, topmost first.
// Double quotes hold a text with spaces together ("a key", "a title"), the same in every step.
class Script {
public:
    // A double-quoted run is one word without its quotes, in every step alike.
    struct Word {
        std::string text;
        bool quoted = false;  // a quoted word is never a keyword ("onto", "over", ...)
    };
    struct Step {
        int line = 0;
        std::vector<Word> words;
        // The words from..to (to past the end: all) joined by one space: a path or a text.
        std::string join(std::size_t from, std::size_t to = SIZE_MAX) const;
        const std::string& word(std::size_t i) const { return words[i].text; }
        std::size_t size() const { return words.size(); }
    };
    // Splits a line into words; false with the reason. Blanks separate words, a double quote
    // starts and ends a word (\" and \\ inside stand for " and \), and a # outside quotes ends
    // the line.
    static bool tokenize(const std::string& line, std::vector<Word>& out, std::string& why);

    // Parses the whole script; false with "FILE line N: reason" in error.
    bool parse(const std::string& text, const std::string& fileLabel, std::string& error);
    // Runs before each frame: feeds input and checks expectations until a step has to wait.
    // Returns false once the script has failed (failure() tells why).
    bool beforeFrame(World& w);
    bool finished() const { return m_index >= m_steps.size() && !m_active; }
    bool failed() const { return !m_failure.empty(); }
    const std::string& failure() const { return m_failure; }
    std::string screenshotDir;  // relative screenshot names are placed here
    // Where pointer and key input goes; the world's own queue when unset. The window build sends
    // it through the window system instead, so a script clicks as a player would.
    std::function<void(const InputEvent&)> inject;
    // Draws the current state before a screenshot, for runs that do not draw every frame.
    std::function<void()> renderNow;

    // Finds OBJ as scripts name it.
    static GameObject* resolve(World& w, const std::string& path);

private:
    struct Active;
    bool start(World& w, const Step& s);
    bool fail(const Step& s, const std::string& why);
    void send(World& w, const InputEvent& e);
    std::vector<Step> m_steps;
    std::size_t m_index = 0;
    std::shared_ptr<Active> m_active;
    std::string m_failure;
    std::string m_file;
    Vec2 m_pointer;  // where the finger is, so a release lands where the press or move left it
};

}  // namespace scrub
