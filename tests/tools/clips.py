#!/usr/bin/env python3
"""Every clip of assets/audio/ as the game needs it: its format, the lengths the game's timing
rests on, no clipping, the music well below the effects by measured loudness (BS.1770,
tools/loudness.py), and loops that go round without a gap or a click.
Usage: python3 tests/tools/clips.py [audio_dir]
"""
import math
import os
import statistics
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import loudness  # noqa: E402
import gen_music  # noqa: E402

# Lengths the game's timing depends on: the final scene offers the rating 4.2 s in, after the
# celebration that starts at 1 s has ended.
EXACT = {"celebration": 2.6}
MUSIC_MIN = 90.0      # seconds before the music repeats
ONE_SHOT_MAX = 3.0
# The clips the game plays on a looping source: music on the main channel, tool sounds on the
# loop channel.
LOOPS = ("music_menu", "music_game", "brush", "soap", "shower", "foam")
BELOW_QUIETEST = 3.0  # LU the music stays below the quietest effect
BELOW_MEDIAN = 8.0    # and below the median effect


def short_loudness(frames, channels, rate, start, seconds):
    n = int(seconds * rate)
    part = [frames[((start + i) % (len(frames) // channels)) * channels + c] for i in range(n) for c in range(channels)]
    return loudness.integrated(part, rate, channels)


def check(audio_dir):
    problems = []
    scored = {f[:-6] for f in os.listdir(os.path.join(ROOT, "tools", "music")) if f.endswith(".score")}
    clips = {}
    for name in sorted(f[:-4] for f in os.listdir(audio_dir) if f.endswith(".wav")):
        try:
            frames, rate, channels = loudness.read_wav(os.path.join(audio_dir, name + ".wav"))
        except Exception as e:  # noqa: BLE001  (any unreadable clip is a finding, not a crash)
            problems.append(f"{name}: cannot be read ({e})")
            continue
        clips[name] = (frames, rate, channels)
        seconds = len(frames) / channels / rate
        want = (2, 44100) if name in scored else (1, 22050)
        if (channels, rate) != want:
            problems.append(f"{name}: {channels} channel(s) at {rate} Hz, not {want[0]} at {want[1]} Hz")
        if name in EXACT and abs(seconds - EXACT[name]) > 1 / rate:
            problems.append(f"{name}: {seconds:.4f} s, the game's timing needs {EXACT[name]} s")
        if name in scored:
            score = gen_music.Score(os.path.join(ROOT, "tools", "music", name + ".score"))
            score.events()
            if score.loop:
                # A loop of whole bars keeps the beat going round; a frame more or less is a stumble.
                bars = round(score.total_beats * 60 / score.tempo * rate)
                if len(frames) // channels != bars:
                    problems.append(f"{name}: {len(frames) // channels} frames, its score's bars make {bars}")
        if name.startswith("music_"):
            if seconds < MUSIC_MIN:
                problems.append(f"{name}: {seconds:.1f} s before it repeats, at least {MUSIC_MIN:g} wanted")
        elif seconds > ONE_SHOT_MAX:
            problems.append(f"{name}: {seconds:.1f} s, an effect stays under {ONE_SHOT_MAX:g} s")
        peak = max(abs(v) for v in frames)
        if peak >= 32767 / 32768:
            problems.append(f"{name}: clips (a sample at full scale)")
        if peak < 0.01:
            problems.append(f"{name}: next to silent (peak {peak:.4f})")

    level = {n: loudness.integrated(*c[:1], c[1], c[2]) for n, c in clips.items()}
    music = {n: v for n, v in level.items() if n.startswith("music_")}
    effects = {n: v for n, v in level.items() if not n.startswith("music_")}
    if not music or not effects:
        problems.append(f"no music or no effects among {sorted(level)}")
    else:
        quietest = min(effects, key=effects.get)
        median = statistics.median(effects.values())
        for n, v in music.items():
            if v > effects[quietest] - BELOW_QUIETEST:
                problems.append(f"{n}: {v:.1f} LUFS, not {BELOW_QUIETEST:g} LU below the quietest effect "
                                f"({quietest}, {effects[quietest]:.1f} LUFS)")
            if v > median - BELOW_MEDIAN:
                problems.append(f"{n}: {v:.1f} LUFS, not {BELOW_MEDIAN:g} LU below the effects' median ({median:.1f})")

    for name in LOOPS:
        if name not in clips:
            problems.append(f"{name}: the looping clip is missing")
            continue
        frames, rate, channels = clips[name]
        count = len(frames) // channels
        for c in range(channels):
            x = frames[c::channels]
            steps = sorted(abs(x[i + 1] - x[i]) for i in range(count - 1))
            seam = abs(x[0] - x[-1])
            usual = steps[int(0.999 * (len(steps) - 1))]
            # A jump at the seam that the clip itself hardly ever makes is a click.
            if seam > usual:
                problems.append(f"{name}: channel {c} jumps {seam:.4f} at the loop point, "
                                f"more than 99.9 % of its steps ({usual:.4f})")
        # A gap at the seam (silence at its end or start), or a change in loudness across it that
        # the clip makes nowhere else between neighbouring moments.
        window = int(min(0.4, count / rate / 4) * rate)
        levels = [short_loudness(frames, channels, rate, count - (k + 1) * window, window / rate)
                  for k in range(count // window)][::-1]
        seam = (levels[-1], short_loudness(frames, channels, rate, 0, window / rate))
        if not all(math.isfinite(v) and v > -60 for v in seam):
            problems.append(f"{name}: falls silent at the loop point ({seam[0]:.1f} LUFS before, {seam[1]:.1f} after)")
        else:
            widest = max((abs(b - a) for a, b in zip(levels, levels[1:]) if math.isfinite(a) and math.isfinite(b)),
                         default=0)
            if abs(seam[1] - seam[0]) > max(widest, 1.0):
                problems.append(f"{name}: {seam[0]:.1f} LUFS before the loop point, {seam[1]:.1f} after: a "
                                f"change wider than anywhere else in it ({widest:.1f} LU)")
    return problems, level


def main():
    audio_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "audio")
    problems, level = check(audio_dir)
    for p in problems:
        print("FAIL:", p)
    if problems:
        sys.exit(1)
    print("clips: every one in shape; loudness " + ", ".join(f"{n} {v:.1f}" for n, v in sorted(level.items(), key=lambda x: x[1])))


if __name__ == "__main__":
    main()
