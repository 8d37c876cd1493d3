#include "app/script.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "core/fixture_kinds.hpp"
#include "core/game_manager.hpp"
#include "core/navigation.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/outbox.hpp"
#include "platform/physics.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widgets.hpp"
#include "platform/world.hpp"

namespace scrub {
namespace fs = std::filesystem;

namespace {

bool number(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool numberIn(const std::string& s, double lo, double hi, double& out) { return number(s, out) && out >= lo && out <= hi; }

bool wholeIn(const std::string& s, long long lo, long long hi, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size() && out >= lo && out <= hi;
    } catch (...) {
        return false;
    }
}

// Limits on what a script may ask for, so a typo cannot hang a run for ever.
constexpr double kLongestWait = 24 * 3600;
constexpr long long kMostFrames = 10'000'000;
constexpr double kFarthest = 100000;  // virtual pixels
// How close a measured value must be to the expected one.
constexpr double kSoundSlack = 0.05;  // seconds: a few frames
constexpr double kValueSlack = 0.01;
constexpr double kSizeSlack = 0.5;    // pixels

// The first unquoted `keyword` at or after `from`, or the number of words.
std::size_t findKeyword(const Script::Step& st, std::size_t from, const char* keyword) {
    for (std::size_t i = from; i < st.size(); ++i)
        if (!st.words[i].quoted && st.words[i].text == keyword) return i;
    return st.size();
}

// "+30h", "+90s", "+2d", "+15m": how far to move the wall clock on.
bool clockShift(const std::string& s, std::int64_t& seconds) {
    if (s.size() < 3 || s[0] != '+') return false;
    double n = 0;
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
    if (total > 100.0 * 366 * 86400) return false;
    seconds = static_cast<std::int64_t>(std::llround(total));
    return true;
}

Vec2 screenPointOf(GameObject& o) {
    if (auto* c = o.GetComponent<BoxCollider>()) {
        auto b = c->worldBox();
        return worldToScreen({(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2});
    }
    Vec3 p = o.position();
    return worldToScreen({p.x, p.y});
}

}  // namespace

// A step that takes more than one frame.
struct Script::Active {
    enum class Kind { Wait, Frames, Steps, Move } kind = Kind::Wait;
    double until = 0;
    long long framesLeft = 0;
    std::uint64_t stepsUntil = 0;
    // Move: pointer from a to b over `total` seconds, then hold `holdFor`, then release if asked.
    Vec2 a, b;
    double started = 0, total = 0, holdFor = 0;
    bool release = true;
};

namespace {
const std::vector<std::string>& expectKinds() {
    static const std::vector<std::string> kinds = {
        "state", "stack",   "active",       "inactive", "missing", "pref",  "nopref",   "log",
        "nolog", "file",    "volume",       "at",       "opened",  "sound", "notification",
        "picture", "size",  "alpha",        "progress", "enabled", "disabled", "count", "text",    "game"};
    return kinds;
}

// The game manager's run state a script may check, read as text ("4", "true"): the fixture kinds'
// numbers, the selected kind and the bacteria, the kinds' finished flags in the order of play.
struct GameField {
    std::string name;
    std::int32_t GameManager::*number = nullptr;
    bool GameManager::*flag = nullptr;

