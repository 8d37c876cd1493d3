#include "app/script.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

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

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Words, where a double-quoted run is one word without its quotes. False on an unclosed quote.
bool quotedWords(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = line.size();
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// The line up to a '#' that is not inside double quotes.
std::string withoutComment(const std::string& line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

std::string afterWords(const std::string& line, int n) {
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return "";
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    std::string s = line.substr(pos);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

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

// Object paths may hold spaces; scripts join words with spaces until a keyword.
std::string joinUntil(const std::vector<std::string>& w, std::size_t from, const std::string& stop, std::size_t& next) {
    std::string out;
    std::size_t i = from;
    for (; i < w.size() && w[i] != stop; ++i) out += (out.empty() ? "" : " ") + w[i];
    next = i;
    return out;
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

// The game manager's run state a script may check, read as text ("4", "true").
std::string (*gameField(const std::string& name))(const GameManager&) {
    using Read = std::string (*)(const GameManager&);
    static const std::vector<std::pair<std::string, Read>> fields = {
        {"toiletNumber", [](const GameManager& g) { return std::to_string(g.toiletNumber); }},
        {"BathTubNumber", [](const GameManager& g) { return std::to_string(g.BathTubNumber); }},
        {"BasinNumber", [](const GameManager& g) { return std::to_string(g.BasinNumber); }},
        {"gameSelectedIndex", [](const GameManager& g) { return std::to_string(g.gameSelectedIndex); }},
        {"becteriaNumber", [](const GameManager& g) { return std::to_string(g.becteriaNumber); }},
        {"isBecteriaCOMPLETED", [](const GameManager& g) { return std::string(g.isBecteriaCOMPLETED ? "true" : "false"); }},
        {"washingScenePlayed", [](const GameManager& g) { return std::string(g.washingScenePlayed ? "true" : "false"); }},
        {"washingScene2Played", [](const GameManager& g) { return std::string(g.washingScene2Played ? "true" : "false"); }},
        {"washingScene3Played", [](const GameManager& g) { return std::string(g.washingScene3Played ? "true" : "false"); }},
    };
    for (auto& [n, read] : fields)
        if (n == name) return read;
    return nullptr;
}

std::string joined(const std::vector<std::string>& w, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < w.size(); ++i) out += (out.empty() ? "" : " ") + w[i];
    return out;
}

// Checks one step's words; empty when it can be run, else the reason.
std::string checkStep(const Script::Step& st) {
    const auto& words = st.words;
    const auto& q = st.quoted;
    const std::string& v = words[0];
    double x = 0, y = 0;
    long long n = 0;
    if (v == "wait" && (words.size() != 2 || !numberIn(words[1], 0, kLongestWait, x)))
        return "wait needs one number of seconds from 0 to 86400";
    if ((v == "frames" || v == "steps") && (words.size() != 2 || !wholeIn(words[1], 0, kMostFrames, n)))
        return v + " needs one whole number from 0 to 10000000";
    if ((v == "tap" || v == "press" || v == "move" || v == "screenshot") && words.size() < 2)
        return v + " needs an object or a point";
    if ((v == "press" || v == "move") && words.size() == 3 && number(words[1], x) && number(words[2], y) &&
        (std::abs(x) > kFarthest || std::abs(y) > kFarthest))
        return v + ": the point is far outside the screen";
    if ((v == "release" || v == "back") && words.size() != 1) return v + " takes nothing after it";
    if (v == "push") {
        if (words.size() != 2) return "push needs one state name";
        if (!EnumTraits<GameNavigationController::GameState>::info().valueOf(words[1]))
            return "push: no state '" + words[1] + "'";
    }
    if (v == "clock") {
        std::int64_t t = 0;
        std::string arg = afterWords(st.body, 1);
        if (!clockShift(arg, t) && !parseLocalTime(arg, t))
            return "clock needs +N followed by s, m, h or d (up to 100 years), or a local time YYYY-MM-DD HH:MM:SS";
    }
    if (v == "drag") {
        std::size_t k = 0;
        joinUntil(words, 1, "onto", k);
        if (k == 1 || k >= words.size() - 1) return "drag needs: drag OBJECT onto OBJECT [over SECONDS]";
        std::size_t k2 = 0;
        joinUntil(words, k + 1, "over", k2);
        if (k2 < words.size() && (k2 + 2 != words.size() || !numberIn(words[k2 + 1], 0, kLongestWait, x)))
            return "drag: 'over' needs a number of seconds";
    }
    if (v == "hold") {
        std::size_t k = 0;
        joinUntil(words, 1, "on", k);
        std::size_t k2 = 0;
        joinUntil(words, k + 1, "for", k2);
        if (k == 1 || k >= words.size() || k2 + 2 != words.size() || !numberIn(words[k2 + 1], 0, kLongestWait, x))
            return "hold needs: hold OBJECT on OBJECT for SECONDS";
    }
    if (v != "expect") return "";
    if (words.size() < 2 || std::find(expectKinds().begin(), expectKinds().end(), words[1]) == expectKinds().end()) {
        std::string all;
        for (auto& k : expectKinds()) all += (all.empty() ? "" : ", ") + k;
        return "expect needs one of: " + all;
    }
    const std::string& what = words[1];
    if (words.size() < 3) return "expect " + what + " needs a value";
    if (what == "pref" && q.size() < 4) return "expect pref needs a key and a value";
    if (what == "game" && (words.size() != 4 || !gameField(words[2])))
        return "expect game needs a field of the game manager and a value (toiletNumber, BathTubNumber, BasinNumber, "
               "gameSelectedIndex, becteriaNumber, isBecteriaCOMPLETED, washingScenePlayed, washingScene2Played, "
               "washingScene3Played)";
    if (what == "volume" && (words.size() != 3 || !numberIn(words[2], 0, 1, x)))
        return "expect volume needs a number from 0 to 1";
    if (what == "at" && (words.size() < 5 || !numberIn(words[words.size() - 2], -kFarthest, kFarthest, x) ||
                         !numberIn(words.back(), -kFarthest, kFarthest, y)))
        return "expect at needs: expect at OBJECT X Y (a screen point)";
    if (what == "sound" && !(words.size() == 3 || (words.size() == 5 && words[3] == "at" &&
                                                   numberIn(words[4], 0, 1e9, x))))
        return "expect sound needs: expect sound CLIP [at SECONDS]";
    if (what == "notification" &&
        (q.size() != 5 || !wholeIn(q[2], INT32_MIN, INT32_MAX, n) || !wholeIn(q[3], 0, 100LL * 366 * 86400, n)))
        return "expect notification needs: expect notification ID DELAY \"TITLE\" (whole numbers, the delay in seconds)";
    if (what == "picture" && words.size() < 4) return "expect picture needs: expect picture OBJECT NAME";
    if (what == "size" && (words.size() < 5 || !numberIn(words[words.size() - 2], 0, kFarthest, x) ||
                           !numberIn(words.back(), 0, kFarthest, y)))
        return "expect size needs: expect size OBJECT WIDTH HEIGHT (numbers from 0)";
    if ((what == "alpha" || what == "progress") && (words.size() < 4 || !numberIn(words.back(), 0, 1, x)))
        return "expect " + what + " needs: expect " + what + " OBJECT VALUE (a number from 0 to 1)";
    if (what == "text" && q.size() != 4) return "expect text needs: expect text OBJECT \"TEXT\" (quote what has spaces)";
    if (what == "count" && (q.size() < 5 || q[2] != "log" || !wholeIn(q.back(), 0, 1'000'000'000, n)))
        return "expect count needs: expect count log TEXT N (a whole number)";
    return "";
}
}  // namespace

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
        Step s;
        s.line = n;
        s.body = withoutComment(line);
        s.words = split(s.body);
        if (s.words.empty()) continue;
        auto bad = [&](const std::string& why) {
            error = fileLabel + " line " + std::to_string(n) + ": " + why;
            return false;
        };
        const std::string& v = s.words[0];
        if (std::find(verbs.begin(), verbs.end(), v) == verbs.end()) return bad("unknown step '" + v + "'");
        if (!quotedWords(s.body, s.quoted)) return bad("a double quote is not closed");
        if (std::string why = checkStep(s); !why.empty()) return bad(why);
        s.rest = afterWords(s.body, v == "expect" ? 2 : 1);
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
    const auto& v = s.words[0];
    auto objectArg = [&](const std::string& p, GameObject*& out) {
        out = resolve(w, p);
        if (!out) return fail(s, "no object '" + p + "'");
        return true;
    };
    auto pointArg = [&](std::size_t from, Vec2& out) {
        double x = 0, y = 0;
        if (s.words.size() == from + 2 && number(s.words[from], x) && number(s.words[from + 1], y)) {
            out = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        }
        GameObject* o = nullptr;
        std::size_t k = 0;
        if (!objectArg(joinUntil(s.words, from, "", k), o)) return false;
        out = screenPointOf(*o);
        return true;
    };
    if (v == "wait") {
        m_active = std::make_shared<Active>();
        m_active->until = w.time() + std::stod(s.words[1]);
        return true;
    }
    if (v == "frames") {
        m_active = std::make_shared<Active>();
        m_active->kind = Active::Kind::Frames;
        m_active->framesLeft = std::stoll(s.words[1]);
        return true;
    }
    if (v == "steps") {
        m_active = std::make_shared<Active>();
        m_active->kind = Active::Kind::Steps;
        m_active->stepsUntil = w.physicsStepCount() + std::stoull(s.words[1]);
        return true;
    }
    if (v == "push") {
        auto* nav = GameNavigationController::Instance();
        if (!nav) return fail(s, "there is no navigation controller");
        const int* value = EnumTraits<GameNavigationController::GameState>::info().valueOf(s.words[1]);
        nav->PushPanel(static_cast<GameNavigationController::GameState>(*value));
        if (nav->stack().empty() || gameStateName(nav->stack().back()) != s.words[1])
            return fail(s, "push " + s.words[1] + ": no panel serves that state");
        m_active = std::make_shared<Active>();
        m_active->kind = Active::Kind::Frames;
        m_active->framesLeft = 1;
        return true;
    }
    if (v == "log") {
        Log::info("script: " + s.rest);
        return true;
    }
    if (v == "clock") {
        Clock* c = w.services.clock;
        if (!c) return fail(s, "there is no clock to set");
        std::int64_t t = 0;
        if (clockShift(s.rest, t)) c->advance(t);
        else if (parseLocalTime(s.rest, t)) c->set(t);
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
        std::size_t k = 0, k2 = 0;
        std::string from = joinUntil(s.words, 1, v == "drag" ? "onto" : "on", k);
        std::string to = joinUntil(s.words, k + 1, v == "drag" ? "over" : "for", k2);
        GameObject *a = nullptr, *b = nullptr;
        if (!objectArg(from, a) || !objectArg(to, b)) return false;
        auto act = std::make_shared<Active>();
        act->kind = Active::Kind::Move;
        act->a = screenPointOf(*a);
        act->b = screenPointOf(*b);
        act->started = w.unscaledTime();
        if (v == "drag") {
            act->total = k2 < s.words.size() ? std::stod(s.words[k2 + 1]) : 0.5;
        } else {
            act->total = 0.5;
            act->holdFor = std::stod(s.words[k2 + 1]);
        }
        send(w, {InputEvent::Kind::PointerDown, act->a});
        m_active = act;
        return true;
    }
    if (v == "screenshot") {
        Renderer* r = w.services.renderer;
        if (!r) return fail(s, "no renderer to take a screenshot with");
        if (renderNow) renderNow();
        fs::path out = s.rest;
        if (out.is_relative() && !screenshotDir.empty()) out = fs::path(screenshotDir) / out;
        std::string err;
        if (!savePng(r->capture(), out.string(), &err)) return fail(s, "screenshot " + out.string() + ": " + err);
        Log::info("Screenshot saved to " + out.string());
        return true;
    }
    // expect ...
    const std::string& what = s.words[1];
    auto* nav = GameNavigationController::Instance();
    if (what == "state" || what == "stack") {
        if (!nav) return fail(s, "there is no navigation controller");
        std::string have;
        for (auto st : nav->stack()) have += (have.empty() ? "" : ",") + gameStateName(st);
        std::string top = nav->stack().empty() ? "(empty)" : gameStateName(nav->stack().back());
        if (what == "state" && top != s.words[2]) return fail(s, "expected state " + s.words[2] + ", but it is " + top);
        if (what == "stack" && have != s.words[2]) return fail(s, "expected stack " + s.words[2] + ", but it is " + have);
        return true;
    }
    if (what == "active" || what == "inactive" || what == "missing") {
        GameObject* o = resolve(w, s.rest);
        if (what == "missing") {
            if (o && o->activeInHierarchy()) return fail(s, "expected no active object '" + s.rest + "', but there is one");
            return true;
        }
        if (!o) return fail(s, "no object '" + s.rest + "'");
        bool want = what == "active";
        if (o->activeInHierarchy() != want)
            return fail(s, "expected '" + s.rest + "' to be " + what + ", but it is " + (want ? "inactive" : "active"));
        return true;
    }
    if (what == "text") {
        const std::string& path = s.quoted[2];
        GameObject* o = resolve(w, path);
        if (!o) return fail(s, "no object '" + path + "'");
        auto* label = o->GetComponent<UILabel>();
        if (!label) return fail(s, "'" + path + "' is not a label");
        if (label->text != s.quoted[3])
            return fail(s, "expected '" + path + "' to read \"" + s.quoted[3] + "\", but it reads \"" + label->text + "\"");
        return true;
    }
    if (what == "pref" || what == "nopref") {
        Prefs* p = w.services.prefs;
        if (!p) return fail(s, "there is no preference store");
        const std::string& key = s.quoted[2];
        if (what == "nopref") {
            if (p->HasKey(key)) return fail(s, "expected no preference " + key);
            return true;
        }
        std::string want = joined(s.quoted, 3, s.quoted.size());
        auto it = p->values().find(key);
        if (it == p->values().end()) return fail(s, "expected preference " + key + " = " + want + ", but it is absent");
        std::string have = std::holds_alternative<int>(it->second) ? std::to_string(std::get<int>(it->second))
                                                                  : std::get<std::string>(it->second);
        if (have != want) return fail(s, "expected preference " + key + " = " + want + ", but it is " + have);
        return true;
    }
    if (what == "log" || what == "nolog") {
        bool has = Log::contains(s.rest);
        if (what == "log" && !has) return fail(s, "expected a log line containing \"" + s.rest + "\"");
        if (what == "nolog" && has) return fail(s, "expected no log line containing \"" + s.rest + "\"");
        return true;
    }
    if (what == "file") {
        fs::path p = s.rest;
        if (p.is_relative()) p = fs::path(w.services.dataDir) / p;
        if (!fs::exists(p)) return fail(s, "expected the file " + p.string());
        return true;
    }
    if (what == "at") {
        std::size_t n = s.words.size();
        std::string path;
        for (std::size_t i = 2; i + 2 < n; ++i) path += (path.empty() ? "" : " ") + s.words[i];
        GameObject* o = resolve(w, path);
        if (!o) return fail(s, "no object '" + path + "'");
        Vec3 p = o->position();
        Vec2 have = worldToScreen({p.x, p.y});
        float x = std::stof(s.words[n - 2]), y = std::stof(s.words[n - 1]);
        if (std::abs(have.x - x) > 12 || std::abs(have.y - y) > 12)
            return fail(s, "expected '" + path + "' at " + s.words[n - 2] + " " + s.words[n - 1] + ", but it is at " +
                               std::to_string(static_cast<int>(have.x)) + " " + std::to_string(static_cast<int>(have.y)));
        return true;
    }
    if (what == "opened") {
        Outbox* box = w.services.outbox;
        if (!box) return fail(s, "there is no outbox to look in");
        std::string last;
        for (auto& r : box->of("url")) {
            if (r.value("url", "") == s.rest && r.value("ok", false)) return true;
            last = r.value("url", "");
        }
        return fail(s, "expected the link " + s.rest + " to be opened, but " +
                           (last.empty() ? std::string("no link was") : "the last one was " + last));
    }
    if (what == "sound") {
        auto* rec = dynamic_cast<RecordingAudio*>(w.services.audio);
        if (!rec) return fail(s, "sounds are recorded only in headless runs");
        const std::string& clip = s.words[2];
        bool timed = s.words.size() == 5;
        double at = timed ? std::stod(s.words[4]) : 0;
        std::string times;
        for (auto& e : rec->events) {
            if (e.clip != clip || e.what == "stop") continue;
            if (!timed || std::abs(e.time - at) <= kSoundSlack) return true;
            times += (times.empty() ? "" : ", ") + std::to_string(e.time);
        }
        if (times.empty()) return fail(s, "expected the sound " + clip + ", but it never played");
        return fail(s, "expected the sound " + clip + " at " + s.words[4] + " s, but it played at " + times);
    }
    if (what == "notification") {
        Outbox* box = w.services.outbox;
        if (!box) return fail(s, "there is no outbox to look in");
        long long id = std::stoll(s.quoted[2]), delay = std::stoll(s.quoted[3]);
        const std::string& title = s.quoted[4];
        const nlohmann::json* last = nullptr;
        auto all = box->of("notification");
        for (auto& r : all)
            if (r.value("id", -1LL) == id) last = &r;
        if (!last) return fail(s, "expected a notification " + s.quoted[2] + ", but none was scheduled");
        if (last->value("delay", -1LL) != delay || last->value("title", "") != title)
            return fail(s, "expected notification " + s.quoted[2] + " after " + s.quoted[3] + " s titled \"" + title +
                               "\", but it is after " + std::to_string(last->value("delay", -1LL)) + " s titled \"" +
                               last->value("title", "") + "\"");
        return true;
    }
    if (what == "count") {
        std::string text = joined(s.quoted, 3, s.quoted.size() - 1);
        long long want = std::stoll(s.quoted.back());
        long long have = 0;
        for (auto& r : Log::records()) have += r.text.find(text) != std::string::npos;
        if (have != want)
            return fail(s, "expected " + std::to_string(want) + " log lines containing \"" + text + "\", but there are " +
                               std::to_string(have));
        return true;
    }
    if (what == "enabled" || what == "disabled") {
        GameObject* o = resolve(w, s.rest);
        if (!o) return fail(s, "no object '" + s.rest + "'");
        bool on = false;
        if (auto* b = o->GetComponent<UIButton>()) on = b->isEnabled() && b->enabled();
        else if (auto* c = o->GetComponent<BoxCollider>()) on = c->enabled();
        else return fail(s, "'" + s.rest + "' has neither a button nor a collider to be enabled");
        if (on != (what == "enabled"))
            return fail(s, "expected '" + s.rest + "' to be " + what + ", but it is " + (on ? "enabled" : "disabled"));
        return true;
    }
    if (what == "picture" || what == "size" || what == "alpha" || what == "progress") {
        std::size_t tail = what == "size" ? 2 : 1;
        std::string path = joined(s.words, 2, s.words.size() - tail);
        GameObject* o = resolve(w, path);
        if (!o) return fail(s, "no object '" + path + "'");
        const std::string& last = s.words.back();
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
        const std::string& wantW = s.words[s.words.size() - 2];
        if (std::abs(widget->width - std::stod(wantW)) > kSizeSlack || std::abs(widget->height - std::stod(last)) > kSizeSlack)
            return fail(s, "expected '" + path + "' to be " + wantW + " x " + last + ", but it is " +
                               std::to_string(widget->width) + " x " + std::to_string(widget->height));
        return true;
    }
    if (what == "game") {
        GameManager* gm = GameManager::Instance();
        if (!gm) return fail(s, "there is no game manager");
        std::string have = gameField(s.words[2])(*gm);
        if (have != s.words[3]) return fail(s, "expected the game manager's " + s.words[2] + " to be " + s.words[3] + ", but it is " + have);
        return true;
    }
    if (what == "volume") {
        float have = w.services.audio ? w.services.audio->listenerVolume() : 1.f;
        if (std::abs(have - std::stof(s.words[2])) > 1e-4)
            return fail(s, "expected listener volume " + s.words[2] + ", but it is " + std::to_string(have));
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
