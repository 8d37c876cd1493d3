#pragma once
#include <memory>
#include <vector>

#include "core/base_item.hpp"
#include "core/base_panel.hpp"
#include "core/fixture_kinds.hpp"

namespace scrub {

// The fixture selection screen: pick toilet, bath tub or basin and a model of it; locked items
// carry a lock icon (child 0 of their list entry) and are offered for a rewarded video.
class SelectionScreenPanel final : public BasePanel {
    SCRUB_COMPONENT(SelectionScreenPanel)
public:
    std::vector<ObjRef> selectionItemInGrid;
    std::vector<ObjRef> subScrollViews;
    ObjRef subScrollViewbg;
    std::vector<ObjRef> mainItemsContainers;
    ObjRef bg;
    Picture flushBG, otherBG;
    ObjRef nextButton;
    Picture frame;

    // Per fixture kind, in the rows' order, set by the row's selection names (toiletInGrid, ...):
    // the model list, and what shows the chosen model: the big picture swapped to one of
    // pictures, or one of models (indexed by key; the other slots may stay empty) switched on.
    struct Models {
        std::vector<ObjRef> list;
        ObjRef bigPicture;
        std::vector<Picture> pictures;
        std::vector<ObjRef> models;
    };
    std::vector<Models> fixtures = std::vector<Models>(fixtureKinds().size());

    void OnClickTableItem(GameObject& item);
    // A model list entry of the kind was tapped (bound by the row's tapHandler).
    void ModelItems(const FixtureKind& kind, GameObject& item);
    void NextButton();
    // Lets the scroll list on grid's object wrap around.
    void ActvieSubscrollWrap(GameObject& grid);
    // Bound in the scene where an ad might go; it only logs.
    void ShowAd();
    // The message after an unlock: the lock icons again, on the live screen.
    void UpdateUIChanges();

    // The kind's lock icons (bound by the row's lockPass).
    void InitializeModelArray(const FixtureKind& kind);
    void InitializeSelectionItemArray();

    const std::shared_ptr<BaseItem>& lastTapped() const { return itemsToUnlock; }

protected:
    // First frame: the screen view, the model choices back to 0, the lock icons.
    void Start() override;

private:
    std::shared_ptr<BaseItem> itemsToUnlock;
};

}  // namespace scrub
