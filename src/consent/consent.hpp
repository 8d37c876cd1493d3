#pragma once

namespace scrub {

// Giving and withdrawing consent to ads and analytics: the same steps from every screen that
// offers them (the consent popups and the grown-ups' settings).
struct Consent {
    static bool Given();
    // Stores consent at once and switches analytics on.
    static void Give();
    // Clears consent (saved at once), reports the withdrawal, hides the banner and switches
    // analytics off.
    static void Withdraw();
};

}  // namespace scrub
