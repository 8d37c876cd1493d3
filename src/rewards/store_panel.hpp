#pragma once
#include <memory>
#include <vector>

#include "catalogue/base_item.hpp"
#include "core/base_panel.hpp"
#include "platform/ui/widgets.hpp"

namespace scrub {

// The store: one watch-video button per category; a category whose item is unlocked, or that
// has no item behind it, shows its button greyed and disabled.
class StorePanel : public BasePanel {
    SCRUB_COMPONENT(StorePanel)
public:
    static constexpr int kCategories = 3;

    std::vector<Picture> itemsTextures;
    std::vector<Ref<UITexture>> watchVideoButtons;
    Picture watchButtonGreyed;
    // The item behind each category, by category index; built afresh with each store.
    std::vector<std::shared_ptr<BaseItem>> categoriesList;

    void OnCategoryOneClicked();
    void OnCategoryTwoClicked();
    void OnCategoryThreeClicked();
    void OnCloseButtonClicked();

    // The name the popups show for a category.
    static const char* categoryName(int index);

protected:
    void Awake() override;
    // First frame: fills the list and greys what cannot be bought.
    void Start() override;

private:
    void onCategoryClicked(int index);
    void greyOut(std::size_t index);
};

}  // namespace scrub
