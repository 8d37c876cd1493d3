/*
 * Keeps a stack of game states and makes the panels on screen follow it. Start builds panelsTable,
 * which maps a state to its panel, and only then pushes the initial state, because every push,
 * pop, show and hide finds its panel through that table. In Objects mode the table's own objects
 * are switched on and off. In Prefabs mode they serve as templates, and createdPanels records the
 * live copy for each state. A push or pop changes the stack first, raises GameStateChanged, shows
 * the panel, and then raises TopPanelChanged.
 */
#include "core/navigation.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "engine/world_services.hpp"
#include "ui/ui_system.hpp"

namespace scrub {

namespace {
constexpr const char* kTag = "GameNavigationController";
constexpr const char* kCameraTag = "Camera";

void bindNavigation(ClassBuilder<GameNavigationController>& b) {
    b.field("panels", &GameNavigationController::panels)
        .field("mode", &GameNavigationController::mode)
        .field("initialState", &GameNavigationController::initialState)
        .method("PopMenu", &GameNavigationController::PopMenu)
        .method("HideAllPanels", &GameNavigationController::HideAllPanels)
        .method("PurgeNavigationStack", &GameNavigationController::PurgeNavigationStack);
}

}  // namespace

SCRUB_DEFINE_COMPONENT(GameNavigationController, Component, bindNavigation)

const EnumInfo& EnumTraits<GameNavigationController::GameState>::info() {
    // Pairs each name with its number in the header's enum, so the two lists must change together.
    // A state left out here still works as a number, but gameStateName then gives its digits
    // instead of a name.
    static const EnumInfo e{"GameState",
                            {{"MainMenu", 0},
                             {"SelectionScene", 1},
                             {"LevelSelection", 2},
                             {"ExitPopUp", 3},
                             {"PrivacyPolicy", 4},
                             {"CleaningScene", 5},
                             {"WashingScene", 6},
                             {"WashingScene2", 7},
                             {"WashingScene3", 8},
                             {"FinalScene", 9},
                             {"TryLaterVideoPopup", 10},
                             {"RateUs", 11},
                             {"WatchVideoPopup", 12},
                             {"Store", 13},
                             {"Congratulations", 14},
                             {"DailyBonusPopup", 15},
                             {"GDPRConsentPopup", 16},
                             {"GDPRConsentWithdrawalPopup", 17},
                             {"GrownUpGate", 18}}};
    return e;
}

const EnumInfo& EnumTraits<GameNavigationController::Mode>::info() {
    static const EnumInfo e{"Mode", {{"Prefabs", 0}, {"Objects", 1}}};
    return e;
}

// Returns a reference in both cases, so a number without a name needs a string that outlives the
// call. The static map holds it: value 42 is stored once as "42", and later insertions into a
// std::map don't move it.
const std::string& gameStateName(GameState g) {
    const int v = static_cast<int>(g);
    if (const std::string* n = EnumTraits<GameState>::info().nameOf(v)) return *n;
    static std::map<int, std::string> unnamed;
    auto it = unnamed.find(v);
    if (it == unnamed.end()) it = unnamed.emplace(v, std::to_string(v)).first;
    return it->second;
}

// The result may refer to fallback itself, so a caller that passes a temporary must copy the text
// before the full expression ends. A value of another type counts as missing.
const std::string& PanelArguments::text(const std::string& name, const std::string& fallback) const {
    auto it = m_values.find(name);
    if (it == m_values.end()) return fallback;
    const std::string* t = std::get_if<std::string>(&it->second);
    return t ? *t : fallback;
}

// --- instance

GameNavigationController* Managers::navigation() const { return m_world.slottedOrFound<GameNavigationController>(); }

// --- life cycle

void GameNavigationController::Awake() {
    GameStateChanged.add([this](GameState g) { HandleGameStateChanged(g); });
    // With two or more objects under the tag, this one is destroyed; otherwise it is kept across
    // scene loads.
    if (world().FindGameObjectsWithTag(kTag).size() >= 2) world().Destroy(&gameObject());
    else gameObject().DontDestroyOnLoad();
}

// The order matters: the table must be filled before HideAllPanels and PushPanel look into it. If
// no panel serves initialState, PushPanel logs an error and the stack stays empty.
void GameNavigationController::Start() {
    PopulatePanelsHashTable();
    InitializeNavigationStack();
    HideAllPanels();
    PushPanel(initialState);
}

void GameNavigationController::Update() {
    if (!world().backKeyDown()) return;
    if (SoundManager* sound = managers(world()).sound()) sound->StopInGameLoop();
    // Listeners get the size before any pop, but the test below reads the stack again, so a
    // listener that pushes or pops affects the outcome. With two states the upper one is popped;
    // with one or none the application quits.
    BackKeyPressed.raise(navigationStack.size());
    if (navigationStack.size() >= 2) PopMenu();
    else Application(world()).Quit();
}

void GameNavigationController::HandleGameStateChanged(GameState g) { (void)g; }

// When two entries share a state, the first one in panels keeps it. The later one is still
// switched on and off below, so it ends up hidden too.
void GameNavigationController::PopulatePanelsHashTable() {
    panelsTable.clear();
    createdPanels.clear();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        BasePanel* bm = panels[i].get();
        if (!bm) {
            Log::error("GameNavigationController: panels[" + std::to_string(i) + "] is not set");
            continue;
        }
        Log::info("Creating Menu " + gameStateName(bm->state));
        if (panelsTable.count(bm->state)) {
            Log::error("GameNavigationController: '" + bm->gameObject().name() + "' serves " +
                       gameStateName(bm->state) + " like an earlier panel; keeping the first");
        } else {
            panelsTable[bm->state] = bm;
        }
        // Each panel wakes once and starts hidden (a template's prototype never wakes).
        bm->gameObject().SetActive(true);
        bm->gameObject().SetActive(false);
    }
}

