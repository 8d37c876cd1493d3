/*
 * Keeps fixed texts for analytics reports in one place, grouped by the argument of
 * GoogleAnalytics::LogEvent() they fit: category, action or label. Every member is static, so
 * callers need no Constants object. The texts are compile-time literals, while the package
 * identifier is looked up in Settings on each call. A text passed to LogEvent() lands in the JSON
 * line exactly as spelled here, so editing one makes later reports count under a different name
 * from earlier ones.
 */
#pragma once
#include <string>

#include "base/settings.hpp"

namespace scrub {

// The game's name and package identifier, and the analytics vocabulary of the ad adapters.
struct Constants {
    static constexpr const char* GAME_NAME = "Scrubtopia2";
    // The package identifier is a setting ("packageIdentifier"), not built in.
    static std::string GAME_BUNDLE_ID() { return Settings::get("packageIdentifier"); }

    // Categories are the widest grouping of an event. The spelling is not uniform with the labels:
    // the category is "Admob" but its labels begin with "AdMob", and "UnityAd" goes with labels
    // that begin with "Unity", so neither can be derived from the other.
    static constexpr const char* GA_CATEGORY_CHARTBOOST = "Chartboost";
    static constexpr const char* GA_CATEGORY_ADMOB = "Admob";
    static constexpr const char* GA_CATEGORY_UNITY = "UnityAd";
    static constexpr const char* GA_CATEGORY_VUNGLE = "Vungle";
    static constexpr const char* GA_CATEGORY_FEEDBACK = "Feedback";
    static constexpr const char* GA_CATEGORY_HARDCODEDCP = "HardCoded CP";
    static constexpr const char* GA_CATEGORY_GAMEPLAY = "Game Play";

    static constexpr const char* GA_ACTION_DEFAULTLOOP = "DefaultLoop";
    static constexpr const char* GA_ACTION_CPLOOP = "CPLOOP";
    // Not interchangeable with GA_ACTION_REWARDED_VIDEO below: this one reads "CB Rewarded Video",
    // that one plain "Rewarded Video", and a report filtered on one text misses the other.
    static constexpr const char* GA_ACTION_RV = "CB Rewarded Video";
    static constexpr const char* GA_ACTION_INCENTIVIZEDVIDEO = "Incentivized Video";
    static constexpr const char* GA_ACTION_NON_INCENTIVIZEDVIDEO = "Non Incentivized Video";
    static constexpr const char* GA_ACTION_BANNER = "Banner";
    static constexpr const char* GA_ACTION_INTERSTITIAL = "Interstitial";
    static constexpr const char* GA_ACTION_VIDEO = "Video";
    static constexpr const char* GA_ACTION_REWARDED_VIDEO = "Rewarded Video";
    static constexpr const char* GA_ACTION_NOTNOW = "Not Now";
    static constexpr const char* GA_ACTION_RATE = "Rate";
    // The two CP button actions have matching labels at the end of the struct with different
    // wording: "Home Screen CP" is the action, "Home CP Button" the label.
    static constexpr const char* GA_ACTION_HOME_SCREEN_CP_BUTTON = "Home Screen CP";
    static constexpr const char* GA_ACTION_FINAL_SCREEN_CP_BUTTON = "Final Screen CP";
    static constexpr const char* GA_ACTION_CHARACTER_SELECTION = "Character Selection";
    static constexpr const char* GA_ACTION_FINAL_BUTTONS = "Final Screen Buttons";
    static constexpr const char* GA_ACTION_ITEM_CATEGORIES = "Item Categories";

