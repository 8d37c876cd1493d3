/*
 * Holds back a guarded action until three digits have been tapped in the right order. Ask passes a
 * request to the single gate, which either drops it, runs it at once when the setting is off, or
 * stores it and pushes the popup panel. The popup draws its question from the gate and reports
 * back through Answered, or through Closed when it goes away unanswered. A wrong answer starts a
 * shut period in unscaled time, which ask checks and Update shows as a turning clock on the
 * buttons concerned.
 */
#include "core/grown_up_gate.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "base/locale.hpp"
#include "base/log.hpp"
#include "base/settings.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "core/touch_cue.hpp"
#include "engine/physics.hpp"
#include "ui/button.hpp"

namespace scrub {

namespace {

// The position is the digit, so kNumbers[7] is "seven"; NewQuestion indexes it directly and the
// order must stay.
constexpr const char* kNumbers[] = {translatable("number", "zero"),  translatable("number", "one"),
                                    translatable("number", "two"),   translatable("number", "three"),
                                    translatable("number", "four"),  translatable("number", "five"),
                                    translatable("number", "six"),   translatable("number", "seven"),
                                    translatable("number", "eight"), translatable("number", "nine")};
constexpr float kClockSize = 76;
constexpr const char* kClockName = "GateClock";

// The key for the quiet time after a link: it names class and method, not the object, so two
// components of one class share it.
std::string linkName(const Component& handler, const std::string& method) {
    return handler.classInfo().name() + "." + method;
}

// The button bound to handler.method: the one a tap on which asked, as far as the gate can tell.
GameObject* buttonOf(Component& handler, const std::string& method) {
    std::vector<GameObject*> todo{&handler.gameObject()};
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        // An inactive object is skipped together with its children, since nothing below it can
        // have been tapped.
        if (!o->activeInHierarchy()) continue;
        // Both the method and the target object must match, so a button calling a handler of the
        // same name elsewhere is passed over.
        if (auto* b = o->GetComponent<UIButton>())
            for (const EventEntry& e : b->onClick)
                if (e.method == method && e.target.get() == &handler.gameObject()) return o;
        // Pushed last to first, so the stack gives back the first child first and the earliest
        // matching button in the hierarchy is found.
        for (std::size_t i = o->childCount(); i-- > 0;) todo.push_back(o->child(i));
    }
    return nullptr;
}

void bindGate(ClassBuilder<GrownUpGate>& b) { (void)b; }

void bindGatePopup(ClassBuilder<GrownUpGatePopup>& b) {
    b.field("question", &GrownUpGatePopup::question)
        .field("digits", &GrownUpGatePopup::digits)
        .field("marks", &GrownUpGatePopup::marks)
        .method("OnDigitClicked", &GrownUpGatePopup::OnDigitClicked);
}

}  // namespace

SCRUB_DEFINE_COMPONENT(GrownUpGate, Singleton<GrownUpGate>, bindGate)
SCRUB_DEFINE_COMPONENT(GrownUpGatePopup, BasePanel, bindGatePopup)

GrownUpGate* Managers::gate() const { return GrownUpGate::Instance(m_world); }

// Only the exact value "off" disables the gate; a missing or misspelt setting leaves it on.
bool GrownUpGate::enabledBySetting() { return Settings::get("grownUpGate", "on") != "off"; }

void GrownUpGate::Ask(Component& handler, const std::string& method, std::function<void()> then) {
    // Without a gate in the world the continuation is dropped, so the guarded action stays closed.
    if (GrownUpGate* gate = Instance(handler.world())) gate->ask(handler, method, std::move(then));
}

double GrownUpGate::shutFor() const { return std::max(0.0, m_shutUntil - world().unscaledTime()); }

void GrownUpGate::ask(Component& handler, const std::string& method, std::function<void()> then) {
    const std::string link = linkName(handler, method);
    const double now = world().unscaledTime();
    // One request at a time: a second one would overwrite the stored continuation of the first.
    if (m_waiting) return;
    // A link handed over at 100 s is ignored until just before 102 s; at 102 it may ask again.
    if (auto it = m_onItsWay.find(link); it != m_onItsWay.end() && now < it->second) {
        Log::info("GrownUpGate: " + link + " is already on its way; the tap does nothing");
        return;
    }
    if (!enabledBySetting()) {
        // Marked before the continuation runs, so a repeated request for this link is already
        // dropped.
        m_onItsWay[link] = now + kLinkOnItsWay;
        if (then) shielded(handler, method, then);
        return;
    }
    GameObject* button = buttonOf(handler, method);
    if (shutFor() > 0) {
        Log::info("GrownUpGate: shut for " + std::to_string(static_cast<int>(std::ceil(shutFor()))) + " s more; " +
                  link + " waits");
        if (button) {
            TouchCue::Refuse(*button);
            showClock(button);
        } else if (auto* s = managers(world()).sound()) {
            s->PlayNoSound();
        }
        return;
    }
    // The row of wrong answers is forgotten only after more than kCalmAfter: a gate that reopened
    // at 500 s starts over for a request at 561 s, but not at 560 s.
    if (now - m_shutUntil > kCalmAfter) m_wrongInARow = 0;
    auto* nav = managers(world()).navigation();
    // Checked before anything is stored. Otherwise the gate would wait for an answer nobody can
    // give and drop every later request.
    if (!nav || !nav->GetMenuForState(GameState::GrownUpGate)) {
        Log::error("GrownUpGate: no panel serves GrownUpGate; " + link + " stays closed");
        return;
    }
    // All of this is set before the push, so the popup meets a gate that is already waiting.
    m_waiting = &handler;
    m_waitingMethod = method;
    m_then = std::move(then);
    m_askedBy = button;
    ++m_opened;
    Log::info("GrownUpGate: asked before " + link);
    nav->PushPanel(GameState::GrownUpGate);
}

