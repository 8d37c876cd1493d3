#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base_item.hpp"
#include "core/base_panel.hpp"
#include "core/data_provider.hpp"
#include "core/fixture_kinds.hpp"

namespace scrub {

class GameManager;

// One washing scene: the player picks a fixture model, then a tray highlights one tool at a
// time; cleaner and brush come from lists in a side panel, the other tools lie on the tray.
// The tools report their end by sending "EnablewashingItem" up to the scene. WashingScene3,
// WashingScene2 and WashingScenePlugIn are this with their own field names and data.
class WashingSceneBase : public BasePanel {
    SCRUB_COMPONENT(WashingSceneBase)
public:
    std::vector<ObjRef> tableItems;
    std::vector<ObjRef> screenItems;
    std::vector<ObjRef> harpicInGrid;
    std::vector<ObjRef> brushInGrid;
    std::vector<ObjRef> harpics;
    std::vector<Picture> brushTextures;
    ObjRef sideGrids;
    std::vector<ObjRef> subscrollViews;
    // The tray entries that open the cleaner list (subscrollViews[0]) and the brush list
    // (subscrollViews[1]); every other entry reveals the tool at its number.
    ObjRef cleanerListEntry, brushListEntry;
    ObjRef nextButton;

    void InitializeHarpicArray();
    void InitializeBrushArray();
    // Highlights the tray entry at the counter and makes it the only one that takes a tap.
    void EnablewashingItem();
    void ClickOnTableItem(GameObject& item);
    void HarpicItems(GameObject& item);
    void BrushItems(GameObject& item);
    void ActvieSubscrollWrap(GameObject& list);
    void UpdateUIChanges();
    void ActiveFlowers();
    void NextButtonclick();

    std::int32_t sequenceNumber() const { return toolSequenceNumber; }
    bool fixtureSelected() const { return m_fixtureSelected; }
    const std::shared_ptr<BaseItem>& lastTappedItem() const { return itemsToUnlock; }

protected:
    // The scene's own fields that play the fixture's parts, by reference.
    struct FixtureFields {
        std::vector<ObjRef>& objects;
        std::vector<ObjRef>& inGrid;
        ObjRef& button;
        ObjRef& flower;
        // Toilet only: the one picture widget and the pictures by key.
        ObjRef* onScreen = nullptr;
        std::vector<Picture>* pictures = nullptr;
    };

    WashingSceneBase() = default;
    // The row of the fixture kind this scene washes (by default the one its panel state shows);
    // null (with an error line from Start) when none.
    virtual const FixtureKind* kind() const { return fixtureKindShownAt(state); }
    virtual FixtureFields fixture() = 0;
    // The fixture list and whatever is shown and hidden with it.
    virtual std::vector<ObjRef> fixtureLists() const = 0;

    void Start() override;
    void InitializeFixtureArray();
    void FixtureItems(GameObject& item);
    void OnFixtureButtonClicked();
    void playHappy();

private:
    void lockIconPass(const ItemDictionary& dict, const std::vector<ObjRef>& grid, const char* what);
    // Looks the entry up and keeps it in itemsToUnlock; null when the name is no key of dict.
    std::shared_ptr<BaseItem> tappedItem(const ItemDictionary& dict, GameObject& entry);
    void requestUnlock(const std::shared_ptr<BaseItem>& item, GameObject& entry);
    // One pointing hand at a time: an opened list's hand goes to the entry to pick, the first of
    // the list the player may take (the first entry when every one is locked).
    void pointIntoList(const ItemDictionary& dict, const std::vector<ObjRef>& grid);
    void hideListHands();
    // The chosen entry keeps its frame while its list is open; the others of the list lose theirs.
    static void markChosen(const std::vector<ObjRef>& grid, const GameObject& chosen);
    bool keyOf(const GameObject& entry, std::size_t limit, const char* what, std::size_t& key) const;
    std::string who() const;

