#!/usr/bin/env python3
"""Writes the game's synthesised sound clips (16-bit mono 22050 Hz WAV) into assets/audio/; the music
and the clips played by instruments are rendered from scores by tools/gen_music.py.

Everything is synthesised from fixed seeds, so running it again gives the same files.
Usage: python3 tools/gen_audio.py [output_dir]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi


def n(seconds):
    return int(round(seconds * RATE))


def note(name):
    """Frequency of a note such as 'C4', 'F#3' or 'Bb5'."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis, rest = semis + 1, rest[1:]
    elif rest.startswith("b"):
        semis, rest = semis - 1, rest[1:]
    return 440.0 * 2 ** ((semis + 12 * (int(rest) - 4)) / 12)


def silence(seconds):
    return [0.0] * n(seconds)


def mix_into(buf, src, start, gain=1.0, wrap=False):
    """Adds src into buf at sample start; with wrap, what runs past the end continues at the start,
    which keeps loops seamless."""
    size = len(buf)
    for i, v in enumerate(src):
        j = start + i
        if j >= size:
            if not wrap:
                break
            j %= size
        buf[j] += v * gain


def envelope(length, attack, release, curve=1.0):
    """Attack then an exponential-ish fall to silence over the rest; times in seconds."""
    a = max(1, n(attack))
    out = []
    for i in range(length):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / max(1, length - a)
            out.append((1 - t) ** curve * math.exp(-t * release))
    return out


def tone(freq, seconds, harmonics=((1, 1.0),), attack=0.005, decay=4.0, curve=1.0, vibrato=0.0, vib_rate=6.0):
    length = n(seconds)
    env = envelope(length, attack, decay, curve)
    out = []
    phase = [0.0] * len(harmonics)
    for i in range(length):
        t = i / RATE
        f = freq * (1 + vibrato * math.sin(TAU * vib_rate * t))
        v = 0.0
        for k, (mult, amp) in enumerate(harmonics):
            phase[k] += TAU * f * mult / RATE
            v += amp * math.sin(phase[k])
        out.append(v * env[i])
    return out


def sweep(f0, f1, seconds, attack=0.003, decay=5.0, curve=1.0, harmonics=((1, 1.0),), shape="exp"):
    length = n(seconds)
    env = envelope(length, attack, decay, curve)
    out, phase = [], 0.0
    for i in range(length):
        t = i / max(1, length - 1)
        f = f0 * (f1 / f0) ** t if shape == "exp" else f0 + (f1 - f0) * t
        phase += TAU * f / RATE
        out.append(sum(a * math.sin(phase * m) for m, a in harmonics) * env[i])
    return out


