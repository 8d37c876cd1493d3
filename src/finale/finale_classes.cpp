/*
 * Ties the finale's C++ classes to the names scene files use. Each bind function lists a class's
 * fields and methods by name, SCRUB_DEFINE_COMPONENT joins that list to the class and its base,
 * and registerFinaleClasses() adds the classes to the registry. The two Managers getters for the
 * gallery and share singletons are defined here as well. A method started by name elsewhere,
 * through Invoke or SendMessageUpwards, has to keep the same spelling in these lists.
 */
#include "finale/finale_classes.hpp"

#include "core/managers.hpp"
#include "finale/capture_gallery_screenshot.hpp"
#include "finale/capture_screen_shot.hpp"
#include "finale/final_scene.hpp"
#include "finale/kept_picture_cue.hpp"
#include "finale/native_share_test.hpp"
#include "finale/rate_script.hpp"

namespace scrub {

// The fixture fields are not written out one by one: their names come from the fixture kind rows,
// so a new row with finale names gets its slots here without a change to this function.
static void bindFinalScene(ClassBuilder<FinalScene>& b) {
    using Shown = FinalScene::Shown;
    const auto& kinds = fixtureKinds();
    auto shown = [](const FixtureKind& k) {
        // Captures the slot number and not a reference, because binding describes the class and no
        // scene exists yet. The accessor is given a scene and picks the entry in that scene's own
        // fixtures, which has one element per kind.
        return [slot = fixtureKindSlot(k)](FinalScene& f) -> Shown& { return f.fixtures[slot]; };
    };
    // A row with a null picturesField adds no picture slot; the widget loop below treats
    // widgetField the same way, so a kind may have either, both or neither.
    for (const FixtureKind& k : kinds)
        if (k.finale.picturesField)
            b.slot<std::vector<Picture>>(k.finale.picturesField, [at = shown(k)](FinalScene& f) -> std::vector<Picture>& {
                return at(f).pictures;
            });
    for (const FixtureKind& k : kinds)
        if (k.finale.widgetField)
            b.slot<Ref<UITexture>>(k.finale.widgetField,
                                   [at = shown(k)](FinalScene& f) -> Ref<UITexture>& { return at(f).widget; });
    // PlayCelebrationSound, OnButtonsEnable and OfferRating are also the strings FinalScene gives
    // to Invoke, and ButtonsShown is the message CaptureScreenShot sends. Renaming one means
    // changing the string there too.
    b.field("buttons", &FinalScene::buttons)
        .field("logos", &FinalScene::logos)
        .field("ratingOfferDelay", &FinalScene::ratingOfferDelay)
        .method("PlayCelebrationSound", &FinalScene::PlayCelebrationSound)
        .method("HomeButtonClick", &FinalScene::HomeButtonClick)
        .method("ReplayButton", &FinalScene::ReplayButton)
        .method("SharingButton", &FinalScene::SharingButton)
        .method("OnButtonsEnable", &FinalScene::OnButtonsEnable)
        .method("MoreGamesButton", &FinalScene::MoreGamesButton)
        .method("OnClickFeedBack", &FinalScene::OnClickFeedBack)
        .method("OfferRating", &FinalScene::OfferRating)
        .method("ButtonsShown", &FinalScene::ButtonsShown);
}
SCRUB_DEFINE_COMPONENT(FinalScene, BasePanel, bindFinalScene)

static void bindRateScript(ClassBuilder<RateScript>& b) {
    b.field("emptyStar", &RateScript::emptyStar)
        .field("fullStar", &RateScript::fullStar)
        .field("starsRoot", &RateScript::starsRoot)
        .method("DisableAll", &RateScript::DisableAll)
        .method("Enable", &RateScript::Enable)
        .method("btnStarClicked", &RateScript::btnStarClicked)
        .method("btnNotNow", &RateScript::btnNotNow)
        .method("btnRate", &RateScript::btnRate)
        .method("SendEmail", &RateScript::SendEmail);
}
SCRUB_DEFINE_COMPONENT(RateScript, BasePanel, bindRateScript)

static void bindCaptureScreenShot(ClassBuilder<CaptureScreenShot>& b) {
    // SetCameraFlashOff and EnableButtons are the two timer targets of CameraBtnClick().
    b.field("cameraFlashObject", &CaptureScreenShot::cameraFlashObject)
        .field("buttons", &CaptureScreenShot::buttons)
        .field("logos", &CaptureScreenShot::logos)
        .field("keptPicture", &CaptureScreenShot::keptPicture)
        .method("CameraBtnClick", &CaptureScreenShot::CameraBtnClick)
        .method("SetCameraFlashOff", &CaptureScreenShot::SetCameraFlashOff)
        .method("EnableButtons", &CaptureScreenShot::EnableButtons);
}
SCRUB_DEFINE_COMPONENT(CaptureScreenShot, Component, bindCaptureScreenShot)

static void bindKeptPictureCue(ClassBuilder<KeptPictureCue>& b) {
    // Hide is listed because Show() invokes it by name once the longest tween has ended.
    b.field("photo", &KeptPictureCue::photo).field("frame", &KeptPictureCue::frame).method("Hide", &KeptPictureCue::Hide);
}
SCRUB_DEFINE_COMPONENT(KeptPictureCue, Component, bindKeptPictureCue)

static void bindGallery(ClassBuilder<CaptureGalleryScreenshot>& b) {
    // The cast picks the overload without arguments; the plain address would be ambiguous, as the
    // other overload takes a callback.
    b.method("TakeScreenshot",
             static_cast<void (CaptureGalleryScreenshot::*)()>(&CaptureGalleryScreenshot::TakeScreenshot))
        .method("ScreenshotSaved", &CaptureGalleryScreenshot::ScreenshotSaved)
        .method("ImageSaved", &CaptureGalleryScreenshot::ImageSaved);
}
SCRUB_DEFINE_COMPONENT(CaptureGalleryScreenshot, Singleton<CaptureGalleryScreenshot>, bindGallery)
CaptureGalleryScreenshot* Managers::gallery() const { return CaptureGalleryScreenshot::Instance(m_world); }

static void bindShare(ClassBuilder<NativeShareTest>& b) { b.method("OnShare", &NativeShareTest::OnShare); }
SCRUB_DEFINE_COMPONENT(NativeShareTest, Singleton<NativeShareTest>, bindShare)
NativeShareTest* Managers::share() const { return NativeShareTest::Instance(m_world); }

// Defining a component above does not put it in the registry, so a new finale class needs a line
// here as well.
void registerFinaleClasses() {
    Registry::add(FinalScene::staticClass());
    Registry::add(RateScript::staticClass());
    Registry::add(CaptureScreenShot::staticClass());
    Registry::add(KeptPictureCue::staticClass());
    Registry::add(CaptureGalleryScreenshot::staticClass());
    Registry::add(NativeShareTest::staticClass());
}

}  // namespace scrub
