#!/usr/bin/env bash
# `cmake --install` of a build into a temporary prefix: the program, its assets, the menu entry,
# the icons and the metainfo in their places and valid, and the installed program starting with no
# option from an empty home, with the assets beside it (also once the prefix is moved), and
# saying so when they are broken instead of playing the source tree's.
#   run.sh BUILD_DIR [CMAKE]
set -euo pipefail
build=$1
cmake=${2:-cmake}
work=$(mktemp -d "${TMPDIR:-/tmp}/scrub-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
bad() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for tool in desktop-file-validate appstreamcli file; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: ./test installs it (tools/install-deps.sh --test)" >&2; exit 1; }
done
id=com.scrubtopia.bathroomcleanup
prefix="$work/prefix with space"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; exit 1; }

for f in bin/scrubtopia share/scrubtopia/settings.json share/scrubtopia/scene/game.json \
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" "share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -s "$prefix/$f" ] || bad "nothing installed at $f"
done
[ -x "$prefix/bin/scrubtopia" ] || bad "the program is not executable"
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/$id.png"
  file -b "$icon" | grep -q "^PNG image data, $size x $size," || bad "icon ${size}x$size: $(file -b "$icon")"
done
# Every asset of the tree, and nothing else, under share/scrubtopia.
diff -r "$(dirname "$0")/../../assets" "$prefix/share/scrubtopia" >"$work/assets.diff" || bad "installed assets differ: $(head -5 "$work/assets.diff")"

entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" >"$work/validate.log" 2>&1 || bad "desktop-file-validate: $(cat "$work/validate.log")"
[ ! -s "$work/validate.log" ] || bad "desktop-file-validate has remarks: $(cat "$work/validate.log")"
# The menu starts the installed program by its path, quoted where the prefix has a space.
grep -qxF "Exec=\"$prefix/bin/scrubtopia\"" "$entry" || bad "the entry's $(grep '^Exec=' "$entry"), not the installed program"
grep -qx "Icon=$id" "$entry" || bad "the entry's icon is not $id"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  bad "appstreamcli validate: $(cat "$work/appstream.log")"
# The tree as a whole: the metainfo's launchable is the installed entry.
appstreamcli validate-tree --no-net --pedantic "$prefix" >"$work/tree.log" 2>&1 || bad "appstreamcli validate-tree: $(cat "$work/tree.log")"
grep -q "<content_rating type=\"oars-1.1\">" "$prefix/share/metainfo/$id.metainfo.xml" || bad "the metainfo has no OARS content rating"

# Started as the menu starts it: no option, from another folder, a fresh home, no SCRUB_ASSETS.
start() {  # PROGRAM HOME
  (cd / && env -u SCRUB_ASSETS -u XDG_DATA_HOME HOME="$2" SDL_AUDIODRIVER=dummy SCRUB_NO_OPENER=1 \
    "$1" --headless --frames 10 >"$work/out" 2>&1)
}
mkdir -p "$work/home"
if start "$prefix/bin/scrubtopia" "$work/home"; then
  [ -s "$work/home/.local/share/Scrubtopia/Scrubtopia2/prefs.json" ] || bad "no preferences in the per-user folder: $(ls -R "$work/home")"
else
  bad "the installed program did not start: $(tail -5 "$work/out")"
fi
# Assets are found beside the program, not where it was installed to.
moved="$work/moved"
mv "$prefix" "$moved"
mkdir -p "$work/home2"
start "$moved/bin/scrubtopia" "$work/home2" || bad "the moved install did not start: $(tail -5 "$work/out")"
# A damaged installed scene is the one reported (the build tree's is intact).
echo "{ not json" >"$moved/share/scrubtopia/scene/game.json"
mkdir -p "$work/home3"
if start "$moved/bin/scrubtopia" "$work/home3"; then
  bad "started with a damaged installed scene: it played other assets"
else
  grep -qF "$moved/share/scrubtopia/scene/game.json" "$work/out" || bad "the error does not name the installed scene: $(tail -3 "$work/out")"
fi
[ "$failures" -eq 0 ] || exit 1
echo "install: passed"
