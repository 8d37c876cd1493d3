/*
 * Holds a link's handler back until a sum is answered, then calls the same handler again and lets
 * it through once. Allows either passes the call, refuses it, or notes the handler as waiting and
 * pushes the popup. The popup draws its question from the gate and reports back through Answered
 * or Closed. The waiting link, the one-time pass and the quiet times all live in the gate, so they
 * outlast the popup.
 */
#include "core/grown_up_gate.hpp"

#include <algorithm>
#include <random>

#include "core/sound_manager.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"

namespace scrub {

namespace {

// Indexed by the number itself, so zero and one must keep their places although questions use only
// 2 to 9.
constexpr const char* kNumbers[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// The name holds the class, not the object, so two components of one class share the quiet time of
// a method.
std::string linkName(const Component& handler, const std::string& method) {
    return handler.classInfo().name() + "." + method;
}

void bindGate(ClassBuilder<GrownUpGate>& b) { (void)b; }

void bindGatePopup(ClassBuilder<GrownUpGatePopup>& b) {
    b.field("question", &GrownUpGatePopup::question)
        .field("answers", &GrownUpGatePopup::answers)
        .method("OnAnswerClicked", &GrownUpGatePopup::OnAnswerClicked);
}

}  // namespace

SCRUB_DEFINE_COMPONENT(GrownUpGate, Singleton<GrownUpGate>, bindGate)
SCRUB_DEFINE_COMPONENT(GrownUpGatePopup, BasePanel, bindGatePopup)

bool GrownUpGate::enabledBySetting() { return Settings::get("grownUpGate", "on") != "off"; }

bool GrownUpGate::Allows(Component& handler, const std::string& method) {
    GrownUpGate* gate = Instance();
    // Without a gate in the world the link is refused, not let through.
    if (!gate) return false;
    return gate->allows(handler, method);
}

bool GrownUpGate::allows(Component& handler, const std::string& method) {
    const std::string link = linkName(handler, method);
    const double now = world().unscaledTime();
    // This is the second call, made from within Answered. It must be tested before the other
    // conditions, and the pass is cleared at once so it serves a single call.
    if (m_passed.get() == &handler && m_passedMethod == method) {
        m_passed = nullptr;
        m_onItsWay[link] = now + kLinkOnItsWay;
        return true;
    }
    if (m_waiting) return false;
    // A link handed over at 10.0 is refused until 12.0. The time is unscaled, so pausing the game
    // does not stretch the wait.
    if (auto it = m_onItsWay.find(link); it != m_onItsWay.end() && now < it->second) {
        Log::info("GrownUpGate: " + link + " is already on its way; the tap does nothing");
        return false;
    }
    if (!enabledBySetting()) {
        m_onItsWay[link] = now + kLinkOnItsWay;
        return true;
    }
    // Checked before m_waiting is set: with no popup to report back, the gate would go on waiting
    // and refuse other links.
    auto* nav = GameNavigationController::Instance();
    if (!nav || !nav->GetMenuForState(GameState::GrownUpGate)) {
        Log::error("GrownUpGate: no panel serves GrownUpGate; " + link + " stays closed");
        return false;
    }
    m_waiting = &handler;
    m_waitingMethod = method;
    Log::info("GrownUpGate: asked before " + link);
    nav->PushPanel(GameState::GrownUpGate);
    return false;
}

GrownUpGate::Question GrownUpGate::NewQuestion() {
    auto& rng = world().random();
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int a = pick(2, 9), b = pick(2, 9), sum = a + b;
    Question q;
    q.text = std::string("Tap ") + kNumbers[a] + " plus " + kNumbers[b];
    // Wrong answers near the sum, so no answer stands out by its size.
    std::vector<int> near;
    // The six offsets without 0 give distinct wrong answers. The smallest sum is 4, so none falls
    // below 1.
    for (int d = -3; d <= 3; ++d)
        if (d != 0) near.push_back(sum + d);
    std::shuffle(near.begin(), near.end(), rng);
    q.right = pick(0, 2);
    // For 7 plus 6, with right at 1 and near starting 15, 11, the answers are 15, 13, 11. The
    // counter w moves only on wrong places, so no wrong answer appears twice.
    for (int i = 0, w = 0; i < 3; ++i) q.answers[i] = i == q.right ? sum : near[w++];
    return q;
}

void GrownUpGate::Answered(bool right) {
    // The link is copied out and m_waiting cleared before the popup is popped, so a Closed call
    // during the pop would find nothing to cancel.
    Ref<Component> waiting = m_waiting;
    std::string method = m_waitingMethod;
    m_waiting = nullptr;
    auto* nav = GameNavigationController::Instance();
    // Pops only when the gate is on top; otherwise some other panel would be closed.
    if (nav && nav->NavigationStackPeek() == GameState::GrownUpGate) nav->PopMenu();
    if (!right) {
        Log::info("GrownUpGate: wrong answer; nothing opened");
        if (auto* s = SoundManager::Instance()) s->PlayLevelFailedSound();
        return;
    }
    Component* handler = waiting.get();
    if (!handler) return;
    m_passed = handler;
    m_passedMethod = method;
    // The handler runs from its start and asks Allows again, which now finds the pass.
    handler->callMethod(method);
    // Needed when the handler returned without asking Allows; a pass left over would let a later
    // tap through unasked.
    m_passed = nullptr;
}

void GrownUpGate::Closed() {
    if (!m_waiting) return;
    Log::info("GrownUpGate: closed; nothing opened");
    m_waiting = nullptr;
}

// --- popup

void GrownUpGatePopup::Start() {
    GrownUpGate* gate = GrownUpGate::Instance();
    if (!gate) return;
    m_question = gate->NewQuestion();
    m_asked = true;
    if (UILabel* q = question.get()) q->text = m_question.text;
    if (answers.size() != m_question.answers.size())
        Log::error("GrownUpGatePopup: answers needs " + std::to_string(m_question.answers.size()) + " buttons, it has " +
                   std::to_string(answers.size()));
    // Fills only as many buttons as there are both buttons and answers, so a wrong count in the
    // scene is logged above but does not run past either list.
    for (std::size_t i = 0; i < answers.size() && i < m_question.answers.size(); ++i)
        if (GameObject* o = answers[i].get())
            if (auto* label = o->GetComponentInChildren<UILabel>()) label->text = std::to_string(m_question.answers[i]);
}

void GrownUpGatePopup::OnAnswerClicked(GameObject& answer) {
    // Ignores taps before the question is set and any tap after the first valid one, so the gate
    // gets one answer per question.
    if (!m_asked || m_answered) return;
    auto it = std::find_if(answers.begin(), answers.end(), [&](const ObjRef& r) { return r.get() == &answer; });
    if (it == answers.end()) {
        Log::error("GrownUpGatePopup: '" + answer.name() + "' is not one of the answers");
        return;
    }
    m_answered = true;
    // The button's place in answers is compared with the index of the right answer, so the labels
    // must be filled in the same order.
    const bool right = it - answers.begin() == m_question.right;
    if (GrownUpGate* gate = GrownUpGate::Instance()) gate->Answered(right);
}

GameObject* GrownUpGatePopup::answerButton(bool right) const {
    if (!m_asked) return nullptr;
    // For right = false this gives the first wrong button: place 1 if the right answer is at 0,
    // otherwise place 0.
    for (std::size_t i = 0; i < answers.size() && i < m_question.answers.size(); ++i)
        if ((static_cast<int>(i) == m_question.right) == right) return answers[i].get();
    return nullptr;
}

void GrownUpGatePopup::OnDisable() {
    // A panel can be switched off before Start has run, and is also switched off after an answer.
    // Neither is a cancelled question, so neither reaches Closed.
    if (!m_asked || m_answered || world().isShuttingDown()) return;
    if (GrownUpGate* gate = GrownUpGate::Instance()) gate->Closed();
}

}  // namespace scrub
