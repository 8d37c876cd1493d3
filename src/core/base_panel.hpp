#pragma once
#include "core/navigation.hpp"

namespace scrub {

// Base of every screen and popup. Only GameNavigationController shows and hides panels.
class BasePanel : public Component {
    SCRUB_COMPONENT(BasePanel)
public:
    GameNavigationController::GameState state = GameNavigationController::GameState::MainMenu;
    // A popup is laid over the current panel, which stays shown and keeps its state.
    bool isPopup = false;

    // Pops the top state; a panel's back button may be bound to it.
    virtual void BackBtnPressed();

    // Those of the push that showed it last; none for a panel shown otherwise.
    const PanelArguments& arguments() const { return m_arguments; }
    void setArguments(PanelArguments arguments) { m_arguments = std::move(arguments); }

private:
    PanelArguments m_arguments;
};

}  // namespace scrub
