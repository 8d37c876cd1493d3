#!/usr/bin/env bash
# `cpack -G DEB` of a build: the package depends on the Debian packages of the libraries the
# program links and of the font, holds the install under /usr with a menu entry that starts
# /usr/bin/scrubtopia, and its program, unpacked anywhere, starts with the assets beside it.
#   deb.sh BUILD_DIR [CPACK]
set -euo pipefail
build=$1
cpack=${2:-cpack}
work=$(mktemp -d "${TMPDIR:-/tmp}/scrub-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
bad() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for tool in "$cpack" dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: ./test installs it (tools/install-deps.sh --test)" >&2; exit 1; }
done
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/scrubtopia_*_"$(dpkg --print-architecture)".deb 2>/dev/null || true)
[ -f "$deb" ] || { echo "cpack made no scrubtopia package: $(ls "$work/out")" >&2; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = scrubtopia ] || bad "the package is called $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || bad "the package's section is $(dpkg-deb -f "$deb" Section)"
depends=", $(dpkg-deb -f "$deb" Depends),"
for pkg in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-dejavu-core; do
  [[ "$depends" == *", $pkg "* || "$depends" == *", $pkg,"* ]] || bad "Depends has no $pkg: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
id=com.scrubtopia.bathroomcleanup
for f in usr/bin/scrubtopia usr/share/scrubtopia/settings.json "usr/share/applications/$id.desktop" \
  "usr/share/metainfo/$id.metainfo.xml" "usr/share/icons/hicolor/48x48/apps/$id.png"; do
  [ -s "$root/$f" ] || bad "the package has no /$f"
done
entry="$root/usr/share/applications/$id.desktop"
grep -qx "Exec=/usr/bin/scrubtopia" "$entry" || bad "the menu entry's $(grep '^Exec=' "$entry")"
desktop-file-validate "$entry" || bad "desktop-file-validate failed on the package's entry"
appstreamcli validate-tree --no-net --pedantic "$root/usr" >"$work/tree.log" 2>&1 || bad "appstreamcli validate-tree: $(cat "$work/tree.log")"

mkdir -p "$work/home"
if ! (cd / && env -u SCRUB_ASSETS -u XDG_DATA_HOME HOME="$work/home" SDL_AUDIODRIVER=dummy SCRUB_NO_OPENER=1 \
  "$root/usr/bin/scrubtopia" --headless --frames 10 >"$work/run.log" 2>&1); then
  bad "the package's program did not start: $(tail -5 "$work/run.log")"
fi
[ "$failures" -eq 0 ] || exit 1
echo "deb: passed ($(basename "$deb"))"
