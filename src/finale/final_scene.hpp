#pragma once
#include <vector>

#include "core/base_panel.hpp"
#include "core/fixture_kinds.hpp"
#include "ui/widgets.hpp"

namespace scrub {

// The celebration screen: the three chosen fixtures, a repeating celebration sound, the rating
// offer once per run, and home, replay, share, more games and feedback.
class FinalScene final : public BasePanel {
    SCRUB_COMPONENT(FinalScene)
public:
    // Per fixture kind, in the rows' order: the widget that shows the chosen model and one
    // picture per model, in the order of the kind's model keys (the bath tubs': 0, 2, 4). Scene
    // files set them by the row's finale names (toilet, toiletColor, ...).
    struct Shown {
        Ref<UITexture> widget;
        std::vector<Picture> pictures;
    };
    std::vector<Shown> fixtures = std::vector<Shown>(fixtureKinds().size());
    ObjRef buttons;
    // Shown only while a picture for sharing is taken.
    ObjRef logos;
    // Seconds from the scene's start to the rating offer: the first celebration sound (1 s in,
    // as long as its clip) and a moment, so the child sees the finished bathroom first.
    float ratingOfferDelay = 4.2f;
    // A waiting offer comes this long after the scene is back on top with its buttons: the child
    // sees the bathroom again rather than one popup turning into another.
    static constexpr double kOfferPause = 0.5;

    void PlayCelebrationSound();
    void HomeButtonClick();
    void ReplayButton();
    void SharingButton();
    void OnButtonsEnable();
    void MoreGamesButton();
    void OnClickFeedBack();
    // Sent when the buttons are shown again after a picture was taken.
    void ButtonsShown();
    // The rating offer, once per run while the game is unrated; while something lies over the
    // scene or a picture is being taken it waits for the scene to be on top with its buttons again.
    void OfferRating();

protected:
    // First frame: the rating offer's timer, banner, screen view, fixtures, first session, celebration.
    void Start() override;
    void OnDestroy() override;

private:
    void onTopPanelChanged(GameState top);
    void stopListening();

    bool m_offerWaiting = false;
    Ref<GameNavigationController> m_listenedTo;
    int m_topToken = 0;
};

}  // namespace scrub
