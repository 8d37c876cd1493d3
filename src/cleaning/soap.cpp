/*
 * Defines the soap bar purely as data: the rule handed to the contact tool sets the target tag,
 * steps, limit, sound and end message, and no contact step is overridden here.
 */
#include "cleaning/soap.hpp"

#include "core/sound_manager.hpp"
#include "ui/particles.hpp"

namespace scrub {

namespace {
void bindSoap(ClassBuilder<Soap>& b) {
    b.field<Ref<ParticleEmitter>>("soapParticles", &Soap::particles)
        .field<ObjRef>("soapGesture", &Soap::hint)
        .field<ObjRef>("progressBar", &Soap::progressBar);
}
// From alpha 0, 199 steps of 0.005 give 0.995, still short of 0.999; the 200th passes it even if
// rounding leaves the sum just under 1.
const ContactTool::Rule kRule{Soap::kTargetTag,
                              Soap::kStep,
                              Soap::kStep,
                              ContactTool::End::Above,
                              Soap::kFull,
                              &SoundManager::PlaySoapSound,
                              false,
                              "EnablewashingItem"};
}  // namespace

SCRUB_DEFINE_COMPONENT(Soap, ContactTool, bindSoap)

const ContactTool::Rule& Soap::rule() const { return kRule; }

}  // namespace scrub
