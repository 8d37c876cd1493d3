/*
 * Turns a text script into steps and plays them against a running world: input, waits, screenshots
 * and checks. parse finds each line's verb in the table, lets the verb's parser fill in the Step
 * and queues it. beforeFrame runs queued steps until one leaves a wait in m_active, one fails or
 * none is left. Runners that send input, a bare move aside, leave a wait, so the game has a frame
 * to react before the next step looks. The first failure is kept with its file and line and ends
 * the run. help prints from the same table, so a new step needs a row there, a parser and a
 * runner.
 */
#include "app/script.hpp"
#include "app/script_detail.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "base/log.hpp"
#include "core/fixture_kinds.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "engine/audio.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "engine/world.hpp"
#include "services/outbox.hpp"
#include "services/prefs.hpp"
#include "ui/button.hpp"
#include "ui/on_screen.hpp"
#include "ui/touch_targets.hpp"
#include "ui/ui_system.hpp"
#include "ui/widgets.hpp"

namespace scrub {
namespace fs = std::filesystem;

using namespace script_detail;

// A step that takes more than one frame.
struct Script::Active {
    // The kind decides which of the fields below count; the others keep their defaults and are not
    // read.
    enum class Kind { Wait, Frames, Steps, Move } kind = Kind::Wait;
    // A moment on the w.time() clock, whereas started below is on the w.unscaledTime() clock. The
    // two must not be mixed in one comparison.
    double until = 0;
    long long framesLeft = 0;
    // The physics step count to reach, not the number of steps still to go.
    std::uint64_t stepsUntil = 0;
    // Move: pointer from a to b over `total` seconds, then hold `holdFor`, then release.
    Vec2 a, b;
    // The release is due once total + holdFor seconds have passed since started.
    double started = 0, total = 0, holdFor = 0;
};

// The runners, and the table.
struct Script::Steps {
    // Records the failure itself when nothing is found, so a caller that gets null only has to
    // return false.
    static GameObject* object(Script& me, World& w, const Step& s, const std::string& path) {
        GameObject* o = resolve(w, path);
        if (!o) me.fail(s, "no object '" + path + "'");
        return o;
    }

