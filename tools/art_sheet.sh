#!/usr/bin/env bash
# Preview the hand-drawn art: rasterise every assets/art/*.svg with SDL_image
# (nanosvg, the same loader the game uses) and, when available, rsvg-convert,
# then build contact sheets with ImageMagick's montage.
#   tools/art_sheet.sh [OUTDIR]      (default /tmp/art_preview)
# Needs: cc, libsdl2-image-dev; optional: librsvg2-bin, imagemagick.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-/tmp/art_preview}"
mkdir -p "$out/nano" "$out/rsvg"
cat > "$out/svgcheck.c" <<'C'
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
int main(int argc, char **argv) {
    int bad = 0;
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    for (int i = 2; i < argc; i++) {
        SDL_Surface *s = IMG_Load(argv[i]);
        if (!s) { printf("FAIL %s: %s\n", argv[i], IMG_GetError()); bad++; continue; }
        const char *base = strrchr(argv[i], '/'); base = base ? base + 1 : argv[i];
        char path[1024]; snprintf(path, sizeof path, "%s/%.*s.png", argv[1], (int)(strlen(base) - 4), base);
        printf("ok   %-28s %4dx%-4d\n", base, s->w, s->h);
        IMG_SavePNG(s, path);
        SDL_FreeSurface(s);
    }
    IMG_Quit(); SDL_Quit();
    return bad ? 1 : 0;
}
C
cc -O1 -o "$out/svgcheck" "$out/svgcheck.c" $(pkg-config --cflags --libs sdl2 SDL2_image)
"$out/svgcheck" "$out/nano" "$here"/assets/art/*.svg | tee "$out/report.txt"
if command -v rsvg-convert >/dev/null; then
    for f in "$here"/assets/art/*.svg; do
        rsvg-convert "$f" -o "$out/rsvg/$(basename "${f%.svg}").png"
    done
fi
if command -v montage >/dev/null; then
    for kind in nano rsvg; do
        ls "$out/$kind"/*.png >/dev/null 2>&1 || continue
        montage -label '%t' -pointsize 13 "$out/$kind"/*.png -background '#9fb8c8' \
            -geometry '200x200+6+6>' -tile 8x "$out/sheet_$kind.png"
    done
    echo "sheets: $out/sheet_nano.png $out/sheet_rsvg.png"
fi