    // Five stages per ad kind: requested, failed, cached, shown, clicked. Capitals count when
    // reports are matched by text, and here the first label has "AD" where the other four have
    // "Ad".
    static constexpr const char* GA_LABEL_CB_DL_AD_Requested = "CB DL AD Requested";
    static constexpr const char* GA_LABEL_CB_DL_AD_Failed = "CB DL Ad Failed";
    static constexpr const char* GA_LABEL_CB_DL_AD_Cached = "CB DL Ad Cached";
    static constexpr const char* GA_LABEL_CB_DL_AD_Shown = "CB DL Ad Shown";
    static constexpr const char* GA_LABEL_CB_DL_AD_Clicked = "CB DL Ad Clicked";
    // These texts leave the word "Ad" out although the constant names contain AD, so copy the
    // constant and not its name when searching the log.
    static constexpr const char* GA_LABEL_CB_RV_AD_Requested = "CB RV Requested";
    static constexpr const char* GA_LABEL_CB_RV_AD_Failed = "CB RV Failed";
    static constexpr const char* GA_LABEL_CB_RV_AD_Cached = "CB RV Cached";
    static constexpr const char* GA_LABEL_CB_RV_AD_Shown = "CB RV Shown";
    static constexpr const char* GA_LABEL_CB_RV_AD_Clicked = "CB RV Clicked";
    static constexpr const char* GA_LABEL_CB_CP_LOOP_AD_Requested = "CB CP Loop AD Requested";
    static constexpr const char* GA_LABEL_CB_CP_LOOP_AD_Failed = "CB CP Loop Ad Failed";
    static constexpr const char* GA_LABEL_CB_CP_LOOP_AD_Cached = "CB CP Loop Ad Cached";
    static constexpr const char* GA_LABEL_CB_CP_LOOP_AD_Shown = "CB CP Loop Ad Shown";
    static constexpr const char* GA_LABEL_CB_CP_LOOP_AD_Clicked = "CB CP Loop Ad Clicked";
    // The stages differ from the cached and shown pair above: this group has loaded and completed
    // instead. It has no skipped label; the non-incentivized group that follows does.
    static constexpr const char* GA_LABEL_VUNGLE_IV_Requested = "Vungle IV Requested";
    static constexpr const char* GA_LABEL_VUNGLE_IV_Loaded = "Vungle IV Loaded";
    static constexpr const char* GA_LABEL_VUNGLE_IV_Failed = "Vungle IV Failed";
    static constexpr const char* GA_LABEL_VUNGLE_IV_Completed = "Vungle IV Completed";
    static constexpr const char* GA_LABEL_VUNGLE_IV_Clicked = "Vungle IV Clicked";
    static constexpr const char* GA_LABEL_VUNGLE_NON_IV_Requested = "Vungle Non IV Requested";
    static constexpr const char* GA_LABEL_VUNGLE_NON_IV_Loaded = "Vungle Non IV Loaded";
    static constexpr const char* GA_LABEL_VUNGLE_NON_IV_Failed = "Vungle Non IV Failed";
    static constexpr const char* GA_LABEL_VUNGLE_NON_IV_Completed = "Vungle Non IV Completed";
    static constexpr const char* GA_LABEL_VUNGLE_NON_IV_Skipped = "Vungle Non IV Skipped";
    static constexpr const char* GA_LABEL_VUNGLE_NON_IV_Clicked = "Vungle Non IV Clicked";
    // Banner and interstitial share the five stages of the CB groups, so the two sets differ only
    // in the "Banner" or "Int" part of the text.
    static constexpr const char* GA_LABEL_ADMOB_BANNER_Requested = "AdMob Banner Requested";
    static constexpr const char* GA_LABEL_ADMOB_BANNER_Failed = "AdMob Banner Failed";
    static constexpr const char* GA_LABEL_ADMOB_BANNER_Cached = "AdMob Banner Cached";
    static constexpr const char* GA_LABEL_ADMOB_BANNER_Shown = "AdMob Banner Shown";
    static constexpr const char* GA_LABEL_ADMOB_BANNER_Clicked = "AdMob Banner Clicked";
    static constexpr const char* GA_LABEL_ADMOB_INT_Requested = "AdMob Int Requested";
    static constexpr const char* GA_LABEL_ADMOB_INT_Failed = "AdMob Int Failed";
    static constexpr const char* GA_LABEL_ADMOB_INT_Cached = "AdMob Int Cached";
    static constexpr const char* GA_LABEL_ADMOB_INT_Shown = "AdMob Int Shown";
    static constexpr const char* GA_LABEL_ADMOB_INT_Clicked = "AdMob Int Clicked";
    // Same stages as the Vungle IV group. The V group after it adds skipped, just as the Vungle
    // Non IV group does.
    static constexpr const char* GA_LABEL_UNITY_RV_Requested = "Unity RV Requested";
    static constexpr const char* GA_LABEL_UNITY_RV_Loaded = "Unity RV Loaded";
    static constexpr const char* GA_LABEL_UNITY_RV_Failed = "Unity RV Failed";
    static constexpr const char* GA_LABEL_UNITY_RV_Completed = "Unity RV Completed";
    static constexpr const char* GA_LABEL_UNITY_RV_Clicked = "Unity RV Clicked";
    static constexpr const char* GA_LABEL_UNITY_V_Requested = "Unity V Requested";
    static constexpr const char* GA_LABEL_UNITY_V_Loaded = "Unity V Loaded";
    static constexpr const char* GA_LABEL_UNITY_V_Failed = "Unity V Failed";
    static constexpr const char* GA_LABEL_UNITY_V_Completed = "Unity V Completed";
    static constexpr const char* GA_LABEL_UNITY_V_Skipped = "Unity V Skipped";
    static constexpr const char* GA_LABEL_UNITY_V_Clicked = "Unity V Clicked";

    static constexpr const char* GA_LABEL_NO_FEEDBACK = "No Feedback";
    static constexpr const char* GA_LABEL_EMAIL = "Email";
    static constexpr const char* GA_LABEL_STORE = "Store";
    static constexpr const char* GA_LABEL_HOME_CP_BUTTON = "Home CP Button";
    static constexpr const char* GA_LABEL_FINAL_CP_BUTTON = "Final CP Button";
};

}  // namespace scrub
