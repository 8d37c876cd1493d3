#pragma once
#include <string>

#include "engine/registry.hpp"
#include "engine/render.hpp"

namespace scrub {

class Renderer;

// Something the UI pass draws. World units are virtual pixels with the origin at the screen's
// centre and y up; drawing order is depth, then order in the hierarchy.
class UIWidget : public Component {
    SCRUB_COMPONENT(UIWidget)
public:
    std::int32_t depth = 0;
    float width = 100, height = 100;
    // Alpha is kept as set, even past 0..1; only drawing clamps it.
    Color color;
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    bool givesSize(Vec2& size) const override {
        size = {width, height};
        return true;
    }
    // Alpha with every widget above it in the hierarchy multiplied in (clamped while drawing only).
    float finalAlpha() const;
    // The screen rectangle this widget covers now.
    Quad screenQuad() const;

    // Where a widget is drawn: its screen rectangle and its final alpha (unclamped).
    struct Placement {
        Quad quad;
        float alpha = 1;
    };
    Placement placement() const { return {screenQuad(), finalAlpha()}; }
    // Draws at the placement the caller worked out; the UI pass computes it on its way down the
    // tree, so drawing never walks back up. Nothing is drawn at a final alpha of 0 or less.
    virtual void drawAt(Renderer& r, const Placement& p) const {
        (void)r;
        (void)p;
    }
    void draw(Renderer& r) const { drawAt(r, placement()); }
};

// A picture stretched over the widget's rectangle.
class UITexture final : public UIWidget {
    SCRUB_COMPONENT(UITexture)
public:
    enum class AspectRatio { Free, BasedOnWidth, BasedOnHeight };
    Picture mainTexture;
    AspectRatio keepAspectRatio = AspectRatio::Free;
    bool flipX = false, flipY = false;
    // Resizes the widget to the picture's own size.
    void MakePixelPerfect();
    void setPicture(const std::string& name);
    void drawAt(Renderer& r, const Placement& p) const override;

protected:
    void Start() override;

private:
    // Applies keepAspectRatio from the picture's own proportions.
    void applyAspect();
};

// A picture chosen by name, as buttons swap them.
class UISprite final : public UIWidget {
    SCRUB_COMPONENT(UISprite)
public:
    std::string spriteName;
    bool flipX = false, flipY = false;
    void MakePixelPerfect();
    void drawAt(Renderer& r, const Placement& p) const override;
};

// Text in the game's rounded font.
class UILabel final : public UIWidget {
    SCRUB_COMPONENT(UILabel)
public:
    enum class Alignment { Left, Center, Right };
    std::string text;
    // Tells apart two uses of one English text that other languages translate differently.
    std::string context;
    std::int32_t fontSize = 32;
    Alignment alignment = Alignment::Center;
    void drawAt(Renderer& r, const Placement& p) const override;
    // The text in the game's language (English where it has no translation).
    const std::string& shownText() const;
    // The point size the shown text is drawn at: its own, or smaller where a word would be wider
    // than the label or its lines taller, so that no word is cut and nothing leaves the box. Half
    // its own at the least; its own where the renderer cannot measure text.
    int fittedSize(Renderer& r) const;

private:
    mutable std::string m_fitText;
    mutable int m_fitKey[5] = {};
    mutable int m_fitted = 0;
};

// A bar that fills from the left; the value stays within 0..1.
class UIProgressBar final : public UIWidget {
    SCRUB_COMPONENT(UIProgressBar)
public:
    Color backgroundColor{0.2f, 0.2f, 0.3f, 0.6f};
    Color fillColor{0.4f, 0.85f, 0.3f, 1};
    Picture fillPicture;  // optional; drawn cut to the filled width
    float value() const { return m_value; }
    void setValue(float v);
    void drawAt(Renderer& r, const Placement& p) const override;

private:
    float m_value = 0;
};

template <>
struct EnumTraits<UITexture::AspectRatio> {
    static const EnumInfo& info();
};
template <>
struct EnumTraits<UILabel::Alignment> {
    static const EnumInfo& info();
};

}  // namespace scrub
