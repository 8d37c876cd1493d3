#pragma once
#include "catalogue/base_item.hpp"

namespace scrub {

// Builds the six catalogue dictionaries afresh on every call. Every item is created unlocked,
// which writes "False" under its key.
struct DataProvider {
    static ItemDictionary GetFlushDictionary();
    static ItemDictionary GetBathTubDictionary();
    static ItemDictionary GetBasinDictionary();
    static ItemDictionary GetHarpicDictionary();
    static ItemDictionary GetBrushDictionary();
    static ItemDictionary GetSelectionItemsDictionary();
};

}  // namespace scrub
