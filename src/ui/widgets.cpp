/*
 * Draws the toolkit's widgets and binds their fields and methods to the names the class registry
 * knows them by. On its walk down the tree renderUi works out a quad and an inherited alpha for a
 * widget and passes both to drawAt, so drawing climbs no parents; screenQuad and finalAlpha get
 * the same values for one widget by going upwards. Width and height belong to the widget, but the
 * picture code overwrites them once the renderer can tell a picture's pixel size. Labels keep
 * their last fitted font size along with the inputs behind it, because measuring text again for
 * every frame would be wasteful.
 */
#include "ui/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "base/locale.hpp"
#include "engine/world.hpp"
#include "ui/ui_system.hpp"

namespace scrub {

namespace {
// Replaces the colour's own alpha instead of multiplying by it: a placement's alpha already
// includes it, so a widget at 0.5 would otherwise draw at 0.25.
Color tinted(Color c, float alpha) { return {c.r, c.g, c.b, clamp01(alpha)}; }

// Can be null, so callers check it before asking for a picture's size.
Renderer* rendererOf(const Component& c) { return c.world().services.renderer; }

// A flip is a negated size, so it cancels out against a quad that a negative scale has already
// mirrored.
Quad mirrored(Quad q, bool flipX, bool flipY) {
    if (flipX) q.w = -q.w;
    if (flipY) q.h = -q.h;
    return q;
}
}  // namespace

// ---------------------------------------------------------------- UIWidget

static void bindUIWidget(ClassBuilder<UIWidget>& b) {
    b.field("depth", &UIWidget::depth)
        .field("width", &UIWidget::width)
        .field("height", &UIWidget::height)
        .field("color", &UIWidget::color)
        .property("alpha", &UIWidget::setAlpha);
}
SCRUB_DEFINE_COMPONENT(UIWidget, Component, bindUIWidget)

float UIWidget::finalAlpha() const {
    // Starts from this widget's own alpha, even if another widget comes first on the object.
    // Ancestors without a widget change nothing: 0.5 here under a parent at 0.5 gives 0.25. The
    // product is not clamped; drawing does that.
    float a = color.a;
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (const UIWidget* w = o->GetComponent<UIWidget>()) a *= w->color.a;
    return a;
}

Quad UIWidget::screenQuad() const {
    const GameObject& o = gameObject();
    Vec3 p = o.position();
    Vec3 s = o.lossyScale();
    Vec2 c = worldToScreen(world(), {p.x, p.y});
    // World turns are counter-clockwise with y up; on the screen, y runs down.
    return {c.x, c.y, width * s.x, height * s.y, -o.worldRotationZ()};
}

// ---------------------------------------------------------------- UITexture

const EnumInfo& EnumTraits<UITexture::AspectRatio>::info() {
    static const EnumInfo e{"AspectRatio", {{"Free", 0}, {"BasedOnWidth", 1}, {"BasedOnHeight", 2}}};
    return e;
}

static void bindUITexture(ClassBuilder<UITexture>& b) {
    b.field("mainTexture", &UITexture::mainTexture)
        .field("keepAspectRatio", &UITexture::keepAspectRatio)
        .field("flipX", &UITexture::flipX)
        .field("flipY", &UITexture::flipY)
        .method("MakePixelPerfect", &UITexture::MakePixelPerfect)
        .method("setPicture", &UITexture::setPicture);
}
SCRUB_DEFINE_COMPONENT(UITexture, UIWidget, bindUITexture)

void UITexture::Start() { applyAspect(); }

void UITexture::setPicture(const std::string& name) {
    mainTexture.name = name;
    applyAspect();
}

void UITexture::applyAspect() {
    // Every early return leaves the size as it was. BasedOnWidth keeps the width and derives the
    // height: a 200 by 100 picture on a widget 50 wide makes it 25 high. The checks on w and h
    // keep a zero out of the division.
    if (keepAspectRatio == AspectRatio::Free || mainTexture.name.empty()) return;
    Renderer* r = rendererOf(*this);
    int w = 0, h = 0;
    if (!r || !r->pictureSize(mainTexture.name, w, h) || w <= 0 || h <= 0) return;
    if (keepAspectRatio == AspectRatio::BasedOnWidth) height = width * float(h) / float(w);
    else width = height * float(w) / float(h);
}

// Takes the picture's pixel size as the widget's size, whatever keepAspectRatio says; an unknown
// picture leaves the size alone.
void UITexture::MakePixelPerfect() {
    Renderer* r = rendererOf(*this);
    int w = 0, h = 0;
    if (!r || mainTexture.name.empty() || !r->pictureSize(mainTexture.name, w, h)) return;
    width = float(w);
    height = float(h);
}

void UITexture::drawAt(Renderer& r, const Placement& p) const {
    if (p.alpha <= 0 || mainTexture.name.empty()) return;
    r.drawPicture(mainTexture.name, mirrored(p.quad, flipX, flipY), tinted(color, p.alpha));
}

// ---------------------------------------------------------------- UISprite

static void bindUISprite(ClassBuilder<UISprite>& b) {
    b.pictureName("spriteName", &UISprite::spriteName)
        .field("flipX", &UISprite::flipX)
        .field("flipY", &UISprite::flipY)
        .method("MakePixelPerfect", &UISprite::MakePixelPerfect);
}
SCRUB_DEFINE_COMPONENT(UISprite, UIWidget, bindUISprite)

void UISprite::MakePixelPerfect() {
    Renderer* r = rendererOf(*this);
    int w = 0, h = 0;
    if (!r || spriteName.empty() || !r->pictureSize(spriteName, w, h)) return;
    width = float(w);
    height = float(h);
}

void UISprite::drawAt(Renderer& r, const Placement& p) const {
    if (p.alpha <= 0 || spriteName.empty()) return;
    r.drawPicture(spriteName, mirrored(p.quad, flipX, flipY), tinted(color, p.alpha));
}

// ---------------------------------------------------------------- UILabel

const EnumInfo& EnumTraits<UILabel::Alignment>::info() {
    static const EnumInfo e{"Alignment", {{"Left", 0}, {"Center", 1}, {"Right", 2}}};
    return e;
}

static void bindUILabel(ClassBuilder<UILabel>& b) {
    b.field("text", &UILabel::text)
        .field("context", &UILabel::context)
        .field("fontSize", &UILabel::fontSize)
        .field("alignment", &UILabel::alignment);
}
SCRUB_DEFINE_COMPONENT(UILabel, UIWidget, bindUILabel)

namespace {
TextAlign textAlign(UILabel::Alignment a) {
    return a == UILabel::Alignment::Left    ? TextAlign::Left
           : a == UILabel::Alignment::Right ? TextAlign::Right
                                            : TextAlign::Center;
}

// The text's lines and its widest word at a size; known is false when the renderer cannot tell.
struct TextFit {
    bool known = false;
    float height = 0, widestWord = 0;
};

// The height is that of the text wrapped at the given width, while the widest word is measured
// unwrapped, since wrapping cannot help a word that is too long for the line.
TextFit measured(Renderer& r, const std::string& text, int points, float width, TextAlign align) {
    TextFit f;
    int w = 0, h = 0;
    if (!r.textSize(text, points, width, align, w, h)) return f;
    f.known = true;
    f.height = float(h);
    for (std::size_t at = 0; at < text.size();) {
        // After the last word the search returns npos, which min cuts to the text's length, so the
        // next start lies past the end and the loop stops. Neighbouring separators give an empty
        // word, which is skipped.
        std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        // With no width the renderer breaks no line, so this is the word's own width.
        if (end > at && r.textSize(text.substr(at, end - at), points, 0, align, w, h))
            f.widestWord = std::max(f.widestWord, float(w));
        at = end + 1;
    }
    return f;
}
}  // namespace

// Looked up on each call, so a changed translation shows at the next draw and fittedSize sees a
// different string.
const std::string& UILabel::shownText() const {
    const std::string* t = Texts::translation(context, text);
    return t ? *t : text;
}

int UILabel::fittedSize(Renderer& r) const {
    const std::string& shown = shownText();
    const ScreenView v = r.view();
    // Sizes are compared in sixteenths of a unit, so a width going from 100 to 100.02 does not
    // force a new measurement, while a new output size does.
    const int key[5] = {fontSize, int(std::lround(width * 16)), int(std::lround(height * 16)), v.outW, v.outH};
    if (m_fitted > 0 && shown == m_fitText && std::equal(key, key + 5, m_fitKey)) return m_fitted;
    int points = fontSize;
    // Text shrinks to half its font size at most, and never below 1: 24 stops at 12. Text still
    // too big there is drawn at that size anyway.
    const int least = std::max(1, fontSize / 2);
    const float w = std::fabs(width), h = std::fabs(height);
    const TextAlign align = textAlign(alignment);
    // A zero height sets no limit on the lines; a zero width turns fitting off altogether in the
    // test below.
    auto fits = [&](const TextFit& f) { return f.widestWord <= w && (h <= 0 || f.height <= h); };
    TextFit f = measured(r, shown, points, w, align);
    if (f.known && w > 0 && !fits(f)) {
        // Words narrow in step with the size, and wrapped lines grow about with its square: the
        // first guess is close, so few sizes are measured.
        float k = 1;
        // A word 200 wide in a width of 150 gives 0.75, so size 40 is first tried at 30. The cap
        // at points - 1 makes sure the guess is smaller than the size that failed.
        if (f.widestWord > w) k = std::min(k, w / f.widestWord);
        if (h > 0 && f.height > h) k = std::min(k, std::sqrt(h / f.height));
        points = std::max(least, std::min(points - 1, int(float(points) * k)));
        while (points > least && !fits(measured(r, shown, points, w, align))) --points;
    }
    m_fitText = shown;
    std::copy(key, key + 5, m_fitKey);
    m_fitted = points;
    return points;
}

void UILabel::drawAt(Renderer& r, const Placement& p) const {
    const std::string& shown = shownText();
    if (p.alpha <= 0 || shown.empty()) return;
    TextAlign align = textAlign(alignment);
    // Scaled with its widget, as a popup growing in: the lines stay those of its own size.
    const float scale = height > 0 ? std::fabs(p.quad.h / height) : width > 0 ? std::fabs(p.quad.w / width) : 1.f;
    // Written as a negated test so that NaN is caught as well as zero; a popup scaled to nothing
    // draws no text.
    if (!(scale > 0) || !std::isfinite(scale)) return;
    const int points = fittedSize(r);
    if (scale == 1) r.drawText(shown, points, p.quad, align, tinted(color, p.alpha));
    else r.drawScaledText(shown, points, scale, p.quad, align, tinted(color, p.alpha));
}

// ---------------------------------------------------------------- UIProgressBar

static void bindUIProgressBar(ClassBuilder<UIProgressBar>& b) {
    // The value goes through setValue, so one set by name is also held to 0..1, with NaN becoming
    // 0.
    b.field("backgroundColor", &UIProgressBar::backgroundColor)
        .field("fillColor", &UIProgressBar::fillColor)
        .field("fillPicture", &UIProgressBar::fillPicture)
        .property("value", &UIProgressBar::setValue);
}
SCRUB_DEFINE_COMPONENT(UIProgressBar, UIWidget, bindUIProgressBar)

void UIProgressBar::setValue(float v) { m_value = std::isnan(v) ? 0.f : clamp01(v); }

void UIProgressBar::drawAt(Renderer& r, const Placement& p) const {
    float a = p.alpha;
    if (a <= 0) return;
    const Quad& q = p.quad;
    r.drawRect(q, {backgroundColor.r, backgroundColor.g, backgroundColor.b, clamp01(backgroundColor.a * a)});
    if (m_value <= 0) return;
    // The filled part's centre moves along the bar's own x axis, so a turned or mirrored bar fills
    // from its own left end.
    float rad = q.rotation * 3.14159265358979f / 180.f;
    // The offset from the bar's centre to the fill's: a bar 200 wide at 0.25 gives -75, and a fill
    // 50 wide there covers -100 to -50, the left quarter.
    float off = q.w * (m_value - 1) * 0.5f;
    Quad fill{q.cx + std::cos(rad) * off, q.cy + std::sin(rad) * off, q.w * m_value, q.h, q.rotation};
    // A fill picture takes the place of fillColor entirely, drawn in white with just the
    // placement's alpha.
    if (!fillPicture.name.empty()) r.drawPicture(fillPicture.name, fill, {1, 1, 1, clamp01(a)});
    else r.drawRect(fill, {fillColor.r, fillColor.g, fillColor.b, clamp01(fillColor.a * a)});
}

}  // namespace scrub
