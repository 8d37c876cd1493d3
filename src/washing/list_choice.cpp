/*
 * Shows or hides an entry's mark from two inputs: the lasting choice and the finger now on it.
 */
#include "washing/list_choice.hpp"

namespace scrub {

SCRUB_DEFINE_COMPONENT(ListChoice, Component, nullptr)

void ListChoice::setChosen(bool on) {
    m_chosen = on;
    showMark(on);
}

void ListChoice::OnPress(bool down) { showMark(m_chosen || (down && !locked())); }

// The lasting choice itself is not changed by scrolling.
void ListChoice::OnDrag(Vec2) { showMark(m_chosen); }

void ListChoice::showMark(bool on) {
    if (GameObject* mark = gameObject().find("Mark")) mark->SetActive(on);
}

bool ListChoice::locked() const {
    const GameObject* lock = gameObject().child(0);
    return lock && lock->activeSelf();
}

}  // namespace scrub
