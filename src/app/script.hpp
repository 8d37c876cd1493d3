#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/math.hpp"
#include "engine/input.hpp"

namespace scrub {

class World;
class GameObject;

// Plays the game from a text script, one step a line. The steps are one table in script.cpp;
// help() prints it (the README's list and --help).
// OBJ is a path from the scene root ("/UI Root/...") or under the panels, topmost first.
// Double quotes hold a text with spaces together ("a key", "a title"), the same in every step.
class Script final {
public:
    // A double-quoted run is one word without its quotes, in every step alike.
    struct Word {
        std::string text;
        bool quoted = false;  // a quoted word is never a keyword ("onto", "over", ...)
    };
    struct Verb;
    // One line: its words, and what its verb's parser read from them for the verb's runner.
    struct Step {
        int line = 0;
        std::vector<Word> words;
        const Verb* verb = nullptr;
        std::size_t first = 1;  // the first argument's word ("expect state" takes two)
        std::string object, target;  // the objects the step acts on or checks
        std::string text, value;  // a text, name, key or file; the value it should have
        double x = 0, y = 0;  // a screen point, a size, a number to compare with
        double seconds = 0;
        long long count = 0, delay = 0;
        bool point = false;  // at the screen point x, y rather than at an object
        bool timed = false;  // "drag ... over S", "expect sound CLIP at S"

        std::size_t args() const { return words.size() - first; }
        const std::string& arg(std::size_t i) const { return words[first + i].text; }
        // The first unquoted `keyword` among the arguments from `from` on, or args().
        std::size_t keyword(std::size_t from, const char* keyword) const;
        // The arguments from..to (to past the end: all) joined by one space: a path or a text.
        std::string join(std::size_t from, std::size_t to = SIZE_MAX) const;
    };
    // Splits a line into words; false with the reason. Blanks separate words, a double quote
    // starts and ends a word (\" and \\ inside stand for " and \), and a # outside quotes ends
    // the line.
    static bool tokenize(const std::string& line, std::vector<Word>& out, std::string& why);
    // Every step, one a line with an example and what it does.
    static std::string help();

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
    struct Steps;  // the table and the runners
    bool fail(const Step& s, const std::string& why);
    void send(World& w, const InputEvent& e);
    void waitFrames(long long frames);
    std::vector<Step> m_steps;
    std::size_t m_index = 0;
    std::shared_ptr<Active> m_active;
    std::string m_failure;
    std::string m_file;
    Vec2 m_pointer;  // where the finger is, so a release lands where the press or move left it
};

}  // namespace scrub
