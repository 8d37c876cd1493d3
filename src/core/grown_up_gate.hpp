#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/base_panel.hpp"
#include "core/singleton.hpp"
#include "ui/widgets.hpp"

namespace scrub {

// Stands before everything a child must not do alone: links out of the game (the store page, the
// feedback mail, sharing), giving or withdrawing consent, starting a rewarded video. It asks for
// three digits written in words ("Tap seven, two, five"), tapped in that order on a pad of ten, so
// random taps pass one gate in a thousand; a wrong tap closes it and keeps it shut for a while, so
// random retries are slow too. A handler hands what it guards to the gate,
// `GrownUpGate::Ask(*this, "Handler", [this] { ... });`: the gate is shown, and only a right answer
// runs the continuation, once, while the asking component is still there. While a gate is open or
// a link has just been handed over, the continuation is dropped. The setting grownUpGate=off runs
// it at once (trials, older test scripts); the repeated-tap guard stays.
class GrownUpGate final : public Singleton<GrownUpGate> {
    SCRUB_COMPONENT(GrownUpGate)
public:
    // How long a handed-over link keeps its button quiet: about the time a phone takes to bring
    // the other app up, in seconds of the game running (time in the background hardly counts).
    static constexpr double kLinkOnItsWay = 2.0;
    // How long a wrong answer keeps every gate shut, in unscaled seconds (a paused game counts):
    // short for a grown-up who slipped once. Each further wrong answer in a row doubles it up to
    // the longest, so a child tapping on keeps meeting a shut gate: at a child's pace a flat 10 s
    // let one gate be tried every 21 taps, which is 0.047 passed by chance per 1,000 taps.
    static constexpr double kShutFor = 10.0;
    static constexpr double kShutLongest = 80.0;
    // A gate left alone this long after it opened again starts over at kShutFor.
    static constexpr double kCalmAfter = 60.0;
    static constexpr std::size_t kLength = 3;

    struct Question {
        std::string text;  // "Tap seven, two, five", as the log tells it
        std::string shown;  // the same in the game's language, as the card shows it
        std::array<std::int32_t, kLength> digits{};
    };

    // Runs then now or on a right answer (see above). method names the handler for the log and
    // finds the button bound to it, where the clock goes; nothing is called by that name.
    static void Ask(Component& handler, const std::string& method, std::function<void()> then);
    static bool enabledBySetting();

    // A fresh question from the world's seeded random source.
    Question NewQuestion();
    // From the gate popup.
    void Answered(bool right);
    void Closed();
    bool waiting() const { return static_cast<bool>(m_waiting); }
    // Unscaled seconds until the gate opens again after a wrong answer; 0 when it is open.
    double shutFor() const;
    // How often a gate was shown and passed in this run (the random tapper's figures).
    int opened() const { return m_opened; }
    int passed() const { return m_passed; }

protected:
    // Takes the clocks off once the gate opens again.
    void Update() override;

private:
    void ask(Component& handler, const std::string& method, std::function<void()> then);
    // The clock that tells how long the gate stays shut, on the button that asked.
    void showClock(GameObject* button);
    Ref<Component> m_waiting;
    std::string m_waitingMethod;
    std::function<void()> m_then;
    ObjRef m_askedBy;
    // Link (class.method) to the unscaled time until which it is on its way.
    std::map<std::string, double> m_onItsWay;
    double m_shutUntil = 0, m_shutLength = kShutFor;
    int m_wrongInARow = 0;
    std::vector<ObjRef> m_clocks;
    int m_opened = 0, m_passed = 0;
};

// The gate's popup: the question, a pad of ten digit buttons (digits[d] is the button of d), and
// one mark per digit that fills as the right ones are tapped. A wrong digit or the back key closes
// it; the whole sequence lets the waiting handler go on.
class GrownUpGatePopup final : public BasePanel {
    SCRUB_COMPONENT(GrownUpGatePopup)
public:
    Ref<UILabel> question;
    std::vector<ObjRef> digits;
    // Switched on one by one as the right digits come.
    std::vector<ObjRef> marks;

    void OnDigitClicked(GameObject& digit);
    // The buttons of the digits still to come, in order, or (right = false) the button of one wrong
    // digit; none before the question is set or once it is answered.
    std::vector<GameObject*> buttonsToTap(bool right) const;

protected:
    // First frame: asks a fresh question.
    void Start() override;
    // Going without a right answer closes the gate for the waiting handler.
    void OnDisable() override;

private:
    GrownUpGate::Question m_question;
    std::size_t m_done = 0;
    bool m_asked = false, m_answered = false;
};

}  // namespace scrub
