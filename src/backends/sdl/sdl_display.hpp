#pragma once
#include <string>

namespace scrub {

// Picks SDL's video drivers for a desktop window before SDL starts its video: only those of the
// display servers that DISPLAY and WAYLAND_DISPLAY name and that answer there. SDL by itself
// tries every driver in turn (Wayland's library printing an error line of its own) and falls
// back to ones that show nothing. False, with the reason (which variable, what it names, why it
// cannot be reached) in error, when no display can be had; true, choosing nothing, where
// SDL_VIDEODRIVER asks for drivers itself or the system has no such variables.
bool chooseVideoDrivers(std::string& error);
// For the line saying the chosen drivers could not start: what DISPLAY and WAYLAND_DISPLAY named
// ("DISPLAY 'host:0'"); empty when nothing was chosen.
std::string chosenDisplays();

}  // namespace scrub