    static bool wait(Script& me, World& w, const Step& s) {
        me.m_active = std::make_shared<Active>();
        // Counted from the moment the step is reached, not from the start of the script: a wait of
        // 1.5 reached at 10.0 ends at 11.5.
        me.m_active->until = w.time() + s.seconds;
        return true;
    }
    static bool frames(Script& me, World&, const Step& s) {
        me.waitFrames(s.count);
        return true;
    }
    static bool steps(Script& me, World& w, const Step& s) {
        me.m_active = std::make_shared<Active>();
        me.m_active->kind = Active::Kind::Steps;
        // With 120 physics steps done, "steps 5" waits for a count of 125, however many frames
        // that takes.
        me.m_active->stepsUntil = w.physicsStepCount() + static_cast<std::uint64_t>(s.count);
        return true;
    }
    static bool pointer(Script& me, World& w, const Step& s) {
        // A point in the script is in design pixels and has to be converted. screenPointOf already
        // gives screen pixels, so for an object p is simply replaced.
        Vec2 p = fromDesign(w, {static_cast<float>(s.x), static_cast<float>(s.y)});
        if (!s.point) {
            GameObject* o = object(me, w, s, s.object);
            if (!o) return false;
            p = screenPointOf(*o);
        }
        // Kept for a later release step, which names no place and lifts the finger where it last
        // was.
        me.m_pointer = p;
        if (is(s, "move")) {
            // No wait here: the next step runs in the same call, before the game has handled the
            // move. A script that wants to see its effect needs a "frames 1" after it.
            me.send(w, {InputEvent::Kind::PointerMove, p});
            return true;
        }
        me.send(w, {InputEvent::Kind::PointerDown, p});
        // A tap sends press and release before the same frame. A press leaves the finger down
        // until a release step.
        if (is(s, "tap")) me.send(w, {InputEvent::Kind::PointerUp, p});
        me.waitFrames(1);
        return true;
    }
    static bool release(Script& me, World& w, const Step&) {
        me.send(w, {InputEvent::Kind::PointerUp, me.m_pointer});
        me.waitFrames(1);
        return true;
    }
    static bool move(Script& me, World& w, const Step& s) {
        GameObject* a = object(me, w, s, s.object);
        // The second object is looked up only if the first was found, so the message names the
        // first one missing and is not overwritten.
        GameObject* b = a ? object(me, w, s, s.target) : nullptr;
        if (!b) return false;
        auto act = std::make_shared<Active>();
        act->kind = Active::Kind::Move;
        act->a = screenPointOf(*a);
        act->b = screenPointOf(*b);
        // Timed on the unscaled clock, so the finger's pace does not depend on how w.time() runs.
        act->started = w.unscaledTime();
        // The seconds mean different things: for a drag they are the travel time, for a hold the
        // time spent resting on the target after a fixed half second of travel.
        if (is(s, "drag")) {
            act->total = s.seconds;
        } else {
            act->total = 0.5;
            act->holdFor = s.seconds;
        }
        // The loop in beforeFrame goes on to the Move case in this same call, so the press is
        // followed at once by a first move at the starting point.
        me.send(w, {InputEvent::Kind::PointerDown, act->a});
        me.m_active = act;
        return true;
    }
    // Taps the rest of the right sequence on the shown gate, as a parent would, or one wrong digit.
    static bool answer(Script& me, World& w, const Step& s) {
        auto* nav = managers(w).navigation();
        // Null both without a navigation controller and while the popup has not been created. One
        // that was created but is hidden now is refused by the active check below.
        auto* gate = nav ? dynamic_cast<GrownUpGatePopup*>(nav->createdPanel(GameState::GrownUpGate)) : nullptr;
        if (!gate || !gate->gameObject().activeInHierarchy()) return me.fail(s, "no grown-up gate is shown");
        const auto buttons = gate->buttonsToTap(s.value == "right");
        if (buttons.empty()) return me.fail(s, "the grown-up gate has asked no question yet");
        // The whole sequence goes out before one frame, each button's release ahead of the next
        // button's press. m_pointer ends on the last button.
        for (GameObject* button : buttons) {
            const Vec2 p = screenPointOf(*button);
            me.m_pointer = p;
            me.send(w, {InputEvent::Kind::PointerDown, p});
            me.send(w, {InputEvent::Kind::PointerUp, p});
        }
        me.waitFrames(1);
        return true;
    }
    static bool back(Script& me, World& w, const Step&) {
        me.send(w, {InputEvent::Kind::Back, {}});
        me.waitFrames(1);
        return true;
    }
    static bool push(Script& me, World& w, const Step& s) {
        auto* nav = managers(w).navigation();
        if (!nav) return me.fail(s, "there is no navigation controller");
        // The step carries the state twice: count is its number for the cast, text its name for
        // the check and the message.
        nav->PushPanel(static_cast<GameNavigationController::GameState>(s.count));
        // The push is judged by what is on top afterwards, so it also fails when another panel has
        // ended up there.
        if (nav->stack().empty() || gameStateName(nav->stack().back()) != s.text)
            return me.fail(s, "push " + s.text + ": no panel serves that state");
        me.waitFrames(1);
        return true;
    }
    static bool clock(Script& me, World& w, const Step& s) {
        Clock* c = w.services.clock;
        if (!c) return me.fail(s, "there is no clock to set");
        std::int64_t t = 0;
        // The shift form is tried first and is added to the current time, as in +30h. A full date
        // and time replaces the clock's time instead.
        if (clockShift(s.text, t)) c->advance(t);
        else if (parseLocalTime(s.text, t)) c->set(t);
        return true;
    }
    static bool screenshot(Script& me, World& w, const Step& s) {
        Renderer* r = w.services.renderer;
        if (!r) return me.fail(s, "no renderer to take a screenshot with");
        // When the hook is set, it draws before the capture, so the picture can show what the
        // steps just before this one changed.
        if (me.renderNow) me.renderNow();
        fs::path out = s.text;
        // An absolute path is used as it is. A relative one goes under screenshotDir, or under the
        // working directory when that is empty.
        if (out.is_relative() && !me.screenshotDir.empty()) out = fs::path(me.screenshotDir) / out;
        std::string err;
        if (!savePng(r->capture(), out.string(), &err)) return me.fail(s, "screenshot " + out.string() + ": " + err);
        Log::info("Screenshot saved to " + out.string());
        return true;
    }
    static bool log(Script&, World&, const Step& s) {
        Log::info("script: " + s.text);
        return true;
    }

