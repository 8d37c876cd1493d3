/*
 * Fixes the numbers by which ad placements, networks, categories, kinds and banner positions are
 * known, and gives the registry a way to read them. Each EnumTraits specialisation hands out an
 * EnumInfo, which callers holding a plain number can ask for a name before casting it to the enum.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/registry.hpp"

namespace scrub {

// Placement of an ad request.
enum class eAdsLoop : std::int32_t { DEFAULT = 0, MAINMENU = 1, GAMEPLAY = 2, GAMEOVER = 3, INCENTIVIZED = 4 };
enum class eAdsNetwork : std::int32_t { DEFAULT = 0, ADMOB = 1, CHARTBOOST = 2, UNITY = 3, VUNGLE = 4 };
// VIDEO makes the manager ask the adapter itself whether it is ready, instead of reading the
// configuration's AdReady flag.
enum class eAdsCategory : std::int32_t { MONETIZATION = 0, CROSSPROMO = 1, VIDEO = 2 };
enum class eAdsType : std::int32_t { BANNER = 0, INTERSTITIAL = 1, VIDEO = 2, REWARDEDVIDEO = 3 };
enum class eBannerAdPosition : std::int32_t { TOP = 0, BOTTOM = 1 };

// Display names; a value outside the members gives "Default".
std::string GetAdNetworkName(eAdsNetwork network);
std::string GetAdTypeName(eAdsType type);
std::string GetAdsLoopName(eAdsLoop loop);

template <>
struct EnumTraits<eAdsLoop> {
    static const EnumInfo& info();
};
template <>
struct EnumTraits<eAdsNetwork> {
    static const EnumInfo& info();
};
template <>
struct EnumTraits<eAdsCategory> {
    static const EnumInfo& info();
};
template <>
struct EnumTraits<eAdsType> {
    static const EnumInfo& info();
};
template <>
struct EnumTraits<eBannerAdPosition> {
    static const EnumInfo& info();
};

}  // namespace scrub
