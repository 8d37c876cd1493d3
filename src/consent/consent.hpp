#pragma once

namespace scrub {

class World;

// Giving and withdrawing consent to ads and analytics: the same steps from every screen that
// offers them (the consent popups and the grown-ups' settings).
struct Consent {
    static bool Given(World& w);
    // Stores consent at once and switches analytics on.
    static void Give(World& w);
    // Clears consent (saved at once), reports the withdrawal, hides the banner and switches
    // analytics off.
    static void Withdraw(World& w);
};

}  // namespace scrub