void GameNavigationController::InitializeNavigationStack() { navigationStack.clear(); }

// --- queries

bool GameNavigationController::isOnStack(GameState g) const {
    return std::find(navigationStack.begin(), navigationStack.end(), g) != navigationStack.end();
}

GameState GameNavigationController::NavigationStackPeek() const {
    if (navigationStack.empty()) {
        Log::error("GameNavigationController: NavigationStackPeek on an empty stack");
        return GameState::MainMenu;
    }
    return navigationStack.back();
}

// Null when no panel serves the state; ShowPanel and HideMenu log an error for that null.
BasePanel* GameNavigationController::GetMenuForState(GameState g) const {
    auto it = panelsTable.find(g);
    return it == panelsTable.end() ? nullptr : it->second.get();
}

BasePanel* GameNavigationController::createdPanel(GameState g) const {
    auto it = createdPanels.find(g);
    return it == createdPanels.end() ? nullptr : it->second.get();
}

// --- showing and hiding

// A popup lies above everything of the panels beneath it: each popup gets a layer of its own above
// the screens' layer, higher the further up the stack it stands, whatever depths its widgets use.
void GameNavigationController::placeInLayer(const BasePanel& bm, GameObject& shown) const {
    if (!bm.isPopup) {
        shown.clearLayer();
        return;
    }
    // Searches from the top, so a state that is on the stack twice takes its higher place. The
    // result is the index from the bottom: with MainMenu, Store, RateUs on the stack, RateUs gives
    // 3 - 1 = 2 and Store gives 1. A popup shown without being on the stack gets the stack's size,
    // one above the highest index.
    auto at = std::find(navigationStack.rbegin(), navigationStack.rend(), bm.state);
    int place = at == navigationStack.rend() ? static_cast<int>(navigationStack.size())
                                             : static_cast<int>(navigationStack.rend() - at) - 1;
    shown.setLayer(kPopupLayer + place);
}

void GameNavigationController::ShowPanel(BasePanel* bm) {
    if (!bm) {
        Log::error("GameNavigationController: ShowPanel with no panel");
        return;
    }
    if (mode == Mode::Objects) {
        bm->gameObject().SetActive(true);
        placeInLayer(*bm, bm->gameObject());
        return;
    }
    if (mode != Mode::Prefabs) return;

    // A copy that is still live is reused, so showing a state again doesn't stack up a second one.
    // Its layer is set afresh because its place on the stack may have changed.
    if (BasePanel* live = createdPanel(bm->state)) {
        live->gameObject().SetActive(true);
        placeInLayer(*bm, live->gameObject());
        return;
    }
    GameObject* camera = world().FindWithTag(kCameraTag);
    if (!camera) {
        Log::error("GameNavigationController: no object tagged \"Camera\" to show " + gameStateName(bm->state) +
                   " under");
        return;
    }
    GameObject& proto = bm->gameObject();
    GameObject* copy = Instantiate(&proto, camera);
    if (!copy) return;
    // As if made free-standing at the template's own placement, then moved under the camera.
    copy->setPosition(proto.position());
    copy->setWorldRotationZ(proto.worldRotationZ());
    copy->localScale = {1, 1, 1};
    placeInLayer(*bm, *copy);
    // Switched on last, so the copy already has its parent, placement, scale and layer when it
    // becomes active.
    copy->SetActive(true);
    BasePanel* panel = copy->GetComponent<BasePanel>();
    if (!panel) {
        Log::error("GameNavigationController: the copy of '" + proto.name() + "' has no BasePanel");
        return;
    }
    createdPanels[bm->state] = panel;
}

