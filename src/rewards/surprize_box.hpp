#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base_item.hpp"
#include "engine/registry.hpp"

namespace scrub {

// A gift icon that pops up a while after its screen started; a tap offers the next still-locked
// item of its list through the watch-video popup, and a watched video opens it and sends the box
// away. Sits on the icon's object, which carries the scale tween it shrinks away with.
class SurprizeBox final : public Component {
    SCRUB_COMPONENT(SurprizeBox)
public:
    static constexpr const char* SBOX_ITEMS = "SBOX_ITEMS";
    static constexpr double kShowAfterFirstSession = 10;
    static constexpr double kShowOnFirstSession = 25;
    static constexpr double kShownFor = 20;
    static constexpr double kShrinkFor = 1;

    std::int32_t itemsToUnlockCount = 0;
    std::vector<std::string> categoriesText;
    std::vector<Picture> categoriesTextures;
    bool surprizeBoxUsed = false;
    bool surprizeBoxClick = false;
    std::int32_t surprizeBoxItemIndex = 0;
    // Preference keys of the catalogue items the box offers, in order, in step with the two
    // arrays; read into itemsToUnlock on the first frame.
    std::vector<std::string> boxItems;
    std::vector<std::shared_ptr<BaseItem>> itemsToUnlock;

    void TurnOnIcon();
    void TurnOffIcon();
    void TurnOffSurprizeBox();
    void OnSurprizeBoxClicked();
    // Another opener's reward (no tap pending) is not the box's.
    void RewardUser();
    void ToggleSurprizeBoxClicked();

protected:
    // First frame: the list, the stored position, the icon hidden and its timer started.
    void Start() override;

private:
    // First locked position from `from`, or itemsToUnlockCount.
    std::int32_t nextLocked(std::int32_t from) const;
};

}  // namespace scrub
