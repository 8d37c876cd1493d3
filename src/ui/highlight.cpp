/*
 * Switches a pulse tween, a collider and a glow object on or off together. Each reference is
 * checked separately, so an unset one does not hold back the others. HideGlow leaves the pulse and
 * collider as they are, and a later SetLit(true) shows the glow again.
 */
#include "ui/highlight.hpp"

#include "engine/physics.hpp"
#include "ui/tween.hpp"

namespace scrub {

static void bindUIHighlight(ClassBuilder<UIHighlight>& b) {
    b.field("pulse", &UIHighlight::pulse)
        .field("target", &UIHighlight::target)
        .field("glow", &UIHighlight::glow)
        .method("SetLit", &UIHighlight::SetLit)
        .method("HideGlow", &UIHighlight::HideGlow);
}
SCRUB_DEFINE_COMPONENT(UIHighlight, Component, bindUIHighlight)

void UIHighlight::SetLit(bool on) {
    if (TweenScale* p = pulse.get()) {
        if (on) p->setEnabled(true);
        else p->StopAndReset();
    }
    if (BoxCollider* c = target.get()) c->setEnabled(on);
    if (GameObject* g = glow.get()) g->SetActive(on);
}

void UIHighlight::HideGlow() {
    if (GameObject* g = glow.get()) g->SetActive(false);
}

}  // namespace scrub
