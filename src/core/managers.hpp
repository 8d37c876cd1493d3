#pragma once

namespace scrub {

class World;
class GameManager;
class GameNavigationController;
class SoundManager;
class GrownUpGate;
class ItemUnlocker;
class DailyBonusZentik;
class CaptureGalleryScreenshot;
class NativeShareTest;
class AdvertisementManager;
class GoogleAnalytics;
class EmitShineParticles;
class EmitCleaningShineParticle;

// The app-wide managers of one world, by kind: managers(world()).game(), .navigation(), .sound()...
// Each keeps itself in its slot of the world (World::slot); an accessor is defined beside its
// class, in that class's folder, and finds the manager as that class does. Include the class's
// own header to use what an accessor gives.
class Managers {
public:
    explicit Managers(World& w) : m_world(w) {}

    // Through Singleton::Instance: the one in the scene, else one created on demand; null once
    // it has been destroyed.
    GameManager* game() const;
    SoundManager* sound() const;
    GrownUpGate* gate() const;
    ItemUnlocker* unlocker() const;
    CaptureGalleryScreenshot* gallery() const;
    NativeShareTest* share() const;

    // The one that registered when it woke, else the first live one; null when the scene has none.
    GameNavigationController* navigation() const;
    AdvertisementManager* ads() const;
    DailyBonusZentik* dailyBonus() const;
    GoogleAnalytics* analytics() const;

    // The last one started, else the first live one, else a stand-in that does nothing: never null.
    EmitShineParticles* shine() const;
    EmitCleaningShineParticle* cleaningShine() const;

private:
    World& m_world;
};

inline Managers managers(World& w) { return Managers(w); }

}  // namespace scrub