    static bool expectState(Script& me, World& w, const Step& s) {
        auto* nav = managers(w).navigation();
        if (!nav) return me.fail(s, "there is no navigation controller");
        std::string have;
        // Names are joined from the bottom of the stack to the top, with commas and no spaces, and
        // must match in full. For "GDPRConsentPopup,MainMenu" the state on top is MainMenu.
        for (auto st : nav->stack()) have += (have.empty() ? "" : ",") + gameStateName(st);
        std::string top = nav->stack().empty() ? "(empty)" : gameStateName(nav->stack().back());
        if (is(s, "expect state") && top != s.text)
            return me.fail(s, "expected state " + s.text + ", but it is " + top);
        if (is(s, "expect stack") && have != s.text)
            return me.fail(s, "expected stack " + s.text + ", but it is " + have);
        return true;
    }
    static bool expectActive(Script& me, World& w, const Step& s) {
        GameObject* o = resolve(w, s.object);
        // Passes when there is no such object and also when there is one that is inactive. "expect
        // inactive" is stricter: there the object has to exist.
        if (is(s, "expect missing")) {
            if (o && o->activeInHierarchy())
                return me.fail(s, "expected no active object '" + s.object + "', but there is one");
            return true;
        }
        if (!o) return me.fail(s, "no object '" + s.object + "'");
        // One runner serves both verbs; want is false for "expect inactive".
        bool want = is(s, "expect active");
        if (o->activeInHierarchy() != want)
            return me.fail(
                s, "expected '" + s.object + "' to be " + kind(s) + ", but it is " + (want ? "inactive" : "active"));
        return true;
    }
    static bool expectEnabled(Script& me, World& w, const Step& s) {
        GameObject* o = object(me, w, s, s.object);
        if (!o) return false;
        bool on = false;
        // A button decides alone, even if the object has a collider as well, and it counts as
        // enabled only when both its own state and its component switch are on.
        if (auto* b = o->GetComponent<UIButton>()) on = b->isEnabled() && b->enabled();
        else if (auto* c = o->GetComponent<BoxCollider>()) on = c->enabled();
        else return me.fail(s, "'" + s.object + "' has neither a button nor a collider to be enabled");
        if (on != is(s, "expect enabled"))
            return me.fail(
                s, "expected '" + s.object + "' to be " + kind(s) + ", but it is " + (on ? "enabled" : "disabled"));
        return true;
    }
    static bool expectAt(Script& me, World& w, const Step& s) {
        GameObject* o = object(me, w, s, s.object);
        if (!o) return false;
        Vec3 p = o->position();
        // The object's position goes from world to screen to design pixels, the units a script's
        // points use. Each axis has its own limit: with 640 360 expected, 651 349 passes and 653
        // 360 does not.
        Vec2 have = toDesign(w, worldToScreen(w, {p.x, p.y}));
        if (std::abs(have.x - static_cast<float>(s.x)) > 12 || std::abs(have.y - static_cast<float>(s.y)) > 12)
            return me.fail(s, "expected '" + s.object + "' at " + s.arg(s.args() - 2) + " " + s.arg(s.args() - 1) +
                                  ", but it is at " + std::to_string(static_cast<int>(have.x)) + " " +
                                  std::to_string(static_cast<int>(have.y)));
        return true;
    }
    static bool expectRotation(Script& me, World& w, const Step& s) {
        GameObject* o = object(me, w, s, s.object);
        if (!o) return false;
        // The angle relative to the parent, compared as a plain number without wrapping: -90 and
        // 270 count as different turns.
        const float have = o->localRotation.z;
        if (std::abs(have - static_cast<float>(s.x)) > kTurnSlack)
            return me.fail(
                s, "expected '" + s.object + "' turned " + s.value + " degrees, but it is " + std::to_string(have));
        return true;
    }
    static bool expectPicture(Script& me, World& w, const Step& s) {
        GameObject* o = object(me, w, s, s.object);
        if (!o) return false;
        std::string have;
        // A texture is asked before a sprite, so on an object with both only the texture's picture
        // name is compared.
        if (auto* t = o->GetComponent<UITexture>()) have = t->mainTexture.name;
        else if (auto* sp = o->GetComponent<UISprite>()) have = sp->spriteName;
        else return me.fail(s, "'" + s.object + "' shows no texture or sprite");
        if (have != s.value)
            return me.fail(s, "expected '" + s.object + "' to show " + s.value + ", but it shows " +
                                  (have.empty() ? "nothing" : have));
        return true;
    }
    // Like object, it has already recorded the failure when it returns null, either for a missing
    // object or for one without a widget.
    static UIWidget* widget(Script& me, World& w, const Step& s) {
        GameObject* o = object(me, w, s, s.object);
        if (!o) return nullptr;
        auto* widget = o->GetComponent<UIWidget>();
        if (!widget) me.fail(s, "'" + s.object + "' is not a widget");
        return widget;
    }
    static bool expectSize(Script& me, World& w, const Step& s) {
        UIWidget* wi = widget(me, w, s);
        if (!wi) return false;
        // Width and height are each allowed the slack on their own; one side outside it is enough
        // to fail.
        if (std::abs(wi->width - s.x) > kSizeSlack || std::abs(wi->height - s.y) > kSizeSlack)
            return me.fail(s, "expected '" + s.object + "' to be " + s.arg(s.args() - 2) + " x " + s.arg(s.args() - 1) +
                                  ", but it is " + std::to_string(wi->width) + " x " + std::to_string(wi->height));
        return true;
    }
    static bool expectAlpha(Script& me, World& w, const Step& s) {
        UIWidget* wi = widget(me, w, s);
        if (!wi) return false;
        if (std::abs(wi->alpha() - s.x) > kValueSlack)
            return me.fail(
                s, "expected '" + s.object + "' at alpha " + s.value + ", but it is " + std::to_string(wi->alpha()));
        return true;
    }
    static bool expectProgress(Script& me, World& w, const Step& s) {
        GameObject* o = object(me, w, s, s.object);
        if (!o) return false;
        auto* bar = o->GetComponent<UIProgressBar>();
        if (!bar) return me.fail(s, "'" + s.object + "' is not a progress bar");
        if (std::abs(bar->value() - s.x) > kValueSlack)
            return me.fail(
                s, "expected '" + s.object + "' at progress " + s.value + ", but it is " + std::to_string(bar->value()));
        return true;
    }
    static bool expectText(Script& me, World& w, const Step& s) {
        GameObject* o = object(me, w, s, s.object);
        if (!o) return false;
        auto* label = o->GetComponent<UILabel>();
        if (!label) return me.fail(s, "'" + s.object + "' is not a label");
        // The two verbs differ only here: "expect text" reads the label's text field, "expect
        // shown" the text it displays.
        const std::string& read = is(s, "expect shown") ? label->shownText() : label->text;
        if (read != s.value)
            return me.fail(s, "expected '" + s.object + "' to read \"" + s.value + "\", but it reads \"" + read + "\"");
        return true;
    }
    static bool expectPref(Script& me, World& w, const Step& s) {
        Prefs* p = w.services.prefs;
        if (!p) return me.fail(s, "there is no preference store");
        if (is(s, "expect nopref")) {
            if (p->HasKey(s.text)) return me.fail(s, "expected no preference " + s.text);
            return true;
        }
        auto it = p->values().find(s.text);
        if (it == p->values().end())
            return me.fail(s, "expected preference " + s.text + " = " + s.value + ", but it is absent");
        // The store holds whole numbers and texts, but a script has only text, so numbers are
        // written out first. An expected 1 therefore matches both the number 1 and the text "1".
        std::string have = std::holds_alternative<int>(it->second) ? std::to_string(std::get<int>(it->second))
                                                                   : std::get<std::string>(it->second);
        if (have != s.value)
            return me.fail(s, "expected preference " + s.text + " = " + s.value + ", but it is " + have);
        return true;
    }
    static bool expectLog(Script& me, World&, const Step& s) {
        // Looks at the log as it is at this step: "expect nolog" says nothing about lines written
        // later.
        bool has = Log::contains(s.text);
        if (is(s, "expect log") && !has) return me.fail(s, "expected a log line containing \"" + s.text + "\"");
        if (is(s, "expect nolog") && has) return me.fail(s, "expected no log line containing \"" + s.text + "\"");
        return true;
    }
    static bool expectCount(Script& me, World& w, const Step& s) {
        long long have = 0;
        if (s.value == "sound") {
            // The cast doubles as the test for a recording audio service. With any other service,
            // or none, the step fails instead of counting zero.
            auto* rec = dynamic_cast<RecordingAudio*>(w.services.audio);
            if (!rec) return me.fail(s, "sounds are recorded only in headless runs");
            // Adds 1 for each event of this clip other than a stop, so a clip that was started
            // twice and stopped once counts 2.
            for (auto& e : rec->events) have += e.clip == s.text && e.what != "stop";
            if (have != s.count)
                return me.fail(s, "expected the sound " + s.text + " " + std::to_string(s.count) +
                                      " times, but it played " + std::to_string(have));
            return true;
        }
        // Counts log records, not occurrences: a line with the text in it twice adds 1.
        for (auto& r : Log::records()) have += r.text.find(s.text) != std::string::npos;
        if (have != s.count)
            return me.fail(s, "expected " + std::to_string(s.count) + " log lines containing \"" + s.text +
                                  "\", but there are " + std::to_string(have));
        return true;
    }
    static bool expectFile(Script& me, World& w, const Step& s) {
        fs::path p = s.text;
        // Relative to the data folder, unlike a screenshot's path, which goes by screenshotDir. To
        // check for a screenshot by a relative name, both must lead to the same folder.
        if (p.is_relative()) p = fs::path(w.services.dataDir) / p;
        std::error_code ec;
        // The form with an error code does not throw. Plain absence leaves ec clear, so ec is set
        // only when the lookup itself failed, and the message tells the two apart.
        if (fs::exists(p, ec)) return true;
        if (ec) return me.fail(s, "expected the file " + p.string() + ", but it cannot be looked for: " + ec.message());
        return me.fail(s, "expected the file " + p.string());
    }
    static bool expectVolume(Script& me, World& w, const Step& s) {
        if (!w.services.audio) return me.fail(s, "there is no audio to ask for its volume");
        float have = w.services.audio->listenerVolume();
        // The small margin is for rounding: a decimal such as 0.3 has no exact float.
        if (std::abs(have - static_cast<float>(s.x)) > 1e-4)
            return me.fail(s, "expected listener volume " + s.value + ", but it is " + std::to_string(have));
        return true;
    }
    static bool expectSound(Script& me, World& w, const Step& s) {
        auto* rec = dynamic_cast<RecordingAudio*>(w.services.audio);
        if (!rec) return me.fail(s, "sounds are recorded only in headless runs");
        std::string times;
        for (auto& e : rec->events) {
            if (e.clip != s.text || e.what == "stop") continue;
            // Without a time any start of the clip will do. With one, a single start close enough
            // is sufficient: for "at 4.2" a start at 4.17 passes even if others lie far off. The
            // times that do not fit are gathered for the message.
            if (!s.timed || std::abs(e.time - s.seconds) <= kSoundSlack) return true;
            times += (times.empty() ? "" : ", ") + std::to_string(e.time);
        }
        if (times.empty()) return me.fail(s, "expected the sound " + s.text + ", but it never played");
        return me.fail(s, "expected the sound " + s.text + " at " + s.arg(2) + " s, but it played at " + times);
    }
    static bool expectOpened(Script& me, World& w, const Step& s) {
        Outbox* box = w.services.outbox;
        if (!box) return me.fail(s, "there is no outbox to look in");
        std::string last;
        for (auto& r : box->of("url")) {
            // The link must match in full and its record must say ok. The defaults make a record
            // that lacks either field count as no match instead of throwing.
            if (r.value("url", "") == s.text && r.value("ok", false)) return true;
            last = r.value("url", "");
        }
        return me.fail(s, "expected the link " + s.text + " to be opened, but " +
                              (last.empty() ? std::string("no link was") : "the last one was " + last));
    }
    static bool expectNotification(Script& me, World& w, const Step& s) {
        Outbox* box = w.services.outbox;
        if (!box) return me.fail(s, "there is no outbox to look in");
        const nlohmann::json* last = nullptr;
        // last points into this list, so the list needs a name and must live until the messages
        // below are built.
        auto all = box->of("notification");
        for (auto& r : all)
            if (r.value("id", -1LL) == s.count) last = &r;
        // The loop runs to the end without stopping at a match, so of several requests with the
        // same id the latest is compared.
        if (!last) return me.fail(s, "expected a notification " + s.arg(0) + ", but none was scheduled");
        if (last->value("delay", -1LL) != s.delay || last->value("title", "") != s.value)
            return me.fail(s, "expected notification " + s.arg(0) + " after " + s.arg(1) + " s titled \"" + s.value +
                                  "\", but it is after " + std::to_string(last->value("delay", -1LL)) + " s titled \"" +
                                  last->value("title", "") + "\"");
        return true;
    }
    // Every touch target a press reaches now is big enough for a finger, lies on the screen and
    // shares none of its box with another. Boxes are told in the design area's pixels, as script
    // points are; the screen may reach past it.
    static bool expectButtons(Script& me, World& w, const Step& s) {
        const Vec2 o = designOrigin(w);
        // Boxes are only shifted by the design area's origin, not scaled, so widths and heights
        // stay as they were.
        auto inDesign = [o](ClipRect r) { return ClipRect{r.x0 - o.x, r.y0 - o.y, r.x1 - o.x, r.y1 - o.y}; };
        // With the origin at x 80 on a screen 1440 wide, the screen runs from -80 to 1360 here.
        // Negative coordinates are therefore not off the screen in themselves.
        const ClipRect screen = inDesign(
            {0, 0, static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight())});
        std::string faults;
        std::size_t count = 0, bad = 0;
        // Taken by value because its boxes are rewritten. Box, reach and overlaps all have to be
        // shifted, since touchTargetFault gets them together with the shifted screen.
        for (TouchTarget t : touchTargets(w)) {
            t.box = inDesign(t.box);
            t.reach = inDesign(t.reach);
            for (TouchTarget::Overlap& over : t.overlaps) over.area = inDesign(over.area);
            ++count;
            std::string where = describeBox(t.box);
            if (!(t.reach == t.box)) where += " (reached " + describeBox(t.reach) + ")";
            // Logged for fit targets too, so a run that passes still shows what was measured.
            // These lines also count for later log checks.
            Log::info("Touch target '" + t.path + "' " + where);
            if (std::string fault = touchTargetFault(t, screen); !fault.empty()) {
                ++bad;
                faults += "\n  '" + t.path + "' " + where + ": " + fault;
            }
        }
        // A screen with nothing to touch fails, so the step cannot pass merely because the buttons
        // have not appeared yet.
        if (count == 0) return me.fail(s, "expected touch targets on the screen, but there are none");
        if (bad)
            return me.fail(s,
                           std::to_string(bad) + " of " + std::to_string(count) + " touch targets are unfit:" + faults);
        return true;
    }
    // Every hint or glow drawn now lies wholly on the screen, also at the far ends of its moves and
    // pulses, so no child sees half a hand.
    static bool expectOnScreen(Script& me, World& w, const Step& s) {
        // The names are separated by white space, so a name with a space in it would be read as
        // two.
        std::vector<std::string> names;
        std::istringstream in(s.text);
        for (std::string n; in >> n;) names.push_back(n);
        const Vec2 o = designOrigin(w);
        const ClipRect screen{0, 0, static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight())};
        // Half a pixel over an edge is let through: a left edge at -0.4 passes, one at -0.6 does
        // not. The comparison is in screen pixels; boxes are shifted to the design area only for
        // the message.
        constexpr float slack = 0.5f;
        std::string faults;
        std::size_t count = 0, bad = 0;
        for (const ShownPicture& p : shownPictures(w, names)) {
            ++count;
            if (p.box.x0 + slack >= screen.x0 && p.box.y0 + slack >= screen.y0 && p.box.x1 <= screen.x1 + slack &&
                p.box.y1 <= screen.y1 + slack)
                continue;
            ++bad;
            faults += "\n  '" + p.object->path() + "' (" + p.picture + ") " +
                      describeBox({p.box.x0 - o.x, p.box.y0 - o.y, p.box.x1 - o.x, p.box.y1 - o.y});
        }
        // Fails only when no picture at all was found. If one of several names is not drawn while
        // another is, the step does not say so.
        if (count == 0) return me.fail(s, "expected " + s.text + " on the screen, but none is shown");
        if (bad)
            return me.fail(s, std::to_string(bad) + " of " + std::to_string(count) + " pictures reach off the screen " +
                                  describeBox({-o.x, -o.y, screen.x1 - o.x, screen.y1 - o.y}) + ":" + faults);
        return true;
    }
    static bool expectGame(Script& me, World& w, const Step& s) {
        GameManager* gm = managers(w).game();
        if (!gm) return me.fail(s, "there is no game manager");
        // The field is read as text and compared as text, so the script must spell the value just
        // as read writes it.
        std::string have = gameField(s.text)->read(*gm);
        if (have != s.value)
            return me.fail(s, "expected the game manager's " + s.text + " to be " + s.value + ", but it is " + have);
        return true;
    }

    // One row per step: name, help lines, parser, runner. Verbs that share a runner are told apart
    // inside it by name through is(), so renaming a row means changing those tests as well.
    static const std::vector<Verb>& table() {
        // Built once, on the first call, and constant from then on. Each parsed step keeps a
        // pointer to its row, so the rows must stay where they are.
        static const std::vector<Verb> verbs = {
            {"wait", {{"wait 1.5", "game seconds (up to 86400)"}}, parseWait, wait},
            {"frames", {{"frames 10", "whole frames"}}, parseFrames, frames},
            {"steps", {{"steps 5", "run until 5 more fixed physics steps (0.02 s each) have run"}}, parseFrames, steps},
            {"tap", {{"tap PlayButton", "press and release on the object's collider"}}, parsePointOrObject, pointer},
            {"press",
             {{"press OBJ | press X Y",
               "a point of the 1280x720 design area, top-left origin (the screen may reach past it)"}},
             parsePointOrObject,
             pointer},
            {"move", {{"move OBJ | move X Y", ""}}, parsePointOrObject, pointer},
            {"release", {{"release", "lets go where the finger is (after press, move or hold)"}}, parseNothing, release},
            {"drag", {{"drag Duck onto DuckPlace over 0.6", "over 0.5 s when not given"}}, parseMove, move},
            {"hold",
             {{"hold Sponge on SpongePlace for 1.0", "drag there and keep holding, so triggers stay"}},
             parseMove,
             move},
            {"back", {{"back", "the device back key"}}, parseNothing, back},
            {"answer",
             {{"answer gate", "taps the asked digits in turn on the shown grown-up gate"},
              {"answer gate wrong", "taps a wrong digit"}},
             parseAnswer,
             answer},
            {"push", {{"push RateUs", "show any screen or popup directly (a GameState name)"}}, parseState, push},
            {"clock",
             {{"clock +30h", "move the wall clock on (+Ns, +Nm, +Nh, +Nd), or: clock 2024-03-03 14:05:09"}},
             parseClock,
             clock},
            {"screenshot", {{"screenshot shots/menu.png", ""}}, parseFile, screenshot},
            {"log", {{"log TEXT", "writes \"script: TEXT\" to the log"}}, parseText, log},
            {"expect state", {{"expect state MainMenu", "top of the navigation stack"}}, parseOneName, expectState},
            {"expect stack", {{"expect stack GDPRConsentPopup,MainMenu", ""}}, parseOneName, expectState},
            {"expect active", {{"expect active OBJ", "its own switch and every parent's are on"}}, parseObject, expectActive},
            {"expect inactive",
             {{"expect inactive OBJ", "it is there, switched off (or a parent is)"}},
             parseObject,
             expectActive},
            {"expect missing", {{"expect missing OBJ", "no active object by that path"}}, parseObject, expectActive},
            {"expect enabled",
             {{"expect enabled OBJ", "its button (or, without one, its collider)"}},
             parseObject,
             expectEnabled},
            {"expect disabled", {{"expect disabled OBJ", ""}}, parseObject, expectEnabled},
            {"expect pref",
             {{"expect pref ADS_ENABLED 1", "a stored preference"},
              {"expect pref \"A Key\" \"a text\"", "quote a key or a text with spaces"}},
             parsePref,
             expectPref},
            {"expect nopref", {{"expect nopref KEY", "no such preference"}}, parseNopref, expectPref},
            {"expect log", {{"expect log \"Creating Menu \"", "a log line contains the text"}}, parseText, expectLog},
            {"expect nolog", {{"expect nolog TEXT", "no log line does"}}, parseText, expectLog},
            {"expect count",
             {{"expect count log \"Creating Menu \" 7", "lines containing the text"},
              {"expect count sound soft_no 2", "times the clip was started in this run (headless)"}},
             parseCount,
             expectCount},
            {"expect file", {{"expect file analytics.jsonl", "relative to the data folder"}}, parseFile, expectFile},
            {"expect volume", {{"expect volume 0", "the listener volume"}}, parseVolume, expectVolume},
            {"expect game",
             {{"expect game toiletNumber 4",
               "a field of the game manager: the fixture numbers, gameSelectedIndex, the bacteria, the finished "
               "flags"}},
             parseGame,
             expectGame},
            {"expect at", {{"expect at OBJ X Y", "the object's point on the design area, within 12 px"}}, parseAt, expectAt},
            {"expect rotation",
             {{"expect rotation OBJ 18", "its own turn in degrees (within 0.5)"}},
             parseRotation,
             expectRotation},
            {"expect picture",
             {{"expect picture OBJ duck", "the texture's picture or the sprite's name"}},
             parsePicture,
             expectPicture},
            {"expect text",
             {{"expect text Card/Name \"Basin\"", "a label's text (quote a path or text with spaces)"}},
             parseLabel,
             expectText},
            {"expect shown",
             {{"expect shown Card/Name \"Waschbecken\"", "a label's text as shown, in the game's language"}},
             parseLabel,
             expectText},
            {"expect size", {{"expect size OBJ 130 130", "the widget's width and height"}}, parseSize, expectSize},
            {"expect buttons",
             {{"expect buttons",
               "every button and list entry a tap can reach, at rest: at least 96x96, wholly on the screen, over no "
               "other"}},
             parseNothing,
             expectButtons},
            {"expect onscreen",
             {{"expect onscreen hand_pointer glow_ring",
               "every picture of those drawn now lies wholly on the screen, at the ends of its moves and pulses"}},
             parseText,
             expectOnScreen},
            {"expect alpha", {{"expect alpha OBJ 0.5", "the widget's own alpha (within 0.01)"}}, parseFraction, expectAlpha},
            {"expect progress",
             {{"expect progress OBJ 0.25", "a progress bar's value (within 0.01)"}},
             parseFraction,
             expectProgress},
            {"expect sound",
             {{"expect sound button_click", "the clip was started in this run (headless)"},
              {"expect sound celebration at 4.2", "... at that game time (within 0.05 s)"}},
             parseSound,
             expectSound},
            {"expect opened",
             {{"expect opened market://details?id=com.scrubtopia.bathroomcleanup", "handed to the link opener"}},
             parseText,
             expectOpened},
            {"expect notification",
             {{"expect notification 2222 28800 \"Scrubtopia\"", "the last request with that id: delay in s and title"}},
             parseNotification,
             expectNotification},
        };
        return verbs;
    }

    // An expectation is looked up by both words joined with one space, as in "expect state". An
    // unknown name gives null.
    static const Verb* find(const std::string& name) {
        for (const Verb& v : table())
            if (v.name == name) return &v;
        return nullptr;
    }
};

