#pragma once
// Shared by the script's parsers (script_parse.cpp) and its table and runners (script.cpp).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/script.hpp"
#include "core/fixture_kinds.hpp"
#include "core/game_manager.hpp"

namespace scrub {

// One row of the table: a step's name ("wait", or "expect state": an expectation's kind is a row
// of its own), its help lines, the parser that checks its words and reads its arguments into the
// step (empty, or the reason it cannot be run), and the runner that plays it.
struct Script::Verb {
    struct Help {
        const char* usage;
        const char* note;
    };
    const char* name;
    std::vector<Help> help;
    std::string (*parse)(Step&);
    bool (*run)(Script&, World&, const Step&);
};

namespace script_detail {

using Step = Script::Step;

// Limits on what a script may ask for, so a typo cannot hang a run for ever.
constexpr double kLongestWait = 24 * 3600;
constexpr long long kMostFrames = 10'000'000;
constexpr double kFarthest = 100000;  // virtual pixels
// How close a measured value must be to the expected one.
constexpr double kSoundSlack = 0.05;  // seconds: a few frames
constexpr double kValueSlack = 0.01;
constexpr double kSizeSlack = 0.5;  // pixels
constexpr double kTurnSlack = 0.5;  // degrees

// The game manager's run state a script may check, read as text ("4", "true"): the fixture kinds'
// numbers, the selected kind and the bacteria, the kinds' finished flags in the order of play.
struct GameField {
    std::string name;
    std::int32_t GameManager::*number = nullptr;
    bool GameManager::*flag = nullptr;
    const FixtureKind* kind = nullptr;  // a kind's number, or with isFlag its finished flag
    bool isFlag = false;

    std::string read(const GameManager& g) const {
        if (kind)
            return isFlag ? (g.fixture(*kind).finished ? "true" : "false") : std::to_string(g.fixture(*kind).number);
        return number ? std::to_string(g.*number) : std::string(g.*flag ? "true" : "false");
    }
};

bool number(const std::string& s, double& out);
bool numberIn(const std::string& s, double lo, double hi, double& out);
bool wholeIn(const std::string& s, long long lo, long long hi, long long& out);
bool clockShift(const std::string& s, std::int64_t& seconds);
Vec2 designOrigin(const World& w);
Vec2 fromDesign(const World& w, Vec2 p);
Vec2 toDesign(const World& w, Vec2 p);
Vec2 screenPointOf(GameObject& o);
const std::vector<GameField>& gameFields();
const GameField* gameField(const std::string& name);
std::string gameFieldNames();
bool is(const Step& s, std::string_view name);
std::string kindOf(std::string_view name);
std::string kind(const Step& s);
std::string parseWait(Step& s);
std::string parseFrames(Step& s);
std::string parsePointOrObject(Step& s);
std::string parseAnswer(Step& s);
std::string parseNothing(Step& s);
std::string parseState(Step& s);
std::string parseClock(Step& s);
std::string parseMove(Step& s);
std::string parseText(Step& s);
std::string parseFile(Step& s);
std::string parseOneName(Step& s);
std::string parseObject(Step& s);
std::string parsePref(Step& s);
std::string parseNopref(Step& s);
std::string parseGame(Step& s);
std::string parseVolume(Step& s);
std::string parseAt(Step& s);
std::string parseSound(Step& s);
std::string parseNotification(Step& s);
std::string parsePicture(Step& s);
std::string parseSize(Step& s);
std::string parseFraction(Step& s);
std::string parseLabel(Step& s);
std::string parseCount(Step& s);
std::string parseRotation(Step& s);

}  // namespace script_detail
}  // namespace scrub
