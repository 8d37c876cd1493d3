#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrub {

class World;

// One catalogue entry. The lock flag is not held here: it lives in the preference store under
// lockKey(), so every record with the same key sees the same flag and it outlives the process.
class BaseItem {
public:
    enum class CurrencyType : std::int32_t { Default = 0, XP = 1, Coins = 2, Gems = 3 };

    // Fields empty and no store: the flag reads as locked and cannot be written.
    BaseItem() = default;
    // Fields empty, the flag kept in the world's preferences; nothing is written yet.
    explicit BaseItem(World& world) : m_world(&world) {}
    // Writes the flag through setIsLocked into the world's preferences, so building an item can
    // unlock it in the store. The item keeps to that world's store.
    BaseItem(World& world, std::string id, std::string itemName, CurrencyType currencyType, float price, bool isLocked);

    std::string id;
    std::string itemName;
    CurrencyType currencyType = CurrencyType::Default;
    float price = 0;

    // "<id>_<itemName>".
    std::string lockKey() const;
    // Exactly "True" is locked; an absent key reads as locked.
    bool isLocked() const;
    // Never locks an unlocked item again; writes without saving the store.
    void setIsLocked(bool value);

private:
    World* m_world = nullptr;
};

// Items by decimal key, enumerated in the order they were added (the order panels list them in).
class ItemDictionary {
public:
    using Entry = std::pair<std::string, std::shared_ptr<BaseItem>>;

    // A key that is already present is a build error: logged, the first item is kept.
    void add(std::string key, std::shared_ptr<BaseItem> item);
    // Null when absent, silently.
    std::shared_ptr<BaseItem> find(std::string_view key) const;
    // Null and an error line when absent.
    std::shared_ptr<BaseItem> at(std::string_view key) const;
    bool contains(std::string_view key) const;
    std::vector<std::string> keys() const;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

}  // namespace scrub