def noise(seconds, rng):
    return [rng.uniform(-1, 1) for _ in range(n(seconds))]


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of the sample index."""
    y, out = 0.0, []
    for i, v in enumerate(x):
        fc = cutoff(i) if callable(cutoff) else cutoff
        a = 1 - math.exp(-TAU * fc / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [v - l for v, l in zip(x, low)]


def bandpass(x, lo, hi):
    return lowpass(highpass(x, lo), hi)


def scale(x, env):
    return [v * e for v, e in zip(x, env)]


def loop_crossfade(x, fade_seconds):
    """Folds the extra tail of x over its head so the clip loops without a seam."""
    f = n(fade_seconds)
    body, tail = x[:-f], x[-f:]
    out = body[:]
    for i in range(f):
        w = i / f
        out[i] = body[i] * math.sqrt(w) + tail[i] * math.sqrt(1 - w)
    return out


def normalise(x, peak):
    m = max(1e-9, max(abs(v) for v in x))
    return [v * peak / m for v in x]


def fade_edges(x, seconds=0.004):
    f = min(n(seconds), len(x) // 2)
    for i in range(f):
        x[i] *= i / f
        x[-1 - i] *= i / f
    return x


def write(out_dir, name, samples):
    path = os.path.join(out_dir, name + ".wav")
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return len(frames) + 44


MARIMBA = ((1, 1.0), (4, 0.25), (10, 0.05))
SOFT = ((1, 1.0), (2, 0.2), (3, 0.08))


# One-shots ---------------------------------------------------------------------------------------

def button_click():
    x = tone(1400, 0.05, ((1, 1.0), (2.7, 0.3)), attack=0.001, decay=9.0, curve=2)
    return normalise(fade_edges(x), 0.7)


def pop():
    x = sweep(380, 1100, 0.09, attack=0.002, decay=3.0, curve=1.5, harmonics=((1, 1.0), (2, 0.15)))
    return normalise(fade_edges(x), 0.8)


def flush(rng):
    length = 1.7
    water = bandpass(noise(length, rng), 150, 2500)
    total = n(length)
    # Swells as the cistern empties, then drains away.
    env = [math.sin(math.pi * min(1, i / total * 1.15)) ** 0.8 for i in range(total)]
    swirl = lowpass(water, lambda i: 2500 - 2000 * i / total)
    gurgle = []
    phase = 0.0
    for i in range(total):
        t = i / RATE
        f = 110 + 40 * math.sin(TAU * 5.5 * t) - 50 * t / length
        phase += TAU * f / RATE
        gurgle.append(math.sin(phase) * 0.35 * math.sin(math.pi * i / total))
    x = [s * e + g for s, e, g in zip(swirl, env, gurgle)]
    return normalise(fade_edges(x, 0.03), 0.75)


def trash(rng):
    thud = sweep(140, 60, 0.35, attack=0.002, decay=6.0, curve=1.5)
    rustle = scale(bandpass(noise(0.35, rng), 300, 3000), envelope(n(0.35), 0.005, 7.0, 1.5))
    x = [a + 0.6 * b for a, b in zip(thud, rustle)]
    return normalise(fade_edges(x), 0.8)


def shutter(rng):
    out = silence(0.25)
    for start, gain in ((0.0, 1.0), (0.085, 0.7)):
        click = scale(highpass(noise(0.05, rng), 1500), envelope(n(0.05), 0.001, 10.0, 2))
        mix_into(out, click, n(start), gain)
    mix_into(out, tone(2200, 0.03, attack=0.001, decay=10), 0, 0.3)
    return normalise(fade_edges(out), 0.75)


def disgust():
    length = n(0.9)
    out, phase = [], 0.0
    for i in range(length):
        t = i / RATE
        f = 420 * (0.55 ** (t / 0.9)) * (1 + 0.06 * math.sin(TAU * 7 * t))
        phase += TAU * f / RATE
        v = sum(math.sin(phase * h) / h for h in range(1, 7))
        out.append(v)
    env = envelope(length, 0.05, 1.5, 0.7)
    # A falling formant makes it sound more like a voice going "eww".
    out = lowpass(scale(out, env), lambda i: 2200 - 1400 * i / length)
    return normalise(fade_edges(out, 0.01), 0.7)


def happy():
    out = silence(0.75)
    for k, name in enumerate(("C5", "E5", "G5", "C6")):
        mix_into(out, tone(note(name), 0.4, MARIMBA, decay=5.0), n(k * 0.09), 0.6)
    return normalise(fade_edges(out, 0.01), 0.75)


def bacteria(rng):
    length = n(0.26)
    out, phase = [], 0.0
    for i in range(length):
        t = i / length
        f = 260 + 240 * math.sin(math.pi * t) + 40 * math.sin(TAU * 18 * t)
        phase += TAU * f / RATE
        out.append(math.sin(phase) + 0.3 * math.sin(2 * phase))
    squish = lowpass(noise(0.26, rng), 900)
    out = [a + 0.8 * b for a, b in zip(out, squish)]
    out = scale(out, envelope(length, 0.01, 3.0, 1.2))
    return normalise(fade_edges(out), 0.7)


def towel(rng):
    length = n(0.5)
    x = noise(0.5, rng)
    x = lowpass(highpass(x, 400), lambda i: 800 + 2500 * math.sin(math.pi * i / length))
    env = [math.sin(math.pi * i / length) ** 2 for i in range(length)]
    return normalise(fade_edges(scale(x, env)), 0.55)


def drag_pick():
    x = tone(note("A5"), 0.09, ((1, 1.0), (2, 0.4), (3, 0.15)), attack=0.001, decay=8.0, curve=1.5)
    return normalise(fade_edges(x), 0.55)


def wrong():
    out = silence(0.42)
    mix_into(out, tone(note("E4"), 0.2, SOFT, attack=0.015, decay=3.0), 0, 0.6)
    mix_into(out, tone(note("B3"), 0.26, SOFT, attack=0.015, decay=3.0), n(0.15), 0.6)
    return normalise(fade_edges(lowpass(out, 1500), 0.01), 0.55)


def soft_no():
    """A hummed "uh-uh": two short, round, low notes, the second a little lower, quieter than wrong."""
    out = silence(0.34)
    for at, name in ((0.0, "A3"), (0.15, "F3")):
        mix_into(out, tone(note(name), 0.17, SOFT, attack=0.025, decay=3.5, curve=1.4), n(at), 0.6)
    return normalise(fade_edges(lowpass(out, 900), 0.01), 0.42)


def tick():
    x = tone(1050, 0.08, ((1, 1.0), (2.4, 0.4)), attack=0.001, decay=10.0, curve=2)
    return normalise(fade_edges(x), 0.7)


# Loops -------------------------------------------------------------------------------------------

def brush(rng):
    length, fade = 1.0, 0.08
    x = bandpass(noise(length + fade, rng), 900, 5000)
    total = len(x)
    strokes = 4  # back-and-forth strokes per loop; whole periods so the rhythm loops too
    env = [0.35 + 0.65 * abs(math.sin(math.pi * strokes * i / n(length))) ** 0.7 for i in range(total)]
    return normalise(loop_crossfade(scale(x, env), fade), 0.5)


def soap(rng):
    length = 1.5
    out = silence(length)
    for _ in range(28):
        f0 = rng.uniform(500, 1400)
        bubble = sweep(f0, f0 * rng.uniform(1.4, 2.2), rng.uniform(0.03, 0.07), attack=0.002, decay=4.0, curve=1.2)
        mix_into(out, bubble, rng.randrange(len(out)), rng.uniform(0.2, 0.5), wrap=True)
    bed = bandpass(noise(length + 0.1, rng), 2000, 6000)
    bed = loop_crossfade(bed, 0.1)
    out = [a + 0.05 * b for a, b in zip(out, bed)]
    return normalise(out, 0.45)


def shower(rng):
    length, fade = 2.0, 0.2
    x = noise(length + fade, rng)
    x = lowpass(highpass(x, 500), 4500)
    total = len(x)
    wobble = [1 + 0.08 * math.sin(TAU * 3 * i / n(length)) for i in range(total)]
    return normalise(loop_crossfade(scale(x, wobble), fade), 0.45)


def foam(rng):
    length, fade = 1.5, 0.15
    x = highpass(noise(length + fade, rng), 3000)
    x = [v * 0.4 for v in x]
    for _ in range(120):
        at = rng.randrange(len(x) - 40)
        for k in range(30):
            x[at + k] += rng.uniform(-1, 1) * (1 - k / 30) * 0.5
    x = lowpass(x, 7000)
    return normalise(loop_crossfade(x, fade), 0.3)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "audio")
    os.makedirs(out_dir, exist_ok=True)
    clips = {
        "button_click": lambda r: button_click(),
        "pop": lambda r: pop(),
        "flush": flush,
        "trash": trash,
        "shutter": shutter,
        "disgust": lambda r: disgust(),
        "happy": lambda r: happy(),
        "bacteria": bacteria,
        "brush": brush,
        "soap": soap,
        "shower": shower,
        "foam": foam,
        "towel": towel,
        "drag_pick": lambda r: drag_pick(),
        "wrong": lambda r: wrong(),
        "soft_no": lambda r: soft_no(),
        "tick": lambda r: tick(),
    }
    total = 0
    for name, make in clips.items():
        # Seeded by name, so adding a clip leaves the others unchanged.
        samples = make(random.Random("scrubtopia:" + name))
        size = write(out_dir, name, samples)
        total += size
        print(f"{name:13s} {len(samples) / RATE:6.2f} s {size / 1024:7.1f} KiB")
    print(f"total {total / 1024 / 1024:.2f} MiB")


if __name__ == "__main__":
    main()
