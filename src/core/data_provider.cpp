#include "core/data_provider.hpp"

#include <initializer_list>
#include <sstream>

#include "platform/log.hpp"
#include "platform/services.hpp"

namespace scrub {

namespace {
struct Entry {
    const char* id;
    const char* name;
};

ItemDictionary build(std::initializer_list<Entry> entries) {
    ItemDictionary d;
    for (const Entry& e : entries)
        d.add(e.id, std::make_shared<BaseItem>(e.id, e.name, BaseItem::CurrencyType::Default, 0.0f, false));
    return d;
}
}  // namespace

ItemDictionary DataProvider::GetFlushDictionary() {
    return build({{"0", "Flush"}, {"1", "Flush"}, {"2", "Flush"}, {"3", "Flush"}, {"4", "Flush"}});
}

// The bath tubs really are keyed 0, 2 and 4: the scene's list entries carry those names.
ItemDictionary DataProvider::GetBathTubDictionary() {
    return build({{"0", "Bath tub"}, {"2", "Bath tub"}, {"4", "Bath tub"}});
}

ItemDictionary DataProvider::GetBasinDictionary() {
    return build({{"0", "Basin"}, {"1", "Basin"}, {"2", "Basin"}, {"3", "Basin"}, {"4", "Basin"}});
}

ItemDictionary DataProvider::GetHarpicDictionary() {
    return build({{"0", "Cleaner"}, {"1", "Cleaner"}, {"2", "Cleaner"}, {"3", "Cleaner"}, {"4", "Cleaner"}});
}

ItemDictionary DataProvider::GetBrushDictionary() {
    return build({{"0", "Mop"}, {"1", "Mop"}, {"2", "Mop"}, {"3", "Mop"}, {"4", "Mop"}});
}

ItemDictionary DataProvider::GetSelectionItemsDictionary() {
    return build({{"0", "Toilet"}, {"1", "Bath Tub"}, {"2", "Basin"}});
}

void lockItemsFromList(const std::vector<const ItemDictionary*>& dictionaries, const std::string& list) {
    auto trim = [](std::string t) {
        const auto b = t.find_first_not_of(" \t");
        const auto e = t.find_last_not_of(" \t");
        return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    };
    std::istringstream in(list);
    std::string key;
    while (std::getline(in, key, ',')) {
        key = trim(key);
        if (key.empty()) continue;
        bool found = false;
        for (const ItemDictionary* d : dictionaries) {
            if (!d) continue;
            for (const auto& [k, item] : *d) {
                if (!item || (key != "all" && item->lockKey() != key)) continue;
                // Written directly: the record's setter never locks an unlocked item again.
                PlayerPrefs::SetString(item->lockKey(), "True");
                found = true;
            }
        }
        if (!found) Log::warning("lockedItems: no catalogue item is stored under '" + key + "'");
    }
}

}  // namespace scrub