GrownUpGate::Question GrownUpGate::NewQuestion() {
    // Both ends are included and the draws are independent, so a digit may come twice.
    std::uniform_int_distribution<int> digit(0, 9);
    Question q;
    q.text = "Tap";
    for (std::size_t i = 0; i < kLength; ++i) {
        q.digits[i] = digit(world().random());
        // A space goes before the first word and a comma before the others: 7, 2, 5 gives "Tap
        // seven, two, five".
        q.text += std::string(i ? ", " : " ") + kNumbers[q.digits[i]];
    }
    static_assert(kLength == 3, "the question's translations name three digits");
    auto word = [&q](std::size_t i) { return Texts::tr("number", kNumbers[q.digits[i]]); };
    q.shown = fillIn(Texts::tr("Tap {a}, {b}, {c}"), {{"a", word(0)}, {"b", word(1)}, {"c", word(2)}});
    return q;
}

// The request is moved into locals and the gate cleared before the panel is popped or the
// continuation runs, so a new Ask made from there is not refused as a second one. m_askedBy stays
// set, because the clock still needs it.
void GrownUpGate::Answered(bool right) {
    Ref<Component> waiting = m_waiting;
    std::string method = m_waitingMethod;
    std::function<void()> then = std::move(m_then);
    m_waiting = nullptr;
    m_then = nullptr;
    auto* nav = managers(world()).navigation();
    // Pops only when the gate's panel is on top, so another panel opened over it is not closed by
    // mistake.
    if (nav && nav->NavigationStackPeek() == GameState::GrownUpGate) nav->PopMenu();
    if (!right) {
        // Wrong answers in a row give 10, 20, 40 and 80 s; the fifth would be 160 and is cut to
        // kShutLongest. The inner limit of 8 keeps the shift small however long the row gets. The
        // length is kept because Update measures the hand's turn against it.
        m_shutLength = std::min(kShutLongest, kShutFor * static_cast<double>(1 << std::min(m_wrongInARow, 8)));
        ++m_wrongInARow;
        m_shutUntil = world().unscaledTime() + m_shutLength;
        Log::info("GrownUpGate: wrong answer; nothing opened, shut for " +
                  std::to_string(static_cast<int>(m_shutLength)) + " s");
        if (auto* s = managers(world()).sound()) s->PlayLevelFailedSound();
        showClock(m_askedBy.get());
        return;
    }
    ++m_passed;
    m_wrongInARow = 0;
    Log::info("GrownUpGate: right answer");
    // The asker gone meanwhile (its panel closed under the gate) takes its continuation with it.
    Component* handler = waiting.get();
    if (!handler || !then) return;
    // The quiet time counts from the right answer, not from the tap that asked.
    m_onItsWay[linkName(*handler, method)] = world().unscaledTime() + kLinkOnItsWay;
    shielded(*handler, method, then);
}

// Leaving without an answer costs nothing: no shut period starts and the count of wrong answers
// stays as it was.
void GrownUpGate::Closed() {
    if (!m_waiting) return;
    Log::info("GrownUpGate: closed; nothing opened");
    m_waiting = nullptr;
    m_then = nullptr;
}

void GrownUpGate::showClock(GameObject* button) {
    if (!button) return;
    // The name marks a button that already has its clock, so repeated taps during one shut period
    // add no second one.
    for (std::size_t i = 0; i < button->childCount(); ++i)
        if (button->child(i)->name() == kClockName) return;
    World& w = world();
    // At the button's top right corner, over its own picture.
    Vec3 size{kClockSize, kClockSize, 1};
    // Without a collider the clock's own size stands in for the button's. For a 200 by 100
    // collider the centre lands at 100 - 25.3 = 74.7 across and 50 - 25.3 = 24.7 up.
    if (auto* c = button->GetComponent<BoxCollider>()) size = c->effectiveSize();
    std::int32_t depth = 0;
    if (auto* widget = button->GetComponent<UIWidget>()) depth = widget->depth;
    GameObject* clock = w.createObject(kClockName, button);
    clock->localPosition = {size.x / 2 - kClockSize / 3, size.y / 2 - kClockSize / 3, 0};
    auto* face = clock->AddComponent<UITexture>();
    face->mainTexture = Picture{"gate_clock"};
    face->width = face->height = kClockSize;
    face->depth = depth + 20;
    // Must stay the clock's first child, because Update turns child 0.
    GameObject* hand = w.createObject("Hand", clock);
    auto* needle = hand->AddComponent<UITexture>();
    needle->mainTexture = Picture{"gate_clock_hand"};
    needle->width = needle->height = kClockSize;
    needle->depth = depth + 21;
    m_clocks.push_back(clock);
    // Sets the hand at once, since a clock may be added halfway through a shut period. Callers
    // make sure the gate is shut by now; otherwise this would take the clock straight off again.
    Update();
}

