#pragma once
#include "ui/widgets.hpp"

namespace scrub {

// A pressable control. It swaps the sprite of the UISprite on its object (when there is one)
// between its state pictures, and fires onClick when pressed and released on it.
class UIButton final : public Component {
    SCRUB_COMPONENT(UIButton)
public:
    std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;
    EventList onClick;
    bool isEnabled() const { return m_enabledState; }
    void setIsEnabled(bool on);
    // Scale factor while held, so a press is felt even without a pressed picture.
    float pressedScale = 0.92f;

protected:
    void Start() override;
    void OnPress(bool down) override;
    void OnClick() override;
    void OnDisable() override;

private:
    void show(const std::string& name);
    bool m_enabledState = true;
    bool m_down = false;
    Vec3 m_restScale{1, 1, 1};
};

// Event lists for press, release and click on its object, for things that are not buttons.
class UIEventTrigger final : public Component {
    SCRUB_COMPONENT(UIEventTrigger)
public:
    EventList onPress, onRelease, onClick, onDragStart;

protected:
    void OnPress(bool down) override;
    // The first drag of each press fires onDragStart.
    void OnDrag(Vec2 delta) override;
    void OnClick() override;

private:
    bool m_dragStarted = false;
};

// Base of what answers a press that lands on its object's switched-off collider (a thing whose turn
// has not come, or has passed), which otherwise would go nowhere. The press is not held: no drag,
// release or click follows it.
class UIRefusedPress : public Component {
    SCRUB_COMPONENT(UIRefusedPress)
public:
    // Called when the finger goes down on the object's disabled collider and nothing live above
    // it takes the press.
    virtual void OnRefusedPress() = 0;
};

}  // namespace scrub
