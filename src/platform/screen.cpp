/*
 * Forwards screen queries and frame requests to the current world, looking it up anew on each
 * call, so calls made without a world are harmless.
 */
#include "platform/screen.hpp"

#include "platform/world.hpp"

namespace scrub {
namespace {
Renderer* renderer() {
    World* w = World::currentOrNull();
    return w ? w->services.renderer : nullptr;
}
}  // namespace

int Screen::width() {
    // Stays the answer when there is no renderer to overwrite it.
    int w = kVirtualWidth, h = kVirtualHeight;
    if (Renderer* r = renderer()) r->screenSize(w, h);
    return w;
}

int Screen::height() {
    int w = kVirtualWidth, h = kVirtualHeight;
    if (Renderer* r = renderer()) r->screenSize(w, h);
    return h;
}

void Screen::RequestFrame() {
    if (World* w = World::currentOrNull()) w->RequestFrameDrawn();
}

Image Screen::ReadPixels() {
    Renderer* r = renderer();
    return r ? r->captureScreen() : Image{};
}

}  // namespace scrub
