#include "cleaning/item_placement.hpp"

#include <string>

#include "base/log.hpp"
#include "cleaning/emit_shine_particles.hpp"
#include "cleaning/tool_controller.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "core/touch_cue.hpp"
#include "engine/physics.hpp"
#include "engine/world.hpp"
#include "ui/drag.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"

namespace scrub {

namespace {
void bindItemPlacement(ClassBuilder<ItemPlacement>& b) {
    b.field("gesture", &ItemPlacement::gesture)
        .field("nextButton", &ItemPlacement::nextButton)
        .field("dustBin", &ItemPlacement::dustBin)
        .field("toothBrush", &ItemPlacement::toothBrush)
        .field("lift", &ItemPlacement::lift)
        .field("settle", &ItemPlacement::settle)
        .field("intoBin", &ItemPlacement::intoBin)
        .method("SetInDustBin", &ItemPlacement::SetInDustBin)
        .method("ActiveNextButton", &ItemPlacement::ActiveNextButton)
        .method("DeActiveBin", &ItemPlacement::DeActiveBin)
        .method("toothBrushPlacement", &ItemPlacement::toothBrushPlacement);
}

void setActive(const ObjRef& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(ItemPlacement, Component, bindItemPlacement)

bool ItemPlacement::isRubbish() const { return gameObject().CompareTag("7") || gameObject().CompareTag("8"); }

void ItemPlacement::fail(const std::string& what) const {
    Log::error("ItemPlacement on '" + gameObject().path() + "': " + what);
}

void ItemPlacement::OnPress(bool down) {
    GameObject& o = gameObject();
    if (UITexture* t = o.GetComponent<UITexture>()) t->depth = kHeldDepth;
    else fail("no UITexture to raise");
    // Touched once, the attention pulse is over for good.
    if (TweenScale* pulse = o.GetComponent<TweenScale>()) pulse->setEnabled(false);
    o.localScale = {1, 1, 1};
    if (o.CompareTag("3")) {
        if (UITexture* brush = toothBrush.get()) brush->depth = kToothBrushRaisedDepth;
        else fail("toothBrush is not set");
    }
    if (!toolDone) setActive(gesture, !down);
    if (down) {
        m_pressedAt = o.position();
    } else if (pressed && !toolDone) {
        // The contact pass runs after a frame's input, so a last move and the release in one frame
        // (a quick finger, a slow frame) would be judged where the thing was before that move.
        if (BoxCollider* place = placeUnder()) OnTriggerEnter(*place);
        // Carried and let go anywhere but its place: it says no as it glides back.
        else if (movedSincePress(m_pressedAt, o.position())) TouchCue::Refuse(o);
    }
    pressed = down;
}

BoxCollider* ItemPlacement::placeUnder() const {
    const GameObject& o = gameObject();
    const BoxCollider* mine = o.GetComponent<BoxCollider>();
    if (!mine || !mine->isLive()) return nullptr;
    const BoxCollider::Box box = mine->worldBox();
    for (GameObject* place : world().FindGameObjectsWithTag(o.tag())) {
        if (place == &o) continue;
        BoxCollider* c = place->GetComponent<BoxCollider>();
        // Only an overlap the next contact pass would report as new: one that was already there
        // when it was picked up does not place it.
        if (c && c->isLive() && (c->isTrigger || mine->isTrigger) && BoxCollider::overlap(box, c->worldBox()) &&
            !world().triggers().touching(*mine, *c))
            return c;
    }
    return nullptr;
}

void ItemPlacement::OnTriggerEnter(BoxCollider& other) {
    GameObject& place = other.gameObject();
    GameObject& o = gameObject();
    if (place.tag() != o.tag() || !pressed) return;

    toolDone = true;
    setActive(gesture, false);
    if (auto* tool = o.GetComponent<ToolController>()) tool->setEnabled(false);
    if (auto* box = o.GetComponent<BoxCollider>()) box->setEnabled(false);
    if (auto* drag = o.GetComponent<UIDragObject>()) drag->setEnabled(false);

    const Vec3 target = place.position();
    TweenPosition::Begin(o, kPlacingSeconds, {target.x, target.y, 0}, true);

    if (o.CompareTag("0")) {
        if (auto* turn = o.GetComponent<TweenRotation>()) turn->PlayForward();
        else fail("no TweenRotation to turn it as it lands");
    }
    if (o.CompareTag("3")) {
        TweenPosition* up = lift.get();
        TweenPosition* down = settle.get();
        if (up && down) {
            up->from = {o.localPosition.x, o.localPosition.y, up->from.z};
            up->PlayForward();
            down->PlayForward();
        } else {
            fail("needs its lift and settle tweens to land");
        }
    }
    place.SetActive(false);

    SoundManager* sound = managers(world()).sound();
    if (isRubbish()) {
        if (sound) sound->PlayTrashSound();
        if (TweenScale* drop = intoBin.get()) drop->PlayForward();
        else fail("no intoBin tween to drop it into the bin");
        Invoke("SetInDustBin", kPlacingSeconds);
    } else {
        if (sound) sound->PlayButton1ClickSound();
        Invoke("ActiveNextButton", kPlacingSeconds);
    }
}

// The sparkle bursts where the thing landed, so a child sees which placement it rewards.
static void sparkleAt(const GameObject& where) {
    managers(where.world()).shine()->EmitTheParticlesAt(where.position());
}

void ItemPlacement::ActiveNextButton() {
    sparkleAt(gameObject());
    gameObject().SendMessageUpwards("EnableNextItem");
}

void ItemPlacement::SetInDustBin() {
    GameObject& o = gameObject();
    sparkleAt(o);
    o.SetActive(false);
    if (!o.CompareTag("8")) {
        // Sent from a hidden object: it still reaches the panel above.
        o.SendMessageUpwards("EnableNextItem");
        return;
    }
    if (SoundManager* sound = managers(world()).sound()) sound->PlayHappySound();
    if (nextButton) setActive(nextButton, true);
    else fail("nextButton is not set");
    if (GameObject* bin = dustBin.get()) {
        if (auto* fade = bin->GetComponent<TweenAlpha>()) fade->PlayForward();
        else fail("the dustbin has no TweenAlpha to fade out");
    } else {
        fail("dustBin is not set");
    }
    Invoke("DeActiveBin", 1);
}

void ItemPlacement::DeActiveBin() { setActive(dustBin, false); }

void ItemPlacement::toothBrushPlacement() {
    if (UITexture* brush = toothBrush.get()) brush->depth = kHeldDepth;
    else fail("toothBrush is not set");
}

}  // namespace scrub
