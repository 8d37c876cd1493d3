/*
 * Turns press, release and click calls into sprite changes, a scale change and event lists. A
 * button stores its scale when a press begins and puts it back on whichever comes first: the
 * release, setIsEnabled(false) or OnDisable. m_down guards that pairing, so the scale is restored
 * once per press. The event trigger has no look of its own and forwards what it receives to its
 * lists.
 */
#include "ui/button.hpp"

namespace scrub {

static void bindUIButton(ClassBuilder<UIButton>& b) {
    b.pictureName("normalSprite", &UIButton::normalSprite)
        .pictureName("hoverSprite", &UIButton::hoverSprite)
        .pictureName("pressedSprite", &UIButton::pressedSprite)
        .pictureName("disabledSprite", &UIButton::disabledSprite)
        .field("onClick", &UIButton::onClick)
        .field("pressedScale", &UIButton::pressedScale)
        .property("isEnabled", &UIButton::setIsEnabled);
}
SCRUB_DEFINE_COMPONENT(UIButton, Component, bindUIButton)

void UIButton::show(const std::string& name) {
    // A state without a picture keeps the one already shown.
    if (name.empty()) return;
    if (UISprite* s = gameObject().GetComponent<UISprite>()) s->spriteName = name;
}

void UIButton::Start() {
    m_restScale = gameObject().localScale;
    show(m_enabledState ? normalSprite : disabledSprite);
}

void UIButton::setIsEnabled(bool on) {
    // OnPress ignores the coming release once the button is off, so a held press has to be undone
    // here or the object would stay shrunk.
    if (!on && m_down) {
        m_down = false;
        gameObject().localScale = m_restScale;
    }
    m_enabledState = on;
    show(on ? normalSprite : disabledSprite);
}

void UIButton::OnPress(bool down) {
    if (!m_enabledState) return;
    // A second press without a release is ignored; otherwise the shrunken 0.92 would be stored as
    // the rest scale and shrink again to about 0.85.
    if (down && !m_down) {
        m_down = true;
        // Taken at the press rather than at Start, so a scale set since (by a tween or the game) is what comes back.
        m_restScale = gameObject().localScale;
        gameObject().localScale = m_restScale * pressedScale;
        show(pressedSprite);
    } else if (!down && m_down) {
        m_down = false;
        gameObject().localScale = m_restScale;
        show(normalSprite);
    }
}

void UIButton::OnClick() {
    if (m_enabledState && enabled()) fireEvents(onClick);
}

void UIButton::OnDisable() {
    if (m_down) {
        m_down = false;
        gameObject().localScale = m_restScale;
    }
    show(m_enabledState ? normalSprite : disabledSprite);
}

static void bindUIEventTrigger(ClassBuilder<UIEventTrigger>& b) {
    b.field("onPress", &UIEventTrigger::onPress)
        .field("onRelease", &UIEventTrigger::onRelease)
        .field("onClick", &UIEventTrigger::onClick)
        .field("onDragStart", &UIEventTrigger::onDragStart);
}
SCRUB_DEFINE_COMPONENT(UIEventTrigger, Component, bindUIEventTrigger)

void UIEventTrigger::OnPress(bool down) {
    // Cleared on press and release alike, so the next OnDrag counts as the first again.
    m_dragStarted = false;
    fireEvents(down ? onPress : onRelease);
}

void UIEventTrigger::OnDrag(Vec2 delta) {
    (void)delta;
    if (m_dragStarted) return;
    m_dragStarted = true;
    fireEvents(onDragStart);
}

void UIEventTrigger::OnClick() { fireEvents(onClick); }

SCRUB_DEFINE_COMPONENT(UIRefusedPress, Component, nullptr)

}  // namespace scrub