std::string Script::help() {
    std::string out;
    for (const Verb& v : Steps::table())
        for (const Verb::Help& h : v.help) {
            std::string line = h.usage;
            // Notes line up at column 30: "back" has 4 letters and gets 26 spaces. A usage of 30
            // characters or more gets 3 spaces instead, and one with an empty note stands alone.
            if (*h.note) line += std::string(line.size() < 30 ? 30 - line.size() : 3, ' ') + "# " + h.note;
            out += line + "\n";
        }
    return out;
}

// Stops at the first line it cannot read. Steps from the lines before it are already queued by
// then, so the script is complete only when this returns true.
bool Script::parse(const std::string& text, const std::string& fileLabel, std::string& error) {
    m_file = fileLabel;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Returns false in every case, so that each check can report and leave in one statement.
        auto bad = [&](const std::string& why) {
            error = fileLabel + " line " + std::to_string(n) + ": " + why;
            return false;
        };
        Step s;
        s.line = n;
        std::string why;
        if (!tokenize(line, s.words, why)) return bad(why);
        // A line without words makes no step but has been counted, so the numbers in messages
        // match the file.
        if (s.words.empty()) continue;
        // Quotes turn a keyword into plain text: a line that starts with a quoted word finds no
        // verb and is reported as an unknown step.
        const bool expect = s.words[0].text == "expect" && !s.words[0].quoted;
        if (expect) {
            // Arguments start after the two words of the verb. args and arg count from here: in
            // "expect sound celebration at 4.2", arg(2) is 4.2.
            s.first = 2;
            if (s.words.size() >= 2 && !s.words[1].quoted) s.verb = Steps::find("expect " + s.words[1].text);
            if (!s.verb) {
                std::string all;
                for (const Verb& v : Steps::table())
                    if (std::string_view(v.name).rfind("expect ", 0) == 0)
                        all += (all.empty() ? "" : ", ") + kindOf(v.name);
                return bad("expect needs one of: " + all);
            }
            // Gives all expectations the same message for a missing value, before their own
            // parsers run. Those with parseNothing, such as "expect buttons", take none and are
            // let through.
            if (s.args() == 0 && s.verb->parse != parseNothing)
                return bad(std::string(s.verb->name) + " needs a value");
        } else if (!s.words[0].quoted) {
            s.verb = Steps::find(s.words[0].text);
        }
        if (!s.verb) return bad("unknown step '" + s.words[0].text + "'");
        // The parser fills in the step's fields and returns the reason when it cannot; no reason
        // means success. Runners rely on the fields their verb's parser has set.
        if (std::string reason = s.verb->parse(s); !reason.empty()) return bad(reason);
        m_steps.push_back(std::move(s));
    }
    return true;
}

