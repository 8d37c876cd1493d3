#pragma once
#include <memory>
#include <vector>

#include "core/base_item.hpp"
#include "core/base_panel.hpp"
#include "ui/widgets.hpp"

namespace scrub {

// The store: one watch-video button per category; a category whose item is unlocked shows its
// button greyed (bought) and disabled, one with no item behind it yet shows it disabled as still
// to come.
class StorePanel final : public BasePanel {
    SCRUB_COMPONENT(StorePanel)
public:
    static constexpr int kCategories = 3;

    std::vector<Picture> itemsTextures;
    std::vector<Ref<UITexture>> watchVideoButtons;
    Picture watchButtonGreyed;
    // The look of a watch-video button whose category has nothing to give yet; empty: unchanged.
    Picture watchButtonComingSoon;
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
    void onCategoryClicked(int index, const char* method);
    void greyOut(std::size_t index, const Picture& look);
};

}  // namespace scrub
