#pragma once
#include <cstdint>
#include <vector>

#include "core/base_panel.hpp"

namespace scrub {

// The tidying screen: switches its loose objects on one at a time, in order. Each object puts
// itself away (ItemPlacement) and then sends "EnableNextItem" up to the panel.
class CleaningPanel final : public BasePanel {
    SCRUB_COMPONENT(CleaningPanel)
public:
    // The objects in the order they are tidied; index 7 is the first piece of rubbish.
    std::vector<ObjRef> screenItems;
    // One hint per object, same indexing.
    std::vector<ObjRef> gestures;
    ObjRef bin;
    ObjRef nextButton;

    // The counter once object 7, the first piece of rubbish, is switched on: the dustbin comes out.
    static constexpr std::int32_t kBinDueAt = 8;

    // Makes the object at the counter draggable, shows its hint and advances the counter.
    void EnableNextItem();
    void NextButtonclick();
    void ReplayButton();

    // How many objects have been switched on so far.
    std::int32_t sequenceNumber() const { return toolSequenceNumber; }

protected:
    void Start() override;

private:
    std::int32_t toolSequenceNumber = 0;
};

}  // namespace scrub
