#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (ASan + UBSan, build-fuzz/) and runs them,
# all at once, each for SECONDS (default 300), seeded with the real scene, settings and scripts.
#   tools/fuzz.sh [--time SECONDS] [--no-build | --build-only] [TARGET...]   TARGET: scene prefs script settings locale
# New inputs found go to build-fuzz/corpus/TARGET (kept between runs); a crash leaves its input in
# build-fuzz/crashes/ and makes the script fail. Prints the inputs run per target.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=300
build=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    --build-only) build=2; shift ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(scene prefs script settings locale)
out="$root/build-fuzz"
if [ "$build" != 0 ]; then
  command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is missing (tools/install-deps.sh --test installs it)"; exit 1; }
  CC=clang CXX=clang++ cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRUB_SANITIZE=ON -DSCRUB_FUZZ=ON \
    -DSCRUB_TESTS=OFF -DSCRUB_BENCH=OFF >/dev/null
  cmake --build "$out" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null
  [ "$build" = 2 ] && exit 0
fi

# Seeds: the real files, so every run starts from inputs that reach deep into the readers.
seed_dir() {
  local t="$1" d="$out/seeds/$1"
  rm -rf "$d" && mkdir -p "$d"
  case "$t" in
    scene)
      cp "$root"/assets/scene/panels/*.json "$root"/assets/scene/*.json "$d/"
      # All templates and the scene in one input, so includes and references resolve.
      local all=("$root"/assets/scene/panels/*.json)
      { for f in "${all[@]}"; do cat "$f"; printf '\n=====\n'; done; cat "$root/assets/scene/game.json"; } > "$d/whole_game"
      ;;
    prefs) cp "$root"/tests/fuzz/seeds/prefs/* "$d/" ;;
    script) cp "$root"/tests/e2e/*.script "$d/" ;;
    locale) cp "$root"/assets/locale/*.po "$d/" ;;
    settings)
      { printf 'demoVideoAd=notready\n'; cat "$root/assets/settings.json"; } > "$d/settings"
      cp "$root"/tests/fuzz/seeds/settings/* "$d/"
      ;;
  esac
  echo "$d"
}

mkdir -p "$out/crashes"
pids=()
for t in "${targets[@]}"; do
  seeds="$(seed_dir "$t")"
  mkdir -p "$out/corpus/$t"
  # Scene inputs are whole games: give them room.
  max_len=4096
  [ "$t" = scene ] && max_len=200000
  (cd "$out/crashes" && TMPDIR="${FUZZ_TMPDIR:-$([ -d /dev/shm ] && echo /dev/shm || echo /tmp)}" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
     "$out/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -max_len=$max_len \
     -print_final_stats=1 -artifact_prefix="$out/crashes/$t-" "$out/corpus/$t" "$seeds" >"$out/fuzz_$t.log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then result="no crash"; else result="FAILED"; status=1; fi
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/fuzz_$t.log" | grep -o '[0-9]*$' || echo '?')"
  echo "fuzz $t: $runs inputs in ${seconds}s, $result"
  if [ "$result" = FAILED ]; then grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$out/fuzz_$t.log" | head -20; fi
done
exit $status
