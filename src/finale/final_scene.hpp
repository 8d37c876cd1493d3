#pragma once
#include <vector>

#include "core/base_panel.hpp"
#include "platform/ui/widgets.hpp"

namespace scrub {

// The celebration screen: the three chosen fixtures, a repeating celebration sound, the rating
// offer once per run, and home, replay, share, more games and feedback.
class FinalScene final : public BasePanel {
    SCRUB_COMPONENT(FinalScene)
public:
    // One picture per model, in the order of the kind's model keys (the bath tubs': 0, 2, 4).
    std::vector<Picture> toiletColor;
    std::vector<Picture> bathTubColor;
    std::vector<Picture> basinColors;
    Ref<UITexture> basin;
    Ref<UITexture> toilet;
    Ref<UITexture> bathTub;
    ObjRef buttons;
    // Shown only while a picture for sharing is taken.
    ObjRef logos;

    void PlayCelebrationSound();
    void HomeButtonClick();
    void ReplayButton();
    void SharingButton();
    void OnButtonsEnable();
    void MoreGamesButton();
    void OnClickFeedBack();

protected:
    // First frame: rating offer, banner, screen view, fixtures, first session, celebration.
    void Start() override;
};

}  // namespace scrub
