/*
 * Hands ContactTool the towel's fixed rule table; the rubbing itself is done in that base class.
 */
#include "cleaning/towel.hpp"

namespace scrub {

namespace {
void bindTowel(ClassBuilder<Towel>& b) {
    b.field<ObjRef>("towelGesture", &Towel::hint).field<ObjRef>("progressBar", &Towel::progressBar);
}
// The step is negated so that rubbing lowers the drops, and End::Below pairs with that direction.
const ContactTool::Rule kRule{Towel::kTargetTag, -Towel::kStep, Towel::kBarStep, ContactTool::End::Below,
                              Towel::kDry,       nullptr,       false,           "EnablewashingItem"};
}  // namespace

SCRUB_DEFINE_COMPONENT(Towel, ContactTool, bindTowel)

const ContactTool::Rule& Towel::rule() const { return kRule; }

}  // namespace scrub