GameObject* Script::resolve(World& w, const std::string& path) {
    // A leading slash asks the whole world directly and passes over the search by panel.
    if (!path.empty() && path[0] == '/') return w.find(path);
    // Under the panels: the newest first, so a popup is searched before the screen beneath it.
    for (GameObject* cam : w.FindGameObjectsWithTag("Camera")) {
        // The test lowers i before the body uses it, so three children are visited as 2, 1, 0 and
        // an empty camera gives no turn.
        for (std::size_t i = cam->childCount(); i-- > 0;) {
            GameObject* panel = cam->child(i);
            // A panel being destroyed may still hang under the camera. Passing it over keeps a
            // closing popup from answering for the one that replaces it.
            if (panel->dying()) continue;
            // A path may name the panel itself, something below it, or both: for "RateUs/Close"
            // the panel RateUs is asked for "Close" once its own find on the full path has given
            // nothing.
            if (panel->name() == path) return panel;
            if (GameObject* o = panel->find(path)) return o;
            auto slash = path.find('/');
            if (slash != std::string::npos && panel->name() == path.substr(0, slash))
                if (GameObject* o = panel->find(path.substr(slash + 1))) return o;
        }
        // Comes after all this camera's panels, and the world after all cameras, so a match inside
        // a panel wins over the same name elsewhere.
        if (GameObject* o = cam->find(path)) return o;
    }
    return w.find(path);
}

