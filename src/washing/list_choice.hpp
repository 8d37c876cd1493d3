#pragma once
#include "engine/registry.hpp"

namespace scrub {

// The frame of a side-list entry (its child "Mark"): it shows under a finger pressing an open
// entry, and stays on the entry chosen last, so a child sees what it picks while the list is
// open. A locked entry (its lock icon, child 0, showing) and a press that turns into a scroll of
// the list show none.
class ListChoice final : public Component {
    SCRUB_COMPONENT(ListChoice)
public:
    void setChosen(bool on);
    bool isChosen() const { return m_chosen; }

protected:
    void OnPress(bool down) override;
    void OnDrag(Vec2 delta) override;

private:
    void showMark(bool on);
    bool locked() const;
    bool m_chosen = false;
};

}  // namespace scrub
