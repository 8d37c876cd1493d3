#pragma once
#include <cstdint>

#include "platform/registry.hpp"

namespace scrub {

// One fixture of the tool test stage (--scene tools): it stands in for the washing scene that
// hosts a tool. Pressing the tool selects the station's scene in GameManager, and the tool's end
// message is answered here: counted, logged ("<station>: <message> <count>") and shown (the
// done mark, and the flowers for "ActiveFlowers").
class ToolStation : public Component {
    SCRUB_COMPONENT(ToolStation)
public:
    // The GameManager choices this station plays with.
    std::int32_t gameSelectedIndex = 0;
    std::int32_t BathTubNumber = 0;
    std::int32_t BasinNumber = 0;
    // The toilet's station clears the bacteria count when the stage starts, as the toilet scene does.
    bool clearsBacteria = false;
    ObjRef doneMark;
    ObjRef flowers;

    // Bound to the press of the station's tool.
    void SelectScene();
    void EnablewashingItem();
    void ActiveFlowers();
    void ActiveChain();

    int messages() const { return m_messages; }

protected:
    void Start() override;

private:
    void answer(const char* message, int& count);
    int m_washing = 0, m_flowers = 0, m_chain = 0, m_messages = 0;
};

}  // namespace scrub
