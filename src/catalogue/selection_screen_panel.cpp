/*
 * Runs the screen where the player picks a kind of fixture and then a model of it. Binding gives
 * each listed kind its scene fields and handlers from the fixture table, so one set of methods
 * serves them all. Both tap handlers send the entry through tapped, which lets an open item pass
 * or offers a locked one, and then turn the entry's name into an array index. An entry's name
 * therefore has to be both its catalogue key and its index. The choice is stored in GameManager,
 * where NextButton reads it to open the next panel.
 */
#include "catalogue/selection_screen_panel.hpp"

#include <charconv>

#include "base/log.hpp"
#include "catalogue/lock_icons.hpp"
#include "consent/google_analytics.hpp"
#include "core/fixture_kinds.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "rewards/item_unlocker.hpp"
#include "ui/scroll.hpp"
#include "ui/widgets.hpp"

namespace scrub {

namespace {
void bindSelectionScreenPanel(ClassBuilder<SelectionScreenPanel>& b) {
    using P = SelectionScreenPanel;
    b.field("selectionItemInGrid", &P::selectionItemInGrid);
    for (const FixtureKind& k : fixtureKinds()) {
        const FixtureKind::Selection& n = k.selection;
        if (!n.listField) continue;
        // The slot is captured by value, but the handlers below keep a pointer to the row, so the
        // fixture table must outlive them.
        auto at = [slot = fixtureKindSlot(k)](P& p) -> P::Models& { return p.fixtures[slot]; };
        b.slot<std::vector<ObjRef>>(n.listField, [at](P& p) -> std::vector<ObjRef>& { return at(p).list; });
        if (n.bigPictureField) b.slot<ObjRef>(n.bigPictureField, [at](P& p) -> ObjRef& { return at(p).bigPicture; });
        if (n.picturesField)
            b.slot<std::vector<Picture>>(n.picturesField, [at](P& p) -> std::vector<Picture>& { return at(p).pictures; });
        if (n.modelsField)
            b.slot<std::vector<ObjRef>>(n.modelsField, [at](P& p) -> std::vector<ObjRef>& { return at(p).models; });
        if (n.tapHandler) b.objectHandler(n.tapHandler, [row = &k](P& p, GameObject& o) { p.ModelItems(*row, o); });
        if (n.lockPass) b.plainHandler(n.lockPass, [row = &k](P& p) { p.InitializeModelArray(*row); });
    }
    b.field("subScrollViews", &P::subScrollViews)
        .field("subScrollViewbg", &P::subScrollViewbg)
        .field("mainItemsContainers", &P::mainItemsContainers)
        .field("bg", &P::bg)
        .field("flushBG", &P::flushBG)
        .field("otherBG", &P::otherBG)
        .field("nextButton", &P::nextButton)
        .field("frame", &P::frame)
        .method("OnClickTableItem", &P::OnClickTableItem)
        .method("NextButton", &P::NextButton)
        .method("ActvieSubscrollWrap", &P::ActvieSubscrollWrap)
        .method("ShowAd", &P::ShowAd)
        .method("UpdateUIChanges", &P::UpdateUIChanges)
        .method("InitializeSelectionItemArray", &P::InitializeSelectionItemArray);
}

constexpr const char* kWho = "SelectionScreenPanel";

void hideLockIcons(const ItemDictionary& dict, const std::vector<ObjRef>& grid, const char* gridName) {
    HideUnlockedLockIcons(dict, grid, [gridName](std::size_t at, const std::string& key) {
        Log::error(std::string(kWho) + ": " + gridName + " has no entry " + std::to_string(at) + " for the item '" +
                   key + "'");
    });
}

// The key of a list entry as an index into arrays of size n; an error line when it is none.
bool indexOf(const GameObject& entry, std::size_t n, const char* what, std::size_t& out) {
    const std::string& name = entry.name();
    int v = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
    // from_chars may stop early, hence the test of end: '12' passes, '12b' stops at 'b', and '-1'
    // parses but is below 0. An empty name or one too large for int sets ec.
    if (ec != std::errc() || end != name.data() + name.size() || v < 0) {
        Log::error(std::string(kWho) + ": the " + what + " entry '" + name + "' is not named by a number");
        return false;
    }
    if (static_cast<std::size_t>(v) >= n) {
        Log::error(std::string(kWho) + ": the " + what + " entry '" + name + "' has no slot (" + std::to_string(n) +
                   " set in the scene)");
        return false;
    }
    out = static_cast<std::size_t>(v);
    return true;
}

// The picture an entry shows: on the entry itself, else on the first object below it other
// than the lock icon.
Picture entryPicture(const GameObject& entry) {
    if (auto* t = entry.GetComponent<UITexture>()) return t->mainTexture;
    // Child 0 is the lock icon, so the search starts at 1.
    for (std::size_t i = 1; i < entry.childCount(); ++i)
        if (auto* t = entry.child(i)->GetComponentInChildren<UITexture>()) return t->mainTexture;
    return {};
}

void switchAll(const std::vector<ObjRef>& objects, bool on) {
    for (const ObjRef& o : objects)
        if (GameObject* g = o.get()) g->SetActive(on);
}

// An index past the end or a null entry is ignored, so lists of different lengths can share one
// key.
void switchOne(const std::vector<ObjRef>& objects, std::size_t i, bool on) {
    if (i < objects.size())
        if (GameObject* g = objects[i].get()) g->SetActive(on);
}

// Both checks come before the widget is touched, so a failed call leaves the old picture in place.
void showBigPicture(const ObjRef& target, const std::vector<Picture>& pictures, std::size_t i, const char* what) {
    GameObject* g = target.get();
    UITexture* tex = g ? g->GetComponent<UITexture>() : nullptr;
    if (!tex) {
        Log::error(std::string(kWho) + ": no " + what + " picture widget is set");
        return;
    }
    if (i >= pictures.size()) {
        Log::error(std::string(kWho) + ": no big picture " + std::to_string(i) + " for the " + what);
        return;
    }
    tex->mainTexture = pictures[i];
    tex->MakePixelPerfect();
}
}  // namespace

SCRUB_DEFINE_COMPONENT(SelectionScreenPanel, BasePanel, bindSelectionScreenPanel)

void SelectionScreenPanel::Start() {
    GoogleAnalytics::LogScreenView(world(), "Selection Screen");
    // Every kind goes back to model 0 when the panel starts; gameSelectedIndex keeps its value.
    if (GameManager* gm = managers(world()).game())
        for (auto& f : gm->fixtures) f.number = 0;
    UpdateUIChanges();
}

// Pairs one kind's dictionary with the list that binding filled for the same row; both sides find
// that list through fixtureKindSlot.
void SelectionScreenPanel::InitializeModelArray(const FixtureKind& kind) {
    GameManager* gm = managers(world()).game();
    if (gm && kind.selection.listField)
        hideLockIcons(gm->fixture(kind).dictionary, fixtures[fixtureKindSlot(kind)].list, kind.selection.listField);
}
// A kind the screen does not list (no selection names in its row) has no entry to miss.
void SelectionScreenPanel::InitializeSelectionItemArray() {
    GameManager* gm = managers(world()).game();
    if (!gm) return;
    HideUnlockedLockIcons(gm->SelectionItemDictionary, selectionItemInGrid, [](std::size_t at, const std::string& key) {
        // The position in the selection dictionary is taken as the fixture kind's number. When no
        // kind has that number, the error is still logged.
        const FixtureKind* k = fixtureKindAt(static_cast<std::int32_t>(at));
        if (k && !k->selection.listField) return;
        Log::error(std::string(kWho) + ": selectionItemInGrid has no entry " + std::to_string(at) + " for the item '" +
                   key + "'");
    });
}

// Can be run again after an unlock to hide the lock icon of the item just opened.
void SelectionScreenPanel::UpdateUIChanges() {
    for (const FixtureKind& k : fixtureKinds()) InitializeModelArray(k);
    InitializeSelectionItemArray();
}

namespace {
// Looks the tapped entry up; a locked item is handed to the reward holder and offered.
// Returns the item when it is open for use.
std::shared_ptr<BaseItem> tapped(World& w, std::shared_ptr<BaseItem>& last, const ItemDictionary& dict,
                                 GameObject& entry, const Picture& offerPicture) {
    auto item = dict.find(entry.name());
    if (!item) {
        Log::error(std::string(kWho) + ": the list entry '" + entry.name() + "' names no catalogue item");
        return nullptr;
    }
    // Set for open and locked items alike, before the lock is looked at.
    last = item;
    if (!item->isLocked()) return item;
    // The holder is filled before the popup is pushed, so the item, its name and its picture are
    // there when it opens. Without a holder the popup is still pushed.
    if (ItemUnlocker* holder = managers(w).unlocker()) {
        holder->itemToUnlock = item;
        holder->itemToUnlockText = item->itemName;
        holder->itemToUnlockTexture = offerPicture;
    }
    if (auto* nav = managers(w).navigation()) nav->PushPanel(GameState::WatchVideoPopup);
    return nullptr;
}
}  // namespace

// The panel's own objects change only once the item is open and its index valid. Tapping entry '2'
// then sets gameSelectedIndex to 2, shows sub-scroll view 2 and container 2 and hides the others.
void SelectionScreenPanel::OnClickTableItem(GameObject& item) {
    GameManager* gm = managers(world()).game();
    if (!gm || !tapped(world(), itemsToUnlock, gm->SelectionItemDictionary, item, frame)) return;
    std::size_t key = 0;
    if (!indexOf(item, mainItemsContainers.size(), "fixture kind", key)) return;
    if (GameObject* next = nextButton.get()) next->SetActive(true);
    gm->gameSelectedIndex = static_cast<std::int32_t>(key);
    if (SoundManager* s = managers(world()).sound()) s->PlayButton1ClickSound();
    // All go off first and the chosen one on after; the other way round would hide it too.
    switchAll(subScrollViews, false);
    if (GameObject* back = subScrollViewbg.get()) back->SetActive(true);
    switchOne(subScrollViews, key, true);
    switchAll(mainItemsContainers, false);
    switchOne(mainItemsContainers, key, true);
    GameObject* b = bg.get();
    if (UITexture* tex = b ? b->GetComponent<UITexture>() : nullptr) {
        // Kind 0 has a background of its own; the others share otherBG.
        tex->mainTexture = key == 0 ? flushBG : otherBG;
        tex->MakePixelPerfect();
    }
}

// Handles a tap for whichever kind its row was bound with. A locked model is offered with the
// picture its own entry shows, where OnClickTableItem passes frame.
void SelectionScreenPanel::ModelItems(const FixtureKind& kind, GameObject& item) {
    GameManager* gm = managers(world()).game();
    if (!gm || !tapped(world(), itemsToUnlock, gm->fixture(kind).dictionary, item, entryPicture(item))) return;
    const Models& shown = fixtures[fixtureKindSlot(kind)];
    // A kind with a models field shows scene objects, the others a big picture, and the key is
    // checked against the array that will be used. With three pictures, '2' passes and '3' is
    // refused.
    const bool byObject = kind.selection.modelsField != nullptr;
    std::size_t key = 0;
    if (!indexOf(item, byObject ? shown.models.size() : shown.pictures.size(), kind.name, key)) return;
    item.localScale = {1, 1, 1};
    gm->fixture(kind).number = static_cast<std::int32_t>(key);
    if (byObject) {
        switchAll(shown.models, false);
        switchOne(shown.models, key, true);
    } else {
        showBigPicture(shown.bigPicture, shown.pictures, key, kind.name);
    }
}

void SelectionScreenPanel::ActvieSubscrollWrap(GameObject& grid) {
    if (auto* w = grid.GetComponent<UIWrapContent>()) w->WrapContent();
    else Log::warning(std::string(kWho) + ": list '" + grid.name() + "' has no UIWrapContent to wrap");
}

void SelectionScreenPanel::ShowAd() { Log::info("called"); }

// The click sounds even when there is nowhere to go. OnClickTableItem sets gameSelectedIndex; a
// number that matches no kind opens nothing.
void SelectionScreenPanel::NextButton() {
    if (SoundManager* s = managers(world()).sound()) s->PlayButtonClickSound();
    GameManager* gm = managers(world()).game();
    auto* nav = managers(world()).navigation();
    if (!gm || !nav) return;
    if (const FixtureKind* k = fixtureKindAt(gm->gameSelectedIndex)) nav->PushPanel(k->state);
}

}  // namespace scrub
