/*
 * Gives the ad enums their texts in two separate forms: switches return names for display, and the
 * EnumTraits tables pair each member's own spelling with its number.
 * AdvertisementManager::ShowAdByValue looks a raw number up in such a table before it casts it to
 * eAdsLoop.
 */
#include "ads/ad_enumerations.hpp"

namespace scrub {

std::string GetAdNetworkName(eAdsNetwork network) {
    switch (network) {
        case eAdsNetwork::ADMOB: return "AdMob";
        case eAdsNetwork::CHARTBOOST: return "Chartboost";
        case eAdsNetwork::UNITY: return "Unity";
        case eAdsNetwork::VUNGLE: return "Vungle";
        default: return "Default";
    }
}

std::string GetAdTypeName(eAdsType type) {
    switch (type) {
        case eAdsType::BANNER: return "Banner";
        case eAdsType::INTERSTITIAL: return "Interstitial";
        case eAdsType::VIDEO: return "Video";
        case eAdsType::REWARDEDVIDEO: return "RewardedVideo";
        default: return "Default";
    }
}

// The wording differs from the members' names: INCENTIVIZED gives "Incentive", so this text does
// not match the spelling in the eAdsLoop table.
std::string GetAdsLoopName(eAdsLoop loop) {
    switch (loop) {
        case eAdsLoop::MAINMENU: return "Main Menu";
        case eAdsLoop::GAMEPLAY: return "Game Play";
        case eAdsLoop::GAMEOVER: return "Game Over";
        case eAdsLoop::INCENTIVIZED: return "Incentive";
        default: return "Default";
    }
}

const EnumInfo& EnumTraits<eAdsLoop>::info() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The numbers repeat those in the header and must change with them.
    static const EnumInfo e{"eAdsLoop",
                            {{"DEFAULT", 0}, {"MAINMENU", 1}, {"GAMEPLAY", 2}, {"GAMEOVER", 3}, {"INCENTIVIZED", 4}}};
    return e;
}

const EnumInfo& EnumTraits<eAdsNetwork>::info() {
    static const EnumInfo e{"eAdsNetwork",
                            {{"DEFAULT", 0}, {"ADMOB", 1}, {"CHARTBOOST", 2}, {"UNITY", 3}, {"VUNGLE", 4}}};
    return e;
}

const EnumInfo& EnumTraits<eAdsCategory>::info() {
    static const EnumInfo e{"eAdsCategory", {{"MONETIZATION", 0}, {"CROSSPROMO", 1}, {"VIDEO", 2}}};
    return e;
}

const EnumInfo& EnumTraits<eAdsType>::info() {
    static const EnumInfo e{"eAdsType", {{"BANNER", 0}, {"INTERSTITIAL", 1}, {"VIDEO", 2}, {"REWARDEDVIDEO", 3}}};
    return e;
}

const EnumInfo& EnumTraits<eBannerAdPosition>::info() {
    static const EnumInfo e{"eBannerAdPosition", {{"TOP", 0}, {"BOTTOM", 1}}};
    return e;
}

}  // namespace scrub
