// Makes the desktop icon from the game's own art, the duck among soap bubbles on the tile colour
// of the browser's icons (tools/web/icons.cjs draws the same picture): an SVG for the scalable
// size and a PNG for each size given, rasterised by SDL_image as the game's art is.
//   scrub_desktop_icon ART_DIR OUT_DIR SIZE...   writes OUT_DIR/scalable.svg and OUT_DIR/SIZE.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// One art file's drawing moved to x, y and scaled to width w. The art is inlined in a group, not
// nested as an <svg> element: SDL_image's rasteriser draws no nested documents.
bool place(const fs::path& artDir, const std::string& name, double x, double y, double w, std::string& out,
           std::string& error) {
    std::string svg;
    fs::path path = artDir / (name + ".svg");
    if (!readFile(path, svg)) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::smatch m;
    static const std::regex root(R"(<svg[^>]*viewBox="0 0 ([\d.]+) [\d.]+"[^>]*>)");
    auto end = svg.rfind("</svg>");
    if (!std::regex_search(svg, m, root) || end == std::string::npos || end < std::size_t(m.position(0) + m.length(0))) {
        error = path.string() + ": no <svg> root with a viewBox from 0 0";
        return false;
    }
    double viewWidth = std::stod(m[1].str());
    if (!(viewWidth > 0)) {
        error = path.string() + ": its viewBox has no width";
        return false;
    }
    std::size_t body = std::size_t(m.position(0) + m.length(0));
    char head[128];
    std::snprintf(head, sizeof head, "<g transform=\"translate(%g %g) scale(%g)\">", x, y, w / viewWidth);
    out += head + svg.substr(body, end - body) + "</g>\n";
    return true;
}

bool iconSvg(const fs::path& artDir, std::string& out, std::string& error) {
    out =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\n"
        "<rect x=\"16\" y=\"16\" width=\"480\" height=\"480\" rx=\"108\" fill=\"#8cd9e6\" stroke=\"#3a2a4a\" "
        "stroke-width=\"14\"/>\n"
        "<ellipse cx=\"256\" cy=\"400\" rx=\"190\" ry=\"40\" fill=\"#ffffff\" fill-opacity=\"0.55\"/>\n";
    if (!place(artDir, "bubble", 66, 70, 110, out, error) || !place(artDir, "bubble", 376, 96, 74, out, error) ||
        !place(artDir, "duck", 62, 118, 390, out, error))
        return false;
    out += "</svg>\n";
    return true;
}

bool writePng(const std::string& svg, int size, const fs::path& path, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!s) {
        error = "cannot rasterise the icon at " + std::to_string(size) + ": " + IMG_GetError();
        return false;
    }
    bool ok = s->w == size && s->h == size && IMG_SavePNG(s, path.string().c_str()) == 0;
    if (!ok) error = path.string() + ": cannot be written at " + std::to_string(size) + ": " + IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: scrub_desktop_icon ART_DIR OUT_DIR SIZE...\n";
        return 2;
    }
    fs::path out = argv[2];
    std::string svg, error;
    if (!iconSvg(argv[1], svg, error)) {
        std::cerr << "desktop icon: " << error << "\n";
        return 1;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    std::ofstream file(out / "scalable.svg", std::ios::binary);
    if (!(file << svg) || !file.flush()) {
        std::cerr << "desktop icon: " << (out / "scalable.svg").string() << ": cannot be written\n";
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size < 1 || size > 4096) {
            std::cerr << "desktop icon: '" << argv[i] << "' is not a size from 1 to 4096\n";
            return 2;
        }
        if (!writePng(svg, size, out / (std::to_string(size) + ".png"), error)) {
            std::cerr << "desktop icon: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