void GrownUpGate::Update() {
    if (m_clocks.empty()) return;
    // With 5 s left of 20 the hand stands at -360 * (1 - 0.25) = -270.
    const double left = shutFor();
    if (left <= 0) {
        for (ObjRef& c : m_clocks)
            if (GameObject* o = c.get(); o && !o->destroyed()) world().Destroy(o);
        m_clocks.clear();
        return;
    }
    // The hand goes once round, clockwise, and the gate opens when it is back at the top.
    const float turned = static_cast<float>(-360.0 * (1.0 - left / m_shutLength));
    // A clock that went away with its button resolves to null and is dropped from the list.
    std::erase_if(m_clocks, [](const ObjRef& c) { return !c.get(); });
    for (ObjRef& c : m_clocks)
        if (GameObject* o = c.get(); o && o->childCount() > 0) o->child(0)->localRotation.z = turned;
}

// --- popup

void GrownUpGatePopup::Start() {
    GrownUpGate* gate = managers(world()).gate();
    // Without a gate m_asked stays false, which makes the popup ignore taps and report nothing
    // when it closes.
    if (!gate) return;
    m_question = gate->NewQuestion();
    m_asked = true;
    if (UILabel* q = question.get()) q->text = m_question.shown;
    // What the card says, for whoever reads the log (the browser test answers from it).
    Log::info("GrownUpGatePopup: asks \"" + m_question.text + "\"");
    if (digits.size() != 10)
        Log::error("GrownUpGatePopup: digits needs 10 buttons, it has " + std::to_string(digits.size()));
    // The position in the list decides the digit, so the labels are written from it and cannot
    // disagree with what a tap counts as.
    for (std::size_t d = 0; d < digits.size(); ++d)
        if (GameObject* o = digits[d].get())
            if (auto* label = o->GetComponentInChildren<UILabel>()) label->text = std::to_string(d);
    for (ObjRef& m : marks)
        if (GameObject* o = m.get()) o->SetActive(false);
}

void GrownUpGatePopup::OnDigitClicked(GameObject& digit) {
    if (!m_asked || m_answered) return;
    auto it = std::find_if(digits.begin(), digits.end(), [&](const ObjRef& r) { return r.get() == &digit; });
    if (it == digits.end()) {
        Log::error("GrownUpGatePopup: '" + digit.name() + "' is not one of the digits");
        return;
    }
    const auto d = static_cast<std::int32_t>(it - digits.begin());
    // m_done is the number of right digits so far and so the place of the next one. It stays below
    // three here, because the last right digit also sets m_answered.
    const bool right = d == m_question.digits[m_done];
    if (right) {
        if (m_done < marks.size())
            if (GameObject* m = marks[m_done].get()) m->SetActive(true);
        if (auto* s = managers(world()).sound()) s->PlayButtonSound();
        // Right digits before the last one end here; only the third, or a wrong one at any place,
        // goes on to report.
        if (++m_done < m_question.digits.size()) return;
    }
    // Set before the gate is told, because Answered pops this panel and OnDisable would otherwise
    // report it as closed too.
    m_answered = true;
    if (GrownUpGate* gate = managers(world()).gate()) gate->Answered(right);
}

std::vector<GameObject*> GrownUpGatePopup::buttonsToTap(bool right) const {
    std::vector<GameObject*> out;
    if (!m_asked || m_answered || digits.size() != 10) return out;
    const auto next = static_cast<std::size_t>(m_question.digits[m_done]);
    if (!right) {
        // The next digit up serves as the wrong one, with 9 wrapping round to 0.
        out.push_back(digits[(next + 1) % digits.size()].get());
    } else {
        for (std::size_t i = m_done; i < m_question.digits.size(); ++i)
            out.push_back(digits[static_cast<std::size_t>(m_question.digits[i])].get());
    }
    // Empty entries are removed, so the result can be shorter than the digits still to come.
    std::erase(out, nullptr);
    return out;
}

void GrownUpGatePopup::OnDisable() {
    // Only a popup that asked and got no answer reports here; during world shutdown the gate is
    // not looked up at all.
    if (!m_asked || m_answered || world().isShuttingDown()) return;
    if (GrownUpGate* gate = managers(world()).gate()) gate->Closed();
}

}  // namespace scrub
