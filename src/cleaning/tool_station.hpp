#pragma once
#include "engine/registry.hpp"

namespace scrub {

// One fixture of the tool test stage (--scene tools): it stands in for the washing scene that
// hosts a tool. Its tool's end message is answered here: counted, logged ("<station>: <message>
// <count>") and shown (the done mark, and the flowers for "ActiveFlowers"). Which foam a tool
// works on is the station's own: the foam it shows.
class ToolStation final : public Component {
    SCRUB_COMPONENT(ToolStation)
public:
    // The toilet's station clears the bacteria count when the stage starts, as the toilet scene does.
    bool clearsBacteria = false;
    ObjRef doneMark;
    ObjRef flowers;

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
