/*
 * Drives a washing scene through taps: each handler turns the tapped object's name into a
 * catalogue key or an array index, checks it, and then switches scene objects on or off. The first
 * fixture pick lights tray entry 0, and later calls of EnablewashingItem move the light along by
 * the shared counter toolSequenceNumber. The base class holds this logic and reaches a concrete
 * scene's data through kind() for the row and fixture() for references to its fields. A tap on a
 * locked list entry hands the item to the unlocker and pushes the video popup instead of applying
 * it. The toilet scene adds a flush sequence timed with Invoke.
 */
#include "washing/washing_scene.hpp"

#include <charconv>

#include "base/log.hpp"
#include "catalogue/lock_icons.hpp"
#include "cleaning/apply_brush.hpp"
#include "consent/google_analytics.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "engine/physics.hpp"
#include "rewards/item_unlocker.hpp"
#include "ui/highlight.hpp"
#include "ui/scroll.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"
#include "washing/list_choice.hpp"

namespace scrub {

namespace {

// A reference that leads to no object is skipped silently, so callers can pass optional scene
// fields without a check.
void show(const ObjRef& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

// A tray entry or the fixture button: its pulse, its tap target and its glow with a pointing hand
// (a small child easily misses the pulse alone) go on and off together.
void setHighlight(GameObject& o, bool on) {
    if (auto* h = o.GetComponent<UIHighlight>()) h->SetLit(on);
}

void hideGlow(GameObject& o) {
    if (auto* h = o.GetComponent<UIHighlight>()) h->HideGlow();
}

// An entry's name as a decimal key, or false when it is not one.
bool parseKey(const std::string& name, std::size_t& out) {
    if (name.empty()) return false;
    std::size_t v = 0;
    // The whole name has to be digits that fit size_t. "12" gives 12 and "07" gives 7, while "12a"
    // stops before the end, and "-1" or a number too large is refused with an error code.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
    if (ec != std::errc() || end != name.data() + name.size()) return false;
    // Written on success only, so after a refusal the caller still has the value it passed in.
    out = v;
    return true;
}

// The texture an entry shows: on the entry itself, else the first below it past the lock icon.
UITexture* entryTexture(GameObject& entry) {
    if (auto* t = entry.GetComponent<UITexture>()) return t;
    // With fewer than two children the loop body does not run and the result is null, which
    // requestUnlock turns into an empty picture.
    for (std::size_t i = 1; i < entry.childCount(); ++i)
        if (auto* t = entry.child(i)->GetComponentInChildren<UITexture>()) return t;
    return nullptr;
}

void bindBase(ClassBuilder<WashingSceneBase>& b) {
    using W = WashingSceneBase;
    // The strings are what lookups by name go by, and the compiler does not tie them to the
    // members. EnablewashingItem, for one, is sent by the tools as text, so a rename has to cover
    // the string and its senders together.
    b.field("tableItems", &W::tableItems)
        .field("screenItems", &W::screenItems)
        .field("harpicInGrid", &W::harpicInGrid)
        .field("brushInGrid", &W::brushInGrid)
        .field("harpics", &W::harpics)
        .field("brushTextures", &W::brushTextures)
        .field("sideGrids", &W::sideGrids)
        .field("subscrollViews", &W::subscrollViews)
        .field("cleanerListEntry", &W::cleanerListEntry)
        .field("brushListEntry", &W::brushListEntry)
        .field("nextButton", &W::nextButton)
        .method("InitializeHarpicArray", &W::InitializeHarpicArray)
        .method("InitializeBrushArray", &W::InitializeBrushArray)
        .method("EnablewashingItem", &W::EnablewashingItem)
        .method("ClickOnTableItem", &W::ClickOnTableItem)
        .method("HarpicItems", &W::HarpicItems)
        .method("BrushItems", &W::BrushItems)
        .method("ActvieSubscrollWrap", &W::ActvieSubscrollWrap)
        .method("UpdateUIChanges", &W::UpdateUIChanges)
        .method("ActiveFlowers", &W::ActiveFlowers)
        .method("NextButtonclick", &W::NextButtonclick);
}

void bindToilet(ClassBuilder<WashingScene3>& b) {
    using W = WashingScene3;
    // StopAnimation and ActiveNextButton are also named as text in the Invoke calls of the flush
    // sequence, so those strings and these must stay equal.
    b.field("flowers", &W::flowers)
        .field("toilet", &W::toilet)
        .field("screenToiletsTextures", &W::screenToiletsTextures)
        .field("toiletOnScreen", &W::toiletOnScreen)
        .field("toiletInGrid", &W::toiletInGrid)
        .field("toiletSideGrid", &W::toiletSideGrid)
        .field("toiletButton", &W::toiletButton)
        .field("chain", &W::chain)
        .field("chainGesture", &W::chainGesture)
        .field("flushWaterAnimation", &W::flushWaterAnimation)
        .method("InitializeToiletArray", &W::InitializeToiletArray)
        .method("ToiletsItems", &W::ToiletsItems)
        .method("OnToiletButtonClicked", &W::OnToiletButtonClicked)
        .method("ActiveChain", &W::ActiveChain)
        .method("onDragChain", &W::onDragChain)
        .method("StopAnimation", &W::StopAnimation)
        .method("ActiveNextButton", &W::ActiveNextButton);
}

void bindBathTub(ClassBuilder<WashingScene2>& b) {
    using W = WashingScene2;
    // The handlers bound here are thin public wrappers: the shared FixtureItems and
    // OnFixtureButtonClicked are protected in the base, and each scene publishes them under its
    // own names.
    b.field("bathTub", &W::bathTub)
        .field("bathTubInGrid", &W::bathTubInGrid)
        .field("bathTubSideGrid", &W::bathTubSideGrid)
        .field("bathTubButton", &W::bathTubButton)
        .field("flower", &W::flower)
        .method("InitializeBathTubArray", &W::InitializeBathTubArray)
        .method("TubsItems", &W::TubsItems)
        .method("OnBathTupButtonClicked", &W::OnBathTupButtonClicked);
}

void bindBasin(ClassBuilder<WashingScenePlugIn>& b) {
    using W = WashingScenePlugIn;
    b.field("basin", &W::basin)
        .field("basinInGrid", &W::basinInGrid)
        .field("basinSideGrid", &W::basinSideGrid)
        .field("basinButton", &W::basinButton)
        .field("flower", &W::flower)
        .method("InitializeBasinArray", &W::InitializeBasinArray)
        .method("BasinItems", &W::BasinItems)
        .method("OnBasinButtonClicked", &W::OnBasinButtonClicked);
}

void bindAnyFixture(ClassBuilder<FixtureWashingScene>& b) {
    using W = FixtureWashingScene;
    // This class declares its own public methods with the base's names. Without them
    // &W::FixtureItems would name the protected base member and not compile here.
    b.field("fixtures", &W::fixtures)
        .field("fixtureInGrid", &W::fixtureInGrid)
        .field("fixtureSideGrid", &W::fixtureSideGrid)
        .field("fixtureButton", &W::fixtureButton)
        .field("flower", &W::flower)
        .method("InitializeFixtureArray", &W::InitializeFixtureArray)
        .method("FixtureItems", &W::FixtureItems)
        .method("OnFixtureButtonClicked", &W::OnFixtureButtonClicked);
}

}  // namespace

// The derived scenes name WashingSceneBase as their parent, and their bind functions list only
// what they add to it.
SCRUB_DEFINE_COMPONENT(WashingSceneBase, BasePanel, bindBase)
SCRUB_DEFINE_COMPONENT(WashingScene3, WashingSceneBase, bindToilet)
SCRUB_DEFINE_COMPONENT(WashingScene2, WashingSceneBase, bindBathTub)
SCRUB_DEFINE_COMPONENT(WashingScenePlugIn, WashingSceneBase, bindBasin)
SCRUB_DEFINE_COMPONENT(FixtureWashingScene, WashingSceneBase, bindAnyFixture)

std::string WashingSceneBase::who() const { return classInfo().name(); }

void WashingSceneBase::Start() {
    const FixtureKind* k = kind();
    // Without a row nothing below runs, so no counters are reset and no lock icons are updated;
    // NextButtonclick gives up on the same condition.
    if (!k) {
        Log::error(who() + ": its state " + gameStateName(state) + " shows no fixture kind; the scene does nothing");
        return;
    }
    const FixtureKind::Washing& d = k->washing;
    GameManager* gm = managers(world()).game();
    // NextButtonclick sets finished, so a player who comes back to a fixture washed before can
    // move on at once.
    if (gm && gm->fixture(*k).finished) show(nextButton, true);
    if (auto* s = managers(world()).sound()) s->PlayDisgustingSound();
    if (gm && d.resetsToiletRun) {
        gm->becteriaNumber = 0;
        gm->isBecteriaCOMPLETED = false;
    }
    // The counter and m_fixtureSelected are reset as a pair: the first pick calls
    // EnablewashingItem, which has to find 0 to light the first tray entry.
    toolSequenceNumber = 0;
    GoogleAnalytics::LogScreenView(world(), k->screenView);
    m_fixtureSelected = false;
    if (gm) {
        // Other kinds keep the number of the model chosen last, since only rows with
        // resetsToiletRun clear it.
        if (d.resetsToiletRun) gm->fixture(*k).number = 0;
        gm->gameSelectedIndex = fixtureKindIndex(*k);
    } else {
        Log::error(who() + ": no GameManager; the scene runs without its choices being kept");
    }
    // Without a GameManager these three return at once and the lists stay as they are.
    InitializeHarpicArray();
    InitializeBrushArray();
    InitializeFixtureArray();
}

void WashingSceneBase::lockIconPass(const ItemDictionary& dict, const std::vector<ObjRef>& grid, const char* what) {
    // The callback adds the scene and the list's name to a reported gap, so short scene data can
    // be found from the log.
    HideUnlockedLockIcons(dict, grid, [this, what](std::size_t at, const std::string& key) {
        Log::warning(who() + ": " + what + " has no entry " + std::to_string(at) + " for key \"" + key + "\"");
    });
}

void WashingSceneBase::InitializeHarpicArray() {
    if (GameManager* gm = managers(world()).game()) lockIconPass(gm->harpicDictionary, harpicInGrid, "harpicInGrid");
}

void WashingSceneBase::InitializeBrushArray() {
    if (GameManager* gm = managers(world()).game()) lockIconPass(gm->brushDictionary, brushInGrid, "brushInGrid");
}

void WashingSceneBase::InitializeFixtureArray() {
    GameManager* gm = managers(world()).game();
    if (const FixtureKind* k = kind(); gm && k)
        lockIconPass(gm->fixture(*k).dictionary, fixture().inGrid, "the fixture list");
}

void WashingSceneBase::EnablewashingItem() {
    // The counter names the entry to light next, not the one lit now. From 0, the fixture pick
    // lights entry 0 and leaves 1; the first finished tool then lights entry 1 and leaves 2.
    const std::int32_t n = toolSequenceNumber;
    if (n < 0 || static_cast<std::size_t>(n) >= tableItems.size() || !tableItems[static_cast<std::size_t>(n)]) {
        // More tools finished than the tray has entries: the scene data is short; keep what is lit.
        Log::warning(who() + ": no tray entry " + std::to_string(n) + " to highlight");
        // The counter does not advance here. With three entries a call at 3 warns and leaves entry
        // 2 lit, and so does each further call.
        return;
    }
    // Everything goes dark before the new entry is lit, so the previous tool's entry does not stay
    // lit beside it.
    for (auto& e : tableItems)
        if (GameObject* g = e.get()) setHighlight(*g, false);
    setHighlight(*tableItems[static_cast<std::size_t>(n)].get(), true);
    Log::info(who() + ": tool tray entry " + std::to_string(n) + " lit");
    toolSequenceNumber = n + 1;
}

bool WashingSceneBase::keyOf(const GameObject& entry, std::size_t limit, const char* what, std::size_t& key) const {
    // A successful parse fills key even if the range test below then fails, so callers may use key
    // only when the result is true.
    if (!parseKey(entry.name(), key)) {
        Log::warning(who() + ": " + what + " entry '" + entry.name() + "' is not named by a number; the tap is ignored");
        return false;
    }
    // The limit is a size, so with five entries "4" passes and "5" is refused.
    if (key >= limit) {
        Log::warning(who() + ": " + what + " entry '" + entry.name() +
                     "' has nothing at its number; the tap is ignored");
        return false;
    }
    return true;
}

void WashingSceneBase::ClickOnTableItem(GameObject& item) {
    if (auto* s = managers(world()).sound()) s->PlayButton1ClickSound();
    // The two list openers are recognised by being the same object, not by name, so their names
    // need not be numbers.
    const bool opensList = &item == cleanerListEntry.get() || &item == brushListEntry.get();
    // For an ordinary tray entry the 1 is only a placeholder: parseKey replaces it below or the
    // tap is dropped.
    std::size_t n = &item == cleanerListEntry.get() ? 0 : 1;
    if (!opensList && !parseKey(item.name(), n)) {
        Log::warning(who() + ": tray entry '" + item.name() + "' is not named by a number; the tap is ignored");
        return;
    }
    if (opensList) {
        // Tested before anything is shown or hidden, so a refused tap leaves the side panel as it
        // was.
        if (n >= subscrollViews.size()) {
            Log::warning(who() + ": no list " + std::to_string(n) + " in subscrollViews; the tap is ignored");
            return;
        }
        show(sideGrids, true);
        // All cleaner, brush and fixture lists are hidden first, because they share the side panel
        // and only the requested one should be seen.
        for (auto& l : subscrollViews) show(l, false);
        for (auto& g : fixtureLists()) show(g, false);
        show(subscrollViews[n], true);
        if (GameManager* gm = managers(world()).game())
            pointIntoList(n == 0 ? gm->harpicDictionary : gm->brushDictionary, n == 0 ? harpicInGrid : brushInGrid);
    } else {
        // The entry's number is the tool's index: "2" reveals screenItems[2]. The brush tool at
        // index 1 is revealed by BrushItems once a brush is picked.
        if (n >= screenItems.size() || !screenItems[n]) {
            Log::warning(who() + ": no tool " + item.name() + " in screenItems; the tap is ignored");
            return;
        }
        show(screenItems[n], true);
    }
    // Reached only after a tap that worked. The entry stops taking taps, while every refusal above
    // returns earlier and leaves it ready for another try.
    if (auto* c = item.GetComponent<BoxCollider>()) c->setEnabled(false);
    // The tool has its own hint now; one pointing hand at a time.
    hideGlow(item);
}

std::shared_ptr<BaseItem> WashingSceneBase::tappedItem(const ItemDictionary& dict, GameObject& entry) {
    // The name is used here as a text key; the handlers parse it as a number later, when they need
    // an array index.
    auto item = dict.find(entry.name());
    if (!item) {
        Log::warning(who() + ": list entry '" + entry.name() + "' names no catalogue item; the tap is ignored");
        return nullptr;
    }
    // Kept before the caller tests the lock, so lastTappedItem() also reports a locked item.
    itemsToUnlock = item;
    return item;
}

void WashingSceneBase::requestUnlock(const std::shared_ptr<BaseItem>& item, GameObject& entry) {
    ItemUnlocker* holder = managers(world()).unlocker();
    GameNavigationController* nav = managers(world()).navigation();
    // Both are needed before the holder is touched, so a request that cannot be shown leaves the
    // holder's earlier contents alone. The item must not be null; the callers have checked it.
    if (!holder || !nav) {
        Log::error(who() + ": no ItemUnlocker or GameNavigationController to offer '" + item->lockKey() + "'");
        return;
    }
    // The holder is filled before the panel is pushed, so the popup finds the item, its text and
    // its picture in place.
    holder->itemToUnlock = item;
    holder->itemToUnlockText = item->itemName;
    const UITexture* shown = entryTexture(entry);
    // An entry without a texture sets an empty picture, so one from an earlier request does not
    // linger.
    holder->itemToUnlockTexture = shown ? shown->mainTexture : Picture{};
    nav->PushPanel(GameState::WatchVideoPopup);
}

void WashingSceneBase::pointIntoList(const ItemDictionary& dict, const std::vector<ObjRef>& grid) {
    // Clears the hands of all three lists, so the one switched on below is the only one among
    // them.
    hideListHands();
    GameObject* target = nullptr;
    std::size_t i = 0;
    for (const auto& entry : dict) {
        // The position counts every dictionary entry, skipped ones included, because the grid is
        // matched by order and not by name. If items 0 and 1 are locked and 2 is open, the hand
        // goes to grid[2]; a grid in another order would get it on the wrong entry.
        const std::size_t at = i++;
        GameObject* g = at < grid.size() ? grid[at].get() : nullptr;
        if (g && entry.second && !entry.second->isLocked()) {
            target = g;
            break;
        }
    }
    // Only a video opens anything here: the hand shows the list all the same.
    if (!target && !grid.empty()) target = grid[0].get();
    // An entry without a child named "Hand" simply shows none.
    if (GameObject* hand = target ? target->find("Hand") : nullptr) hand->SetActive(true);
}

void WashingSceneBase::hideListHands() {
    // The struct holds references, so f.inGrid is the scene's own list and not a copy.
    FixtureFields f = fixture();
    for (const std::vector<ObjRef>* grid : {&harpicInGrid, &brushInGrid, &f.inGrid})
        for (const ObjRef& e : *grid)
            if (GameObject* g = e.get())
                if (GameObject* hand = g->find("Hand")) hand->SetActive(false);
}

void WashingSceneBase::markChosen(const std::vector<ObjRef>& grid, const GameObject& chosen) {
    // Each entry is compared by address, so choosing one also clears the earlier choice in the
    // same call. An object outside the grid would clear them all.
    for (const ObjRef& e : grid)
        if (GameObject* g = e.get())
            if (auto* c = g->GetComponent<ListChoice>()) c->setChosen(g == &chosen);
}

void WashingSceneBase::HarpicItems(GameObject& item) {
    GameManager* gm = managers(world()).game();
    if (!gm) return;
    auto it = tappedItem(gm->harpicDictionary, item);
    if (!it) return;
    // A locked entry leaves here before anything changes: the list stays open and the current
    // cleaner stays in use.
    if (it->isLocked()) return requestUnlock(it, item);
    std::size_t key = 0;
    // The index is checked before the panel closes, so a catalogue item without a matching object
    // does not cost the player the list.
    if (!keyOf(item, harpics.size(), "cleaner", key)) return;
    hideListHands();
    markChosen(harpicInGrid, item);
    show(sideGrids, false);
    item.localScale = {1, 1, 1};
    // Hiding every cleaner first means a second pick replaces the first instead of appearing
    // beside it.
    for (auto& h : harpics) show(h, false);
    show(harpics[key], true);
}

void WashingSceneBase::BrushItems(GameObject& item) {
    GameManager* gm = managers(world()).game();
    if (!gm) return;
    auto it = tappedItem(gm->brushDictionary, item);
    if (!it) return;
    if (it->isLocked()) return requestUnlock(it, item);
    // The limit is the number of brush pictures: a brush is one tool object whose picture changes,
    // unlike the cleaners, which are separate objects.
    std::size_t key = 0;
    if (!keyOf(item, brushTextures.size(), "brush", key)) return;
    GameObject* tool = screenItems.size() > 1 ? screenItems[1].get() : nullptr;
    if (!tool) {
        Log::warning(who() + ": screenItems has no brush tool at 1; the tap is ignored");
        return;
    }
    hideListHands();
    markChosen(brushInGrid, item);
    show(sideGrids, false);
    item.localScale = {1, 1, 1};
    tool->SetActive(true);
    // The picture is the head's, the part that scrubs, wherever the tool's template puts it.
    const ApplyBrush* head = tool->GetComponentInChildren<ApplyBrush>();
    // If no head or picture is found, the list is already closed and the tool already visible, so
    // it appears with the picture it had.
    UITexture* tex = head ? head->gameObject().GetComponent<UITexture>() : nullptr;
    if (!tex) {
        Log::warning(who() + ": the brush tool has no ApplyBrush head with a picture");
        return;
    }
    // The picture is set before the resize, as MakePixelPerfect takes its size from the current
    // picture; the other way round the brush would get the previous one's size.
    tex->setPicture(brushTextures[key].name);
    tex->MakePixelPerfect();
}

void WashingSceneBase::FixtureItems(GameObject& item) {
    GameManager* gm = managers(world()).game();
    const FixtureKind* k = kind();
    if (!gm || !k) return;
    const FixtureKind::Washing& d = k->washing;
    auto it = tappedItem(gm->fixture(*k).dictionary, item);
    if (!it) return;
    if (it->isLocked()) return requestUnlock(it, item);
    FixtureFields f = fixture();
    std::size_t key = 0;
    // A row shows its models in one of two ways: one widget whose picture is swapped, or one
    // object per model of which one is visible. The index limit comes from whichever array will be
    // read.
    if (d.showsFixtureByPicture) {
        // Missing pictures count as a limit of 0, which refuses every key, so the dereference
        // further down is not reached with a null pointer.
        if (!keyOf(item, f.pictures ? f.pictures->size() : 0, "fixture", key)) return;
        if (!f.objects.empty()) show(f.objects[0], true);
    } else {
        // The key indexes the array directly, so gaps count. Models with the keys 0, 2 and 4 need
        // at least five entries for "4" to be accepted.
        if (!keyOf(item, f.objects.size(), "fixture", key)) return;
    }
    // Unlike a cleaner or brush pick, this one does not close the side panel, so another model can
    // be tapped straight away.
    hideListHands();
    markChosen(f.inGrid, item);
    item.localScale = {1, 1, 1};
    if (d.showsFixtureByPicture) {
        GameObject* on = f.onScreen ? f.onScreen->get() : nullptr;
        if (auto* tex = on ? on->GetComponent<UITexture>() : nullptr) {
            tex->setPicture((*f.pictures)[key].name);
            tex->MakePixelPerfect();
        } else {
            Log::warning(who() + ": the fixture picture widget is not set");
        }
    } else {
        for (auto& o : f.objects) show(o, false);
        show(f.objects[key], true);
    }
    // Stores the key itself, not the position in the list: the third model of a list keyed 0, 2
    // and 4 is kept as 4.
    gm->fixture(*k).number = static_cast<std::int32_t>(key);
    // Only the first pick starts the tools. Trying another model later changes the fixture, but
    // must not advance the tray, or a tool would be skipped.
    if (!m_fixtureSelected) {
        EnablewashingItem();
        m_fixtureSelected = true;
    }
    if (GameObject* b = f.button.get()) setHighlight(*b, false);
}

void WashingSceneBase::OnFixtureButtonClicked() {
    // Only the glow goes now; the button's full highlight is switched off in FixtureItems, once a
    // model is really picked.
    if (GameObject* b = fixture().button.get()) hideGlow(*b);
    // The cleaner and brush lists make way for the fixture lists, the reverse of what
    // ClickOnTableItem does.
    for (auto& l : subscrollViews) show(l, false);
    const FixtureKind* k = kind();
    if (k && k->washing.fixtureButtonShowsSideGrids) show(sideGrids, true);
    for (auto& g : fixtureLists()) show(g, true);
    GameManager* gm = managers(world()).game();
    if (gm && k) pointIntoList(gm->fixture(*k).dictionary, fixture().inGrid);
}

void WashingSceneBase::ActvieSubscrollWrap(GameObject& list) {
    if (auto* w = list.GetComponent<UIWrapContent>()) w->WrapContent();
    else Log::warning(who() + ": list '" + list.name() + "' has no UIWrapContent to wrap");
}

void WashingSceneBase::UpdateUIChanges() {
    // Repeats just the lock icon passes of Start. The counter and the selection are left alone, so
    // this can run in mid-scene without losing the player's place.
    InitializeHarpicArray();
    InitializeBrushArray();
    InitializeFixtureArray();
}

void WashingSceneBase::ActiveFlowers() {
    if (const FixtureKind* k = kind(); k && k->washing.flowersOnActiveFlowers) show(fixture().flower, true);
}

void WashingSceneBase::NextButtonclick() {
    const FixtureKind* k = kind();
    if (!k) return;
    // Set before the panel changes and whether or not navigation exists. It is also what makes
    // Start show the next button on a later visit.
    if (GameManager* gm = managers(world()).game()) gm->fixture(*k).finished = true;
    if (auto* s = managers(world()).sound()) s->PlayButtonClickSound();
    if (auto* nav = managers(world()).navigation()) nav->PushPanel(k->nextState);
    else Log::error(who() + ": no GameNavigationController to show " + gameStateName(k->nextState));
}

void WashingSceneBase::playHappy() {
    if (auto* s = managers(world()).sound()) s->PlayHappySound();
}

// --- the toilet's flush chain

void WashingScene3::ActiveChain() {
    // The collider and the gesture hint are switched on together here and off together in
    // onDragChain.
    if (GameObject* c = chain.get())
        if (auto* col = c->GetComponent<BoxCollider>()) col->setEnabled(true);
    show(chainGesture, true);
}

void WashingScene3::onDragChain() {
    show(flushWaterAnimation, true);
    if (auto* s = managers(world()).sound()) s->PlayFlushSound();
    if (GameObject* c = chain.get()) {
        // Off at the first drag, so a further drag on the chain does not start the sequence and
        // its delayed calls a second time.
        if (auto* col = c->GetComponent<BoxCollider>()) col->setEnabled(false);
        if (auto* pull = c->GetComponent<TweenPosition>()) pull->PlayForward();
    }
    show(chainGesture, false);
    // The sequence runs on by delays: StopAnimation after 2.0, then ActiveNextButton 0.5 later, so
    // the next button comes 2.5 after the drag.
    Invoke("StopAnimation", 2.0);
}

void WashingScene3::StopAnimation() {
    if (GameObject* c = chain.get())
        if (auto* pull = c->GetComponent<TweenPosition>()) pull->PlayReverse();
    // The water is only faded here and its object stays active, since hiding it now would cut the
    // fade off. ActiveNextButton hides it after the delay.
    if (GameObject* w = flushWaterAnimation.get())
        if (auto* fade = w->GetComponent<TweenAlpha>()) fade->PlayReverse();
    Invoke("ActiveNextButton", 0.5);
}

void WashingScene3::ActiveNextButton() {
    // The end of the flush: the reward and the way on appear together, and the water object is
    // switched off ready for another show.
    playHappy();
    show(flowers, true);
    show(nextButton, true);
    show(flushWaterAnimation, false);
}

void registerWashingClasses() {
    // Abstract: the washing layout holds one, each fixture file gives its own kind.
    Registry::add(WashingSceneBase::staticClass());
    // A new scene class needs its own line here as well as its SCRUB_DEFINE_COMPONENT line above.
    Registry::add(WashingScene3::staticClass());
    Registry::add(WashingScene2::staticClass());
    Registry::add(WashingScenePlugIn::staticClass());
    Registry::add(FixtureWashingScene::staticClass());
    // Registered along with the scenes because markChosen looks for this component on their list
    // entries.
    Registry::add(ListChoice::staticClass());
}

}  // namespace scrub
