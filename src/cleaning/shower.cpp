/*
 * Two rinsing tools built on the contact tool: a rule gives the target, steps, end limit and
 * message, and the overrides add what is particular to each. Shower turns its head and fades the
 * collected dirt in beforeTouched, then ends in two stages, finish at once and DeActive a second
 * later. Shower1Script adds a dirt fade and rising drops after a touch and leaves the ending to
 * its base class.
 */
#include "cleaning/shower.hpp"

#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "engine/world.hpp"
#include "ui/particles.hpp"
#include "ui/tween.hpp"
#include "ui/widgets.hpp"

namespace scrub {

namespace {
void bindShower(ClassBuilder<Shower>& b) {
    // The inherited members spell out their type because their address is a pointer to a base
    // class member, which would not deduce as one of Shower.
    b.field<Ref<ParticleEmitter>>("showerParticles", &Shower::particles)
        .field<ObjRef>("progressBar", &Shower::progressBar)
        .field<ObjRef>("gesture", &Shower::hint)
        .field("nextButton", &Shower::nextButton)
        .field("showerButton", &Shower::showerButton)
        .field("leadsToChain", &Shower::leadsToChain)
        .method("ShowerPressed", &Shower::ShowerPressed)
        .method("ShowerReleased", &Shower::ShowerReleased)
        .method("DeActive", &Shower::DeActive);
}
void bindShower1Script(ClassBuilder<Shower1Script>& b) {
    b.field("dirt", &Shower1Script::dirt)
        .field("waterDrop", &Shower1Script::waterDrop)
        .field<Ref<ParticleEmitter>>("showerParticles", &Shower1Script::particles)
        .field<ObjRef>("progressBar", &Shower1Script::progressBar)
        .field<ObjRef>("gesture", &Shower1Script::hint)
        .method("ShowerPressed", &Shower1Script::ShowerPressed)
        .method("ShowerReleased", &Shower1Script::ShowerReleased);
}

// The end is the shower's own: the message goes in finish, the rest a second later in DeActive.
const ContactTool::Rule kShowerRule{Shower::kTargetTag,
                                    -Shower::kStep,
                                    Shower::kStep,
                                    ContactTool::End::Below,
                                    Shower::kGone,
                                    &SoundManager::PlayShowerSound,
                                    false,
                                    "ActiveFlowers"};
// From alpha 1 the lather needs 250 steps of 0.004; the tiny remainder that repeated float
// subtraction may leave still lies under the 0.0001 limit.
const ContactTool::Rule kShower1Rule{Shower1Script::kTargetTag,
                                     -Shower1Script::kStep,
                                     Shower1Script::kStep,
                                     ContactTool::End::Below,
                                     Shower1Script::kGone,
                                     &SoundManager::PlayShowerSound,
                                     false,
                                     "EnablewashingItem"};
}  // namespace

SCRUB_DEFINE_COMPONENT(Shower, ContactTool, bindShower)
SCRUB_DEFINE_COMPONENT(Shower1Script, ContactTool, bindShower1Script)

GameObject& SprayTool::dragged() {
    GameObject* head = gameObject().parent();
    return head ? *head : gameObject();
}

const ContactTool::Rule& Shower::rule() const { return kShowerRule; }

void Shower::Start() {
    ContactTool::Start();
    // Emptied first, so that another start cannot list an object twice and fade it at double
    // speed.
    m_dirt.clear();
    for (GameObject* d : world().FindGameObjectsWithTag("Dirt")) m_dirt.emplace_back(d);
}

void Shower::pressExtras(bool down) {
    // The stream is found by position, not by name, so it must stay the first child.
    if (GameObject* stream = gameObject().child(0)) stream->SetActive(down);
}

bool Shower::beforeTouched(GameObject&) {
    if (GameObject* head = gameObject().parent()) {
        // At x -200 the scale becomes -1 and the spray velocity +0.5; at x 0, or at exactly -143,
        // they are 1 and -0.5. Both are set together so that picture and water agree.
        const bool mirrored = head->localPosition.x < kFlipX;
        head->localScale = mirrored ? Vec3{-1, 1, 1} : Vec3{1, 1, 1};
        if (ParticleEmitter* p = particles.get()) p->velocity = {mirrored ? kSprayVelocity : -kSprayVelocity, 0, 0};
    }
    // The whole list fades on each call, whichever bubbles were touched: 0.003 a time, so 334
    // calls take an alpha of 1 down to zero.
    for (const ObjRef& d : m_dirt)
        if (GameObject* o = d.get()) tool::addAlpha(tool::textureOf(*o), -kStep);
    return true;
}

void Shower::finish(GameObject& touched) {
    tool::hideBarFrame(progressBar);
    tool::stopLoop(world());
    tool::setEmission(particles, false);
    // Hidden, the bubbles end the rinse once.
    touched.SetActive(false);
    if (GameObject* head = gameObject().parent()) {
        if (auto* fade = head->GetComponent<TweenAlpha>()) fade->PlayReverse();
        else m_errors.report(*this, "the dragged shower has no TweenAlpha to fade out");
    }
    // The head stays active for this second, which leaves its fade time to be seen.
    Invoke("DeActive", 1);
    gameObject().SendMessageUpwards(rule().message);
}

// With leadsToChain the objects above get two messages: "ActiveFlowers" from finish, then
// "ActiveChain" from here.
void Shower::DeActive() {
    tool::shineAt(gameObject());
    if (leadsToChain) {
        gameObject().SendMessageUpwards("ActiveChain");
    } else {
        if (SoundManager* s = managers(world()).sound()) s->PlayHappySound();
        tool::setActive(nextButton, true);
    }
    if (TweenScale* pulse = showerButton.get()) pulse->StopAndReset();
    if (GameObject* head = gameObject().parent()) head->SetActive(false);
}

const ContactTool::Rule& Shower1Script::rule() const { return kShower1Rule; }

// After 200 touches the drops have gone from alpha 0 to 1, while dirt that began at 1 still stands
// at about 0.2.
void Shower1Script::afterTouched(UITexture&) {
    tool::addAlpha(dirt.get(), -kStep);
    tool::addAlpha(waterDrop.get(), kDropStep);
}

}  // namespace scrub
