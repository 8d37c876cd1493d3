/*
 * Drives the SDL renderer, event source and audio backends, plus a recording audio double, and
 * compares what comes out with expected pixels, events, mixer state and log lines. Renderer tests
 * follow one path: make a renderer, put draws between beginFrame and endFrame, then read the
 * result back with capture, which gives the last finished frame. Some compare sampled points
 * within a small tolerance; others demand byte-for-byte equality with a second renderer, with SDL
 * drawing directly or with the SVG rasteriser. Art and sound come from the fixtures folder or from
 * a temporary assets root that outlives the renderer or audio object using it. The log, the SDL
 * environment variables and the mixer are shared by the whole process, so tests clear or set them
 * before relying on them.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sdl/sdl_audio.hpp"
#include "backends/sdl/sdl_events.hpp"
#include "backends/sdl/sdl_renderer.hpp"
#include "base/log.hpp"
#include "engine/audio.hpp"
#include "engine/render.hpp"

namespace fs = std::filesystem;
using namespace scrub;
using Names = std::vector<std::string>;

namespace {

// SCRUB_SOURCE_DIR has to be a string literal, because it is joined to the rest of the path by
// literal concatenation.
const std::string kFixtures = SCRUB_SOURCE_DIR "/tests/fixtures";

// Channels are signed ints so that expectPixel can subtract two of them and take the absolute
// value without wrapping round.
struct Rgb {
    int r, g, b;
};

// Turns the 0..1 channels of Image::at into 0..255 by rounding, so 0.5 becomes 128. Alpha is
// dropped.
Rgb pixel(const Image& img, int x, int y) {
    Color c = img.at(x, y);
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

// Allows a difference of 3 per channel, which absorbs rounding in blending: half blue over black
// may come out as 127 or 128. Tests that need exact pixels compare the rgb buffers instead. A
// mismatch is reported and the test goes on, so one run shows each bad point.
void expectPixel(const Image& img, int x, int y, Rgb want, const std::string& what) {
    Rgb got = pixel(img, x, y);
    EXPECT_TRUE(std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 && std::abs(got.b - want.b) <= 3)
        << what << " at (" << x << "," << y << "): got " << got.r << "," << got.g << "," << got.b << " want " << want.r
        << "," << want.g << "," << want.b;
}

// A scratch assets root with art/ and audio/, removed afterwards.
struct TempAssets {
    // Tests declare this before the renderer or audio object that reads from it. Locals are
    // destroyed in reverse order, so the folder goes after its user.
    fs::path root;
    TempAssets() {
        static int n = 0;
        // The process id keeps test programs running at the same time apart, and the counter
        // separates several roots made within one process.
        root = fs::temp_directory_path() / ("scrub_assets_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        fs::create_directories(root / "art");
        fs::create_directories(root / "audio");
    }
    ~TempAssets() { fs::remove_all(root); }
    // The stream is a temporary, so it is flushed and closed before write returns and the file can
    // be loaded at once. An existing file is replaced. Binary mode keeps zero bytes and newlines
    // as given. The folder must exist already; it is not created here.
    void write(const std::string& rel, const std::string& bytes) const {
        std::ofstream(root / rel, std::ios::binary) << bytes;
    }
    // Silent 16-bit mono WAV of the given length.
    void writeWav(const std::string& clip, double seconds) const {
        // Whole samples are counted first and then doubled to bytes, so the size stays even. For
        // 0.25 seconds, 5512.5 is cut to 5512 samples, which makes 11024 bytes.
        const std::uint32_t rate = 22050, data = std::uint32_t(seconds * rate) * 2;
        std::string b;
        auto put = [&](std::uint32_t v, int bytes) {
            // Writes the value lowest byte first, as RIFF requires, whatever the byte order of the
            // machine. The rate 22050 is 0x5622 and comes out as 22 56 00 00.
            for (int i = 0; i < bytes; ++i) b += char(v >> (8 * i) & 0xff);
        };
        b += "RIFF";
        // The RIFF size leaves out the first 8 bytes. The header is 44 bytes long, hence 36 plus
        // the samples.
        put(36 + data, 4);
        b += "WAVEfmt ";
        // The format block in file order: its own length of 16, PCM, one channel, the sample rate,
        // bytes per second, bytes per sample frame and bits per sample. The widths must add up to
        // 4 + 16 bytes or the data chunk is looked for in the wrong place.
        for (auto [v, bytes] : {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {rate, 4}, {rate * 2, 4}, {2u, 2}, {16u, 2}})
            put(v, bytes);
        b += "data";
        put(data, 4);
        b.append(data, '\0');
        write("audio/" + clip + ".wav", b);
    }
};

// A fatal ASSERT cannot be used in a function that returns a value, so a failure is recorded here
// and a null pointer may be returned. Callers must check the pointer before using it.
std::unique_ptr<SdlRenderer> offscreen(const std::string& root) {
    std::string error;
    auto r = SdlRenderer::createOffscreen(root, &error);
    EXPECT_TRUE(r) << error;
    return r;
}

const Color kBlack{0, 0, 0, 1};

// Counts records in the process-wide log that contain the text. Earlier tests may have left
// matching records, so Log::clear has to run before the code whose messages are counted.
int logLines(const std::string& part) {
    return int(std::count_if(Log::records().begin(), Log::records().end(),
                             [&](const LogRecord& r) { return r.text.find(part) != std::string::npos; }));
}

// Used on both sides of a comparison where the order of the sounding clips does not matter but
// duplicates do.
Names sorted(Names v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Columns and rows holding text-coloured pixels.
struct Lit {
    // The starting values lie beyond any picture's edges, so the first lit pixel replaces all
    // four. While any() is false the bounds mean nothing and must not be used.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    bool any() const { return maxX >= 0; }
};
// Looks at green alone, so the text must be drawn in a colour with full green and nothing else in
// the frame may have any. The threshold of 100 takes in antialiased edge pixels that are about two
// fifths covered or more.
Lit litPixels(const Image& img) {
    Lit l;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (pixel(img, x, y).g > 100) {
                l.minX = std::min(l.minX, x), l.maxX = std::max(l.maxX, x);
                l.minY = std::min(l.minY, y), l.maxY = std::max(l.maxY, y);
            }
    return l;
}

}  // namespace

TEST(SdlRendererTest, RectsBlendAndRotate) {
    auto r = offscreen(kFixtures);
    ASSERT_TRUE(r);
    r->beginFrame(kBlack);
    // Quads are given by centre and size, so the red square spans x 100 to 300 and the blue one
    // 200 to 400. The samples at 150, 250 and 350 therefore hit red alone, the overlap and blue
    // alone.
    r->drawRect({200, 200, 200, 200, 0}, {1, 0, 0, 1});
    r->drawRect({300, 200, 200, 200, 0}, {0, 0, 1, 0.5f});
    // At 30 degrees a point 80 along the long side lies cos 30 * 80 = 69 across and sin 30 * 80 =
    // 40 down. The half length is 100, so (709, 540) is well inside. The point 95 straight to the
    // right is 47 away from the turned axis, beyond the half height of 20.
    r->drawRect({640, 500, 200, 40, 30}, {1, 1, 1, 1});
    r->drawRect({900, 500, 100, 100, 0}, {0, 1, 0, 7});  // alpha above 1 counts as opaque
    r->drawRect({1100, 500, 100, 100, 0}, {1, 1, 1, 0});
    r->endFrame();
    Image img = r->capture();
    ASSERT_EQ(img.width, kDesignWidth);
    ASSERT_EQ(img.height, kDesignHeight);
    struct Case {
        int x, y;
        Rgb want;
        const char* what;
    } cases[] = {
        {150, 200, {255, 0, 0}, "opaque red alone"},
        {250, 200, {128, 0, 128}, "half blue over red"},
        {350, 200, {0, 0, 128}, "half blue over black"},
        {450, 200, {0, 0, 0}, "outside both"},
        {640, 500, {255, 255, 255}, "rotated centre"},
        {640 + 69, 500 + 40, {255, 255, 255}, "long side turned clockwise"},
        {640 + 69, 500 - 40, {0, 0, 0}, "where a counter-clockwise turn would reach"},
        {640 + 95, 500, {0, 0, 0}, "where the unturned end was"},
        {900, 500, {0, 255, 0}, "clamped alpha"},
        {1100, 500, {0, 0, 0}, "zero alpha"},
    };
    // The name of each case is passed along, so a failure says which rule broke and not just which
    // coordinate.
    for (const Case& c : cases) expectPixel(img, c.x, c.y, c.want, c.what);
}

TEST(SdlRendererTest, AClipCutsPicturesAndRectsUntilItIsLiftedAndEveryFrameStartsWithout) {
    auto r = offscreen(kFixtures);
    ASSERT_TRUE(r);
    r->beginFrame(kBlack);
    // A ClipRect holds edges, not a size: left 100.5, top 100, right 300, bottom 200. The left
    // edge falls inside pixel 100, so the samples take 99 and 101 and leave the split pixel alone.
    ClipRect clip{100.5f, 100, 300, 200};
    r->setClip(&clip);
    r->drawRect({640, 360, 1280, 720, 0}, {1, 0, 0, 1});
    // The picture spans x 0 to 400 and y -50 to 350, which covers the clip completely. Yellow
    // inside the clip therefore proves the picture was drawn over the red, and black outside
    // proves both kinds of draw were cut.
    r->drawPicture("white", {200, 150, 400, 400, 0}, {1, 1, 0, 1});
    r->setClip(nullptr);
    r->drawRect({640, 600, 100, 100, 0}, {0, 1, 0, 1});
    r->endFrame();
    Image img = r->capture();
    expectPixel(img, 99, 150, {0, 0, 0}, "left of the clip");
    expectPixel(img, 301, 150, {0, 0, 0}, "right of the clip");
    expectPixel(img, 200, 99, {0, 0, 0}, "above the clip");
    expectPixel(img, 200, 201, {0, 0, 0}, "below the clip");
    expectPixel(img, 640, 360, {0, 0, 0}, "far outside");
    expectPixel(img, 200, 150, {255, 255, 0}, "the picture inside the clip");
    expectPixel(img, 101, 101, {255, 255, 0}, "the clip's corner");
    expectPixel(img, 640, 600, {0, 255, 0}, "drawn after the clip was lifted");
    // A clip left on at the end of a frame does not reach into the next one.
    r->beginFrame(kBlack);
    // This frame ends without setClip(nullptr). The point sampled afterwards, (10, 10), lies
    // outside the clip, so it would stay black if the clip reached into the next frame.
    r->setClip(&clip);
    r->endFrame();
    r->beginFrame(kBlack);
    r->drawRect({640, 360, 1280, 720, 0}, {0, 0, 1, 1});
    r->endFrame();
    expectPixel(r->capture(), 10, 10, {0, 0, 255}, "next frame");
}

TEST(SdlRendererTest, PicturesMirrorRotateAndTint) {
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    // The fixture is red on its left half and blue on its right; it is sampled left and right of
    // the centre, or above and below for quarter turns.
    struct Case {
        // A negative width mirrors left to right and a negative height turns the picture upside
        // down. The second leaves left and right alone, so its expected colours equal those of the
        // plain case.
        float w, h, rotation;
        Color tint;
        bool vertical;
        Rgb first, second;
        const char* what;
    } cases[] = {
        {128, 64, 0, {1, 1, 1, 1}, false, red, blue, "as drawn"},
        {-128, 64, 0, {1, 1, 1, 1}, false, blue, red, "mirrored"},
        {128, -64, 0, {1, 1, 1, 1}, false, red, blue, "flipped upside down"},
        {128, 64, 90, {1, 1, 1, 1}, true, red, blue, "quarter turn clockwise"},
        {128, 64, -90, {1, 1, 1, 1}, true, blue, red, "quarter turn back"},
        {128, 64, 0, {1, 1, 1, 0.5f}, false, {128, 0, 0}, {0, 0, 128}, "half alpha"},
        {128, 64, 0, {1, 1, 1, 4}, false, red, blue, "alpha clamped"},
        {128, 64, 0, {0, 1, 1, 1}, false, {0, 0, 0}, blue, "tint removes red"},
    };
    auto r = offscreen(kFixtures);
    ASSERT_TRUE(r);
    for (const Case& c : cases) {
        r->beginFrame(kBlack);
        r->drawPicture("split", {640, 360, c.w, c.h, c.rotation}, c.tint);
        r->endFrame();
        Image img = r->capture();
        // The long side is 128, so 32 from the centre is the middle of one coloured half, away
        // from the seam and from the edges. After a quarter turn the long side stands upright and
        // the offset moves to y.
        int dx = c.vertical ? 0 : 32, dy = c.vertical ? 32 : 0;
        expectPixel(img, 640 - dx, 360 - dy, c.first, std::string(c.what) + " first");
        expectPixel(img, 640 + dx, 360 + dy, c.second, std::string(c.what) + " second");
        // The picture reaches 64 from its centre at most along either axis, so points 100 away
        // must stay black. This catches a picture drawn too large or in the wrong place.
        expectPixel(img, 640 - 100, 360, {0, 0, 0}, std::string(c.what) + " left of it");
        expectPixel(img, 640, 360 - 100, {0, 0, 0}, std::string(c.what) + " above it");
    }
}

TEST(SdlRendererTest, PictureChecksNameTheAsset) {
    auto r = offscreen(kFixtures);
    ASSERT_TRUE(r);
    int w = 0, h = 0;
    std::string error;
    EXPECT_TRUE(r->checkPicture("split", error)) << error;
    // The size reported is the picture's own, 64 by 32, and does not depend on the size it is
    // drawn at.
    ASSERT_TRUE(r->pictureSize("split", w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);

    EXPECT_FALSE(r->checkPicture("duck", error));
    EXPECT_EQ(error, "picture 'duck': file not found");
    EXPECT_FALSE(r->pictureSize("duck", w, h));
    EXPECT_FALSE(r->checkPicture("broken", error));
    // rfind with start 0 matches at the very beginning or not at all, which makes it a prefix
    // test. The tail is the loading library's own wording and is left open.
    EXPECT_EQ(error.rfind("picture 'broken': cannot be read: ", 0), 0u) << error;

    // Drops whatever the checks above may have logged. The missing picture is then drawn in two
    // frames but must be reported once, since a game draws the same picture many times a second.
    Log::clear();
    for (int i = 0; i < 2; ++i) {
        r->beginFrame(kBlack);
        r->drawPicture("duck", {640, 360, 100, 100, 0}, {1, 1, 1, 1});
        r->endFrame();
    }
    expectPixel(r->capture(), 640, 360, {0, 0, 0}, "missing picture draws nothing");
    EXPECT_EQ(logLines("picture 'duck': file not found"), 1);
}

TEST(SdlRendererTest, SavedPngLoadsBackAsPicture) {
    TempAssets assets;
    // Rows from the top, three bytes to a pixel. The six colours all differ, so swapped channels,
    // rows or columns would show.
    Image dots{3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 10, 20, 30, 200, 100, 50}};
    std::string error;
    ASSERT_TRUE(savePng(dots, (assets.root / "art" / "dots.png").string(), &error)) << error;
    // Both failures must come back as false: an image without pixels, and a path whose folder does
    // not exist.
    EXPECT_FALSE(savePng(Image{}, (assets.root / "art" / "empty.png").string(), &error));
    EXPECT_FALSE(savePng(dots, (assets.root / "missing_dir" / "x.png").string(), &error));

    auto r = offscreen(assets.root.string());
    ASSERT_TRUE(r);
    int w = 0, h = 0;
    ASSERT_TRUE(r->pictureSize("dots", w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    r->beginFrame(kBlack);
    // The centre is chosen so that the picture covers x 100 to 103 and y 100 to 102 exactly. Each
    // source pixel then lands on one output pixel and no filtering mixes neighbours; a centre at
    // whole 101 would put the columns half a pixel off.
    r->drawPicture("dots", {101.5f, 101, 3, 2, 0}, {1, 1, 1, 1});
    r->endFrame();
    Image img = r->capture();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            Color want = dots.at(x, y);
            // Converting to int cuts the fraction off and can lose one, which the tolerance of
            // expectPixel covers.
            expectPixel(img, 100 + x, 100 + y, {int(want.r * 255), int(want.g * 255), int(want.b * 255)}, "png pixel");
        }
    // Reading outside the picture gives transparent black instead of failing or repeating the
    // edge. Row kDesignHeight is the first one past the bottom.
    EXPECT_EQ(img.at(-1, 0), (Color{0, 0, 0, 0}));
    EXPECT_EQ(img.at(0, kDesignHeight), (Color{0, 0, 0, 0}));
}

// Pixels handed in while the game runs (the camera's kept copy) draw by name as the art does, a
// second picture under the name replaces the first, and a dropped one draws nothing.
TEST(SdlRendererTest, PicturesMadeFromPixelsDrawByNameUntilDropped) {
    TempAssets assets;
    auto r = offscreen(assets.root.string());
    ASSERT_TRUE(r);
    Image dots{3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 10, 20, 30, 200, 100, 50}};
    // Draws and captures a whole frame on each call, so the steps below can compare the state
    // after making, replacing and dropping. The centre maps picture pixels one to one, as in the
    // PNG test.
    auto drawn = [&] {
        r->beginFrame(kBlack);
        r->drawPicture("kept", {101.5f, 101, 3, 2, 0}, {1, 1, 1, 1});
        r->endFrame();
        return r->capture();
    };
    ASSERT_TRUE(r->makePicture("kept", dots));
    int w = 0, h = 0;
    ASSERT_TRUE(r->pictureSize("kept", w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    Image img = drawn();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            Color want = dots.at(x, y);
            expectPixel(img, 100 + x, 100 + y, {int(want.r * 255), int(want.g * 255), int(want.b * 255)}, "made pixel");
        }

    // Same size as the first picture and 18 bytes, 3 * 2 * 3. Equal size matters here: a stale
    // texture could not be told by its dimensions, only by its colour.
    Image grey{3, 2, std::vector<std::uint8_t>(18, 128)};
    ASSERT_TRUE(r->makePicture("kept", grey));
    expectPixel(drawn(), 100, 100, {128, 128, 128}, "replaced pixel");

    // The temporary art folder has no file of this name, so once the pixels are dropped there is
    // nothing to fall back on and the size lookup must fail.
    r->dropPicture("kept");
    EXPECT_FALSE(r->pictureSize("kept", w, h));
    expectPixel(drawn(), 100, 100, {0, 0, 0}, "dropped picture");

    EXPECT_FALSE(r->makePicture("odd", Image{}));
    // A 4 by 4 picture needs 48 bytes and gets 3. It must be refused, because a copy by width and
    // height would read past the end of the buffer.
    EXPECT_FALSE(r->makePicture("short", Image{4, 4, {1, 2, 3}}));
}

TEST(ImageTest, ShrinksToAWidthAveragingThePixelsEachCovers) {
    // Two columns of two pixels each become one; the height follows the shape.
    Image four{
        4, 2, {0, 0, 0, 100, 100, 100, 10, 20, 30, 30, 40, 50, 200, 200, 200, 100, 100, 100, 250, 0, 0, 250, 0, 0}};
    // Halving the width halves the height too, so each result pixel averages a block of 2 by 2.
    // The right block has reds 10, 30, 250 and 250, which average 135; its greens 20, 40, 0, 0
    // give 15 and its blues 30, 50, 0, 0 give 20.
    Image two = four.shrunkTo(2);
    ASSERT_EQ(two.width, 2);
    ASSERT_EQ(two.height, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(two.rgb.begin(), two.rgb.end()),
              (std::vector<std::uint8_t>{100, 100, 100, 135, 15, 20}));
    // A picture as narrow already is kept as it is; a shape rounds to whole rows, at least one.
    EXPECT_EQ(four.shrunkTo(4).rgb, four.rgb);
    // A target wider than the picture does not enlarge it.
    EXPECT_EQ(four.shrunkTo(9).width, 4);
    Image wide{640 * 4, 3, std::vector<std::uint8_t>(std::size_t(640) * 4 * 3 * 3, 7)};
    // The shape asks for 3 * 640 / 2560 = 0.75 rows, which becomes one. The last column is checked
    // below because an averaging window that runs past the right edge would change it; with one
    // colour throughout, the average must stay that colour.
    Image shrunk = wide.shrunkTo(640);
    EXPECT_EQ(shrunk.width, 640);
    EXPECT_EQ(shrunk.height, 1);
    EXPECT_EQ(shrunk.rgb.size(), 640u * 3);
    EXPECT_EQ(shrunk.at(639, 0), wide.at(0, 0));
    Image tall{5, 3, std::vector<std::uint8_t>(45, 9)};
    // Here the shape asks for 3 * 2 / 5 = 1.2 rows, which rounds down to one.
    EXPECT_EQ(tall.shrunkTo(2).height, 1);
}

TEST(SdlRendererTest, TextAlignsAndWrapsInsideItsBox) {
    auto r = offscreen(kFixtures);
    ASSERT_TRUE(r);
    // The box spans x 340 to 940 around (640, 360). The expected positions further down are its
    // left edge, centre and right edge.
    const Quad box{640, 360, 600, 100, 0};
    auto draw = [&](const std::string& text, const Quad& q, TextAlign a) {
        r->beginFrame(kBlack);
        r->drawText(text, 32, q, a, {0, 1, 0, 1});
        r->endFrame();
        return litPixels(r->capture());
    };
    Lit left = draw("Scrub!", box, TextAlign::Left);
    Lit centre = draw("Scrub!", box, TextAlign::Center);
    Lit right = draw("Scrub!", box, TextAlign::Right);
    ASSERT_TRUE(left.any() && centre.any() && right.any());
    // The slack of 8 pixels allows for the blank margin a font leaves beside its glyphs, so the
    // test does not depend on exact glyph shapes.
    EXPECT_NEAR(left.minX, 340, 8);
    EXPECT_NEAR((centre.minX + centre.maxX) / 2, 640, 8);
    EXPECT_NEAR(right.maxX, 940, 8);
    EXPECT_NEAR((left.minY + left.maxY) / 2, 360, 12);
    // Alignment must move the text without changing its width, so the lit extent has to be the
    // same at both ends of the box.
    EXPECT_EQ(left.maxX - left.minX, right.maxX - right.minX);

    // This box is 200 wide, from 540 to 740, too narrow for the sentence at 32 points. The lit
    // height must exceed 64, which a single line cannot reach.
    Lit wrapped = draw("Scrub the tub until it shines", {640, 360, 200, 300, 0}, TextAlign::Center);
    EXPECT_GE(wrapped.minX, 540);
    EXPECT_LE(wrapped.maxX, 740);
    EXPECT_GT(wrapped.maxY - wrapped.minY, 2 * 32) << "expected several lines";

    Log::clear();
    // The first text drawn after the change is one already drawn with the old font in the same
    // box. It must vanish too, so a picture of the text kept from before may not be shown. The two
    // different texts share one log line.
    r->setFontPath("/nonexistent/font.ttf");
    EXPECT_FALSE(draw("Scrub!", box, TextAlign::Left).any());
    EXPECT_FALSE(draw("Again", box, TextAlign::Left).any());
    EXPECT_EQ(logLines("text is not drawn: font '/nonexistent/font.ttf'"), 1);
}

TEST(SdlRendererTest, CaptureHoldsTheLastFinishedFrame) {
    auto r = offscreen(kFixtures);
    ASSERT_TRUE(r);
    // Before the first endFrame there is no finished frame, and capture answers with an empty
    // image.
    EXPECT_TRUE(r->capture().empty());
    r->beginFrame({1, 0, 0, 1});
    r->endFrame();
    r->beginFrame({0, 0, 1, 1});
    r->drawRect({640, 360, 100, 100, 0}, {0, 1, 0, 1});
    // The second frame has been cleared and drawn into but not ended. Capture must still show the
    // red one, so drawing may not take place directly in the buffer that capture reads.
    expectPixel(r->capture(), 640, 360, {255, 0, 0}, "mid-frame capture");
    r->endFrame();
    Image img = r->capture();
    expectPixel(img, 640, 360, {0, 255, 0}, "new frame");
    expectPixel(img, 10, 10, {0, 0, 255}, "new clear colour");
}

TEST(SdlRendererTest, DrawsAgainAfterUnusedTexturesWereDropped) {
    auto r = offscreen(kFixtures);
    ASSERT_TRUE(r);
    // The same closure serves frames that use the picture and the text and frames that use
    // neither, so the idle stretch differs only in what is drawn.
    auto frame = [&](bool draw) {
        r->beginFrame(kBlack);
        if (draw) {
            r->drawPicture("split", {640, 360, 128, 64, 0}, {1, 1, 1, 1});
            r->drawText("Hi", 40, {200, 100, 300, 80, 0}, TextAlign::Center, {0, 1, 0, 1});
        }
        r->endFrame();
    };
    frame(true);
    // The idle frames have to outlast however long unused textures are kept. With too few, the
    // last frame would come from the caches and prove nothing about making the textures again.
    for (int i = 0; i < 1000; ++i) frame(false);
    frame(true);
    Image img = r->capture();
    // Left of the centre is the red half. The picture has no green, so any lit pixel found by
    // litPixels on the next line can come from the text alone.
    expectPixel(img, 640 - 32, 360, {255, 0, 0}, "picture after its raster was dropped");
    EXPECT_TRUE(litPixels(img).any()) << "text after its texture was dropped";
}

// The caches keep a few screens' pixels: what is let go to make room (a raster whose copies
// stand in for it, copies, whole pictures) is made again when drawn again, to the same pixels as a
// renderer that never let anything go. Each frame's picture is compared with a fresh renderer's.
TEST(SdlRendererTest, PicturesLetGoToMakeRoomDrawTheSameAgain) {
    TempAssets assets;
    for (const char* name : {"a", "b", "c"})
        assets.write(
            std::string("art/") + name + ".svg",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="280" viewBox="0 0 400 280">)svg"
            R"svg(<defs><linearGradient id="g"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#00f"/>)svg"
            R"svg(</linearGradient></defs><rect x="4" y="4" width="392" height="272" rx="40" fill="url(#g)" opacity=")svg" +
                std::string(name[0] == 'a' ? "1" : "0.8") +
                R"svg("/><circle cx="200" cy="140" r="90" fill="#0c0"/></svg>)svg");
    // A picture with the place it is drawn at. Tints are left white, so the frames differ in size,
    // place and turn alone.
    struct Draw {
        const char* picture;
        Quad at;
    };
    using Frame = std::vector<Draw>;
    // The order of the frames is the test: one renderer runs through them in sequence, so each
    // starts with the caches the frame before left. Reordering or dropping one changes what has to
    // be made again. The size 990 by 693 is 1% below 1000 by 700, so the copy made for the larger
    // size does not fit it.
    const Frame frames[] = {
        {{"a", {640, 360, 1000, 700, 0}}},
        // Each fills most of the caches' room: what the frame before drew goes.
        {{"b", {640, 360, 1100, 700, 0}}},
        {{"c", {600, 300, 1200, 690, 0}}},
        // Drawn again at the size of its copy, and at a size only its raster gives.
        {{"a", {640, 360, 1000, 700, 0}}},
        {{"a", {640, 360, 990, 693, 0}}, {"b", {300, 200, 200, 140, 0}}},
        // A small copy drawn in every frame while the big ones push its raster out, then a size
        // of its own again, turned, and mirrored.
        {{"b", {300, 200, 200, 140, 0}}, {"c", {700, 400, 1150, 700, 0}}},
        {{"b", {300, 200, 200, 140, 0}}, {"a", {700, 400, 1150, 700, 0}}},
        {{"b", {300, 200, 210, 147, 0}}, {"b", {900, 500, 200, 140, 30}}, {"b", {900, 200, -200, 140, 0}}},
    };
    // All pictures of the frame are prepared before any is drawn, so several can be asked for at
    // once and compete for the same room.
    auto draw = [](SdlRenderer& r, const Frame& f) {
        r.beginFrame({0.2f, 0.3f, 0.4f, 1});
        for (const Draw& d : f) r.preparePicture(d.picture, d.at, {1, 1, 1, 1});
        for (const Draw& d : f) r.drawPicture(d.picture, d.at, {1, 1, 1, 1});
        r.endFrame();
        return r.capture();
    };
    auto kept = offscreen(assets.root.string());
    ASSERT_TRUE(kept);
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        Image got = draw(*kept, frames[i]);
        // A renderer made for this one frame has empty caches, so its result cannot depend on
        // earlier frames.
        auto fresh = offscreen(assets.root.string());
        ASSERT_TRUE(fresh);
        Image want = draw(*fresh, frames[i]);
        // Two empty images would compare equal, so the comparison below means something only when
        // the reference holds pixels.
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(got.rgb == want.rgb) << "frame " << i;
    }
}

// Turned and mirrored pictures are drawn from copies at their drawn size (SDL would scale them
// anew at every draw): the pixels are still those SDL draws from the picture itself, at every
// size of a pulse, whether the copy is new or kept from a frame before, tinted and clipped too.
TEST(SdlRendererTest, TurnedAndMirroredPicturesDrawAsFromThePictureItself) {
    TempAssets assets;
    {
        // The picture is built from code so that its alpha and colours change from pixel to pixel;
        // flat areas would hide small errors in sampling.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 90, 60, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(s);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                // The left 8 columns and the top 6 rows are fully transparent, which makes the
                // picture lopsided so that mirroring and turning show. Elsewhere x + y runs from
                // 14 to 148, so alpha runs from 241 down to 107 and every visible pixel is
                // blended.
                Uint32 a = x < 8 || y < 6 ? 0 : 255 - (x + y) % 200;
                // The pitch is in bytes and is divided by 4 to index whole 32-bit pixels. Red
                // reaches 255 at the last column, 89 * 255 / 89, and green at the last row. Alpha
                // is shifted to the top byte to match ARGB8888.
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = a << 24 | Uint32(x * 255 / 89) << 16 |
                                                                        Uint32(y * 255 / 59) << 8 |
                                                                        Uint32((x * y) % 256);
            }
        ASSERT_EQ(IMG_SavePNG(s, (assets.root / "art" / "grad.png").string().c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(s);
    }
    // One drawPicture call with the clip that applies to it. The clip is kept as an SDL_Rect
    // because the reference needs that form; the renderer under test gets it converted to edges.
    struct Draw {
        Quad at;
        Color tint;
        std::optional<SDL_Rect> clip;
    };
    const Color plain{1, 1, 1, 1};
    // One frame each; sizes come back as a pulse's do, and most are not whole pixels.
    const std::vector<std::vector<Draw>> frames = {
        {{{400, 300, 212.45f, 141.3f, -18}, plain, {}}},
        {{{400, 300, 218.9f, 145.6f, -18}, plain, {}}, {{800, 300, -150.2f, 100.7f, 0}, plain, {}}},
        {{{400, 300, 212.8f, 141.9f, -18}, plain, {}}, {{800, 300, -150.2f, 100.7f, 0}, plain, {}}},
        {{{400, 300, 212.45f, 141.3f, -18}, plain, {}}, {{800, 300, 150.6f, -100.2f, 33}, plain, {}}},
        {{{400.5f, 299.5f, 90, 60, 12}, plain, {}}, {{800, 300, -151, -101, 90}, plain, {}}},
        {{{400, 300, 230.3f, 153.5f, 200}, {1, 0.6f, 0.3f, 0.5f}, {}},
         {{800, 300, -180.7f, 120.1f, -7.5f}, {0.5f, 1, 1, 1}, {}}},
        {{{400, 300, 212.45f, 141.3f, -18}, plain, SDL_Rect{330, 250, 90, 70}},
         {{800, 300, -150.2f, 100.7f, 0}, plain, SDL_Rect{700, 320, 200, 100}}},
    };
    // These bytes are used as they are for the reference and divided by 255 for the renderer, so
    // both clear to the same colour.
    const Uint8 clear[3] = {51, 102, 153};

    // SDL's own software renderer drawing the picture itself.
    SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    // SDL's software renderer must be given a surface, but drawing goes to a target texture, so a
    // single pixel is enough. The pixel comparison depends on the reference and the offscreen
    // renderer rounding alike.
    SDL_Renderer* sdl = one ? SDL_CreateSoftwareRenderer(one) : nullptr;
    ASSERT_TRUE(sdl) << SDL_GetError();
    SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kDesignWidth,
                                            kDesignHeight);
    SDL_Surface* loaded = IMG_Load((assets.root / "art" / "grad.png").string().c_str());
    SDL_Texture* picture = loaded ? SDL_CreateTextureFromSurface(sdl, loaded) : nullptr;
    ASSERT_TRUE(target && picture) << SDL_GetError();
    // Filtering and blending are set explicitly because they decide every pixel of a scaled, half
    // transparent picture. A different mode here would fail frames that are drawn correctly.
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    // Clamps before scaling so that a tint outside 0..1 cannot wrap in the Uint8. A tint of 0.6
    // becomes 153 and 0.5 becomes 128.
    auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    // Draws one frame straight through SDL and reads it back. The texture and renderer are shared
    // by all frames, so clip and colour modulation are set again for each draw; otherwise those of
    // the draw before would carry over.
    auto expected = [&](const std::vector<Draw>& frame) {
        SDL_SetRenderTarget(sdl, target);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, clear[0], clear[1], clear[2], 255);
        SDL_RenderClear(sdl);
        for (const Draw& d : frame) {
            SDL_RenderSetClipRect(sdl, d.clip ? &*d.clip : nullptr);
            SDL_SetTextureColorMod(picture, byte(d.tint.r), byte(d.tint.g), byte(d.tint.b));
            SDL_SetTextureAlphaMod(picture, byte(d.tint.a));
            // SDL takes a positive size and a separate flip, while a Quad carries mirroring in its
            // sign. A width of -150.2 becomes 150.2 with a horizontal flip, around the same
            // centre.
            const float w = std::fabs(d.at.w), h = std::fabs(d.at.h);
            SDL_FRect dst{d.at.cx - w / 2, d.at.cy - h / 2, w, h};
            int flip = (d.at.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (d.at.h < 0 ? SDL_FLIP_VERTICAL : 0);
            // The null centre makes SDL turn the picture around the middle of dst, which is the
            // Quad's own centre.
            SDL_RenderCopyExF(sdl, picture, nullptr, &dst, d.at.rotation, nullptr, SDL_RendererFlip(flip));
        }
        Image img{kDesignWidth, kDesignHeight, std::vector<std::uint8_t>(std::size_t(kDesignWidth) * kDesignHeight * 3)};
        // Reads the current render target, packed as three bytes a pixel with rows of width * 3,
        // the same layout as Image. A different row length would shift every line against the
        // renderer's capture.
        EXPECT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGB24, img.rgb.data(), kDesignWidth * 3), 0);
        return img;
    };

    auto r = offscreen(assets.root.string());
    ASSERT_TRUE(r);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        r->beginFrame({clear[0] / 255.f, clear[1] / 255.f, clear[2] / 255.f, 1});
        for (const Draw& d : frames[i]) {
            // SDL_Rect has a size, ClipRect has edges: {330, 250, 90, 70} becomes 330, 250, 420,
            // 320. The value is declared outside the call so that it still exists while the
            // picture is drawn.
            ClipRect c = d.clip ? ClipRect{float(d.clip->x), float(d.clip->y), float(d.clip->x + d.clip->w),
                                           float(d.clip->y + d.clip->h)}
                                : ClipRect{};
            r->setClip(d.clip ? &c : nullptr);
            r->drawPicture("grad", d.at, d.tint);
        }
        r->endFrame();
        Image want = expected(frames[i]);
        Image got = r->capture();
        ASSERT_EQ(got.rgb.size(), want.rgb.size());
        // Compared byte for byte with no tolerance. The frames share one renderer, so later ones
        // may draw from copies kept by earlier ones, which is where a wrongly matched size would
        // show.
        EXPECT_TRUE(got.rgb == want.rgb) << "frame " << i;
    }
    // The textures belong to the renderer and go before it, and the one-pixel surface goes last
    // because the renderer was created on it.
    SDL_DestroyTexture(picture);
    SDL_FreeSurface(loaded);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(one);
}

TEST(SdlRendererTest, RasterSizesStepUpAndCap) {
    // Up to the cap the result is at least the size needed, so a raster is not stretched: 100
    // gives 112 and 513 gives 640. Rounding up in steps lets nearby sizes share a raster. Zero and
    // NAN give the smallest size of 16, and anything beyond 2048 is held there, so 9000 is drawn
    // enlarged.
    struct Case {
        float needed;
        int want;
    } cases[] = {{0, 16},    {NAN, 16},  {1, 16},    {16, 16},     {17, 32},
                 {100, 112}, {512, 512}, {513, 640}, {2047, 2048}, {9000, 2048}};
    for (const Case& c : cases) EXPECT_EQ(SdlRenderer::rasterSize(c.needed), c.want) << c.needed;
}

// A window resized to another shape is drawn at its new pixels, the screen widened on its long
// side, and what it shows is what the window shows, by both window renderers.
TEST(SdlRendererTest, AResizedWindowIsDrawnAtItsNewShape) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Both window renderers go through the same steps, and SCOPED_TRACE adds the kind to any
    // failure inside the loop.
    for (const char* kind : {"software", "gl"}) {
        SCOPED_TRACE(kind);
        ::setenv("SCRUB_WINDOW_RENDERER", kind, 1);
        std::string error;
        // The environment variable is read while the window is created. It is removed right after,
        // before the ASSERT can leave the test, so a failure here does not change which renderer
        // later tests get.
        auto r = SdlRenderer::createWindow(kFixtures, &error);
        ::unsetenv("SCRUB_WINDOW_RENDERER");
        ASSERT_TRUE(r) << error;
        // The three shapes are 21:9, 4:3 and 16:9. None of them needs bars, so the blue background
        // has to reach the corner at (3, 3) in each.
        for (auto [w, h] : {std::pair{1050, 450}, std::pair{800, 600}, std::pair{1280, 720}}) {
            SDL_SetWindowSize(r->window(), w, h);
            SDL_PumpEvents();
            // Resizing the window does not by itself change the view. The events are pumped first,
            // and followWindow then takes over the new size, before the frame that should use it.
            r->followWindow();
            ScreenView v = r->view();
            ASSERT_EQ(v, ScreenView::fit(w, h)) << w << "x" << h;
            r->beginFrame({0, 0, 1, 1});
            // The square is centred 30 units from the virtual corner and is 60 wide, so it just
            // touches the corner. At 800 by 600 the scale is 0.625, which still leaves about 37
            // pixels, enough to contain the sample 3 pixels in.
            r->drawRect({float(v.width) - 30, float(v.height) - 30, 60, 60, 0}, {1, 0, 0, 1});
            r->endFrame();
            // captureScreen returns what the window shows at the window's own size, so the samples
            // below use window pixels and not virtual units.
            Image shown = r->captureScreen();
            ASSERT_EQ(shown.width, w);
            ASSERT_EQ(shown.height, h);
            expectPixel(shown, w - 3, h - 3, {255, 0, 0}, "the corner of the screen");
            expectPixel(shown, 3, 3, {0, 0, 255}, "the other corner, no bar");
        }
    }
}

// A window whose kept frames (or every texture) are gone shows and updates nothing from them; the
// next frame is drawn whole, SVG and PNG pictures and text made anew, by both window renderers.
TEST(SdlRendererTest, LostContentsAreDrawnWholeAgain) {
    TempAssets assets;
    std::filesystem::copy_file(kFixtures + "/art/split.svg", assets.root / "art" / "split.svg");
    // A picture with a file in PNG format beside the SVG one, so that both ways of loading are
    // gone through again after the loss.
    Image dots{2, 1, {0, 255, 0, 0, 255, 0}};
    std::string error;
    ASSERT_TRUE(savePng(dots, (assets.root / "art" / "dots.png").string(), &error)) << error;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const char* kind : {"software", "gl"}) {
        SCOPED_TRACE(kind);
        ::setenv("SCRUB_WINDOW_RENDERER", kind, 1);
        auto r = SdlRenderer::createWindow(assets.root.string(), &error);
        ::unsetenv("SCRUB_WINDOW_RENDERER");
        ASSERT_TRUE(r) << error;
        // Draws the same three things each time. With identical input, any difference from the
        // first capture must come from contents that were not restored.
        auto draw = [&r] {
            r->beginFrame(kBlack);
            r->drawPicture("split", {640, 360, 128, 64, 0}, {1, 1, 1, 1});
            r->drawPicture("dots", {200, 200, 40, 20, 0}, {1, 1, 1, 1});
            r->drawText("Hello", 40, {900, 500, 300, 80, 0}, TextAlign::Center, {1, 1, 1, 1});
            r->endFrame();
        };
        draw();
        const Image drawn = r->capture();
        // Guards the equality check further down, which two empty captures would pass.
        ASSERT_FALSE(drawn.empty());
        // The milder loss comes first. Its last step draws and presents a whole frame, which gives
        // the second round contents to lose.
        for (bool everyTexture : {false, true}) {
            SCOPED_TRACE(everyTexture ? "the device was reset" : "the render targets were reset");
            r->contentsLost(everyTexture);
            EXPECT_FALSE(r->present());
            EXPECT_TRUE(r->capture().empty());
            PixelRect part{0, 0, 100, 100};
            // A partial update keeps the rest of the frame from before, which no longer exists, so
            // it must be refused. No frame was started by the refusal, and draw() can begin its
            // own without an endFrame in between.
            EXPECT_FALSE(r->beginUpdate(&part, 1, kBlack));
            draw();
            EXPECT_TRUE(r->present());
            // The redrawn frame must match the first one exactly, with no tolerance for text or
            // filtered pictures.
            EXPECT_EQ(r->capture().rgb, drawn.rgb);
        }
    }
}

// Rows of ink (dark pixels on white) with blank rows between them: the text's lines.
int inkLines(const Image& img) {
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < img.height; ++y) {
        bool ink = false;
        // Text is black on white, so one channel is enough to tell ink. The scan of a row stops at
        // the first dark pixel, since one is all that counts.
        for (int x = 0; x < img.width && !ink; ++x) ink = img.at(x, y).r < 0.5f;
        // A line is counted on its first inked row. inLine then holds the count still until a
        // blank row ends the band.
        if (ink && !inLine) ++lines;
        inLine = ink;
    }
    return lines;
}

// A font's glyphs do not grow in step with its point size: text is broken into the lines its own
// size gives at every output scale and at every scale its widget is drawn at (a popup growing in),
// so it stays in its box on a small or large screen and while the popup grows.
TEST(SdlRendererTest, BreaksTextIntoTheSameLinesAtEveryScale) {
    // The texts cover different reasons to break: a long paragraph, a shorter one at a larger
    // size, and one with a forced newline and a word that nearly fills or exceeds its narrow box.
    struct Text {
        const char* text;
        int points;
        float width;
    } texts[] = {
        {"Scrubtopia is free because it shows a few ads. It also counts which screens are played, so we can make "
         "it better. Nothing is collected until you agree, and you can change your mind any time in the settings.",
         28, 700},
        {"Watch a short video to get a surprise? Or try again later, when the grown-up says yes.", 34, 520},
        {"Longlonglonglongword and\nsecond line", 30, 180},
    };
    // Output sizes from half the design size up to 2.6 times it, one of them 4:3. The same point
    // size is rasterised at a different pixel size on each, which is where glyph widths stop being
    // proportional.
    struct Shape {
        int w, h;
    } shapes[] = {{640, 360}, {640, 480}, {1024, 576}, {1280, 720}, {1920, 1080}, {3328, 1872}};
    const float scales[] = {1, 0.71f, 0.45f};
    std::string error;
    // This renderer has the design size and serves as the reference for all shapes.
    auto design = SdlRenderer::createOffscreen(kFixtures, &error);
    ASSERT_TRUE(design) << error;
    // The point size stays as it is and the scale is passed beside it, while the box width is
    // multiplied by the scale. Wrapping has to be decided at the unscaled size; measuring the
    // small glyphs against the small box could move a word to another line.
    auto draw = [](SdlRenderer& r, const Text& t, float scale) {
        const ScreenView v = r.view();
        r.beginFrame({1, 1, 1, 1});
        r.drawScaledText(t.text, t.points, scale, {float(v.width) / 2, float(v.height) / 2, t.width * scale, 10, 0},
                         TextAlign::Center, {0, 0, 0, 1});
        r.endFrame();
        return inkLines(r.capture());
    };
    for (const Shape& shape : shapes) {
        auto r = SdlRenderer::createOffscreen(kFixtures, &error, {}, shape.w, shape.h);
        ASSERT_TRUE(r) << error;
        for (const Text& t : texts) {
            int dw = 0, dh = 0, w = 0, h = 0;
            // Both renderers report sizes in virtual units, so a screen of 3328 by 1872 and one of
            // 640 by 360 can be compared directly. For 28 points the height may differ by 14, well
            // under one line.
            ASSERT_TRUE(design->textSize(t.text, t.points, t.width, TextAlign::Center, dw, dh));
            ASSERT_TRUE(r->textSize(t.text, t.points, t.width, TextAlign::Center, w, h));
            // One line more or less is a whole line's height; rounding is a pixel or two per line.
            EXPECT_NEAR(h, dh, t.points / 2.f) << shape.w << "x" << shape.h << ": " << t.text;
            // Half the point size is allowed beyond the wrapping width, since rounding at the
            // output's scale can make a line slightly wider than its box.
            EXPECT_LE(w, t.width + t.points / 2.f) << shape.w << "x" << shape.h << ": " << t.text;
            const int lines = draw(*design, t, 1);
            // With a single line the comparison below would hold without any wrapping being
            // tested.
            ASSERT_GE(lines, 2) << t.text;
            // Small combinations are skipped. At 640 by 360 the view's scale is 0.5, so 28 points
            // at 0.71 come to 9.9 pixels and are left out, while 34 points at 0.71 come to 12.1
            // and are counted.
            for (float scale : scales) {
                // Below some 10 pixels a line's blank rows run together.
                if (float(t.points) * scale * r->view().scale < 10) continue;
                EXPECT_EQ(draw(*r, t, scale), lines) << shape.w << "x" << shape.h << " at " << scale << ": " << t.text;
            }
        }
    }
}

// At another shape the frame is the output's size, drawn at its own pixels: virtual points land
// where the view puts them, clips and updated areas with them, and beyond 21:9 bars stay black.
TEST(SdlRendererTest, DrawsAtTheOutputsPixelsForEachShape) {
    // The sizes give view scales of 1.5, 0.8 and 1.25. The first two fill the output; the last
    // shows 1680 units as 2100 pixels and leaves bars of 550 on both sides.
    struct Case {
        const char* shape;
        int w, h;
    } cases[] = {{"21:9", 2520, 1080}, {"4:3", 1024, 768}, {"32:9", 3200, 900}};
    for (const Case& c : cases) {
        std::string error;
        auto r = SdlRenderer::createOffscreen(kFixtures, &error, {}, c.w, c.h);
        ASSERT_TRUE(r) << error;
        // Needed for the beginUpdate further down, which redraws part of the finished frame.
        r->allowUpdates(true);
        const ScreenView v = r->view();
        ASSERT_EQ(v, ScreenView::fit(c.w, c.h));
        r->beginFrame({0, 0, 1, 1});
        // A square at the virtual screen's top-right corner, and a picture cut by a clip.
        r->drawRect({float(v.width) - 20, 20, 40, 40, 0}, {1, 0, 0, 1});
        // The clip is the left half of the virtual screen. The picture is 200 wide and centred, so
        // its left half is drawn and its right half is cut, and one sample is taken 50 units to
        // each side.
        ClipRect clip{0, 0, float(v.width) / 2, float(v.height)};
        r->setClip(&clip);
        r->drawPicture("white", {float(v.width) / 2, float(v.height) / 2, 200, 200, 0}, {0, 1, 0, 1});
        r->setClip(nullptr);
        r->endFrame();
        Image img = r->capture();
        ASSERT_EQ(img.width, c.w) << c.shape;
        ASSERT_EQ(img.height, c.h) << c.shape;
        // Takes the output pixel that contains a virtual point, hence floor and not rounding. On
        // 32:9 the point (1675, 5) lies at 550 + 1675 * 1.25 = 2643.75 and 6.25, which is pixel
        // (2643, 6).
        auto at = [&](float x, float y) {
            Vec2 o = v.toOutput({x, y});
            return Vec2{std::floor(o.x), std::floor(o.y)};
        };
        // The square reaches 40 units in from the corner. One point is 5 units in and red; the
        // other is 45 units in, just past the square, and shows the background, so a square drawn
        // at a wrong scale fails one of the two.
        Vec2 corner = at(float(v.width) - 5, 5), past = at(float(v.width) - 45, 45);
        expectPixel(img, int(corner.x), int(corner.y), {255, 0, 0}, c.shape);
        expectPixel(img, int(past.x), int(past.y), {0, 0, 255}, c.shape);
        Vec2 left = at(float(v.width) / 2 - 50, float(v.height) / 2),
             right = at(float(v.width) / 2 + 50, float(v.height) / 2);
        expectPixel(img, int(left.x), int(left.y), {0, 255, 0}, c.shape);
        expectPixel(img, int(right.x), int(right.y), {0, 0, 255}, c.shape);
        // Bars are outside the virtual screen and stay black although the frame was cleared to
        // blue. Without bars the pixel at the very edge must have the background's colour.
        if (v.barred()) {
            expectPixel(img, 1, c.h / 2, {0, 0, 0}, c.shape);
            expectPixel(img, c.w - 2, c.h / 2, {0, 0, 0}, c.shape);
        } else {
            expectPixel(img, 1, c.h - 2, {0, 0, 255}, c.shape);
        }
        // Updating part of the screen redraws that part at the output's pixels only.
        PixelRect area{0, 0, 100, 100};
        ASSERT_TRUE(r->beginUpdate(&area, 1, {1, 1, 0, 1})) << c.shape;
        // This green square lies outside the updated area. Its corner must still be red
        // afterwards, which shows that drawing during an update is confined to the area given.
        r->drawRect({float(v.width) - 20, 20, 40, 40, 0}, {0, 1, 0, 1});
        r->endFrame();
        img = r->capture();
        Vec2 inside = at(50, 50);
        expectPixel(img, int(inside.x), int(inside.y), {255, 255, 0}, c.shape);
        expectPixel(img, int(corner.x), int(corner.y), {255, 0, 0}, c.shape);
    }
}

TEST(ScreenViewTest, EachShapeShowsTheDesignAreaWidenedOnItsLongSide) {
    // The first two numbers are the output in pixels. The rest is the expected view: the size of
    // the virtual screen, the pixels per virtual unit, and the pixels between the output's edge
    // and the virtual screen's.
    struct Case {
        const char* shape;
        int outW, outH;
        int width, height;  // the virtual screen
        float scale, offX, offY;
    } cases[] = {
        {"16:9", 1280, 720, 1280, 720, 1, 0, 0},
        {"16:9 high-DPI", 2560, 1440, 1280, 720, 2, 0, 0},
        {"4:3", 1024, 768, 1280, 960, 0.8f, 0, 0},
        {"4:3 larger", 1280, 960, 1280, 960, 1, 0, 0},
        {"20:9", 2400, 1080, 1600, 720, 1.5f, 0, 0},
        {"21:9", 2520, 1080, 1680, 720, 1.5f, 0, 0},
        {"16:10", 1280, 800, 1280, 800, 1, 0, 0},
        // 1366/768 is a hair wider than 16:9: an even width, the rest cut off top and bottom.
        {"1366x768", 1366, 768, 1280, 720, 1366 / 1280.f, 0, (768 - 720 * 1366 / 1280.f) / 2},
        // Beyond 21:9 and 4:3: the extreme, between bars.
        {"32:9", 3200, 900, 1680, 720, 1.25f, 550, 0},
        {"square", 960, 960, 1280, 960, 0.75f, 0, 120},
        {"portrait", 412, 915, 1280, 960, 412 / 1280.f, 0, (915 - 960 * 412 / 1280.f) / 2},
    };
    for (const Case& c : cases) {
        // For 1366 by 768 the scale 1366 / 1280 makes 720 units 768.375 pixels high, so offY is
        // -0.1875: the screen overhangs slightly instead of leaving a bar. For 412 by 915 the 960
        // units take 309 pixels, which leaves (915 - 309) / 2 = 303 above and below.
        ScreenView v = ScreenView::fit(c.outW, c.outH);
        EXPECT_EQ(v.width, c.width) << c.shape;
        EXPECT_EQ(v.height, c.height) << c.shape;
        EXPECT_NEAR(v.scale, c.scale, 1e-5) << c.shape;
        EXPECT_NEAR(v.offX, c.offX, 0.01) << c.shape;
        EXPECT_NEAR(v.offY, c.offY, 0.01) << c.shape;
        // Only a positive offset counts as a bar. The slightly negative one of 1366 by 768 must
        // not.
        EXPECT_EQ(v.barred(), c.offX > 0 || c.offY > 0) << c.shape;
        // The design area lies centred on the virtual screen, whole.
        Vec2 o = v.designOrigin();
        // At 20:9 the virtual screen is 1600 wide, so the design area starts 160 units in. A
        // negative origin would mean that part of it lies off the screen.
        EXPECT_EQ(o.x, (c.width - kDesignWidth) / 2.f) << c.shape;
        EXPECT_GE(o.x, 0) << c.shape;
        EXPECT_GE(o.y, 0) << c.shape;
        // Output and virtual points map onto each other both ways.
        for (Vec2 p : {Vec2{0, 0}, Vec2{float(c.outW) / 2, float(c.outH) / 2}, Vec2{float(c.outW), float(c.outH)}}) {
            // The points include the output's corners, which lie in the bars on the extreme
            // shapes. At 32:9 the left edge maps to (0 - 550) / 1.25 = -440 and must come back as
            // 0, so the mapping may not clamp to the screen.
            Vec2 back = v.toOutput(v.toVirtual(p));
            EXPECT_NEAR(back.x, p.x, 0.01) << c.shape;
            EXPECT_NEAR(back.y, p.y, 0.01) << c.shape;
        }
        Vec2 centre = v.toVirtual({float(c.outW) / 2, float(c.outH) / 2});
        EXPECT_NEAR(centre.x, c.width / 2.f, 0.01) << c.shape;
        EXPECT_NEAR(centre.y, c.height / 2.f, 0.01) << c.shape;
    }
    // No output yet: the design size as it is.
    EXPECT_EQ(ScreenView::fit(0, 0), ScreenView{});
}

TEST(SdlEventSourceTest, MapsPointerKeysAndLifecycle) {
    auto r = offscreen(kFixtures);
    ASSERT_TRUE(r);
    SdlEventSource source(*r);
    using K = InputEvent::Kind;
    // SDL_Event is a union, and motion and button events keep their coordinates in different
    // members, so the member to fill depends on the type. The zeroed start leaves every other
    // field defined.
    auto mouse = [](Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
        }
        return e;
    };
    // SDL gives finger positions as fractions of the window. On the design screen of 1280 by 720
    // the pair 0.5 and 0.25 means the point (640, 180).
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1, e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
        return e;
    };
    auto key = [](SDL_Keycode sym, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym, e.key.keysym.scancode = code, e.key.repeat = repeat;
        return e;
    };
    auto plain = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    // A window event that reports focus. It comes last in the lifecycle steps, after the
    // foreground event, and must not report the return a second time.
    SDL_Event focus = plain(SDL_WINDOWEVENT);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // The steps run in order through one source and depend on the state earlier ones leave behind:
    // which button or finger holds the pointer, and whether the app is in the background. A held
    // pointer shuts out others, so the finger pressed during a mouse drag gives nothing, and a
    // move with no press is not reported.
    struct Step {
        SDL_Event in;
        std::vector<InputEvent> want;
        const char* what;
    } steps[] = {
        {mouse(SDL_MOUSEBUTTONDOWN, 100, 200), {{K::PointerDown, {100, 200}}}, "left press"},
        {mouse(SDL_MOUSEMOTION, 110, 210), {{K::PointerMove, {110, 210}}}, "drag"},
        {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), {}, "finger while the mouse is down"},
        {mouse(SDL_MOUSEBUTTONUP, 120, 220), {{K::PointerUp, {120, 220}}}, "release"},
        {mouse(SDL_MOUSEMOTION, 130, 230), {}, "hover"},
        {mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), {}, "right button"},
        {mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), {}, "mouse made from a touch"},
        {finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), {{K::PointerDown, {640, 180}}}, "first finger"},
        {finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), {}, "second finger"},
        {finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), {}, "second finger moves"},
        {finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), {{K::PointerMove, {640, 360}}}, "first finger moves"},
        {finger(SDL_FINGERUP, 7, 1, 1), {{K::PointerUp, {1280, 720}}}, "first finger lifts"},
        {key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), {{K::Back, {}}}, "escape"},
        {key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1), {}, "escape held"},
        {key(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK), {{K::Back, {}}}, "system back"},
        {key(SDLK_a, SDL_SCANCODE_A), {}, "other key"},
        {plain(SDL_APP_WILLENTERBACKGROUND), {{K::Background, {}}}, "going to background"},
        {plain(SDL_APP_DIDENTERBACKGROUND), {}, "in background already"},
        {plain(SDL_APP_DIDENTERFOREGROUND), {{K::Foreground, {}}}, "back in foreground"},
        {focus, {}, "focus after foreground"},
        {plain(SDL_QUIT), {{K::Quit, {}}}, "quit"},
    };
    for (const Step& s : steps) {
        // A new list for each step, so that it holds just what this one event produced.
        std::vector<InputEvent> got;
        source.translate(s.in, got);
        // Fatal, because the loop below indexes both lists by the same position.
        ASSERT_EQ(got.size(), s.want.size()) << s.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, s.want[i].kind) << s.what;
            EXPECT_EQ(got[i].pos, s.want[i].pos) << s.what;
        }
    }
}

// An uncovered, resized or shown window wants its last frame shown again; reset render targets
// want a frame drawn anew, a reset device one with every texture made anew. The most since the
// last ask counts, and asking forgets it.
TEST(SdlEventSourceTest, SaysWhatTheWindowNeedsShownAgain) {
    auto r = offscreen(kFixtures);
    ASSERT_TRUE(r);
    SdlEventSource source(*r);
    using R = SdlEventSource::Redraw;
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    auto plain = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    const SDL_Event exposed = window(SDL_WINDOWEVENT_EXPOSED), targets = plain(SDL_RENDER_TARGETS_RESET),
                    device = plain(SDL_RENDER_DEVICE_RESET);
    // The wishes are ordered None, Show, Draw, DrawAll. A weaker one that arrives later must not
    // lower a stronger one, as with reset targets followed by an exposed window, and a stronger
    // one must raise it, as with the device reset last.
    struct Case {
        std::vector<SDL_Event> in;
        R want;
        const char* what;
    } cases[] = {
        {{}, R::None, "nothing"},
        {{window(SDL_WINDOWEVENT_ENTER), window(SDL_WINDOWEVENT_MOVED)}, R::None, "the pointer in, a move"},
        {{exposed}, R::Show, "uncovered"},
        {{window(SDL_WINDOWEVENT_SIZE_CHANGED)}, R::Show, "resized"},
        {{window(SDL_WINDOWEVENT_SHOWN), window(SDL_WINDOWEVENT_RESTORED)}, R::Show, "shown and restored"},
        {{targets}, R::Draw, "render targets reset"},
        {{targets, exposed}, R::Draw, "targets reset, then uncovered"},
        {{device, targets, exposed}, R::DrawAll, "device reset, then the rest"},
        {{exposed, device}, R::DrawAll, "uncovered, then the device reset"},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> events;
        for (const SDL_Event& e : c.in) source.translate(e, events);
        // None of these events is input for the game; they change the redraw state alone.
        EXPECT_TRUE(events.empty()) << c.what;
        EXPECT_EQ(source.takeRedraw(), c.want) << c.what;
        // A second question with no event in between must answer None, or the caller would redraw
        // without end.
        EXPECT_EQ(source.takeRedraw(), R::None) << c.what << ", asked again";
    }
}

// The mouse and a finger land on the virtual screen of the window's shape, where the frame shows
// that point: no bars from 4:3 to 21:9, the extreme between bars beyond.
TEST(SdlEventSourceTest, WindowPointerLandsWhereItIsShown) {
    // SDL's window-less video driver: no display is needed, and no system GL library is loaded.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SCRUB_WINDOW_RENDERER", "gl", 1);
    std::string error;
    auto r = SdlRenderer::createWindow(kFixtures, &error);
    ::unsetenv("SCRUB_WINDOW_RENDERER");
    ASSERT_TRUE(r) << error;
    SdlEventSource source(*r);
    // The point is given in virtual units and is both the input and the expected answer: the test
    // converts it to window pixels, sends events there and wants the same point back.
    struct Case {
        int w, h;
        Vec2 at;  // virtual
    } cases[] = {
        {412, 915, {640, 525}},  // portrait phone: 4:3 between bars above and below
        {412, 915, {100, 650}},
        {915, 412, {1580, 90}},  // landscape phone, 20:9: the screen reaches past the design area
        {1000, 700, {300, 640}},  // 10:7: taller than 16:9
        {1024, 768, {1270, 950}},  // 4:3: 1280x960
        {2520, 1080, {1670, 10}},  // 21:9: 1680x720
        {1280, 720, {20, 700}},
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(r->window(), c.w, c.h);
        std::vector<InputEvent> got;
        // Handles the events of the resize before the view is compared. The view itself has not
        // changed yet, which the next lines rely on.
        source.poll(got);
        ScreenView before = r->view();
        // followWindow returns true when the size differs from the view's. The second case repeats
        // 412 by 915 and therefore expects false.
        EXPECT_EQ(r->followWindow(), before.outW != c.w || before.outH != c.h) << c.w << "x" << c.h;
        ScreenView view = r->view();
        ASSERT_EQ(view, ScreenView::fit(c.w, c.h));
        float scale = view.scale;
        // At 412 by 915 the scale is 0.321875 with 303 pixels above the screen, so (640, 525) is
        // shown at (206, 472).
        Vec2 shown = view.toOutput(c.at);
        float wx = shown.x, wy = shown.y;
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(r->window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        // Mouse coordinates are whole pixels, so the position is rounded here. The finger below
        // keeps its fraction.
        e.button.x = int(std::lround(wx));
        e.button.y = int(std::lround(wy));
        SDL_PushEvent(&e);
        // The mouse has to be released before the finger is pressed, because a finger that goes
        // down while the mouse holds the pointer is ignored. SDL_PushEvent copies the event, so
        // the variable can be used again.
        e = SDL_Event{};
        e.type = SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(r->window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_RELEASED;
        e.button.x = int(std::lround(wx));
        e.button.y = int(std::lround(wy));
        SDL_PushEvent(&e);
        e = SDL_Event{};
        e.type = SDL_FINGERDOWN;
        // Fingers are given as fractions of the window, bars included, so the pixel position is
        // divided by the window's size and not by that of the virtual screen.
        e.tfinger.touchId = 1, e.tfinger.fingerId = 3, e.tfinger.x = wx / c.w, e.tfinger.y = wy / c.h;
        SDL_PushEvent(&e);
        got.clear();
        source.poll(got);
        std::vector<InputEvent> downs;
        for (const InputEvent& i : got)
            if (i.kind == InputEvent::Kind::PointerDown) downs.push_back(i);
        // One press from the mouse and one from the finger. The window is the same for both, so
        // both must arrive at the same virtual point by their different routes.
        ASSERT_EQ(downs.size(), 2u) << c.w << "x" << c.h;
        // A window pixel of the mouse is up to 1/scale virtual units.
        for (const InputEvent& d : downs) {
            // The tolerance is one and a half pixels in virtual units, which is about 4.7 at 412
            // by 915 and 1.5 at 1280 by 720.
            EXPECT_NEAR(d.pos.x, c.at.x, 1.5f / scale) << c.w << "x" << c.h;
            EXPECT_NEAR(d.pos.y, c.at.y, 1.5f / scale) << c.w << "x" << c.h;
        }
        // Lifts the finger so that the next case starts with nothing held; a finger left down
        // would keep its mouse press from being reported.
        e = SDL_Event{};
        e.type = SDL_FINGERUP;
        e.tfinger.touchId = 1, e.tfinger.fingerId = 3;
        SDL_PushEvent(&e);
        source.poll(got);
    }
}

TEST(RecordingAudioTest, OneShotsOverlapVoicesAndExpire) {
    RecordingAudio a;
    a.setClipLength("pop", 0.2);
    a.setClipLength("flush", 1.0);
    int music = a.createVoice();
    a.play(music, "music_game", true, 1);
    a.playOneShot("pop", 1);
    a.playOneShot("flush", 1);
    a.playOneShot("pop", 1);
    // The second pop does not cut off the first. Both are listed, and the looping voice is listed
    // with them.
    EXPECT_EQ(sorted(a.audible()), sorted({"music_game", "pop", "flush", "pop"}));
    // The clips began at time 0, so at 0.5 the two pops of 0.2 seconds have ended and flush still
    // has half a second to go. At 1.1 it has ended as well, and the loop remains.
    a.update(0.5);
    EXPECT_EQ(sorted(a.audible()), sorted({"music_game", "flush"}));
    a.update(1.1);
    EXPECT_EQ(a.audible(), Names{"music_game"});
}

TEST(RecordingAudioTest, NewPlayOnAVoiceReplacesTheOld) {
    RecordingAudio a;
    int tool = a.createVoice();
    a.play(tool, "brush", true, 1);
    a.play(tool, "soap", true, 0.5f);
    // A voice holds one clip at a time. Starting soap ends brush without a call to stop.
    EXPECT_EQ(a.audible(), Names{"soap"});
    // A looping clip has no end, however far the time moves on.
    a.update(100);
    EXPECT_TRUE(a.isPlaying(tool));
    a.stop(tool);
    EXPECT_FALSE(a.isPlaying(tool));
    EXPECT_TRUE(a.audible().empty());
    a.play(tool, "place", false, 1);
    EXPECT_TRUE(a.isPlaying(tool));
    // Play began at time 100 and no length was set for this clip, so it ends at 100.5.
    a.update(100.6);
    EXPECT_FALSE(a.isPlaying(tool)) << "default length is half a second";
    std::vector<std::string> log;
    for (const auto& e : a.events) log.push_back(e.what + ":" + e.clip);
    // Only an explicit stop is recorded as one. Neither brush, which was replaced, nor place,
    // which ran out, leaves a stop entry.
    EXPECT_EQ(log, (Names{"loop:brush", "loop:soap", "stop:soap", "play:place"}));
    // An id that was not handed out answers false and does no harm.
    EXPECT_FALSE(a.isPlaying(99));
}

TEST(RecordingAudioTest, ListenerAndVoiceVolumesScaleWhatIsHeard) {
    RecordingAudio a;
    int v = a.createVoice();
    a.setListenerVolume(0.5f);
    a.play(v, "music_menu", true, 0.8f);
    a.playOneShot("pop", 0.5f);
    // Creating a voice and setting the listener's volume add no events. The check is fatal because
    // the next lines index the list.
    ASSERT_EQ(a.events.size(), 2u);
    // An event records the product of both volumes at the moment of play, 0.8 * 0.5 for the voice
    // and 0.5 * 0.5 for the one-shot.
    EXPECT_FLOAT_EQ(a.events[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(a.events[1].volume, 0.25f);
    a.setListenerVolume(0);
    // Silence is not the end of a clip: at volume 0 nothing is audible, but the voice still plays
    // and can be heard again when the volume returns.
    EXPECT_TRUE(a.audible().empty());
    EXPECT_TRUE(a.isPlaying(v));
    a.setListenerVolume(1);
    a.setVoiceVolume(v, 0);
    // The voice at volume 0 drops out while the one-shot stays. No update has run, so the time is
    // still 0 and the pop has not ended.
    EXPECT_EQ(a.audible(), Names{"pop"});
}

TEST(RecordingAudioTest, ReadsClipLengthsAndChecksFiles) {
    TempAssets assets;
    assets.writeWav("tick", 0.25);
    assets.write("audio/broken.wav", "RIFX nonsense");
    RecordingAudio a;
    std::string error;
    // Has to come before assetsDir is set, since afterwards clips are looked up as files.
    EXPECT_TRUE(a.checkClip("anything", error)) << "no assets dir accepts every clip";
    a.assetsDir = assets.root.string();
    struct Case {
        const char* clip;
        bool ok;
        const char* error;
    } cases[] = {
        {"tick", true, ""},
        {"nope", false, "clip 'nope': file not found"},
        {"broken", false, "clip 'broken': not a RIFF WAVE file"},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty text, so that the good clip is shown to add none and no
        // message is carried over from the case before.
        error.clear();
        EXPECT_EQ(a.checkClip(c.clip, error), c.ok) << c.clip;
        EXPECT_EQ(error, c.error);
    }
    int v = a.createVoice();
    a.play(v, "tick", false, 1);
    // No length was set by hand, so it is read from the file: a quarter of a second. The clip
    // still plays at 0.2 and has ended at 0.3.
    a.update(0.2);
    EXPECT_TRUE(a.isPlaying(v));
    a.update(0.3);
    EXPECT_FALSE(a.isPlaying(v));
    a.setClipLength("tick", 2);
    a.play(v, "tick", false, 1);
    // The length set by hand replaces the one in the file. update takes the time itself and not a
    // step: play began at 0.3, so the clip runs until 2.3 and is still playing at 2.2.
    a.update(2.2);
    EXPECT_TRUE(a.isPlaying(v));
}

TEST(SdlAudioTest, WorksWithAndWithoutADevice) {
    TempAssets assets;
    assets.writeWav("tick", 0.25);
    assets.write("audio/broken.wav", "not a wave");
    // The explicit length of 12 is needed because the text contains zero bytes, at which the
    // string would otherwise end. The file is a valid RIFF header whose size covers the word WAVE
    // and nothing more, so there is no sound in it.
    assets.write("audio/cut.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
    // An unknown driver makes opening fail the way a machine without a sound card does.
    for (const char* driver : {"dummy", "no_such_driver"}) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        // The driver is read when the audio device is opened, so the object is created after the
        // variable is set, once for each driver.
        SdlAudio audio(assets.root.string());
        EXPECT_EQ(audio.hasDevice(), std::string(driver) == "dummy");
        std::string error;
        // Checking clips has to give the same answers without a device, so that bad files are
        // found on a machine with no sound.
        EXPECT_TRUE(audio.checkClip("tick", error)) << driver << ": " << error;
        EXPECT_FALSE(audio.checkClip("flush", error));
        EXPECT_EQ(error, "clip 'flush': file not found");
        EXPECT_FALSE(audio.checkClip("broken", error));
        EXPECT_EQ(error.rfind("clip 'broken': ", 0), 0u) << error;
        // A file that starts as a WAVE is decoded on a worker thread; its fault still shows here.
        EXPECT_FALSE(audio.checkClip("cut", error));
        EXPECT_EQ(error.rfind("clip 'cut': ", 0), 0u) << error;

        std::vector<int> voices;
        // More voices than the 8 channels SDL_mixer starts with. The last one is used below, so it
        // works only if channels were added as voices were made.
        for (int i = 0; i < 40; ++i) voices.push_back(audio.createVoice());
        audio.play(voices.back(), "tick", true, 0.5f);
        // Must hold for both drivers. Without a device the voice is tracked all the same, and game
        // code that waits on it behaves alike.
        EXPECT_TRUE(audio.isPlaying(voices.back())) << driver;
        EXPECT_FALSE(audio.isPlaying(voices.front())) << driver;
        audio.play(voices.front(), "flush", true, 1);
        EXPECT_FALSE(audio.isPlaying(voices.front())) << driver << ": a missing clip plays nothing";
        // A burst of one-shots that exceeds the number of voices. It must not take over a voice's
        // channel; the loop on the last voice is checked again further down.
        for (int i = 0; i < 50; ++i) audio.playOneShot("tick", 1);
        audio.setListenerVolume(0.3f);
        EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.3f);
        if (audio.hasDevice()) {
            // A voice's mixer channel is its id; the listener scales what plays and what starts later.
            audio.play(voices[1], "tick", true, 1);
            // A volume of -1 asks without changing anything. With MIX_MAX_VOLUME at 128, 0.5 * 0.3
            // gives 19 for the voice that was already playing and 0.3 gives 38 for the one started
            // afterwards.
            EXPECT_EQ(Mix_Volume(voices.back(), -1), std::lround(0.5 * 0.3 * MIX_MAX_VOLUME));
            EXPECT_EQ(Mix_Volume(voices[1], -1), std::lround(0.3 * MIX_MAX_VOLUME));
        }
        // The clip lasts a quarter of a second, so after one second it is playing because it
        // loops.
        audio.update(1);
        EXPECT_TRUE(audio.isPlaying(voices.back())) << driver;
        audio.stop(voices.back());
        EXPECT_FALSE(audio.isPlaying(voices.back())) << driver;
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The music is streamed from its file, not decoded whole: one voice at a time has the stream, and
// a clip that comes later (the browser's music) starts on its voice once its file is there.
TEST(SdlAudioTest, LongAndLaterClipsStreamOnTheirVoice) {
    TempAssets assets;
    assets.writeWav("tick", 0.25);
    // One second above the threshold makes this clip long enough to be streamed. Using the
    // constant keeps the test right if the threshold changes.
    assets.writeWav("song", SdlAudio::kStreamSeconds + 1);
    // A .later file stands in for a clip that is not there yet and holds the address to fetch it
    // from.
    assets.write("audio/late.later", "late.wav\n");
    assets.write("audio/odd.later", "odd.exe\n");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::clear();
    SdlAudio audio(assets.root.string());
    ASSERT_TRUE(audio.hasDevice());
    std::vector<std::pair<std::string, std::string>> fetched;
    // Records the request and fetches nothing. The test itself puts the file in place later, which
    // lets it decide the moment of arrival.
    audio.fetchLater = [&](const std::string& url, const std::string& path) { fetched.emplace_back(url, path); };
    std::string error;
    // A .later file is enough for a clip to pass the check, even the one whose address turns out
    // to be unusable when it is played.
    for (const char* clip : {"song", "late", "odd"}) EXPECT_TRUE(audio.checkClip(clip, error)) << clip << ": " << error;
    int music = audio.createVoice(), other = audio.createVoice();

    audio.play(music, "song", true, 0.5f);
    EXPECT_TRUE(audio.isPlaying(music));
    EXPECT_TRUE(Mix_PlayingMusic());
    // SDL_mixer plays music beside its numbered channels. The voice's own channel must be idle, or
    // the song would be heard twice.
    EXPECT_EQ(Mix_Playing(music), 0) << "the song is not also decoded onto the voice's channel";
    audio.setListenerVolume(0.5f);
    // The stream has a volume of its own, apart from the channels, so both changes must reach it:
    // 0.5 * 0.5 * 128 = 32 here, and 1 * 0.5 * 128 = 64 once the voice is at full volume.
    EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(0.25 * MIX_MAX_VOLUME));
    audio.setVoiceVolume(music, 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(0.5 * MIX_MAX_VOLUME));
    // The stream is taken: another voice plays the song decoded, and leaves the stream alone.
    audio.play(other, "song", false, 1);
    // The channel number is the voice's id. This time the song is on the channel, and the music
    // goes on undisturbed for the voice that has it.
    EXPECT_EQ(Mix_Playing(other), 1);
    EXPECT_TRUE(Mix_PlayingMusic());
    audio.stop(other);
    // A short clip on the stream's voice ends the song there.
    audio.play(music, "tick", true, 1);
    // The clip that replaces the song plays on a channel, so the stream has to be ended
    // separately; starting the channel alone would leave both sounding.
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(music), 1);

    // Not there yet: asked for once, and the voice counts as playing until it comes.
    audio.play(music, "late", true, 1);
    audio.play(music, "late", true, 1);
    // Two plays of the same clip lead to one request. The address is passed on as written, without
    // its newline, and the target is a file of that name in the audio folder.
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].first, "late.wav");
    EXPECT_EQ(fs::path(fetched[0].second), assets.root / "audio" / "late.wav");
    EXPECT_TRUE(audio.isPlaying(music));
    EXPECT_EQ(Mix_Playing(music), 0) << "the clip played before stops";
    // An update while the file is still missing must leave the voice waiting.
    audio.update(1);
    EXPECT_FALSE(Mix_PlayingMusic());
    assets.writeWav("late", 0.5);
    // The arrival is noticed in update and not by a callback, so the music starts with the first
    // update after the file is there. The clip is only half a second long and still plays as the
    // stream.
    audio.update(2);
    EXPECT_TRUE(Mix_PlayingMusic()) << "it starts once its file has come";
    EXPECT_TRUE(audio.isPlaying(music));

    // Stopped before it came, it stays silent when it does.
    audio.stop(music);
    // Takes the file away so that the clip has to be waited for again.
    fs::remove(assets.root / "audio" / "late.wav");
    audio.play(music, "late", true, 1);
    audio.stop(music);
    EXPECT_FALSE(audio.isPlaying(music));
    assets.writeWav("late", 0.5);
    // The file is there, but the stop cancelled the wait, so this update may not start it.
    audio.update(3);
    EXPECT_FALSE(Mix_PlayingMusic());

    // An address of another kind of file is not fetched.
    audio.play(music, "odd", true, 1);
    // Still the one request from the beginning. Playing late again after its file was removed
    // asked for nothing new, and the .exe address is turned down before fetchLater is called.
    EXPECT_EQ(fetched.size(), 1u);
    EXPECT_EQ(logLines("clip 'odd': odd.later names no .ogg or .wav file"), 1);
    // Unlike a clip that is on its way, one that cannot come leaves the voice free.
    EXPECT_FALSE(audio.isPlaying(music)) << "nothing is coming";
}

// Pictures a frame needs are rasterised on worker threads before it is drawn; the pixels are
// those of drawing each one in turn, whatever order the rasters come in.
TEST(SdlRendererTest, PicturesPreparedInTheBackgroundDrawTheSame) {
    TempAssets assets;
    // The vector drawings are copied beside the ones written below, so that both renderers read
    // from a single folder.
    for (std::string name : {"badge", "split", "bubble"})
        fs::copy_file(kFixtures + "/art/" + name + ".svg", assets.root / "art" / (name + ".svg"));
    // Curves at a slant show any difference in the raster's size or placement.
    assets.write("art/wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="40" viewBox="0 0 90 40">
<circle cx="20" cy="20" r="17" fill="#e04060"/><path d="M40 38 L88 2" stroke="#2080f0" stroke-width="3"/></svg>)");
    assets.write("art/tall.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 70">
<ellipse cx="15" cy="35" rx="13" ry="31" fill="#40c070"/><path d="M2 2 L28 68" stroke="#303030" stroke-width="2"/></svg>)");
    auto prepared = offscreen(assets.root.string());
    auto direct = offscreen(assets.root.string());
    ASSERT_TRUE(prepared && direct);
    // The calls mix what could go wrong between preparing and drawing: one picture at several
    // sizes, mirrored and turned draws, a fully transparent one, a missing file, and the same
    // place drawn twice with different tints.
    struct Call {
        const char* picture;
        Quad q;
        Color tint;
    } calls[] = {
        {"badge", {300, 300, 512, 512, 0}, {1, 1, 1, 1}},
        {"badge", {900, 300, 96, 96, 30}, {1, 0.5f, 0.5f, 0.8f}},
        {"split", {640, 500, -400, 200, 0}, {1, 1, 1, 1}},
        {"bubble", {1000, 600, 64, 64, 0}, {1, 1, 1, 0}},
        {"bubble", {1100, 600, 80, 80, 0}, {1, 1, 1, 1}},
        {"split", {200, 650, 120, 60, 0}, {1, 1, 1, 0.5f}},
        {"duck", {640, 360, 100, 100, 0}, {1, 1, 1, 1}},
        {"wide", {400, 120, 333, 148, 0}, {1, 1, 1, 1}},
        {"wide", {700, 120, -171, 76, 12}, {1, 1, 1, 1}},
        {"tall", {100, 400, 61, 143, 0}, {1, 1, 1, 1}},
        {"tall", {1200, 300, 129, 301, -20}, {0.5f, 1, 1, 0.9f}},
        {"badge", {900, 300, 96, 96, 30}, {1, 1, 1, 1}},
    };
    Log::clear();
    // The second frame repeats the first with everything already made, so it compares what the
    // caches give back.
    for (int frame = 0; frame < 2; ++frame) {
        // Everything is prepared before the frame begins, which leaves several rasters in work at
        // once when drawing starts and may need to wait for them.
        for (const Call& c : calls) prepared->preparePicture(c.picture, c.q, c.tint);
        prepared->beginFrame(kBlack);
        direct->beginFrame(kBlack);
        for (const Call& c : calls) {
            prepared->drawPicture(c.picture, c.q, c.tint);
            direct->drawPicture(c.picture, c.q, c.tint);
        }
        prepared->endFrame();
        direct->endFrame();
        // Exact equality: a raster made at another size, or placed a fraction of a pixel off,
        // would change the curved and slanted edges.
        EXPECT_EQ(prepared->capture().rgb, direct->capture().rgb) << "frame " << frame;
    }
    EXPECT_EQ(logLines("picture 'duck': file not found"), 2) << "once for each renderer";
    // Prepared and then not drawn for a long while (a clip cut it away): drawn later all the same.
    const Quad late{640, 360, 517, 230, 0};
    // This size has not been used before, so the preparation starts a new raster. The 400 empty
    // frames then give the renderer time to let it go before it is asked for.
    prepared->preparePicture("wide", late, {1, 1, 1, 1});
    for (int frame = 0; frame < 400; ++frame) {
        prepared->beginFrame(kBlack);
        prepared->endFrame();
    }
    // The second renderer draws the picture at this size with no preparation and so gives the
    // reference.
    for (SdlRenderer* r : {prepared.get(), direct.get()}) {
        r->beginFrame(kBlack);
        r->drawPicture("wide", late, {1, 1, 1, 1});
        r->endFrame();
    }
    EXPECT_EQ(prepared->capture().rgb, direct->capture().rgb) << "drawn long after it was prepared";
}

// A backdrop drawn past the screen on every side shows the screen exactly the raster of the same
// picture cut to the screen's shape, at each shape, prepared in the background or not, whole or in
// updated areas: only the part on the screen is rasterised, in the picture's own coordinates.
TEST(SdlRendererTest, APictureLargerThanTheScreenDrawsAsItsPartOnTheScreen) {
    // Curves, a gradient and long slanted edges round differently wherever the rasteriser has to
    // move the picture's points; shapes beyond the screen must leave it as it is.
    const std::string body = R"svg(
<defs><radialGradient id="g" cx="640" cy="300" r="700" gradientUnits="userSpaceOnUse">
<stop offset="0" stop-color="#fff6d0"/><stop offset="1" stop-color="#8fd3ff"/></radialGradient></defs>
<rect x="-256" y="-120" width="1792" height="960" fill="url(#g)"/>
<path d="M640,330 L-300,1100 L-120,1180 Z M640,330 L1700,-90 L1760,60 Z" fill="#ffffff" fill-opacity="0.4"/>
<circle cx="300" cy="420" r="171.3" fill="#e04060" stroke="#303030" stroke-width="5.5"/>
<ellipse cx="-120" cy="300" rx="90" ry="40" fill="#40c070"/><ellipse cx="700" cy="-60" rx="120" ry="50" fill="#40c070"/>
<path d="M-256,600 Q640,520 1536,600 L1536,840 L-256,840 Z" fill="#c3a4ef"/>
</svg>)svg";
    // Writes just the opening tag; the shared body ends with the closing one. With the body the
    // same, two documents differ only in the part of the drawing their viewBox shows.
    auto root = [](int w, int h, double x, double y) {
        std::ostringstream o;
        o << R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" << w << R"(" height=")" << h << R"(" viewBox=")" << x
          << " " << y << " " << w << " " << h << R"(">)";
        return o.str();
    };
    // The rasteriser's own picture of a document at its natural size, in RGB.
    auto rasterised = [](const std::string& svg) {
        // The memory is read in place and not copied, so the text has to live until the stream is
        // closed.
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
        SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, 0, 0);
        // The SVG loader leaves the stream open, so it is closed here, also when loading failed
        // and raw is null.
        SDL_RWclose(rw);
        // Converted to three bytes a pixel so that the result can be compared with the rgb buffer
        // of a capture.
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        Image img;
        if (!s) return img;
        img.width = s->w;
        img.height = s->h;
        for (int y = 0; y < s->h; ++y) {
            // Rows in a surface may be padded, so the start of each comes from the pitch and width
            // * 3 bytes are copied. Copying the whole block would take the padding along.
            const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
            img.rgb.insert(img.rgb.end(), row, row + s->w * 3);
        }
        SDL_FreeSurface(s);
        return img;
    };
    TempAssets assets;
    assets.write("art/room.svg", root(1792, 960, -256, -120) + body);
    // Each output equals its virtual screen, so the scale is 1 and a picture at its natural size
    // is rasterised unscaled. The two asserts on the view below confirm this.
    struct Case {
        const char* shape;
        int w, h;
    } cases[] = {{"16:9", 1280, 720}, {"21:9", 1680, 720}, {"4:3", 1280, 960}, {"16:10", 1280, 800}};
    for (const Case& c : cases) {
        std::string error;
        auto r = SdlRenderer::createOffscreen(assets.root.string(), &error, {}, c.w, c.h);
        ASSERT_TRUE(r) << error;
        ASSERT_EQ(r->view().width, c.w) << c.shape;
        ASSERT_EQ(r->view().height, c.h) << c.shape;
        // Gives the part of the drawing that lies on the screen when the design area is centred.
        // At 21:9 it starts at x = (1280 - 1680) / 2 = -200, and at 4:3 at y = (720 - 960) / 2 =
        // -120.
        const std::string cut = root(c.w, c.h, (1280 - c.w) / 2.0, (720 - c.h) / 2.0) + body;
        const Image want = rasterised(cut);
        ASSERT_EQ(want.width, c.w) << c.shape;
        // Centred on the screen at the document's own size. At 21:9 its left edge is at 840 - 896
        // = -56; the drawing starts at -256, so screen x 0 shows -200, the same as in the cut
        // picture.
        const Quad room{float(c.w) / 2, float(c.h) / 2, 1792, 960, 0};
        auto draw = [&](bool prepare) {
            if (prepare) r->preparePicture("room", room, {1, 1, 1, 1});
            r->beginFrame(kBlack);
            r->drawPicture("room", room, {1, 1, 1, 1});
            r->endFrame();
            return r->capture();
        };
        EXPECT_EQ(draw(false).rgb, want.rgb) << c.shape;
        EXPECT_EQ(draw(true).rgb, want.rgb) << c.shape << ", prepared";
        // Updating an area draws what a whole frame drew there.
        r->allowUpdates(true);
        PixelRect area{100, 50, 300, 200};
        ASSERT_TRUE(r->beginUpdate(&area, 1, kBlack)) << c.shape;
        r->drawPicture("room", room, {1, 1, 1, 1});
        r->endFrame();
        // The whole frame is compared, so this covers the area redrawn and also that nothing
        // outside it was touched.
        EXPECT_EQ(r->capture().rgb, want.rgb) << c.shape << ", updated area";
        r->allowUpdates(false);
        if (c.w != 1280) continue;
        // Half transparent over another colour: blended as the cut picture is, drawn at its own
        // size (1280 wide: rasterised as it is).
        const std::string name = "cut" + std::to_string(c.h);
        // The file is added while the renderer is already running and is loaded when it is first
        // drawn. The height in the name keeps the cases apart, although each has a renderer of its
        // own.
        assets.write("art/" + name + ".svg", cut);
        Image blended[2];
        const std::pair<std::string, Quad> draws[] = {
            {name, {float(c.w) / 2, float(c.h) / 2, float(c.w), float(c.h), 0}}, {"room", room}};
        for (int i = 0; i < 2; ++i) {
            r->beginFrame({0, 0, 1, 1});
            // At half alpha, an area drawn twice would show more of the picture than it should, so
            // seams or overlaps in the partly rasterised one would be visible here.
            r->drawPicture(draws[i].first, draws[i].second, {1, 1, 1, 0.5f});
            r->endFrame();
            blended[i] = r->capture();
        }
        EXPECT_EQ(blended[1].rgb, blended[0].rgb) << c.shape << ", half transparent";
    }
}

// The rasters a first frame drew are remembered and made at once by the next start; whatever the
// file says, the frame is the one drawn without it.
TEST(SdlRendererTest, RememberedFirstFrameRastersDrawTheSame) {
    TempAssets assets;
    // Writes the three drawings again with another colour and the same names and sizes. A raster
    // remembered by anything but its name and size would show the old colour.
    auto writeArt = [&](const char* fill) {
        assets.write("art/wide.svg", std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="40">)") +
                                         R"(<circle cx="20" cy="20" r="17" fill=")" + fill + R"("/></svg>)");
        assets.write("art/tall.svg", std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 70">)") +
                                         R"(<ellipse cx="15" cy="35" rx="13" ry="31" fill=")" + fill + R"("/></svg>)");
        // Larger than the screen: only the screen's part of it is rasterised, and remembered.
        assets.write(
            "art/room.svg",
            std::string(
                R"(<svg xmlns="http://www.w3.org/2000/svg" width="1792" height="960" viewBox="-256 -120 1792 960">)") +
                R"(<rect x="-256" y="-120" width="1792" height="960" fill="#304050"/><circle cx="640" cy="360" r="333.3" fill=")" +
                fill + R"("/></svg>)");
    };
    const std::string list = (assets.root / "first.txt").string();
    // Prepares one picture and draws the others without, so both ways of making a raster count
    // towards the list. The missing picture is drawn too, to see that it is not remembered.
    auto frame = [](SdlRenderer& r) {
        r.preparePicture("wide", {300, 200, 450, 200, 0}, {1, 1, 1, 1});
        r.beginFrame(kBlack);
        r.drawPicture("room", {640, 360, 1792, 960, 0}, {1, 1, 1, 1});
        r.drawPicture("wide", {300, 200, 450, 200, 0}, {1, 1, 1, 1});
        r.drawPicture("tall", {900, 400, 120, 280, 15}, {1, 1, 1, 1});
        r.drawPicture("duck", {640, 600, 50, 50, 0}, {1, 1, 1, 1});
        r.endFrame();
        return r.capture().rgb;
    };
    // The reference reads the drawings as they are at this moment and has no list, so it must be
    // called after writeArt.
    auto drawnWithout = [&] {
        auto r = SdlRenderer::createOffscreen(assets.root.string());
        return frame(*r);
    };
    writeArt("#e04060");
    {
        // The list does not exist yet. The renderer goes out of scope at the end of the block,
        // before the file is read.
        auto first = SdlRenderer::createOffscreen(assets.root.string(), nullptr, list);
        EXPECT_EQ(frame(*first), drawnWithout()) << "no list yet";
    }
    std::string written;
    {
        std::ifstream in(list);
        written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The size is the step from rasterSize for the longer side: wide is drawn 450 across, which
    // gives 512, and tall is 280 high, which gives 320. The next number is 1 for the picture that
    // is wider than high and 0 for the other.
    EXPECT_NE(written.find("512 1 wide\n"), std::string::npos) << written;
    EXPECT_NE(written.find("320 0 tall\n"), std::string::npos) << written;
    // The large picture is listed with the part that was rasterised, here the full screen of 1280
    // by 720, and not with a size for the whole.
    EXPECT_NE(written.find("part 0 0 1280 720 0 0 1280 720 room\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("duck"), std::string::npos) << written;

    // The list may speed up a start but may not change what is drawn. The cases give it as it was,
    // with drawings that have changed, and with unusable lines placed before the good ones, so
    // that reading has to get past them.
    struct Case {
        const char* what;
        const char* fill;
        std::string file;
    } cases[] = {
        {"the list as written", "#e04060", written},
        {"the pictures changed since", "#20a0f0", written},
        {"sizes, sides and names that do not fit", "#e04060",
         "512 0 wide\n320 1 tall\n1280 1 tall\n17 1 wide\n99999 1 wide\n64 1 ../art/wide\n64 1 duck\n\n64\nnonsense\n"
         "part 0 0 99999 720 0 0 1280 720 room\npart 0 0 1280 720 0 0 0 720 room\npart 0 0 1280 720 0 0 1280 720 duck\n"
         "part 0 0 640 360 0 0 640 360 room\npart 1 2 3\n" +
             written},
    };
    for (const Case& c : cases) {
        writeArt(c.fill);
        // The list is written anew for each case, before the renderer that reads it is made, so
        // nothing a renderer stored in the case before is left in it.
        assets.write("first.txt", c.file);
        auto next = SdlRenderer::createOffscreen(assets.root.string(), nullptr, list);
        EXPECT_EQ(frame(*next), drawnWithout()) << c.what;
    }
}
