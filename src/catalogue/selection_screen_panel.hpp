#pragma once
#include <memory>
#include <vector>

#include "core/base_item.hpp"
#include "core/base_panel.hpp"

namespace scrub {

// The fixture selection screen: pick toilet, bath tub or basin and a model of it; locked items
// carry a lock icon (child 0 of their list entry) and are offered for a rewarded video.
class SelectionScreenPanel final : public BasePanel {
    SCRUB_COMPONENT(SelectionScreenPanel)
public:
    std::vector<ObjRef> selectionItemInGrid, toiletInGrid, bathTubInGrid, basinInGrid;
    std::vector<ObjRef> subScrollViews;
    ObjRef subScrollViewbg;
    std::vector<ObjRef> mainItemsContainers;
    ObjRef bg;
    Picture flushBG, otherBG;
    ObjRef toilet, basin;
    std::vector<Picture> screenToiletsTextures, screenBasinTextures;
    // Indexed by bath-tub key (0, 2, 4); the other slots may stay empty.
    std::vector<ObjRef> bathTub;
    ObjRef nextButton;
    Picture frame;

    void OnClickTableItem(GameObject& item);
    void ToiletsItems(GameObject& item);
    void TubsItems(GameObject& item);
    void BasinItems(GameObject& item);
    void NextButton();
    // Lets the scroll list on grid's object wrap around.
    void ActvieSubscrollWrap(GameObject& grid);
    // Bound in the scene where an ad might go; it only logs.
    void ShowAd();
    // The message after an unlock: the lock icons again, on the live screen.
    void UpdateUIChanges();

    void InitializeToiletArray();
    void InitializeBathTubArray();
    void InitializeBasinArray();
    void InitializeSelectionItemArray();

    const std::shared_ptr<BaseItem>& lastTapped() const { return itemsToUnlock; }

protected:
    // First frame: the screen view, the model choices back to 0, the lock icons.
    void Start() override;

private:
    // A tapped model of the kind shown at `kind`: open, with a slot below `slots`; its number is kept.
    bool modelTapped(GameState kind, GameObject& item, std::size_t slots, const char* what, std::size_t& key);

    std::shared_ptr<BaseItem> itemsToUnlock;
};

}  // namespace scrub
