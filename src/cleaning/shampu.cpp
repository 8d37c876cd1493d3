#include "cleaning/shampu.hpp"

#include "core/sound_manager.hpp"
#include "ui/particles.hpp"
#include "ui/widgets.hpp"

namespace scrub {

namespace {
void bindShampu(ClassBuilder<Shampu>& b) {
    b.field<ObjRef>("guesture", &Shampu::hint)
        .field<Ref<ParticleEmitter>>("shampuParticles", &Shampu::particles)
        .field<std::vector<Ref<UITexture>>>("shampu", &Shampu::shampu)
        .field<ObjRef>("foamsUnder", &Shampu::foamsUnder)
        .field<ObjRef>("progressBar", &Shampu::progressBar)
        .method("DisAbleSoap", &Shampu::DisAbleSoap);
}
// The touched texture is one of the foams: it rises with them, not by a step of its own.
const ContactTool::Rule kRule{
    Shampu::kTargetTag, 0, 0, ContactTool::End::Above, Shampu::kFull, &SoundManager::PlaySoapSound, true,
    "EnablewashingItem"};
const FoamTool::Foam kFoam{Shampu::kStep, Shampu::kStep, "DisAbleSoap"};
}  // namespace

SCRUB_DEFINE_COMPONENT(Shampu, FoamTool, bindShampu)

const ContactTool::Rule& Shampu::rule() const { return kRule; }
const FoamTool::Foam& Shampu::foam() const { return kFoam; }

}  // namespace scrub
