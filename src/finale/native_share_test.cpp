/*
 * Saves a picture of the screen and passes its path, with a text, to the share service. OnShare
 * goes through the gate, whose callback starts the coroutine; that waits for the frame to end,
 * then reads, saves and shares in turn. Each step that fails logs and ends the routine, so a
 * request goes out only after the save has succeeded.
 */
#include "finale/native_share_test.hpp"

#include <filesystem>

#include "base/locale.hpp"
#include "base/log.hpp"
#include "base/settings.hpp"
#include "core/grown_up_gate.hpp"
#include "engine/render.hpp"
#include "engine/screen.hpp"
#include "engine/world_services.hpp"

namespace scrub {

namespace fs = std::filesystem;

Routine NativeShareTest::TakeSSAndShare() {
    Log::info("Capture screen");
    // The frame is requested before the wait, so the read below comes after it has ended.
    Screen(world()).RequestFrame();
    co_await EndOfFrame();

    Image screen = Screen(world()).ReadPixels();
    if (screen.empty()) {
        Log::error("NativeShareTest: the screen could not be read; nothing shared");
        co_return;
    }
    std::string dataDir = Application(world()).persistentDataPath();
    if (dataDir.empty()) {
        Log::error("NativeShareTest: there is no data folder to keep the picture in; nothing shared");
        co_return;
    }
    fs::path path = fs::path(dataDir) / kFileName;
    std::string error;
    if (!savePng(screen, path.string(), &error)) {
        Log::error("NativeShareTest: " + error + "; nothing shared");
        co_return;
    }
    ShareRequest request;
    request.path = path.string();
    request.subject = "Scrubtopia2";
    request.message = Texts::tr("Hey, Checkout this awesome Scrubtopia2 game, its just amazing.") + "\n" +
                      Settings::get("storeLink");
    request.isImage = true;
    request.authority = Settings::get("packageIdentifier");
    world().services.share(request);
}

void NativeShareTest::OnShare() {
    GrownUpGate::Ask(*this, "OnShare", [this] { StartCoroutine(TakeSSAndShare()); });
}

}  // namespace scrub
