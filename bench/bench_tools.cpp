#include <benchmark/benchmark.h>
#include "bench_world.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_classes.hpp"
#include "base/log.hpp"
#include "cleaning/apply_brush.hpp"
#include "cleaning/apply_conditioner.hpp"
#include "cleaning/shampu.hpp"
#include "cleaning/shower.hpp"
#include "cleaning/soap.hpp"
#include "cleaning/towel.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "engine/audio.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"
#include "services/prefs.hpp"
#include "ui/engine_classes.hpp"
#include "ui/particles.hpp"
#include "ui/ui_system.hpp"
#include "ui/widgets.hpp"

using namespace scrub;

namespace {

// The tool test stage, loaded from its real files. held: every tool lies on its target, pressed,
// with its emitter on; the targets are put back to half-way after each frame, so no tool ever
// finishes and hides.
struct ToolStage : BenchWorld {
    GameObject* stage = nullptr;
    std::vector<UITexture*> targets;

    explicit ToolStage(bool held) {
        if (!loader.loadTemplateDir(SCRUB_SOURCE_DIR "/assets/scene/panels") ||
            !loader.loadSceneFile(SCRUB_SOURCE_DIR "/assets/scene/tools.json"))
            std::abort();
        stage = world.find("/UI Root/Camera/Stage");
        world.runSeconds(1.1);
        for (const char* tag : {"SoapBubbles", "soap", "Soap", "waterDrops", "Conditioner", "Foam", "Dirt"})
            for (GameObject* o : world.FindGameObjectsWithTag(tag))
                if (auto* t = o->GetComponent<UITexture>()) targets.push_back(t);
        if (held) holdEverything();
        settle();
    }

    GameObject& at(const std::string& path) const {
        GameObject* o = stage->find(path);
        if (!o) std::abort();
        return *o;
    }
    // Moves the dragged object so that the middle of its trigger's box lies on the target's centre.
    static void lay(GameObject& dragged, const GameObject& trigger, const GameObject& on) {
        const BoxCollider::Box box = trigger.GetComponent<BoxCollider>()->worldBox();
        Vec3 offset = (box.min + box.max) * 0.5f - dragged.position();
        dragged.setPosition(on.position() - offset);
    }
    void holdEverything() {
        managers(world).game()->isBecteriaCOMPLETED = true;
        managers(world).game()->gameSelectedIndex = 0;
        GameObject& toiletBrush = at("ToiletBrush/Brush");
        lay(toiletBrush, at("ToiletBrush/Brush/BrushTextureToilet"), at("ToiletBrush/Bubbles"));
        at("ToiletBrush/Brush/BrushTextureToilet").GetComponent<ApplyBrush>()->OnParentPress();
        lay(at("BathBrush/Brush"), at("BathBrush/Brush/BrushTexture"), at("BathBrush/Bubbles"));
        at("BathBrush/Brush/BrushTexture").GetComponent<ApplyBrush>()->OnParentPress();
        lay(at("ShowerStation/ShowerHead"), at("ShowerStation/ShowerHead/RinseShower"), at("ShowerStation/Bubbles"));
        at("ShowerStation/ShowerHead/RinseShower").GetComponent<Shower>()->ShowerPressed();
        lay(at("Shower1/ShowerHead"), at("Shower1/ShowerHead/Spray"), at("Shower1/Lather"));
        at("Shower1/ShowerHead/Spray").GetComponent<Shower1Script>()->ShowerPressed();
        lay(at("Cleaner/CleanerBottle"), at("Cleaner/CleanerBottle"), at("Cleaner/Foam1"));
        at("Cleaner/CleanerBottle").GetComponent<Shampu>()->OnPress(true);
        lay(at("SoapStation/SoapBar"), at("SoapStation/SoapBar"), at("SoapStation/Lather"));
        at("SoapStation/SoapBar").GetComponent<Soap>()->OnPress(true);
        lay(at("TowelStation/Towel"), at("TowelStation/Towel"), at("TowelStation/Drops"));
        at("TowelStation/Towel").GetComponent<Towel>()->OnPress(true);
        at("ConditionerStation/Conditioner/Bottle").GetComponent<ApplyConditioner>()->OnPress(true);
        at("ConditionerStation/Conditioner/Bottle").GetComponent<ApplyConditioner>()->ConditionerBlobTweenFinished();
        GameObject& blob = at("ConditionerStation/Conditioner/Blob");
        lay(blob, blob, at("ConditionerStation/Spread"));
        blob.GetComponent<ApplyConditionerBlob>()->OnPress(true);
        // Everything that sprays, sprays.
        for (ParticleEmitter* p : stage->GetComponentsInChildren<ParticleEmitter>()) p->emit = true;
    }
    void settle() {
        for (UITexture* t : targets) t->setAlpha(0.5f);
    }
    void frame(bool draw) {
        world.step(1.0 / 60);
        if (draw) renderUi(world, renderer, {0, 0, 0, 1});
        settle();
    }
    int contactsNow() { return static_cast<int>(world.triggers().detect().size()); }
};

// One frame of the tool stage. Arg 0: nothing held (idle); 1: every tool held on its target with
// every emitter on. Second arg: 0 logic only, 1 with the UI pass into a null renderer.
void BM_ToolStageFrame(benchmark::State& state) {
    ToolStage s(state.range(0) != 0);
    const bool draw = state.range(1) != 0;
    for (auto _ : state) s.frame(draw);
    state.counters["contacts"] = s.contactsNow();
    if (state.range(0) != 0) {
        for (const char* path : {"ToiletBrush/Brush", "BathBrush/Brush", "ShowerStation/ShowerHead",
                                 "Shower1/ShowerHead", "Cleaner/CleanerBottle", "SoapStation/SoapBar",
                                 "TowelStation/Towel", "ConditionerStation/Conditioner/Blob"})
            if (!s.at(path).activeInHierarchy()) state.SkipWithError((std::string(path) + " finished and hid").c_str());
    }
}
BENCHMARK(BM_ToolStageFrame)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

// The trigger pass alone (pair detection), idle and with every tool touching its target.
void BM_ToolStageTriggerPass(benchmark::State& state) {
    ToolStage s(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(s.world.triggers().detect().size());
    state.counters["contacts"] = s.contactsNow();
}
BENCHMARK(BM_ToolStageTriggerPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