// When inject is set it takes the event instead of the world, not as well as it; whoever sets it
// has to pass the event on.
void Script::send(World& w, const InputEvent& e) {
    if (inject) inject(e);
    else w.pushInput(e);
}

// Always returns false, so a runner can end with it. Once a failure is recorded, beforeFrame
// refuses to go on.
bool Script::fail(const Step& s, const std::string& why) {
    m_failure = m_file + " line " + std::to_string(s.line) + ": " + why;
    return false;
}

void Script::waitFrames(long long frames) {
    // Replaces whatever wait was there, and destroys it if nothing else holds it. Callers must be
    // done with the old one.
    m_active = std::make_shared<Active>();
    m_active->kind = Active::Kind::Frames;
    m_active->framesLeft = frames;
}

// False means that the script has failed. True only means that it has not: it is also the answer
// after the last step, so the end has to be learned in another way.
bool Script::beforeFrame(World& w) {
    if (failed()) return false;
    // Steps that leave no wait follow each other within one call, so a row of expectations all
    // look at the same frame.
    for (;;) {
        if (m_active) {
            Active& a = *m_active;
            switch (a.kind) {
                case Active::Kind::Wait:
                    // The tiny allowance is for rounding in summed frame times: 90 frames of 1/60
                    // s may come out just under 1.5 and would otherwise cost one more frame.
                    if (w.time() + 1e-9 < a.until) return true;
                    break;
                case Active::Kind::Frames:
                    // One is used up per call. For "frames 1" this call finds 1 and returns so
                    // that the frame can run; the next finds 0 and goes on to the following step.
                    if (a.framesLeft-- > 0) return true;
                    break;
                case Active::Kind::Steps:
                    if (w.physicsStepCount() < a.stepsUntil) return true;
                    break;
                case Active::Kind::Move: {
                    double t = w.unscaledTime() - a.started;
                    if (t < a.total + a.holdFor) {
                        // A drag over 0.6 s is a quarter of the way at 0.15 s. The cap at 1 is
                        // what makes a hold rest: with 0.5 s of travel and 1.0 s of holding, every
                        // frame from 0.5 to 1.5 s sends the target point again. The test on total
                        // avoids a division by zero.
                        float f = a.total > 0 ? static_cast<float>(std::min(1.0, t / a.total)) : 1.f;
                        send(w, {InputEvent::Kind::PointerMove, a.a + (a.b - a.a) * f});
                        return true;
                    }
                    // The last frame rarely falls exactly on the end, so the finger is put on the
                    // target itself before it lifts.
                    send(w, {InputEvent::Kind::PointerMove, a.b});
                    send(w, {InputEvent::Kind::PointerUp, a.b});
                    // a.b has to be read before waitFrames, which replaces m_active; a refers to
                    // the old one and must not be used after that.
                    m_pointer = a.b;
                    // One frame for the release to land before the next step looks.
                    waitFrames(1);
                    // Goes round the loop without reaching the reset below, which would throw away
                    // the wait just set.
                    continue;
                }
            }
            m_active.reset();
        }
        if (m_index >= m_steps.size()) return true;
        // The index moves on before the step runs, so a step that leaves a wait is not run again
        // when the wait is over.
        const Step& s = m_steps[m_index++];
        if (!s.verb->run(*this, w, s)) return false;
    }
}

}  // namespace scrub