    std::int32_t toolSequenceNumber = 0;
    std::shared_ptr<BaseItem> itemsToUnlock;
    bool m_fixtureSelected = false;
};

// The toilet scene: after the last tool, the flush chain.
class WashingScene3 final : public WashingSceneBase {
    SCRUB_COMPONENT(WashingScene3)
public:
    ObjRef flowers;
    std::vector<ObjRef> toilet;
    std::vector<Picture> screenToiletsTextures;
    ObjRef toiletOnScreen;
    std::vector<ObjRef> toiletInGrid;
    std::vector<ObjRef> toiletSideGrid;
    ObjRef toiletButton;
    ObjRef chain;
    ObjRef chainGesture;
    ObjRef flushWaterAnimation;

    void InitializeToiletArray() { InitializeFixtureArray(); }
    void ToiletsItems(GameObject& item) { FixtureItems(item); }
    void OnToiletButtonClicked() { OnFixtureButtonClicked(); }
    // Sent by the shower named "ToiletShower" when its work is done.
    void ActiveChain();
    void onDragChain();
    void StopAnimation();
    void ActiveNextButton();
    bool isToiletSelected() const { return fixtureSelected(); }

protected:
    const FixtureKind* kind() const override { return fixtureKindShownAt(GameState::WashingScene3); }
    FixtureFields fixture() override {
        return {toilet, toiletInGrid, toiletButton, flowers, &toiletOnScreen, &screenToiletsTextures};
    }
    std::vector<ObjRef> fixtureLists() const override { return toiletSideGrid; }
};

// The bath-tub scene. Its models have the keys 0, 2 and 4, which index bathTub.
class WashingScene2 final : public WashingSceneBase {
    SCRUB_COMPONENT(WashingScene2)
public:
    std::vector<ObjRef> bathTub;
    std::vector<ObjRef> bathTubInGrid;
    ObjRef bathTubSideGrid;
    ObjRef bathTubButton;
    ObjRef flower;

    void InitializeBathTubArray() { InitializeFixtureArray(); }
    void TubsItems(GameObject& item) { FixtureItems(item); }
    void OnBathTupButtonClicked() { OnFixtureButtonClicked(); }
    // The flag keeps the toilet scene's name.
    bool isToiletSelected() const { return fixtureSelected(); }

protected:
    const FixtureKind* kind() const override { return fixtureKindShownAt(GameState::WashingScene2); }
    FixtureFields fixture() override { return {bathTub, bathTubInGrid, bathTubButton, flower}; }
    std::vector<ObjRef> fixtureLists() const override { return {bathTubSideGrid}; }
};

// The basin scene, the first of the three.
class WashingScenePlugIn final : public WashingSceneBase {
    SCRUB_COMPONENT(WashingScenePlugIn)
public:
    std::vector<ObjRef> basin;
    std::vector<ObjRef> basinInGrid;
    ObjRef basinSideGrid;
    ObjRef basinButton;
    ObjRef flower;

    void InitializeBasinArray() { InitializeFixtureArray(); }
    void BasinItems(GameObject& item) { FixtureItems(item); }
    void OnBasinButtonClicked() { OnFixtureButtonClicked(); }
    bool isBasinSelected() const { return fixtureSelected(); }

protected:
    const FixtureKind* kind() const override { return fixtureKindShownAt(GameState::WashingScene); }
    FixtureFields fixture() override { return {basin, basinInGrid, basinButton, flower}; }
    std::vector<ObjRef> fixtureLists() const override { return {basinSideGrid}; }
};

// A washing scene for any fixture kind whose row has no scene class of its own: the panel's state
// names its row; it shows one object per model, like the basin and the bath tub.
class FixtureWashingScene final : public WashingSceneBase {
    SCRUB_COMPONENT(FixtureWashingScene)
public:
    std::vector<ObjRef> fixtures;
    std::vector<ObjRef> fixtureInGrid;
    ObjRef fixtureSideGrid;
    ObjRef fixtureButton;
    ObjRef flower;

    void InitializeFixtureArray() { WashingSceneBase::InitializeFixtureArray(); }
    void FixtureItems(GameObject& item) { WashingSceneBase::FixtureItems(item); }
    void OnFixtureButtonClicked() { WashingSceneBase::OnFixtureButtonClicked(); }

protected:
    FixtureFields fixture() override { return {fixtures, fixtureInGrid, fixtureButton, flower}; }
    std::vector<ObjRef> fixtureLists() const override { return {fixtureSideGrid}; }
};

void registerWashingClasses();

}  // namespace scrub
