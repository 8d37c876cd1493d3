#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/jobs.hpp"
#include "engine/render.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace scrub {

// Draws through SDL's renderer API into a target texture of the output's size, at its real
// pixels (virtual coordinates mapped through view()), then (with a window) shows it. Pictures come from
// <assetsRoot>/art/<name>.svg or .png. In the browser (or with SCRUB_WINDOW_RENDERER=direct) a window frame is drawn
// straight into the window instead, whole, and only a frame asked to be kept (keepFrame) goes through the texture.
class SdlRenderer final : public Renderer {
public:
    // A resizable window titled "Scrubtopia2"; nullptr (and error) when no display can be had.
    // With a rasters file, the rasters the first frame drew are written there, and the next start
    // with the same file makes them while the window opens (a damaged or stale file costs nothing
    // but the work: what is drawn is checked against the picture as loaded).
    // The window opens width x height units large.
    static std::unique_ptr<SdlRenderer> createWindow(const std::string& assetsRoot, std::string* error = nullptr,
                                                     const std::string& firstFrameRasters = {},
                                                     int width = kDesignWidth, int height = kDesignHeight);
    // No window and no video subsystem: draws into memory, works without any display. The
    // pictures are width x height pixels.
    static std::unique_ptr<SdlRenderer> createOffscreen(const std::string& assetsRoot, std::string* error = nullptr,
                                                        const std::string& firstFrameRasters = {},
                                                        int width = kDesignWidth, int height = kDesignHeight);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Color clear) override;
    // In a window only, unless allowed: headless pictures are drawn whole, the same bit for bit
    // as they always were.
    bool beginUpdate(const PixelRect* areas, int n, Color clear) override;
    void nextUpdateArea() override;
    // Several with the software renderer, one with GL.
    int updateAreas() const override;
    void allowUpdates(bool on) { m_updates = on; }
    void drawPicture(const std::string& picture, const Quad& q, Color tint) override;
    // Rasterises on a worker thread what the draw call will need, so a frame's new pictures are
    // made side by side.
    void preparePicture(const std::string& picture, const Quad& q, Color tint) override;
    void drawRect(const Quad& q, Color c) override;
    void setClip(const ClipRect* clip) override;
    void drawText(const std::string& text, int pointSize, const Quad& box, TextAlign align, Color c) override;
    void drawScaledText(const std::string& text, int pointSize, float scale, const Quad& box, TextAlign align,
                        Color c) override;
    // The characters of the text the font has no glyph for, each once (empty when it draws them all).
    std::u32string missingGlyphs(const std::string& text);
    bool textSize(const std::string& text, int pointSize, float boxWidth, TextAlign align, int& w, int& h) override;
    bool makePicture(const std::string& picture, const Image& pixels) override;
    void dropPicture(const std::string& picture) override;
    bool pictureSize(const std::string& picture, int& w, int& h) override;
    bool checkPicture(const std::string& picture, std::string& error) override;
    void endFrame() override;
    Image capture() override;
    // Shows the last finished frame again (the window was uncovered or resized), drawing nothing;
    // false when no copy of it is kept (drawn straight into the window, or lost): it must be drawn
    // again.
    bool present();
    // What was kept of the frames is gone (SDL reset the render targets), or every texture with it
    // (the device was reset): nothing is shown or updated from them until a frame is drawn whole.
    void contentsLost(bool everyTexture);
    // The next frame is drawn into the texture as well, so that capture() can read it; true when
    // the picture then has to be drawn whole (the shown one was not kept).
    bool keepFrame();
    // Whether showing a frame waits for the display's refresh (otherwise the caller paces frames).
    bool pacedByDisplay() const { return m_window && !m_software; }
    void screenSize(int& w, int& h) const override;
    Image captureScreen() override;
    ScreenView view() const override { return m_view; }
    // Takes the window's drawable size (it was resized, or moved to a screen of other density) as
    // the output's; true when the view changed: the frames are made anew and hold nothing yet.
    bool followWindow();
    // Draws from now on at w x h output pixels; true when the view changed (as followWindow).
    bool setOutputSize(int w, int h);

    // A mouse position as SDL's events give it (window units) to virtual coordinates.
    Vec2 windowToVirtual(Vec2 windowPos) const;
    // A touch position as SDL's events give it (0..1 across the window) to virtual coordinates.
    Vec2 normalisedToVirtual(Vec2 normalisedPos) const;
    SDL_Window* window() const { return m_window; }
    // Overrides the font file; an unreadable one makes drawText draw nothing.
    void setFontPath(const std::string& path);
    // Whether labels can be drawn; fills error naming the font when not.
    bool checkFont(std::string& error);

    // The pixel size an SVG drawn at `needed` pixels (its larger side) is rasterised at.
    static int rasterSize(float needed);

