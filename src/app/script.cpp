#include "app/script.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "core/navigation.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"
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
        return used == s.size();
    } catch (...) {
        return false;
    }
}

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
    if (!number(s.substr(1, s.size() - 2), n) || !std::isfinite(n) || n < 0) return false;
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
    enum class Kind { Wait, Frames, Move } kind = Kind::Wait;
    double until = 0;
    int framesLeft = 0;
    // Move: pointer from a to b over `total` seconds, then hold `holdFor`, then release if asked.
    Vec2 a, b;
    double started = 0, total = 0, holdFor = 0;
    bool release = true;
};

bool Script::parse(const std::string& text, const std::string& fileLabel, std::string& error) {
    m_file = fileLabel;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::string line;
    int n = 0;
    static const std::vector<std::string> verbs = {"wait", "frames", "tap", "press", "move", "release", "back",
                                                   "drag", "hold", "screenshot", "expect", "log", "clock"};
    static const std::vector<std::string> expects = {"state", "stack", "active", "inactive", "missing", "pref",
                                                     "nopref", "log", "nolog", "file", "volume", "at"};
    while (std::getline(in, line)) {
        ++n;
        auto hash = line.find('#');
        std::string body = hash == std::string::npos ? line : line.substr(0, hash);
        auto words = split(body);
        if (words.empty()) continue;
        auto bad = [&](const std::string& why) {
            error = fileLabel + " line " + std::to_string(n) + ": " + why;
            return false;
        };
        const std::string& v = words[0];
        if (std::find(verbs.begin(), verbs.end(), v) == verbs.end()) return bad("unknown step '" + v + "'");
        double x = 0;
        if ((v == "wait" || v == "frames") && (words.size() != 2 || !number(words[1], x) || x < 0))
            return bad(v + " needs one number that is not negative");
        if ((v == "tap" || v == "press" || v == "move" || v == "screenshot") && words.size() < 2)
            return bad(v + " needs an object or a point");
        if ((v == "release" || v == "back") && words.size() != 1) return bad(v + " takes nothing after it");
        if (v == "clock") {
            std::int64_t t = 0;
            std::string arg = afterWords(body, 1);
            if (!clockShift(arg, t) && !parseLocalTime(arg, t))
                return bad("clock needs +N followed by s, m, h or d (up to 100 years), or a local time YYYY-MM-DD HH:MM:SS");
        }
        if (v == "drag") {
            std::size_t k = 0;
            joinUntil(words, 1, "onto", k);
            if (k == 1 || k >= words.size() - 1) return bad("drag needs: drag OBJECT onto OBJECT [over SECONDS]");
            std::size_t k2 = 0;
            joinUntil(words, k + 1, "over", k2);
            if (k2 < words.size() && (k2 + 2 != words.size() || !number(words[k2 + 1], x)))
                return bad("drag: 'over' needs a number of seconds");
        }
        if (v == "hold") {
            std::size_t k = 0;
            joinUntil(words, 1, "on", k);
            std::size_t k2 = 0;
            joinUntil(words, k + 1, "for", k2);
            if (k == 1 || k >= words.size() || k2 + 2 != words.size() || !number(words[k2 + 1], x))
                return bad("hold needs: hold OBJECT on OBJECT for SECONDS");
        }
        if (v == "expect") {
            if (words.size() < 2 || std::find(expects.begin(), expects.end(), words[1]) == expects.end())
                return bad("expect needs one of: state, stack, active, inactive, missing, pref, nopref, log, nolog, file, volume");
            if (words.size() < 3) return bad("expect " + words[1] + " needs a value");
            if (words[1] == "pref" && words.size() < 4) return bad("expect pref needs a key and a value");
            if (words[1] == "volume" && !number(words[2], x)) return bad("expect volume needs a number");
            if (words[1] == "at") {
                double y = 0;
                if (words.size() < 5 || !number(words[words.size() - 2], x) || !number(words.back(), y))
                    return bad("expect at needs: expect at OBJECT X Y (a screen point)");
            }
        }
        Step s;
        s.line = n;
        s.words = words;
        s.rest = afterWords(body, v == "expect" ? 2 : 1);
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
        m_active->framesLeft = std::stoi(s.words[1]);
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
        send(w, {InputEvent::Kind::PointerUp, {}});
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
    if (what == "pref" || what == "nopref") {
        Prefs* p = w.services.prefs;
        if (!p) return fail(s, "there is no preference store");
        const std::string& key = s.words[2];
        if (what == "nopref") {
            if (p->HasKey(key)) return fail(s, "expected no preference " + key);
            return true;
        }
        std::string want = afterWords(s.rest, 1);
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
                case Active::Kind::Move: {
                    double t = w.unscaledTime() - a.started;
                    if (t < a.total + a.holdFor) {
                        float f = a.total > 0 ? static_cast<float>(std::min(1.0, t / a.total)) : 1.f;
                        send(w, {InputEvent::Kind::PointerMove, a.a + (a.b - a.a) * f});
                        return true;
                    }
                    send(w, {InputEvent::Kind::PointerMove, a.b});
                    send(w, {InputEvent::Kind::PointerUp, a.b});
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
