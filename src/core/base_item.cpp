/*
 * Keeps each item's lock flag in PlayerPrefs and its catalogue in an ordered list. Records hold no
 * copy of the flag, so every read and write goes through lockKey().
 */
#include "core/base_item.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "engine/world_services.hpp"

namespace scrub {

namespace {
constexpr const char* kLocked = "True";
constexpr const char* kUnlocked = "False";
}  // namespace

BaseItem::BaseItem(World& world, std::string id_, std::string itemName_, CurrencyType currencyType_, float price_,
                   bool isLocked_)
    : id(std::move(id_)), itemName(std::move(itemName_)), currencyType(currencyType_), price(price_), m_world(&world) {
    // Runs after the members are set, because the key is built from them: id "2" and name "Basin"
    // with isLocked_ false write "False" under "2_Basin".
    setIsLocked(isLocked_);
}

std::string BaseItem::lockKey() const { return id + "_" + itemName; }

bool BaseItem::isLocked() const { return PlayerPrefs(m_world).GetString(lockKey(), kLocked) == kLocked; }

void BaseItem::setIsLocked(bool value) {
    const std::string key = lockKey();
    const std::string stored = PlayerPrefs(m_world).GetString(key, kLocked);
    // An absent key comes back as "True" from the default, so this write also creates it. With
    // "False" stored, a true value falls to the return below.
    if (stored == kLocked && value) PlayerPrefs(m_world).SetString(key, kLocked);
    else if (value) return;  // an unlocked item is never locked again
    else PlayerPrefs(m_world).SetString(key, kUnlocked);
}

void ItemDictionary::add(std::string key, std::shared_ptr<BaseItem> item) {
    if (contains(key)) {
        Log::error("ItemDictionary: key '" + key + "' is already present; keeping the first item");
        return;
    }
    m_entries.emplace_back(std::move(key), std::move(item));
}

std::shared_ptr<BaseItem> ItemDictionary::find(std::string_view key) const {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [key](const Entry& e) { return e.first == key; });
    return it == m_entries.end() ? nullptr : it->second;
}

std::shared_ptr<BaseItem> ItemDictionary::at(std::string_view key) const {
    auto item = find(key);
    if (!item) Log::error("ItemDictionary: no item with key '" + std::string(key) + "'");
    return item;
}

// Tells a missing key from an entry whose item is null; find() returns null for both.
bool ItemDictionary::contains(std::string_view key) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [key](const Entry& e) { return e.first == key; });
}

std::vector<std::string> ItemDictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(m_entries.size());
    for (auto& e : m_entries) out.push_back(e.first);
    return out;
}

}  // namespace scrub