private:
    // The window's drawable size in pixels, the output size when unknown.
    void outputSize(int& w, int& h) const;
    // Virtual pixels to output pixels.
    Quad onOutput(const Quad& q) const;
    PixelRect onOutput(const PixelRect& r) const;
    int outputPoints(float pointSize) const;
    void freeFrames();
    void dropTextures();
    // The window surface's pixels when it is w x h (empty otherwise).
    Image windowPixels(int w, int h);
    struct Sized {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    // By copyKey().
    using SizedCopies = std::unordered_map<std::uint64_t, Sized>;
    // An SVG rasterised at one size. In a software renderer it is drawn through copies at the
    // drawn sizes, which outlive it: it is made again only for a size no copy has.
    struct Raster {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        SizedCopies sized;
        int w = 0, h = 0;
    };
    // What loading an SVG file finds; made on any thread.
    struct SvgProbe {
        bool ok = false, svg = false;
        std::string error;
        int width = 0, height = 0;
        std::string svgData;
        // The root's viewBox (or 0 0 width height); a zero width when it cannot be read.
        float viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    };
    // The part of a picture larger than the output that the output shows: where it lies on the
    // output (whole pixels) and the same rectangle of the picture's viewBox.
    struct ScreenPart {
        int x = 0, y = 0, w = 0, h = 0;
        float viewX = 0, viewY = 0, viewW = 0, viewH = 0;
        bool operator==(const ScreenPart&) const = default;
    };
    struct PendingProbe {
        JobPool::Handle job;
        std::shared_ptr<SvgProbe> probe;
    };
    struct PendingRaster {
        JobPool::Handle job;
        std::shared_ptr<SDL_Surface*> surface;
        std::uint64_t queued = 0;  // the frame that asked for it
        // Made from the last start's list, from the file as the job read it.
        bool remembered = false;
        bool wide = false;
        std::shared_ptr<std::string> svgData;
    };
    struct Picture : SvgProbe {
        SDL_Texture* png = nullptr;
        SizedCopies pngSized;
        // Made from pixels handed in (makePicture): such a picture is drawn growing or shrinking,
        // at a new size nearly every frame, so only the copy at the last size is kept.
        bool made = false;
        std::unordered_map<int, Raster> rasters;
        std::unordered_map<int, PendingRaster> pendingRasters;
        // A backdrop larger than the screen is rasterised for the part the screen shows only (no
        // texture when it is not drawn so).
        ScreenPart partAt;
        Raster part;
        ScreenPart pendingPartAt;
        std::optional<PendingRaster> pendingPart;
    };
    struct TextKey {
        std::string text;
        int size, wrap, align, points;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };

    SdlRenderer(std::string assetsRoot, std::string firstFrameRasters);
    void startRememberedRasters();
    void adoptRememberedRasters(const std::string& name, Picture& p);
    void finishFirstFrame();
    bool setUp(std::string* error);
    Picture& picture(const std::string& name);
    static SvgProbe probeSvg(const std::filesystem::path& svg, const std::string& errorPrefix);
    // Every SVG of the art folder is read and checked on the pool while the window opens, since
    // the scene names nearly all of them.
    void probeAllPictures();
    static int rasterFor(const Picture& p, float drawW, float drawH);
    static SDL_Surface* rasterise(const std::string& svgData, bool wide, int size);
    Raster* svgRaster(Picture& p, float drawW, float drawH);
    // Whether p drawn at q (output pixels) is a picture larger than the output on a side, drawn
    // unturned and unmirrored: then only the part the output shows is rasterised, at its own size.
    // That keeps the screen's pixels those of the same picture cut to the screen, whatever lies
    // beyond, and holds no pixels the screen cannot show.
    bool screenPart(const Picture& p, const Quad& q, ScreenPart& part) const;
    static SDL_Surface* rasterisePart(const std::string& svgData, const ScreenPart& part);
    Raster* partRaster(Picture& p, const ScreenPart& part);
    void warmUp();
    // The source scaled to w x h as a draw at that size would scale it (software renderers), or
    // as SDL scales it before turning it; at most `most` copies are kept.
    SDL_Texture* sizedCopy(SDL_Texture* source, SizedCopies& copies, int w, int h, bool turned, std::size_t most);
    void destroyAll(SizedCopies& copies);
    // Marks what a draw of p at q (output pixels) would use as used now, making nothing.
    void keepCached(Picture& p, const Quad& q);
    // The copy of the raster a draw at q would be blitted from, when there is one.
    Sized* copyFor(Raster& r, const Quad& q);
    // Counts a texture made for a cache (none: nothing).
    SDL_Texture* counted(SDL_Texture* t);
    void release(SDL_Texture*& t);
    // Before `adding` bytes more: the least recently drawn cached textures not drawn in this
    // frame are let go while the caches would hold more than the budget.
    void trimCaches(std::size_t adding);
    std::size_t cacheBudget() const;
    void clipTo(const SDL_Rect* r);
    // Whether the box of half size hx x hy about (cx, cy) lies wholly outside the clip.
    bool outsideClip(float cx, float cy, float hx, float hy) const;
    TTF_Font* font(int pointSize);
    // Broken into lines at the virtual point size and width, drawn at the output's point size.
    TextEntry* text(const std::string& text, int points, float scale, float wrap, TextAlign align);
    void evictUnused();
    void presentSoftware(const std::vector<PixelRect>& areas);
    void startArea();
    bool makeFrames(std::string* error);
    // Where the frame being drawn goes: its texture, or the window itself.
    SDL_Texture* drawTarget() const;

    std::string m_root;
    ScreenView m_view;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    // A window drawn by SDL's software renderer into m_surface's frames and copied to the window.
    bool m_software = false;
    SDL_Surface* m_scaled = nullptr;  // the frame in the window's format, for a window of another size
    const SDL_Surface* m_shownSurface = nullptr;
    int m_shownW = 0, m_shownH = 0;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_frames[2] = {nullptr, nullptr};
    int m_drawing = 0;
    int m_finished = -1;
    // Drawn into the window: texture switches cost a round trip to the GPU each in WebGL.
    bool m_direct = false;
    bool m_keepNext = false;
    bool m_keeping = false;  // this frame goes to m_frames[m_drawing]
    bool m_held = true;  // m_frames[m_finished] holds the picture on the screen
    bool m_inFrame = false;
    bool m_updates = false;
    bool m_updating = false;  // in a frame begun by beginUpdate
    ClipRect m_updateArea;  // the area being drawn now
    std::vector<PixelRect> m_areas;  // of this update, or the last frame's
    std::size_t m_area = 0;
    Color m_clear;
    bool m_clipped = false;  // the clip last set, restored after drawing into another target
    PixelRect m_clip;
    bool m_videoInit = false, m_ttfInit = false;
    bool m_warmedUp = false;
    // The largest texture side the renderer takes (none said: a screen's part always fits).
    int m_largestTexture = 16384;
    std::uint64_t m_frame = 0;
    // Bytes of pixels in the caches of pictures and texts.
    std::size_t m_cachedBytes = 0;

    std::unique_ptr<JobPool> m_jobs;
    std::string m_firstFrameFile;
    bool m_firstFrameDone = false;
    std::unordered_map<std::string, std::vector<std::pair<int, PendingRaster>>> m_remembered;
    std::unordered_map<std::string, std::pair<ScreenPart, PendingRaster>> m_rememberedParts;
    std::vector<std::pair<std::string, std::pair<int, bool>>> m_firstFrameRasters;
    std::vector<std::pair<std::string, ScreenPart>> m_firstFrameParts;
    std::unordered_map<std::string, PendingProbe> m_pendingProbes;
    std::unordered_map<std::string, Picture> m_pictures;
    std::unordered_set<std::string> m_reportedMissing;
    std::string m_fontPath;
    bool m_fontFailed = false;
    std::unordered_map<int, TTF_Font*> m_fonts;
    std::unordered_map<TextKey, TextEntry, TextKeyHash> m_texts;
};

}  // namespace scrub
