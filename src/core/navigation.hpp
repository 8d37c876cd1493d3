#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "base/value.hpp"
#include "engine/registry.hpp"

namespace scrub {

class BasePanel;

// What a caller hands the panel it pushes, by name: the panel reads them from its first frame on,
// instead of from a holder that every caller shares.
class PanelArguments {
public:
    PanelArguments() = default;
    PanelArguments(std::initializer_list<std::pair<const std::string, Value>> values) : m_values(values) {}
    bool empty() const { return m_values.empty(); }
    bool has(const std::string& name) const { return m_values.count(name) != 0; }
    // The text given under the name; fallback when none was, or the value is not a text.
    const std::string& text(const std::string& name, const std::string& fallback) const;

private:
    std::map<std::string, Value> m_values;
};

// Shows and hides every panel, keeps the stack of states and handles the back key.
class GameNavigationController final : public Component {
    SCRUB_COMPONENT(GameNavigationController)
public:
    enum class GameState : std::int32_t {
        MainMenu = 0,
        SelectionScene = 1,
        LevelSelection = 2,
        ExitPopUp = 3,
        PrivacyPolicy = 4,
        CleaningScene = 5,
        WashingScene = 6,
        WashingScene2 = 7,
        WashingScene3 = 8,
        FinalScene = 9,
        TryLaterVideoPopup = 10,
        RateUs = 11,
        WatchVideoPopup = 12,
        Store = 13,
        Congratulations = 14,
        // The daily-gift panel; 15 was free.
        DailyBonusPopup = 15,
        GDPRConsentPopup = 16,
        GDPRConsentWithdrawalPopup = 17,
        // The grown-up gate before links out of the game.
        GrownUpGate = 18,
    };
    // Prefabs: each shown panel is a fresh copy of its template. Objects: scene objects switched on and off.
    enum class Mode : std::int32_t { Prefabs = 0, Objects = 1 };

    using OnGameStateChange = std::function<void(GameState)>;
    // Handlers are called in subscription order; one may unsubscribe while being called.
    using GameStateChangedEvent = Event<GameState>;

    // Scene settings. In template mode the entries are "@template" references.
    std::vector<Ref<BasePanel>> panels;
    Mode mode = Mode::Prefabs;
    GameState initialState = GameState::MainMenu;

    // Raised with the new top state on every push and pop, before its panel is shown.
    GameStateChangedEvent GameStateChanged;
    // Raised with the new top state on every push and pop, once its panel is shown: a listener
    // sees the top panel live. One that pushes or pops in answer defers it (an Invoke), so that
    // later listeners hear this change before the next.
    Event<GameState> TopPanelChanged;
    // Raised when the back key goes down, with the number of states on the stack, after the in-game
    // loop has stopped and before the top state is popped (or the game quits at the bottom).
    Event<std::size_t> BackKeyPressed;

    // The arguments go to the panel shown for g (the fresh copy in Prefabs mode) before its first frame.
    void PushPanel(GameState g, PanelArguments arguments = {});
    void PopMenu();
    void PopMenuToState(GameState g);
    // The top state; on an empty stack an error line and MainMenu.
    GameState NavigationStackPeek() const;
    BasePanel* GetMenuForState(GameState g) const;
    void ShowPanel(BasePanel* bm);
    void HideMenu(BasePanel* bm);
    void ShowMenuAtState(GameState g);
    void HideMenuAtState(GameState g);
    void HideAllPanels();
    void PurgeNavigationStack();
    void ChangeGameStateTo(GameState g);
    void InformStateHandler(GameState g);

    // Bottom first, top last.
    const std::vector<GameState>& stack() const { return navigationStack; }
    // Template mode: the live copy shown for the state, or null.
    BasePanel* createdPanel(GameState g) const;

protected:
    // Subscribes the own handler and checks the tag.
    void Awake() override;
    // Builds the state table, hides every panel and pushes the initial state.
    void Start() override;
    // Looks at the back key.
    void Update() override;

private:
    void HandleGameStateChanged(GameState g);
    void placeInLayer(const BasePanel& bm, GameObject& shown) const;
    void PopulatePanelsHashTable();
    void InitializeNavigationStack();
    bool isOnStack(GameState g) const;

    std::map<GameState, Ref<BasePanel>> panelsTable;
    std::map<GameState, Ref<BasePanel>> createdPanels;
    std::vector<GameState> navigationStack;
};

using GameState = GameNavigationController::GameState;

// The member's name as written in scene files ("MainMenu"); the number for a value with no member.
const std::string& gameStateName(GameState g);

template <>
struct EnumTraits<GameNavigationController::GameState> {
    static const EnumInfo& info();
};
template <>
struct EnumTraits<GameNavigationController::Mode> {
    static const EnumInfo& info();
};

}  // namespace scrub

// Code that navigates almost always needs the panel type too.
#include "core/base_panel.hpp"
