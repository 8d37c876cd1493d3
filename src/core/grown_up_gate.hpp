#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/base_panel.hpp"
#include "core/singleton.hpp"
#include "platform/ui/widgets.hpp"

namespace scrub {

// Stands before everything that leaves the game (the store page, the feedback mail, sharing):
// a question a reading adult answers at once and a pre-reader cannot. A link's handler starts with
// `if (!GrownUpGate::Allows(*this, "Handler")) return;`: the gate is shown, and on a right answer
// the handler is called again and allowed through, that one time. While a gate is open or a link
// has just been handed over, the link's button does nothing. The setting grownUpGate=off lets every
// link through at once (trials, older test scripts); the repeated-tap guard stays.
class GrownUpGate final : public Singleton<GrownUpGate> {
    SCRUB_COMPONENT(GrownUpGate)
public:
    // How long a handed-over link keeps its button quiet: about the time a phone takes to bring
    // the other app up, in seconds of the game running (time in the background hardly counts).
    static constexpr double kLinkOnItsWay = 2.0;

    struct Question {
        std::string text;  // "Tap seven plus six"
        std::array<std::int32_t, 3> answers{};
        int right = 0;  // index into answers
    };

    // Whether the handler may go on now (see above).
    static bool Allows(Component& handler, const std::string& method);
    static bool enabledBySetting();

    // A fresh question from the world's seeded random source.
    Question NewQuestion();
    // From the gate popup.
    void Answered(bool right);
    void Closed();
    bool waiting() const { return static_cast<bool>(m_waiting); }

private:
    bool allows(Component& handler, const std::string& method);
    Ref<Component> m_waiting, m_passed;
    std::string m_waitingMethod, m_passedMethod;
    // Link (class.method) to the unscaled time until which it is on its way.
    std::map<std::string, double> m_onItsWay;
};

// The gate's popup: the question and three numbered answer buttons. A wrong answer or the back key
// closes it; a right one lets the waiting link go on.
class GrownUpGatePopup final : public BasePanel {
    SCRUB_COMPONENT(GrownUpGatePopup)
public:
    Ref<UILabel> question;
    // The answer buttons, each with a label child showing its number.
    std::vector<ObjRef> answers;

    void OnAnswerClicked(GameObject& answer);
    // The right answer's button, or (right = false) a wrong one; null before the question is set.
    GameObject* answerButton(bool right) const;

protected:
    // First frame: asks a fresh question.
    void Start() override;
    // Going without a right answer closes the gate for the waiting link.
    void OnDisable() override;

private:
    GrownUpGate::Question m_question;
    bool m_asked = false, m_answered = false;
};

}  // namespace scrub
