#include "cleaning/contact_tool.hpp"

#include <algorithm>

#include "cleaning/emit_shine_particles.hpp"
#include "core/game_manager.hpp"
#include "core/sound_manager.hpp"
#include "platform/log.hpp"
#include "platform/ui/particles.hpp"
#include "platform/ui/widgets.hpp"

namespace scrub::tool {

UITexture* textureOf(const GameObject& o) { return o.GetComponent<UITexture>(); }

void addAlpha(UITexture* t, float by) {
    if (t) t->setAlpha(t->alpha() + by);
}

float alphaOf(const UITexture* t) { return t ? t->alpha() : 0.f; }

static UIProgressBar* barOf(const ObjRef& bar) {
    GameObject* o = bar.get();
    return o ? o->GetComponent<UIProgressBar>() : nullptr;
}

void showBarOnce(const ObjRef& bar, bool& shown) {
    if (shown) return;
    if (GameObject* o = bar.get()) {
        if (GameObject* frame = o->parent()) frame->SetActive(true);
        if (UIProgressBar* b = barOf(bar)) b->setValue(0);
    }
    shown = true;
}

void advanceBar(const ObjRef& bar, float step) {
    if (UIProgressBar* b = barOf(bar)) b->setValue(b->value() + step);
}

void hideBarFrame(const ObjRef& bar) {
    if (GameObject* o = bar.get())
        if (GameObject* frame = o->parent()) frame->SetActive(false);
}

void setActive(const ObjRef& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

void setEmission(const Ref<ParticleEmitter>& p, bool on) {
    if (ParticleEmitter* e = p.get()) e->emit = on;
}

SoundManager* sound() { return SoundManager::Instance(); }

void stopLoop() {
    if (SoundManager* s = sound()) s->StopInGameLoop();
}

GameManager* game() { return GameManager::Instance(); }

void shineAt(const GameObject& where) {
    EmitShineParticles* shine = EmitShineParticles::Instance();
    if (shine->inScene()) shine->gameObject().setPosition(where.position());
    shine->EmitTheParticles();
}

void SceneErrors::report(const Component& c, const std::string& what) {
    if (std::find(m_seen.begin(), m_seen.end(), what) != m_seen.end()) return;
    m_seen.push_back(what);
    Log::error(c.classInfo().name() + " on '" + c.gameObject().path() + "': " + what);
}

}  // namespace scrub::tool
