/*
 * Finds catalogue items by their lock key through a search of the game manager's dictionaries; the
 * list form calls the single one for each key.
 */
#include "rewards/reward_items.hpp"

#include "base/log.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"

namespace scrub {

std::shared_ptr<BaseItem> catalogueItem(World& w, std::string_view lockKey) {
    GameManager* gm = managers(w).game();
    if (!gm) return nullptr;
    for (const ItemDictionary* d : gm->catalogue())
        for (const auto& [key, item] : *d)
            if (item && item->lockKey() == lockKey) return item;
    return nullptr;
}

std::vector<std::shared_ptr<BaseItem>> catalogueItems(World& w, const std::vector<std::string>& lockKeys,
                                                      const char* who) {
    std::vector<std::shared_ptr<BaseItem>> out;
    // The result can be shorter than lockKeys: with the second of three keys unknown, the third
    // item ends up at index 1.
    for (const std::string& key : lockKeys) {
        if (auto item = catalogueItem(w, key)) out.push_back(std::move(item));
        else Log::warning(std::string(who) + ": no catalogue item is stored under '" + key + "'; left out");
    }
    return out;
}

}  // namespace scrub
