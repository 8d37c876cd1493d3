/*
 * Builds the item dictionaries of DataProvider and checks them together with the lock flag that
 * BaseItem keeps in prefs. A flag is stored under id + "_" + itemName, so two records with the
 * same id and name answer to one flag. The tests look at a flag both through isLocked() and as the
 * raw stored string, which fixes the storage format as well as the behaviour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "core/data_provider.hpp"
#include "core/fixture_kinds.hpp"
#include "engine/world_services.hpp"
#include "services/prefs.hpp"
#include "support/test_world.hpp"

using namespace scrub;

namespace {

using CatalogueTest = scrub::test::WorldTest;

// A null factory marks a kind that comes only from the fixture table; its dictionary is then built
// from the FixtureKind whose name equals what. names runs parallel to keys, so names[i] is the
// itemName expected under keys[i].
struct DictionaryCase {
    const char* what;
    ItemDictionary (*factory)(World&);
    std::vector<std::string> keys;
    std::vector<std::string> names;
};

TEST_F(CatalogueTest, FactoriesBuildEveryEntryInOrderAndUnlockedInTheStore) {
    const std::vector<std::string> five{"0", "1", "2", "3", "4"};
    auto same = [](const char* n, std::size_t k) { return std::vector<std::string>(k, n); };
    std::vector<DictionaryCase> cases = {
        {"toilets", &DataProvider::GetFlushDictionary, five, same("Flush", 5)},
        {"bath tubs", &DataProvider::GetBathTubDictionary, {"0", "2", "4"}, same("Bath tub", 3)},
        {"basins", &DataProvider::GetBasinDictionary, five, same("Basin", 5)},
        {"cleaners", &DataProvider::GetHarpicDictionary, five, same("Cleaner", 5)},
        {"brushes", &DataProvider::GetBrushDictionary, five, same("Mop", 5)},
    };
    // A kind added to the table is a kind of the catalogue: its models, and its entry among the kinds.
    std::vector<std::string> kindKeys, kindNames;
    for (const FixtureKind& k : fixtureKinds()) {
        kindKeys.push_back(std::to_string(fixtureKindIndex(k)));
        kindNames.push_back(k.name);
        // A kind is already covered when a row has the same number of models and the same model
        // name: five models named "Flush" match the toilets row. Comparing the first name is
        // enough because same() repeats one name through the row.
        const auto shipped = std::find_if(cases.begin(), cases.end(), [&](const DictionaryCase& c) {
            return c.names.size() == k.modelKeys.size() && !c.names.empty() && c.names[0] == k.modelName;
        });
        if (shipped == cases.end())
            cases.push_back({k.name, nullptr, k.modelKeys, same(k.modelName, k.modelKeys.size())});
    }
    cases.push_back({"fixture kinds", &DataProvider::GetSelectionItemsDictionary, kindKeys, kindNames});
    std::size_t entries = 0;
    std::set<std::string> lockKeys;
    for (auto& c : cases) {
        ItemDictionary d = c.factory
                               ? c.factory(world)
                               : buildFixtureDictionary(
                                     world,
                                     *std::find_if(fixtureKinds().begin(), fixtureKinds().end(),
                                                   [&](const FixtureKind& k) { return std::string(k.name) == c.what; }));
        // Must be an ASSERT: the loop below indexes c.names by position and would run past its end
        // if the dictionary held extra entries.
        ASSERT_EQ(d.keys(), c.keys) << c.what;
        std::size_t i = 0;
        for (auto& [key, item] : d) {
            EXPECT_EQ(item->id, key) << c.what;
            EXPECT_EQ(item->itemName, c.names[i]) << c.what << " " << key;
            EXPECT_EQ(item->currencyType, BaseItem::CurrencyType::Default);
            EXPECT_EQ(item->price, 0.0f);
            EXPECT_FALSE(item->isLocked()) << c.what << " " << key;
            EXPECT_EQ(prefs.GetString(key + "_" + c.names[i]), "False") << c.what << " " << key;
            lockKeys.insert(key + "_" + c.names[i]);
            ++i;
        }
        // entries counts records while lockKeys counts distinct flags, so their difference is the
        // number of records that share a flag with an earlier one.
        entries += d.size();
    }
    // Basin "2" and fixture kind "2" share "2_Basin"; nothing else is written.
    EXPECT_EQ(lockKeys.size(), entries - 1);
    EXPECT_EQ(prefs.values().size(), lockKeys.size());
    for (auto& [key, value] : prefs.values()) EXPECT_EQ(value, Prefs::Value(std::string("False"))) << key;
}

// The flags are stored before the factories run, so reading "False" afterwards shows that building
// a dictionary overwrites a stored lock.
TEST_F(CatalogueTest, FactoryUnlocksAnItemStoredAsLocked) {
    prefs.SetString("0_Flush", "True");
    prefs.SetString("4_Bath tub", "True");
    auto flush = DataProvider::GetFlushDictionary(world);
    auto tubs = DataProvider::GetBathTubDictionary(world);
    EXPECT_EQ(prefs.GetString("0_Flush"), "False");
    EXPECT_EQ(prefs.GetString("4_Bath tub"), "False");
    EXPECT_FALSE(tubs.at("4")->isLocked());
}

// One row is a stored value, a call to setIsLocked(set), and the stored value and isLocked()
// result expected afterwards.
struct LockCase {
    const char* what;
    std::optional<std::string> before;  // nullopt: key absent
    bool set;
    std::optional<std::string> after;
    bool locked;
};

// Locking takes effect only while no value is stored: "False" and even "true" survive it.
// Unlocking replaces whatever is there with "False", as the "yes" row shows.
TEST_F(CatalogueTest, LockFlagIsStoredAsTrueOrFalseAndNeverLockedAgain) {
    const LockCase cases[] = {
        {"absent, lock", std::nullopt, true, "True", true},      {"locked, lock", "True", true, "True", true},
        {"unlocked, lock", "False", true, "False", false},       {"lower-case true, lock", "true", true, "true", false},
        {"absent, unlock", std::nullopt, false, "False", false}, {"locked, unlock", "True", false, "False", false},
        {"odd value, unlock", "yes", false, "False", false},
    };
    for (auto& c : cases) {
        prefs.DeleteAll();
        if (c.before) prefs.SetString("3_Cleaner", *c.before);
        // id and itemName form the key "3_Cleaner", so both are set before the lock is touched.
        BaseItem item(world);
        item.id = "3";
        item.itemName = "Cleaner";
        item.setIsLocked(c.set);
        ASSERT_EQ(prefs.HasKey("3_Cleaner"), c.after.has_value()) << c.what;
        // The default "(absent)" keeps a missing key apart from a stored empty string.
        EXPECT_EQ(prefs.GetString("3_Cleaner", "(absent)"), c.after.value_or("(absent)")) << c.what;
        EXPECT_EQ(item.isLocked(), c.locked) << c.what;
    }
}

// With no key the item is locked, yet the stored text "true" leaves it unlocked, because only the
// exact "True" counts as locked.
TEST_F(CatalogueTest, ReadingTheFlagNeverWritesAndAbsentReadsLocked) {
    BaseItem unnamed(world);
    BaseItem item(world);
    item.id = "1";
    item.itemName = "Mop";
    EXPECT_TRUE(item.isLocked());
    EXPECT_TRUE(unnamed.isLocked());
    EXPECT_TRUE(prefs.values().empty());
    prefs.SetString("1_Mop", "true");
    EXPECT_FALSE(item.isLocked());
}

// Both records build the key "2_Basin" and read it from prefs when asked, so unlocking one is seen
// at once through the other.
TEST_F(CatalogueTest, BasinTwoAndFixtureKindTwoShareOneFlag) {
    auto basins = DataProvider::GetBasinDictionary(world);
    auto kinds = DataProvider::GetSelectionItemsDictionary(world);
    // A stored "True" written by anyone locks both records.
    prefs.SetString("2_Basin", "True");
    EXPECT_TRUE(basins.at("2")->isLocked());
    EXPECT_TRUE(kinds.at("2")->isLocked());
    basins.at("2")->setIsLocked(false);
    EXPECT_FALSE(kinds.at("2")->isLocked());
}

TEST_F(CatalogueTest, DictionaryLookupsAndDuplicateKeys) {
    ItemDictionary d;
    auto first = std::make_shared<BaseItem>(world, "0", "Mop", BaseItem::CurrencyType::Default, 0.0f, false);
    auto second = std::make_shared<BaseItem>(world, "0", "Other", BaseItem::CurrencyType::Gems, 5.0f, false);
    d.add("0", first);
    d.add("0", second);
    EXPECT_TRUE(Log::contains("ItemDictionary: key '0' is already present; keeping the first item", LogLevel::Error));
    ASSERT_EQ(d.size(), 1u);
    // Compares pointers, so this proves that the first record itself was kept and not merely an
    // equal key.
    EXPECT_EQ(d.at("0"), first);
    EXPECT_TRUE(d.contains("0"));

    Log::clear();
    // find() is the quiet lookup and at() the one that logs an error; both give null for a missing
    // key.
    EXPECT_EQ(d.find("7"), nullptr);
    EXPECT_TRUE(Log::records().empty());
    EXPECT_EQ(d.at("7"), nullptr);
    EXPECT_TRUE(Log::contains("ItemDictionary: no item with key '7'", LogLevel::Error));
    EXPECT_FALSE(d.contains("7"));
}

}  // namespace
