#pragma once
#include <string>
#include <vector>

#include "platform/registry.hpp"

namespace scrub {

class GameManager;
class ParticleEmitter;
class SoundManager;
class UITexture;

// What the washing tools share: the progress bar whose parent is its frame, the texture widget of
// a touched object, the spray switch, the sounds and the shine.
namespace tool {

// The texture widget of the object, or null.
UITexture* textureOf(const GameObject& o);
// Adds to the texture's alpha; the model keeps it unclamped. Null does nothing.
void addAlpha(UITexture* t, float by);
float alphaOf(const UITexture* t);

// First press only: shows the bar's frame with the bar at 0, and sets shown.
void showBarOnce(const ObjRef& bar, bool& shown);
// The bar's value plus step (the widget clamps it to 0..1).
void advanceBar(const ObjRef& bar, float step);
// Hides the bar together with its frame.
void hideBarFrame(const ObjRef& bar);

void setActive(const ObjRef& o, bool on);
void setEmission(const Ref<ParticleEmitter>& p, bool on);

// Null when the scene has none (a bare test world); callers skip the sound then.
SoundManager* sound();
void stopLoop();
GameManager* game();

// The scene-wide shine burst, moved to where the work was done.
void shineAt(const GameObject& where);

// One error line per component and problem, so a scene mistake is seen without flooding the log
// once per physics step.
class SceneErrors {
public:
    void report(const Component& c, const std::string& what);

private:
    std::vector<std::string> m_seen;
};

}  // namespace tool
}  // namespace scrub
