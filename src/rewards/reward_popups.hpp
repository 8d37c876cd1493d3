#pragma once
#include "core/base_panel.hpp"
#include "ui/widgets.hpp"

namespace scrub {

// The names under which an item's name and picture are pushed with a popup that shows one.
inline const std::string kItemText = "text";
inline const std::string kItemPicture = "picture";

// Offers a rewarded video for the item waiting in ItemUnlocker: watch, go to the store, or cancel.
class WatchVideoPopup final : public BasePanel {
    SCRUB_COMPONENT(WatchVideoPopup)
public:
    static constexpr float kPictureBound = 90;

    Ref<UITexture> itemToUnlockTexture;
    Ref<UILabel> itemToUnloclText;

    void OnWatchVideoButtonClicked();
    void OnStoreButtonClicked();
    void OnCancelButtonClicked();

protected:
    // First frame: shows the waiting item's picture and name.
    void Start() override;
};

// Shown when no video is ready: the player is asked to try again later.
class TryLaterVideoPopup final : public BasePanel {
    SCRUB_COMPONENT(TryLaterVideoPopup)
public:
    void OnOKButtonClicked();

protected:
    // First frame: the pending unlock is given up.
    void Start() override;
};

// Celebrates an unlocked item with its picture and name (those pushed with it, else the holder's), fades after 5 s and closes itself 1 s later.
class CongratzPopup final : public BasePanel {
    SCRUB_COMPONENT(CongratzPopup)
public:
    static constexpr float kPictureBound = 290;
    static constexpr double kShowSeconds = 5;
    static constexpr double kFadeSeconds = 1;

    Ref<UITexture> imageHolder;
    Ref<UILabel> imageName;

    void HidePopup();
    void PopPanel();

protected:
    // First frame: shows the waiting item and starts the timer.
    void Start() override;
};

}  // namespace scrub
