/*
 * Exposes a panel's state, popup flag and back handler to the registry by name; a back press is
 * passed to the navigation controller, which owns the stack.
 */
#include "core/base_panel.hpp"

#include "base/log.hpp"
#include "core/managers.hpp"

namespace scrub {

namespace {
void bindBasePanel(ClassBuilder<BasePanel>& b) {
    b.field("state", &BasePanel::state)
        .field("isPopup", &BasePanel::isPopup)
        .method("BackBtnPressed", &BasePanel::BackBtnPressed);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(BasePanel, Component, bindBasePanel)

void BasePanel::BackBtnPressed() {
    if (auto* nav = managers(world()).navigation()) nav->PopMenu();
    else Log::error("BasePanel: no GameNavigationController to pop the menu");
}

}  // namespace scrub
