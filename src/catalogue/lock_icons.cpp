/*
 * Walks a dictionary and a list in step, pairing them by position alone, and switches off the lock
 * icon of each unlocked item.
 */
#include "catalogue/lock_icons.hpp"

namespace scrub {

void HideUnlockedLockIcons(const ItemDictionary& dict, const std::vector<ObjRef>& list,
                           const std::function<void(std::size_t at, const std::string& key)>& missing) {
    std::size_t i = 0;
    for (const auto& [key, item] : dict) {
        // Counted before the skip, so null and locked items still use up a position.
        const std::size_t at = i++;
        if (!item || item->isLocked()) continue;
        GameObject* entry = at < list.size() ? list[at].get() : nullptr;
        if (!entry) {
            missing(at, key);
            continue;
        }
        if (GameObject* lock = entry->child(0)) lock->SetActive(false);
    }
}

}  // namespace scrub
