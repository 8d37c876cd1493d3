/*
 * Turns script text into checked steps. Script::tokenize splits a line into words that remember
 * whether they were quoted, and the parse functions read a step's arguments through arg, keyword
 * and join and store what they find in the step's fields. A parse function returns an empty string
 * on success and the message to report otherwise, so its result must be tested before the step is
 * used. The verb must be set beforehand, because messages and some choices depend on its name. The
 * table of game fields and the conversions between design and screen points sit alongside.
 */
#include "app/script_detail.hpp"

#include <cmath>
#include <string_view>

#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "engine/world.hpp"
#include "ui/ui_system.hpp"

namespace scrub {
namespace script_detail {

// stod stops at the first character it cannot use, so comparing `used` with the length refuses
// "5x". Empty text and overflow throw and end as false, and isfinite refuses "inf" and "nan",
// which stod accepts. `out` may have been written even when the result is false.
bool number(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool numberIn(const std::string& s, double lo, double hi, double& out) {
    return number(s, out) && out >= lo && out <= hi;
}

// "1.5" is refused because stoll stops at the dot with one of three characters used. A number
// outside the range is still left in `out`.
bool wholeIn(const std::string& s, long long lo, long long hi, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size() && out >= lo && out <= hi;
    } catch (...) {
        return false;
    }
}

// "+30h", "+90s", "+2d", "+15m": how far to move the wall clock on.
bool clockShift(const std::string& s, std::int64_t& seconds) {
    if (s.size() < 3 || s[0] != '+') return false;
    double n = 0;
    // Drops the sign and the unit letter, so "+30h" leaves "30". Fractions are allowed: "+1.5h"
    // becomes 5400 seconds.
    if (!number(s.substr(1, s.size() - 2), n) || n < 0) return false;
    double unit = 0;
    switch (s.back()) {
        case 's': unit = 1; break;
        case 'm': unit = 60; break;
        case 'h': unit = 3600; break;
        case 'd': unit = 86400; break;
        default: return false;
    }
    double total = n * unit;
    // Checked while still a double, so the rounding and cast below cannot overflow. `seconds` is
    // written on success only.
    if (total > 100.0 * 366 * 86400) return false;
    seconds = static_cast<std::int64_t>(std::llround(total));
    return true;
}

// Script points are in the design area's pixels, so a script plays the same at every screen shape.
Vec2 designOrigin(const World& w) {
    // Centres the design area: a screen 200 pixels wider than it gives an x of 100, and a narrower
    // one gives a negative x.
    return {(w.screenWidth() - kDesignWidth) / 2.f, (w.screenHeight() - kDesignHeight) / 2.f};
}
Vec2 fromDesign(const World& w, Vec2 p) { return p + designOrigin(w); }
Vec2 toDesign(const World& w, Vec2 p) { return p - designOrigin(w); }

// Uses the middle of the collider's box when there is one, since an object's position need not be
// its visible centre; otherwise the position without its z.
Vec2 screenPointOf(GameObject& o) {
    if (auto* c = o.GetComponent<BoxCollider>()) {
        auto b = c->worldBox();
        return worldToScreen(o.world(), {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2});
    }
    Vec3 p = o.position();
    return worldToScreen(o.world(), {p.x, p.y});
}

// Built once, on the first call, and not changed afterwards, so the pointers gameField hands out
// stay valid. Entries for fixtures point into fixtureKinds(), whose elements must therefore stay
// where they are.
const std::vector<GameField>& gameFields() {
    static const std::vector<GameField> fields = [] {
        std::vector<GameField> f;
        const auto& kinds = fixtureKinds();
        for (const FixtureKind& k : kinds) f.push_back({k.numberField, nullptr, nullptr, &k});
        f.push_back({"gameSelectedIndex", &GameManager::gameSelectedIndex});
        f.push_back({"becteriaNumber", &GameManager::becteriaNumber});
        f.push_back({"isBecteriaCOMPLETED", nullptr, &GameManager::isBecteriaCOMPLETED});
        // The trailing `true` tells a fixture's finished field from its number field, as both
        // entries carry the same kind. These come in reverse order of the kinds, which shows in
        // gameFieldNames.
        for (auto k = kinds.rbegin(); k != kinds.rend(); ++k)
            f.push_back({k->finishedField, nullptr, nullptr, &*k, true});
        return f;
    }();
    return fields;
}

// Matches the whole name exactly and returns null for an unknown one; parseGame uses that null to
// refuse the step.
const GameField* gameField(const std::string& name) {
    for (const GameField& f : gameFields())
        if (f.name == name) return &f;
    return nullptr;
}

std::string gameFieldNames() {
    std::string all;
    for (const GameField& f : gameFields()) all += (all.empty() ? "" : ", ") + f.name;
    return all;
}

bool is(const Step& s, std::string_view name) { return s.verb->name == name; }
// "expect state" -> "state": the kind of an expectation.
std::string kindOf(std::string_view name) { return std::string(name.substr(name.rfind(' ') + 1)); }
// For a verb of one word rfind gives npos, and npos + 1 wraps to 0, so the whole name comes back.
std::string kind(const Step& s) { return kindOf(s.verb->name); }

// The argument parsers.

std::string parseWait(Step& s) {
    if (s.args() != 1 || !numberIn(s.arg(0), 0, kLongestWait, s.seconds))
        return "wait needs one number of seconds from 0 to 86400";
    return "";
}

std::string parseFrames(Step& s) {
    if (s.args() != 1 || !wholeIn(s.arg(0), 0, kMostFrames, s.count))
        return std::string(s.verb->name) + " needs one whole number from 0 to 10000000";
    return "";
}

std::string parsePointOrObject(Step& s) {
    const std::string name = s.verb->name;
    if (s.args() == 0) return name + " needs an object or a point";
    // Only two arguments that are both numbers make a point: "100 200" is one, while "Door 2" is
    // an object name. A failed try may leave a value in x, so `point` decides which fields count.
    if (s.args() == 2 && number(s.arg(0), s.x) && number(s.arg(1), s.y)) {
        if (std::abs(s.x) > kFarthest || std::abs(s.y) > kFarthest)
            return name + ": the point is far outside the screen";
        s.point = true;
        return "";
    }
    s.object = s.join(0);
    return "";
}

// answer gate [wrong]
std::string parseAnswer(Step& s) {
    if (!(s.args() == 1 || (s.args() == 2 && s.arg(1) == "wrong")) || s.arg(0) != "gate")
        return "answer needs: answer gate [wrong]";
    s.value = s.args() == 2 ? "wrong" : "right";
    return "";
}

std::string parseNothing(Step& s) {
    if (s.args() != 0) return std::string(s.verb->name) + " takes nothing after it";
    return "";
}

std::string parseState(Step& s) {
    if (s.args() != 1) return "push needs one state name";
    // Resolves the name while parsing, so a misspelt state is reported here; the state's number
    // goes into `count`.
    const int* value = EnumTraits<GameNavigationController::GameState>::info().valueOf(s.arg(0));
    if (!value) return "push: no state '" + s.arg(0) + "'";
    s.text = s.arg(0);
    s.count = *value;
    return "";
}

std::string parseClock(Step& s) {
    s.text = s.join(0);
    std::int64_t t = 0;
    // The time in `t` is dropped. This only proves that the text can be read as a shift or a date,
    // and the step keeps the text itself.
    if (!clockShift(s.text, t) && !parseLocalTime(s.text, t))
        return "clock needs +N followed by s, m, h or d (up to 100 years), or a local time YYYY-MM-DD HH:MM:SS";
    return "";
}

// drag FROM onto TO [over S] | hold FROM on TO for S
std::string parseMove(Step& s) {
    const bool drag = is(s, "drag");
    const std::string usage = drag ? "drag needs: drag OBJECT onto OBJECT [over SECONDS]"
                                   : "hold needs: hold OBJECT on OBJECT for SECONDS";
    const std::size_t n = s.args();
    // keyword returns n for a missing word, which the check on `onto + 1` then refuses. For "Big
    // Sponge onto Wall over 2", n is 6, onto is 2 and tail is 4, giving the object "Big Sponge",
    // the target "Wall" and 2 seconds.
    const std::size_t onto = s.keyword(0, drag ? "onto" : "on");
    const std::size_t tail = s.keyword(onto + 1, drag ? "over" : "for");
    // Refuses, in turn, an empty FROM, a missing or final "onto" or "on", and an empty TO.
    if (onto == 0 || onto + 1 >= n || tail == onto + 1) return usage;
    s.object = s.join(0, onto);
    s.target = s.join(onto + 1, tail);
    s.timed = tail < n;
    if (drag && !s.timed) s.seconds = 0.5;
    if (!drag && !s.timed) return usage;
    // Exactly one word may follow "over" or "for", so tail must be the last but one.
    if (s.timed && (tail + 2 != n || !numberIn(s.arg(tail + 1), 0, kLongestWait, s.seconds)))
        return drag ? "drag: 'over' needs a number of seconds" : usage;
    return "";
}

std::string parseText(Step& s) {
    // No arguments are accepted and give an empty text. Runs of blanks between unquoted words come
    // back as one space.
    s.text = s.join(0);
    return "";
}

std::string parseFile(Step& s) {
    s.text = s.join(0);
    if (s.text.empty()) return std::string(s.verb->name) + " needs a file name";
    // The system would see the name cut at the byte: another file than the one named.
    if (s.text.find('\0') != std::string::npos)
        return std::string(s.verb->name) + ": a file name cannot hold a NUL byte";
    return "";
}

std::string parseOneName(Step& s) {
    if (s.args() != 1)
        return std::string(s.verb->name) + " needs one " +
               (is(s, "expect stack") ? "list of states joined by commas" : "state name");
    // Names are not compared with the known states here, unlike in parseState.
    s.text = s.arg(0);
    return "";
}

// An expectation about an object named by all its arguments.
std::string parseObject(Step& s) {
    s.object = s.join(0);
    return "";
}

std::string parsePref(Step& s) {
    if (s.args() < 2) return "expect pref needs a key and a value";
    s.text = s.arg(0);
    // The first word is the key and all the rest the value: "a b c" checks key "a" for "b c".
    s.value = s.join(1);
    return "";
}

std::string parseNopref(Step& s) {
    if (s.args() != 1) return "expect nopref needs one key (quote a key with spaces)";
    s.text = s.arg(0);
    return "";
}

std::string parseGame(Step& s) {
    if (s.args() != 2 || !gameField(s.arg(0)))
        return "expect game needs a field of the game manager and a value (" + gameFieldNames() + ")";
    s.text = s.arg(0);
    // Stays text here; nothing checks that it suits the type of the field.
    s.value = s.arg(1);
    return "";
}

std::string parseVolume(Step& s) {
    if (s.args() != 1 || !numberIn(s.arg(0), 0, 1, s.x)) return "expect volume needs a number from 0 to 1";
    s.value = s.arg(0);
    return "";
}

std::string parseAt(Step& s) {
    const std::size_t n = s.args();
    // Read from the end, so the object's name may have spaces and digits: "Door 2 100 200" is
    // "Door 2" at 100, 200. Testing n first keeps the unsigned n - 2 from wrapping.
    if (n < 3 || !numberIn(s.arg(n - 2), -kFarthest, kFarthest, s.x) ||
        !numberIn(s.arg(n - 1), -kFarthest, kFarthest, s.y))
        return "expect at needs: expect at OBJECT X Y (a screen point)";
    s.object = s.join(0, n - 2);
    return "";
}

std::string parseSound(Step& s) {
    const std::size_t n = s.args();
    s.timed = n == 3;
    // Two arguments match neither form, so a time without "at" is refused.
    if (!(n == 1 || (s.timed && s.keyword(1, "at") == 1 && numberIn(s.arg(2), 0, 1e9, s.seconds))))
        return "expect sound needs: expect sound CLIP [at SECONDS]";
    s.text = s.arg(0);
    return "";
}

std::string parseNotification(Step& s) {
    // The id must fit the 32-bit id of a notification request, and the delay has the same limit of
    // 100 years as clockShift.
    if (s.args() != 3 || !wholeIn(s.arg(0), INT32_MIN, INT32_MAX, s.count) ||
        !wholeIn(s.arg(1), 0, 100LL * 366 * 86400, s.delay))
        return "expect notification needs: expect notification ID DELAY \"TITLE\" (whole numbers, the delay in "
               "seconds)";
    s.value = s.arg(2);
    return "";
}

std::string parsePicture(Step& s) {
    if (s.args() < 2) return "expect picture needs: expect picture OBJECT NAME";
    // Only the last word is the picture's name, so a picture name with spaces has to be quoted
    // while the object's need not be.
    s.object = s.join(0, s.args() - 1);
    s.value = s.arg(s.args() - 1);
    return "";
}

std::string parseSize(Step& s) {
    const std::size_t n = s.args();
    if (n < 3 || !numberIn(s.arg(n - 2), 0, kFarthest, s.x) || !numberIn(s.arg(n - 1), 0, kFarthest, s.y))
        return "expect size needs: expect size OBJECT WIDTH HEIGHT (numbers from 0)";
    s.object = s.join(0, n - 2);
    return "";
}

// expect alpha|progress OBJECT VALUE
std::string parseFraction(Step& s) {
    const std::size_t n = s.args();
    if (n < 2 || !numberIn(s.arg(n - 1), 0, 1, s.x)) {
        const std::string what = kind(s);
        return "expect " + what + " needs: expect " + what + " OBJECT VALUE (a number from 0 to 1)";
    }
    s.object = s.join(0, n - 1);
    s.value = s.arg(n - 1);
    return "";
}

std::string parseLabel(Step& s) {
    const std::string verb(s.verb->name);
    // Exactly two words: object and text may both have spaces, and unquoted there would be no
    // telling where one ends.
    if (s.args() != 2) return verb + " needs: " + verb + " OBJECT \"TEXT\" (quote what has spaces)";
    s.object = s.arg(0);
    s.value = s.arg(1);
    return "";
}

// expect count log TEXT N | expect count sound CLIP N
std::string parseCount(Step& s) {
    const std::size_t n = s.args();
    // A clip must be a single word, but log text may be several: "log picture saved 2" looks for
    // "picture saved" twice.
    const bool sound = n == 3 && s.keyword(0, "sound") == 0;
    if (n < 3 || (!sound && s.keyword(0, "log") != 0) || !wholeIn(s.arg(n - 1), 0, 1'000'000'000, s.count))
        return "expect count needs: expect count log TEXT N, or expect count sound CLIP N (a whole number)";
    s.value = sound ? "sound" : "log";
    s.text = s.join(1, n - 1);
    return "";
}

std::string parseRotation(Step& s) {
    const std::size_t n = s.args();
    if (n < 2 || !numberIn(s.arg(n - 1), -kFarthest, kFarthest, s.x))
        return "expect rotation needs: expect rotation OBJECT DEGREES";
    s.object = s.join(0, n - 1);
    s.value = s.arg(n - 1);
    return "";
}

}  // namespace script_detail

// On failure `why` is set and `out` holds the words before the fault. An empty pair of quotes
// still makes a word, with empty text.
bool Script::tokenize(const std::string& line, std::vector<Word>& out, std::string& why) {
    out.clear();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t i = 0;
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        Word w;
        if (line[i] == '"') {
            w.quoted = true;
            for (++i;; ++i) {
                if (i >= line.size()) {
                    why = "a double quote is not closed";
                    return false;
                }
                if (line[i] == '"') break;
                // A backslash escapes only a quote or another backslash; before anything else it
                // stays in the text.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
                w.text += line[i];
            }
            ++i;
            if (i < line.size() && !blank(line[i]) && line[i] != '#') {
                why = "a closing double quote must end its word";
                return false;
            }
        } else {
            // A '#' ends the word even without a blank before it: Door#2 gives "Door", and the
            // outer loop drops the rest as a comment.
            for (; i < line.size() && !blank(line[i]) && line[i] != '#'; ++i) {
                if (line[i] == '"') {
                    why = "a double quote inside a word: quote the whole word";
                    return false;
                }
                w.text += line[i];
            }
        }
        out.push_back(std::move(w));
    }
    return true;
}

// Quoted words never match, so a name that contains a word like "onto" can be quoted. With no
// match, or a start past the end, the result is args(), which join reads as "up to the last
// argument".
std::size_t Script::Step::keyword(std::size_t from, const char* k) const {
    for (std::size_t i = from; i < args(); ++i)
        if (!words[first + i].quoted && arg(i) == k) return i;
    return args();
}

std::string Script::Step::join(std::size_t from, std::size_t to) const {
    std::string out;
    for (std::size_t i = from; i < to && i < args(); ++i) out += (i == from ? "" : " ") + arg(i);
    return out;
}

}  // namespace scrub