void GameNavigationController::HideMenu(BasePanel* bm) {
    if (!bm) {
        Log::error("GameNavigationController: HideMenu with no panel");
        return;
    }
    if (mode == Mode::Objects) {
        bm->gameObject().SetActive(false);
        return;
    }
    if (mode != Mode::Prefabs) return;

    auto it = createdPanels.find(bm->state);
    if (it == createdPanels.end()) return;
    // The pointer is read before the erase, which ends the iterator. The copy leaves the map
    // before it is switched off, so createdPanel no longer reports it from then on.
    BasePanel* live = it->second.get();
    createdPanels.erase(it);
    if (!live) return;
    live->gameObject().SetActive(false);
    world().Destroy(&live->gameObject());
}

void GameNavigationController::ShowMenuAtState(GameState g) { ShowPanel(GetMenuForState(g)); }
void GameNavigationController::HideMenuAtState(GameState g) { HideMenu(GetMenuForState(g)); }

void GameNavigationController::HideAllPanels() {
    // HideMenu changes createdPanels, never panelsTable, so walking the table is safe.
    for (auto& [state, panel] : panelsTable)
        if (BasePanel* bm = panel.get()) HideMenu(bm);
}

// Forgets the states but leaves the panels on screen as they are. The next push finds an empty
// stack and so hides nothing.
void GameNavigationController::PurgeNavigationStack() { navigationStack.clear(); }

// Only tells the listeners; neither the stack nor any panel changes.
void GameNavigationController::ChangeGameStateTo(GameState g) { GameStateChanged.raise(g); }
void GameNavigationController::InformStateHandler(GameState g) { GameStateChanged.raise(g); }

// --- stack

void GameNavigationController::PushPanel(GameState g, PanelArguments arguments) {
    BasePanel* bm = GetMenuForState(g);
    if (!bm) {
        Log::error("GameNavigationController: PushPanel(" + gameStateName(g) + "): no panel serves that state");
        return;
    }
    // A popup leaves the panel beneath it shown. Any other panel replaces the top one, which must
    // be hidden before g is pushed, while the peek still gives the old top.
    if (!bm->isPopup && !navigationStack.empty()) HideMenu(GetMenuForState(NavigationStackPeek()));
    // Pushed before the event and ShowPanel, so listeners see the new top and placeInLayer finds
    // the popup's place.
    navigationStack.push_back(g);
    GameStateChanged.raise(g);
    ShowPanel(GetMenuForState(g));
    // In Prefabs mode the arguments must go to the live copy, not the template, and that copy
    // exists only after ShowPanel.
    if (BasePanel* shown = mode == Mode::Prefabs ? createdPanel(g) : GetMenuForState(g))
        shown->setArguments(std::move(arguments));
    TopPanelChanged.raise(g);
}

void GameNavigationController::PopMenu() {
    if (navigationStack.size() < 2) {
        Log::error("GameNavigationController: PopMenu needs two states on the stack, it holds " +
                   std::to_string(navigationStack.size()));
        return;
    }
    HideMenu(GetMenuForState(NavigationStackPeek()));
    navigationStack.pop_back();
    const GameState s = NavigationStackPeek();
    GameStateChanged.raise(s);
    // If the popped panel was a popup, the one beneath is usually still live and is simply
    // switched on again. In Prefabs mode a panel that was hidden by a later push comes back as a
    // new copy.
    ShowPanel(GetMenuForState(s));
    TopPanelChanged.raise(s);
}

// From MainMenu, LevelSelection, CleaningScene, FinalScene to LevelSelection, the upper two are
// popped and hidden, and the listeners hear one change, to LevelSelection. The check for g comes
// first because the loop ends only when g is on top.
void GameNavigationController::PopMenuToState(GameState g) {
    if (!isOnStack(g)) {
        Log::error("GameNavigationController: PopMenuToState(" + gameStateName(g) + "): that state is not on the stack");
        return;
    }
    HideMenu(GetMenuForState(NavigationStackPeek()));
    while (NavigationStackPeek() != g) {
        // A panel that was left shown beneath a popup goes too; otherwise it would stay on
        // screen, and touchable, above the state popped to.
        GameState popped = navigationStack.back();
        navigationStack.pop_back();
        HideMenu(GetMenuForState(popped));
    }
    GameStateChanged.raise(g);
    ShowPanel(GetMenuForState(g));
    TopPanelChanged.raise(g);
}

}  // namespace scrub