    std::string read(const GameManager& g) const {
        return number ? std::to_string(g.*number) : std::string(g.*flag ? "true" : "false");
    }
};

const std::vector<GameField>& gameFields() {
    static const std::vector<GameField> fields = [] {
        std::vector<GameField> f;
        const auto& kinds = fixtureKinds();
        for (const FixtureKind& k : kinds) f.push_back({k.numberField, k.number});
        f.push_back({"gameSelectedIndex", &GameManager::gameSelectedIndex});
        f.push_back({"becteriaNumber", &GameManager::becteriaNumber});
        f.push_back({"isBecteriaCOMPLETED", nullptr, &GameManager::isBecteriaCOMPLETED});
        for (auto k = kinds.rbegin(); k != kinds.rend(); ++k) f.push_back({k->finishedField, nullptr, k->finished});
        return f;
    }();
    return fields;
}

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

// Checks one step's words; empty when it can be run, else the reason.
std::string checkStep(const Script::Step& st) {
    const std::size_t n = st.size();
    const std::string& v = st.word(0);
    auto numberAt = [&](std::size_t i, double lo, double hi) {
        double x = 0;
        return i < n && numberIn(st.word(i), lo, hi, x);
    };
    auto isNumber = [&](std::size_t i) {
        double x = 0;
        return i < n && number(st.word(i), x);
    };
    auto wholeAt = [&](std::size_t i, long long lo, long long hi) {
        long long x = 0;
        return i < n && wholeIn(st.word(i), lo, hi, x);
    };
    if (v == "wait" && (n != 2 || !numberAt(1, 0, kLongestWait))) return "wait needs one number of seconds from 0 to 86400";
    if ((v == "frames" || v == "steps") && (n != 2 || !wholeAt(1, 0, kMostFrames)))
        return v + " needs one whole number from 0 to 10000000";
    if ((v == "tap" || v == "press" || v == "move" || v == "screenshot") && n < 2)
        return v + " needs an object or a point";
    if ((v == "press" || v == "move") && n == 3 && isNumber(1) && isNumber(2) &&
        (!numberAt(1, -kFarthest, kFarthest) || !numberAt(2, -kFarthest, kFarthest)))
        return v + ": the point is far outside the screen";
    if ((v == "release" || v == "back") && n != 1) return v + " takes nothing after it";
    if (v == "push") {
        if (n != 2) return "push needs one state name";
        if (!EnumTraits<GameNavigationController::GameState>::info().valueOf(st.word(1)))
            return "push: no state '" + st.word(1) + "'";
    }
    if (v == "clock") {
        std::int64_t t = 0;
        std::string arg = st.join(1);
        if (!clockShift(arg, t) && !parseLocalTime(arg, t))
            return "clock needs +N followed by s, m, h or d (up to 100 years), or a local time YYYY-MM-DD HH:MM:SS";
    }
    if (v == "drag") {
        std::size_t onto = findKeyword(st, 1, "onto");
        if (onto == 1 || onto + 1 >= n) return "drag needs: drag OBJECT onto OBJECT [over SECONDS]";
        std::size_t over = findKeyword(st, onto + 1, "over");
        if (over == onto + 1) return "drag needs: drag OBJECT onto OBJECT [over SECONDS]";
        if (over < n && (over + 2 != n || !numberAt(over + 1, 0, kLongestWait))) return "drag: 'over' needs a number of seconds";
    }
    if (v == "hold") {
        std::size_t on = findKeyword(st, 1, "on");
        std::size_t forAt = findKeyword(st, on + 1, "for");
        if (on == 1 || on >= n || forAt == on + 1 || forAt + 2 != n || !numberAt(forAt + 1, 0, kLongestWait))
            return "hold needs: hold OBJECT on OBJECT for SECONDS";
    }
    if (v != "expect") return "";
    if (n < 2 || std::find(expectKinds().begin(), expectKinds().end(), st.word(1)) == expectKinds().end()) {
        std::string all;
        for (auto& k : expectKinds()) all += (all.empty() ? "" : ", ") + k;
        return "expect needs one of: " + all;
    }
    const std::string& what = st.word(1);
    if (n < 3) return "expect " + what + " needs a value";
    if ((what == "state" || what == "stack") && n != 3)
        return "expect " + what + " needs one " + (what == "state" ? "state name" : "list of states joined by commas");
    if (what == "pref" && n < 4) return "expect pref needs a key and a value";
    if (what == "nopref" && n != 3) return "expect nopref needs one key (quote a key with spaces)";
    if (what == "game" && (n != 4 || !gameField(st.word(2))))
        return "expect game needs a field of the game manager and a value (" + gameFieldNames() + ")";
    if (what == "volume" && (n != 3 || !numberAt(2, 0, 1))) return "expect volume needs a number from 0 to 1";
    if (what == "at" && (n < 5 || !numberAt(n - 2, -kFarthest, kFarthest) || !numberAt(n - 1, -kFarthest, kFarthest)))
        return "expect at needs: expect at OBJECT X Y (a screen point)";
    if (what == "sound" &&
        !(n == 3 || (n == 5 && !st.words[3].quoted && st.word(3) == "at" && numberAt(4, 0, 1e9))))
        return "expect sound needs: expect sound CLIP [at SECONDS]";
    if (what == "notification" && (n != 5 || !wholeAt(2, INT32_MIN, INT32_MAX) || !wholeAt(3, 0, 100LL * 366 * 86400)))
        return "expect notification needs: expect notification ID DELAY \"TITLE\" (whole numbers, the delay in seconds)";
    if (what == "picture" && n < 4) return "expect picture needs: expect picture OBJECT NAME";
    if (what == "size" && (n < 5 || !numberAt(n - 2, 0, kFarthest) || !numberAt(n - 1, 0, kFarthest)))
        return "expect size needs: expect size OBJECT WIDTH HEIGHT (numbers from 0)";
    if ((what == "alpha" || what == "progress") && (n < 4 || !numberAt(n - 1, 0, 1)))
        return "expect " + what + " needs: expect " + what + " OBJECT VALUE (a number from 0 to 1)";
    if (what == "text" && n != 4) return "expect text needs: expect text OBJECT \"TEXT\" (quote what has spaces)";
    if (what == "count" && (n < 5 || st.words[2].quoted || st.word(2) != "log" || !wholeAt(n - 1, 0, 1'000'000'000)))
        return "expect count needs: expect count log TEXT N (a whole number)";
    return "";
}
}  // namespace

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
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
                w.text += line[i];
            }
            ++i;
            if (i < line.size() && !blank(line[i]) && line[i] != '#') {
                why = "a closing double quote must end its word";
                return false;
            }
        } else {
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

std::string Script::Step::join(std::size_t from, std::size_t to) const {
    std::string out;
    for (std::size_t i = from; i < to && i < words.size(); ++i) out += (i == from ? "" : " ") + words[i].text;
    return out;
}

bool Script::parse(const std::string& text, const std::string& fileLabel, std::string& error) {
    m_file = fileLabel;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::string line;
    int n = 0;
    static const std::vector<std::string> verbs = {"wait", "frames", "steps", "tap",   "press", "move",
                                                   "release", "back", "push", "drag", "hold",  "screenshot",
                                                   "expect",  "log",  "clock"};
    while (std::getline(in, line)) {
        ++n;
        auto bad = [&](const std::string& why) {
            error = fileLabel + " line " + std::to_string(n) + ": " + why;
            return false;
        };
        Step s;
        s.line = n;
        std::string why;
        if (!tokenize(line, s.words, why)) return bad(why);
        if (s.words.empty()) continue;
        const std::string& v = s.word(0);
        if (s.words[0].quoted || std::find(verbs.begin(), verbs.end(), v) == verbs.end())
            return bad("unknown step '" + v + "'");
        if (std::string reason = checkStep(s); !reason.empty()) return bad(reason);
        m_steps.push_back(std::move(s));
    }
    return true;
}

GameObject* Script::resolve(World& w, const std::string& path) {
    if (!path.empty() && path[0] == '/') return w.find(path);
    // Under the panels: the newest first, so a popup is searched before the screen beneath it.
    for (GameObject* cam : w.FindGameObjectsWithTag("Camera")) {
        for (std::size_t i = cam->childCount(); i-- > 0;) {
            GameObject* panel = cam->child(i);
            if (panel->dying()) continue;
            if (panel->name() == path) return panel;
            if (GameObject* o = panel->find(path)) return o;
            auto slash = path.find('/');
            if (slash != std::string::npos && panel->name() == path.substr(0, slash))
                if (GameObject* o = panel->find(path.substr(slash + 1))) return o;
        }
        if (GameObject* o = cam->find(path)) return o;
    }
    return w.find(path);
}

void Script::send(World& w, const InputEvent& e) {
    if (inject) inject(e);
    else w.pushInput(e);
}

bool Script::fail(const Step& s, const std::string& why) {
    m_failure = m_file + " line " + std::to_string(s.line) + ": " + why;
    return false;
}

bool Script::start(World& w, const Step& s) {
    const std::string& v = s.word(0);
    const std::size_t n = s.size();
    auto objectArg = [&](const std::string& p, GameObject*& out) {
        out = resolve(w, p);
        if (!out) return fail(s, "no object '" + p + "'");
        return true;
    };
    auto pointArg = [&](std::size_t from, Vec2& out) {
        double x = 0, y = 0;
        if (n == from + 2 && number(s.word(from), x) && number(s.word(from + 1), y)) {
            out = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        }
        GameObject* o = nullptr;
        if (!objectArg(s.join(from), o)) return false;
        out = screenPointOf(*o);
        return true;
    };
    if (v == "wait") {
        m_active = std::make_shared<Active>();
        m_active->until = w.time() + std::stod(s.word(1));
        return true;
    }
    if (v == "frames") {
        m_active = std::make_shared<Active>();
        m_active->kind = Active::Kind::Frames;
        m_active->framesLeft = std::stoll(s.word(1));
        return true;
    }
    if (v == "steps") {
        m_active = std::make_shared<Active>();
        m_active->kind = Active::Kind::Steps;
        m_active->stepsUntil = w.physicsStepCount() + std::stoull(s.word(1));
        return true;
    }
    if (v == "push") {
        auto* nav = GameNavigationController::Instance();
        if (!nav) return fail(s, "there is no navigation controller");
        const int* value = EnumTraits<GameNavigationController::GameState>::info().valueOf(s.word(1));
        nav->PushPanel(static_cast<GameNavigationController::GameState>(*value));
        if (nav->stack().empty() || gameStateName(nav->stack().back()) != s.word(1))
            return fail(s, "push " + s.word(1) + ": no panel serves that state");
        m_active = std::make_shared<Active>();
        m_active->kind = Active::Kind::Frames;
        m_active->framesLeft = 1;
        return true;
    }
    if (v == "log") {
        Log::info("script: " + s.join(1));
        return true;
    }
    if (v == "clock") {
        Clock* c = w.services.clock;
        if (!c) return fail(s, "there is no clock to set");
        std::int64_t t = 0;
        const std::string when = s.join(1);
        if (clockShift(when, t)) c->advance(t);
        else if (parseLocalTime(when, t)) c->set(t);
        return true;
    }
    if (v == "back") {
        send(w, {InputEvent::Kind::Back, {}});
        m_active = std::make_shared<Active>();
        m_active->kind = Active::Kind::Frames;
        m_active->framesLeft = 1;
        return true;
    }
    if (v == "tap" || v == "press" || v == "move") {
        Vec2 p;
        if (!pointArg(1, p)) return false;
        m_pointer = p;
        if (v == "move") {
            send(w, {InputEvent::Kind::PointerMove, p});
            return true;
        }
        send(w, {InputEvent::Kind::PointerDown, p});
        if (v == "tap") send(w, {InputEvent::Kind::PointerUp, p});
        m_active = std::make_shared<Active>();
        m_active->kind = Active::Kind::Frames;
        m_active->framesLeft = 1;
        return true;
    }
    if (v == "release") {
        send(w, {InputEvent::Kind::PointerUp, m_pointer});
        m_active = std::make_shared<Active>();
        m_active->kind = Active::Kind::Frames;
        m_active->framesLeft = 1;
        return true;
    }
    if (v == "drag" || v == "hold") {
        const std::size_t k = findKeyword(s, 1, v == "drag" ? "onto" : "on");
        const std::size_t k2 = findKeyword(s, k + 1, v == "drag" ? "over" : "for");
        const std::string from = s.join(1, k), to = s.join(k + 1, k2);
        GameObject *a = nullptr, *b = nullptr;
        if (!objectArg(from, a) || !objectArg(to, b)) return false;
        auto act = std::make_shared<Active>();
        act->kind = Active::Kind::Move;
        act->a = screenPointOf(*a);
        act->b = screenPointOf(*b);
        act->started = w.unscaledTime();
        if (v == "drag") {
            act->total = k2 < n ? std::stod(s.word(k2 + 1)) : 0.5;
        } else {
            act->total = 0.5;
            act->holdFor = std::stod(s.word(k2 + 1));
        }
        send(w, {InputEvent::Kind::PointerDown, act->a});
        m_active = act;
        return true;
    }
    if (v == "screenshot") {
        Renderer* r = w.services.renderer;
        if (!r) return fail(s, "no renderer to take a screenshot with");
        if (renderNow) renderNow();
        fs::path out = s.join(1);
        if (out.is_relative() && !screenshotDir.empty()) out = fs::path(screenshotDir) / out;
        std::string err;
        if (!savePng(r->capture(), out.string(), &err)) return fail(s, "screenshot " + out.string() + ": " + err);
        Log::info("Screenshot saved to " + out.string());
        return true;
    }
    // expect ...
    const std::string& what = s.word(1);
    // Everything after "expect WHAT": the object, the text or the file a check is about.
    const std::string rest = s.join(2);
    auto* nav = GameNavigationController::Instance();
    if (what == "state" || what == "stack") {
        if (!nav) return fail(s, "there is no navigation controller");
        std::string have;
        for (auto st : nav->stack()) have += (have.empty() ? "" : ",") + gameStateName(st);
        std::string top = nav->stack().empty() ? "(empty)" : gameStateName(nav->stack().back());
        if (what == "state" && top != s.word(2)) return fail(s, "expected state " + s.word(2) + ", but it is " + top);
        if (what == "stack" && have != s.word(2)) return fail(s, "expected stack " + s.word(2) + ", but it is " + have);
        return true;
    }
    if (what == "active" || what == "inactive" || what == "missing") {
        GameObject* o = resolve(w, rest);
        if (what == "missing") {
            if (o && o->activeInHierarchy()) return fail(s, "expected no active object '" + rest + "', but there is one");
            return true;
        }
        if (!o) return fail(s, "no object '" + rest + "'");
        bool want = what == "active";
        if (o->activeInHierarchy() != want)
            return fail(s, "expected '" + rest + "' to be " + what + ", but it is " + (want ? "inactive" : "active"));
        return true;
    }
    if (what == "text") {
        const std::string& path = s.word(2);
        GameObject* o = resolve(w, path);
        if (!o) return fail(s, "no object '" + path + "'");
        auto* label = o->GetComponent<UILabel>();
        if (!label) return fail(s, "'" + path + "' is not a label");
        if (label->text != s.word(3))
            return fail(s, "expected '" + path + "' to read \"" + s.word(3) + "\", but it reads \"" + label->text + "\"");
        return true;
    }
    if (what == "pref" || what == "nopref") {
        Prefs* p = w.services.prefs;
        if (!p) return fail(s, "there is no preference store");
        const std::string& key = s.word(2);
        if (what == "nopref") {
            if (p->HasKey(key)) return fail(s, "expected no preference " + key);
            return true;
        }
        std::string want = s.join(3);
        auto it = p->values().find(key);
        if (it == p->values().end()) return fail(s, "expected preference " + key + " = " + want + ", but it is absent");
        std::string have = std::holds_alternative<int>(it->second) ? std::to_string(std::get<int>(it->second))
                                                                  : std::get<std::string>(it->second);
        if (have != want) return fail(s, "expected preference " + key + " = " + want + ", but it is " + have);
        return true;
    }
    if (what == "log" || what == "nolog") {
        bool has = Log::contains(rest);
        if (what == "log" && !has) return fail(s, "expected a log line containing \"" + rest + "\"");
        if (what == "nolog" && has) return fail(s, "expected no log line containing \"" + rest + "\"");
        return true;
    }
    if (what == "file") {
        fs::path p = rest;
        if (p.is_relative()) p = fs::path(w.services.dataDir) / p;
        if (!fs::exists(p)) return fail(s, "expected the file " + p.string());
        return true;
    }
    if (what == "at") {
        std::string path = s.join(2, n - 2);
        GameObject* o = resolve(w, path);
        if (!o) return fail(s, "no object '" + path + "'");
        Vec3 p = o->position();
        Vec2 have = worldToScreen({p.x, p.y});
        float x = std::stof(s.word(n - 2)), y = std::stof(s.word(n - 1));
        if (std::abs(have.x - x) > 12 || std::abs(have.y - y) > 12)
            return fail(s, "expected '" + path + "' at " + s.word(n - 2) + " " + s.word(n - 1) + ", but it is at " +
                               std::to_string(static_cast<int>(have.x)) + " " + std::to_string(static_cast<int>(have.y)));
        return true;
    }
    if (what == "opened") {
        Outbox* box = w.services.outbox;
        if (!box) return fail(s, "there is no outbox to look in");
        std::string last;
        for (auto& r : box->of("url")) {
            if (r.value("url", "") == rest && r.value("ok", false)) return true;
            last = r.value("url", "");
        }
        return fail(s, "expected the link " + rest + " to be opened, but " +
                           (last.empty() ? std::string("no link was") : "the last one was " + last));
    }
    if (what == "sound") {
        auto* rec = dynamic_cast<RecordingAudio*>(w.services.audio);
        if (!rec) return fail(s, "sounds are recorded only in headless runs");
        const std::string& clip = s.word(2);
        bool timed = n == 5;
        double at = timed ? std::stod(s.word(4)) : 0;
        std::string times;
        for (auto& e : rec->events) {
            if (e.clip != clip || e.what == "stop") continue;
            if (!timed || std::abs(e.time - at) <= kSoundSlack) return true;
            times += (times.empty() ? "" : ", ") + std::to_string(e.time);
        }
        if (times.empty()) return fail(s, "expected the sound " + clip + ", but it never played");
        return fail(s, "expected the sound " + clip + " at " + s.word(4) + " s, but it played at " + times);
    }
    if (what == "notification") {
        Outbox* box = w.services.outbox;
        if (!box) return fail(s, "there is no outbox to look in");
        long long id = std::stoll(s.word(2)), delay = std::stoll(s.word(3));
        const std::string& title = s.word(4);
        const nlohmann::json* last = nullptr;
        auto all = box->of("notification");
        for (auto& r : all)
            if (r.value("id", -1LL) == id) last = &r;
        if (!last) return fail(s, "expected a notification " + s.word(2) + ", but none was scheduled");
        if (last->value("delay", -1LL) != delay || last->value("title", "") != title)
            return fail(s, "expected notification " + s.word(2) + " after " + s.word(3) + " s titled \"" + title +
                               "\", but it is after " + std::to_string(last->value("delay", -1LL)) + " s titled \"" +
                               last->value("title", "") + "\"");
        return true;
    }
    if (what == "count") {
        std::string text = s.join(3, n - 1);
        long long want = std::stoll(s.word(n - 1));
        long long have = 0;
        for (auto& r : Log::records()) have += r.text.find(text) != std::string::npos;
        if (have != want)
            return fail(s, "expected " + std::to_string(want) + " log lines containing \"" + text + "\", but there are " +
                               std::to_string(have));
        return true;
    }
    if (what == "enabled" || what == "disabled") {
        GameObject* o = resolve(w, rest);
        if (!o) return fail(s, "no object '" + rest + "'");
        bool on = false;
        if (auto* b = o->GetComponent<UIButton>()) on = b->isEnabled() && b->enabled();
        else if (auto* c = o->GetComponent<BoxCollider>()) on = c->enabled();
        else return fail(s, "'" + rest + "' has neither a button nor a collider to be enabled");
        if (on != (what == "enabled"))
            return fail(s, "expected '" + rest + "' to be " + what + ", but it is " + (on ? "enabled" : "disabled"));
        return true;
    }
    if (what == "picture" || what == "size" || what == "alpha" || what == "progress") {
        std::size_t tail = what == "size" ? 2 : 1;
        std::string path = s.join(2, n - tail);
        GameObject* o = resolve(w, path);
        if (!o) return fail(s, "no object '" + path + "'");
        const std::string& last = s.word(n - 1);
        if (what == "picture") {
            std::string have;
            if (auto* t = o->GetComponent<UITexture>()) have = t->mainTexture.name;
            else if (auto* sp = o->GetComponent<UISprite>()) have = sp->spriteName;
            else return fail(s, "'" + path + "' shows no texture or sprite");
            if (have != last) return fail(s, "expected '" + path + "' to show " + last + ", but it shows " + (have.empty() ? "nothing" : have));
            return true;
        }
        if (what == "progress") {
            auto* bar = o->GetComponent<UIProgressBar>();
            if (!bar) return fail(s, "'" + path + "' is not a progress bar");
            if (std::abs(bar->value() - std::stod(last)) > kValueSlack)
                return fail(s, "expected '" + path + "' at progress " + last + ", but it is " + std::to_string(bar->value()));
            return true;
        }
        auto* widget = o->GetComponent<UIWidget>();
        if (!widget) return fail(s, "'" + path + "' is not a widget");
        if (what == "alpha") {
            if (std::abs(widget->alpha() - std::stod(last)) > kValueSlack)
                return fail(s, "expected '" + path + "' at alpha " + last + ", but it is " + std::to_string(widget->alpha()));
            return true;
        }
        const std::string& wantW = s.word(n - 2);
        if (std::abs(widget->width - std::stod(wantW)) > kSizeSlack || std::abs(widget->height - std::stod(last)) > kSizeSlack)
            return fail(s, "expected '" + path + "' to be " + wantW + " x " + last + ", but it is " +
                               std::to_string(widget->width) + " x " + std::to_string(widget->height));
        return true;
    }
    if (what == "game") {
        GameManager* gm = GameManager::Instance();
        if (!gm) return fail(s, "there is no game manager");
        std::string have = gameField(s.word(2))->read(*gm);
        if (have != s.word(3)) return fail(s, "expected the game manager's " + s.word(2) + " to be " + s.word(3) + ", but it is " + have);
        return true;
    }
    if (what == "volume") {
        if (!w.services.audio) return fail(s, "there is no audio to ask for its volume");
        float have = w.services.audio->listenerVolume();
        if (std::abs(have - std::stof(s.word(2))) > 1e-4)
            return fail(s, "expected listener volume " + s.word(2) + ", but it is " + std::to_string(have));
        return true;
    }
    return fail(s, "cannot run this step");
}

bool Script::beforeFrame(World& w) {
    if (failed()) return false;
    for (;;) {
        if (m_active) {
            Active& a = *m_active;
            switch (a.kind) {
                case Active::Kind::Wait:
                    if (w.time() + 1e-9 < a.until) return true;
                    break;
                case Active::Kind::Frames:
                    if (a.framesLeft-- > 0) return true;
                    break;
                case Active::Kind::Steps:
                    if (w.physicsStepCount() < a.stepsUntil) return true;
                    break;
                case Active::Kind::Move: {
                    double t = w.unscaledTime() - a.started;
                    if (t < a.total + a.holdFor) {
                        float f = a.total > 0 ? static_cast<float>(std::min(1.0, t / a.total)) : 1.f;
                        send(w, {InputEvent::Kind::PointerMove, a.a + (a.b - a.a) * f});
                        return true;
                    }
                    send(w, {InputEvent::Kind::PointerMove, a.b});
                    send(w, {InputEvent::Kind::PointerUp, a.b});
                    m_pointer = a.b;
                    m_active.reset();
                    // One frame for the release to land before the next step looks.
                    m_active = std::make_shared<Active>();
                    m_active->kind = Active::Kind::Frames;
                    m_active->framesLeft = 1;
                    continue;
                }
            }
            m_active.reset();
        }
        if (m_index >= m_steps.size()) return true;
        const Step& s = m_steps[m_index++];
        if (!start(w, s)) return false;
    }
}

}  // namespace scrub
