#!/usr/bin/env python3
"""Renders the scores of tools/music/ into the game's clips (16-bit stereo 44100 Hz WAV) in
assets/audio/: each score becomes a General MIDI file, played by fluidsynth with the FluidR3 GM
soundfont (Debian's fluidsynth and fluid-soundfont-gm), then levelled to the score's loudness.

The render is deterministic: fixed sample rate, gain and reverb settings, no chorus (its
modulation is the one part of the synthesiser this keeps out), one synthesis thread, rounding to
16 bits without dither. Running it again gives the same files, which tests/tools/generated.sh
checks.
Usage: python3 tools/gen_music.py [output_dir [scores_dir]]
The score format is described in tools/music/README.md.
"""
import array
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TICKS = 480  # MIDI ticks a beat
HERE = os.path.dirname(os.path.abspath(__file__))
SCORES = os.path.join(HERE, "music")
sys.path.insert(0, HERE)
import loudness  # noqa: E402  (tools/loudness.py, shared with the clips' check)


class ScoreError(Exception):
    pass


NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
DRUMS = {"kick": 36, "stick": 37, "clap": 39, "hat": 42, "pedal": 44, "ohat": 46, "ride": 51, "bell": 53,
         "tamb": 54, "cabasa": 69, "shaker": 70, "hiblock": 76, "loblock": 77, "tri": 81, "mtri": 80,
         "bongo": 60, "lobongo": 61, "conga": 63, "loconga": 64, "claves": 75, "chimes": 84}
CHORDS = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
          "sus2": (0, 2, 7), "sus4": (0, 5, 7), "add9": (0, 4, 7, 14), "6": (0, 4, 7, 9), "dim": (0, 3, 6)}
VOICE_OPTIONS = ("program", "volume", "pan", "low", "dyn", "legato", "reverb")
DYNAMICS = {"pp": 40, "p": 55, "mp": 70, "mf": 85, "f": 100, "ff": 115}


def pitch(name, where):
    """MIDI key of a note such as C4 (60), F#3 or Bb5."""
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ScoreError(f"{where}: '{name}' is not a note (such as C4, F#3, Bb5)")
    key = NOTE_STEPS[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)] + 12 * (int(m.group(3)) + 1)
    if not 0 <= key <= 127:
        raise ScoreError(f"{where}: '{name}' is outside the MIDI range")
    return key


def beats_of(text, where):
    m = re.fullmatch(r"(\d+)(?:/(\d+))?", text)
    if not m or int(m.group(1)) == 0 or (m.group(2) and int(m.group(2)) == 0):
        raise ScoreError(f"{where}: '{text}' is not a length in beats (such as 1, 3/2, 1/4)")
    return int(m.group(1)) / int(m.group(2) or 1)


def chord_of(symbol, where):
    """(root pitch class, intervals, bass pitch class) of a chord such as Am, G7, F/A or Cadd9."""
    m = re.fullmatch(r"([A-G][#b]?)(maj7|m7|sus2|sus4|add9|dim|m|7|6|)(?:/([A-G][#b]?))?", symbol)
    if not m:
        raise ScoreError(f"{where}: '{symbol}' is not a chord (such as C, Am, G7, Fmaj7, F/A)")
    root = pitch(m.group(1) + "4", where) % 12
    bass = pitch(m.group(3) + "4", where) % 12 if m.group(3) else root
    return root, CHORDS[m.group(2)], bass


def above(pc, low):
    """The lowest key of pitch class pc at or above low."""
    return low + (pc - low) % 12


class Voice:
    def __init__(self, name, channel, program, volume, pan, low, velocity, legato, reverb, where):
        self.name, self.channel, self.program, self.reverb = name, channel, program, reverb
        self.volume, self.pan, self.low, self.velocity, self.legato = volume, pan, low, velocity, legato
        self.where = where


class Score:
    """One piece: its voices, phrases, patterns, sections and the order they play in."""

    def __init__(self, path):
        self.path = path
        self.tempo, self.beats, self.loop, self.level, self.length = 100.0, 4, False, -23.0, None
        self.voices, self.phrases, self.patterns, self.sections, self.form = {}, {}, {}, {}, []
        self.min_return = 0.0
        self.tail = 3.0
        self.parse()

    def parse(self):
        section = None
        with open(self.path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for number, raw in enumerate(lines, 1):
            where = f"{os.path.basename(self.path)}:{number}"
            line = re.sub(r"(^|\s)#.*", "", raw).strip()  # a comment; F#4 is a note
            if not line:
                continue
            try:
                section = self.parse_line(line, where, section)
            except ValueError as e:
                raise ScoreError(f"{where}: {e}") from None
        if not self.form:
            raise ScoreError(f"{os.path.basename(self.path)}: no form line")

    def parse_line(self, line, where, section):
        word, _, rest = line.partition(" ")
        rest = rest.strip()
        if word.endswith(":"):
            if section is None:
                raise ScoreError(f"{where}: '{word}' outside a section")
            name = word[:-1]
            if name == "chords":
                section["chords"].append((rest, where))
            elif name in self.voices:
                section["parts"].setdefault(name, []).append((rest, where))
            else:
                raise ScoreError(f"{where}: no voice '{name}' (voices: {', '.join(self.voices)})")
        elif word == "tempo":
            self.tempo = float(rest)
        elif word == "beats":
            self.beats = int(rest)
        elif word == "loop":
            self.loop = True
        elif word == "level":
            self.level = float(rest)
        elif word == "length":
            self.length = float(rest)
        elif word == "tail":
            self.tail = float(rest)
        elif word == "returns":
            self.min_return = float(rest)
        elif word == "voice":
            self.add_voice(rest, where)
        elif word == "phrase":
            name, _, notes = rest.partition("=")
            self.phrases[name.strip()] = (notes.strip(), where)
        elif word == "pattern":
            name, _, steps = rest.partition("=")
            self.patterns[name.strip()] = (steps.strip(), where)
        elif word == "section":
            name, _, bars = rest.partition(" ")
            if name in self.sections:
                raise ScoreError(f"{where}: section '{name}' twice")
            section = {"name": name, "bars": int(bars), "chords": [], "parts": {}, "where": where}
            self.sections[name] = section
        elif word == "form":
            for name in rest.split():
                if name not in self.sections:
                    raise ScoreError(f"{where}: the form names '{name}', which is no section")
                self.form.append(name)
        else:
            raise ScoreError(f"{where}: '{word}' is not a score line (see tools/music/README.md)")
        return section

    def add_voice(self, text, where):
        fields = text.split()
        if not fields:
            raise ScoreError(f"{where}: a voice needs a name")
        name, opts = fields[0], dict(f.split("=", 1) for f in fields[1:] if "=" in f)
        drums = "drums" in fields[1:]
        unknown = [f for f in fields[1:] if f != "drums" and f.split("=", 1)[0] not in VOICE_OPTIONS]
        if unknown:
            raise ScoreError(f"{where}: voice {name}: '{unknown[0]}' is not one of drums, "
                             + ", ".join(o + "=" for o in VOICE_OPTIONS))
        if "dyn" in opts and opts["dyn"] not in DYNAMICS:
            raise ScoreError(f"{where}: voice {name}: dyn={opts['dyn']} is none of {', '.join(DYNAMICS)}")
        if name in self.voices:
            raise ScoreError(f"{where}: voice '{name}' twice")
        if not drums and len([v for v in self.voices.values() if v.channel != 9]) >= 15:
            raise ScoreError(f"{where}: more than 15 voices besides the drums")
        used = {v.channel for v in self.voices.values()}
        channel = 9 if drums else next(c for c in range(16) if c != 9 and c not in used)
        self.voices[name] = Voice(name, channel, int(opts.get("program", 0)), int(opts.get("volume", 100)),
                                  int(opts.get("pan", 64)), pitch(opts.get("low", "C4"), where),
                                  DYNAMICS.get(opts.get("dyn", "mf"), 85), float(opts.get("legato", 0.92)),
                                  int(opts.get("reverb", 40)), where)

    # Expanding a section into notes: (start beat, beats, key, velocity) per voice.

    def phrase_tokens(self, text, where, depth=0):
        """A voice line's tokens with phrase names replaced by their notes (NAME*3 three times)."""
        out = []
        for token in text.split():
            m = re.fullmatch(r"([a-z][a-z0-9_]*)(?:\*(\d+))?", token)
            if m and m.group(1) in self.phrases:
                if depth > 8:
                    raise ScoreError(f"{where}: phrases nest too deep at '{token}'")
                notes, at = self.phrases[m.group(1)]
                out += self.phrase_tokens(notes, at, depth + 1) * int(m.group(2) or 1)
            elif m and m.group(1) in self.patterns:
                out.append(("pattern", m.group(1), where))
            elif m and m.group(1) not in DRUMS and m.group(1) != "z":
                raise ScoreError(f"{where}: '{token}' is no note, phrase or pattern")
            else:
                out.append((token, where))
        return out

    def chords_of(self, section):
        """(start beat, beats, chord) of the section's chord line: bars split by |, chords in a bar
        share it equally, '.' keeps the chord before."""
        out, bar = [], 0
        text = " ".join(t for t, _ in section["chords"])
        where = section["chords"][0][1] if section["chords"] else section["where"]
        for cell in [c for c in text.split("|") if c.strip()]:
            symbols = cell.split()
            each = self.beats / len(symbols)
            for k, symbol in enumerate(symbols):
                start = bar * self.beats + k * each
                if symbol == ".":
                    if not out:
                        raise ScoreError(f"{where}: '.' with no chord before it")
                    s, b, c = out[-1]
                    out[-1] = (s, b + each, c)
                else:
                    out.append((start, each, chord_of(symbol, where)))
            bar += 1
        if out and bar != section["bars"]:
            raise ScoreError(f"{where}: section '{section['name']}' has {section['bars']} bars, its chords {bar}")
        return out

    def notes_of(self, voice, section):
        tokens = []
        for text, where in section["parts"].get(voice.name, []):
            tokens += self.phrase_tokens(text, where)
        length = section["bars"] * self.beats
        notes, at, dur, vel = [], 0.0, 1.0, voice.velocity
        chords = None
        for token in tokens:
            if token[0] == "pattern":
                chords = chords if chords is not None else self.chords_of(section)
                if not chords:
                    raise ScoreError(f"{token[2]}: pattern '{token[1]}' in a section without chords")
                notes += self.pattern_notes(voice, token[1], chords, vel)
                at = length
                continue
            text, where = token
            if text == "|":
                off = at % self.beats
                if min(off, self.beats - off) > 1e-6:
                    raise ScoreError(f"{where}: a bar line of {voice.name} in '{section['name']}' falls "
                                     f"{off:g} beats into a bar of {self.beats}")
                continue
            if text.startswith("!"):
                if text[1:] not in DYNAMICS:
                    raise ScoreError(f"{where}: '{text}' is no dynamic ({', '.join('!' + d for d in DYNAMICS)})")
                vel = DYNAMICS[text[1:]]
                continue
            name, _, length_text = text.partition(":")
            if length_text:
                dur = beats_of(length_text, where)
            if name != "z":
                keys = [DRUMS[n] if voice.channel == 9 else pitch(n, where) for n in name.split("+")]
                for key in keys:
                    notes.append((at, dur, key, accent(vel, at, self.beats)))
            at += dur
        if tokens and abs(at - length) > 1e-6:
            raise ScoreError(f"{section['where']}: {voice.name} in '{section['name']}' lasts {at:g} beats, "
                             f"the section {length:g}")
        return notes

    def pattern_notes(self, voice, name, chords, vel):
        """A pattern played over each chord: steps such as 1:1 5:1/2 c:1 (c = the whole chord),
        repeated or cut to fill the chord's time."""
        steps_text, where = self.patterns[name]
        steps = []
        for token in steps_text.split():
            degree, _, length_text = token.partition(":")
            steps.append((degree, beats_of(length_text or "1", where)))
        out = []
        for start, span, (root, intervals, bass) in chords:
            t, k = 0.0, 0
            while t < span - 1e-9:
                degree, dur = steps[k % len(steps)]
                dur = min(dur, span - t)
                for key in self.degree_keys(voice, degree, root, intervals, bass, where):
                    out.append((start + t, dur, key, accent(vel, start + t, self.beats)))
                t += dur
                k += 1
        return out

    def degree_keys(self, voice, degree, root, intervals, bass, where):
        low = voice.low
        if degree == "z":
            return []
        if degree == "c":
            return sorted(above((root + i) % 12, low) for i in intervals)
        if degree == "b":
            return [above(bass, low)]
        table = {"1": 0, "3": intervals[1], "5": intervals[2], "8": 12,
                 "7": intervals[3] if len(intervals) > 3 else 12, "10": 12 + intervals[1], "12": 12 + intervals[2]}
        if degree not in table:
            raise ScoreError(f"{where}: '{degree}' is no pattern step (1, 3, 5, 7, 8, 10, 12, b, c or z)")
        key = above(bass if degree == "1" else root, low)
        return [key + table[degree] if degree != "1" else key]

    def events(self):
        """Every note of the piece: (start beat, beats, key, velocity, voice)."""
        out, at, starts = [], 0.0, {}
        for name in self.form:
            section = self.sections[name]
            seconds = at * 60 / self.tempo
            if name in starts and seconds - starts[name] < self.min_return - 1e-6:
                raise ScoreError(f"{section['where']}: section '{name}' comes again {seconds - starts[name]:.1f} s "
                                 f"after it began; sections return no sooner than {self.min_return:g} s")
            starts[name] = seconds
            self.chords_of(section)
            for voice in self.voices.values():
                for s, d, key, vel in self.notes_of(voice, section):
                    out.append((at + s, d, key, vel, voice))
            at += section["bars"] * self.beats
        self.total_beats = at
        return out


def accent(vel, at, beats):
    """Downbeats a little louder, off-beats a little softer: the lilt a player gives."""
    pos = at % beats
    if abs(pos) < 1e-6:
        return min(127, vel + 8)
    if abs(pos - round(pos)) > 1e-6:
        return max(1, vel - 8)
    return vel


# MIDI -------------------------------------------------------------------------------------------

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def midi_file(score, notes):
    """A type 0 Standard MIDI File of the notes."""
    events = []  # (tick, order, bytes): note-offs before note-ons at the same tick
    tempo = int(round(60_000_000 / score.tempo))
    events.append((0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")))
    for v in score.voices.values():
        c = v.channel
        for cc, value in ((0, 0), (7, v.volume), (10, v.pan), (91, v.reverb), (93, 0)):
            events.append((0, 1, bytes([0xB0 | c, cc, value])))
        if c != 9:
            events.append((0, 2, bytes([0xC0 | c, v.program])))
    for start, beats, key, vel, v in notes:
        on = int(round(start * TICKS))
        off = on + max(1, int(round(beats * TICKS * (1.0 if v.channel == 9 else v.legato))))
        events.append((on, 4, bytes([0x90 | v.channel, key, vel])))
        events.append((off, 3, bytes([0x80 | v.channel, key, 0])))
    events.sort(key=lambda e: (e[0], e[1], e[2]))
    track, last = bytearray(), 0
    for tick, _, data in events:
        track += vlq(tick - last) + data
        last = tick
    track += vlq(0) + b"\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def render(midi, seconds):
    """fluidsynth's float stereo output of the MIDI file, at least `seconds` long."""
    if not shutil.which("fluidsynth"):
        raise ScoreError("fluidsynth is not installed (Debian's fluidsynth: tools/install-deps.sh --test)")
    if not os.path.isfile(SOUNDFONT):
        raise ScoreError(f"{SOUNDFONT} is missing (Debian's fluid-soundfont-gm: tools/install-deps.sh --test)")
    with tempfile.TemporaryDirectory() as tmp:
        mid, raw = os.path.join(tmp, "score.mid"), os.path.join(tmp, "out.raw")
        with open(mid, "wb") as f:
            f.write(midi)
        subprocess.run(["fluidsynth", "-n", "-i", "-q", "-R", "1", "-C", "0", "-g", "0.5", "-r", str(RATE),
                        "-o", "synth.cpu-cores=1", "-o", "synth.polyphony=256", "-o", "synth.reverb.room-size=0.45",
                        "-o", "synth.reverb.damp=0.4", "-o", "synth.reverb.width=0.8", "-o", "synth.reverb.level=0.6",
                        "-T", "raw", "-O", "float",
                        "-E", "little", "-F", raw, SOUNDFONT, mid],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        samples = array.array("f")
        with open(raw, "rb") as f:
            samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    want = int(round(seconds * RATE)) * 2
    if len(samples) < want:
        samples.extend([0.0] * (want - len(samples)))
    return samples


def shape(score, samples):
    """The clip's frames: a loop has what sounds past its end folded over its start, as it sounds
    when played round again; a one-shot is cut to its length and faded at the very end."""
    seconds = score.length if score.length else score.total_beats * 60 / score.tempo
    frames = int(round(seconds * RATE))
    out = array.array("d", samples[:2 * frames])
    if score.loop:
        tail = samples[2 * frames:]
        for i in range(0, len(tail), 2 * frames):
            for j, v in enumerate(tail[i:i + 2 * frames]):
                out[j] += v
    else:
        fade = min(frames, int(0.02 * RATE))
        for k in range(fade):
            g = k / fade
            out[2 * (frames - 1 - k)] *= g
            out[2 * (frames - 1 - k) + 1] *= g
    return out


def level(score, frames):
    """The clip scaled to its score's loudness; refuses one that would clip."""
    measured = loudness.integrated(frames, RATE, 2)
    gain = 10 ** ((score.level - measured) / 20)
    peak = max(abs(v) for v in frames) * gain
    if peak > 0.98:
        raise ScoreError(f"{score.path}: at {score.level} LUFS its peak would be {peak:.2f}: lower the level "
                         f"or soften its loudest notes")
    return [v * gain for v in frames]


def write(path, frames):
    data = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in frames))
    if sys.byteorder != "little":
        data.byteswap()
    # Whole or not at all: a run stopped half-way leaves the clip that was there.
    part = path + ".part"
    with wave.open(part, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())
    os.replace(part, path)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(HERE), "assets", "audio")
    scores = sys.argv[2] if len(sys.argv) > 2 else SCORES
    os.makedirs(out_dir, exist_ok=True)
    try:
        for name in sorted(f[:-6] for f in os.listdir(scores) if f.endswith(".score")):
            score = Score(os.path.join(scores, name + ".score"))
            notes = score.events()
            seconds = score.length if score.length else score.total_beats * 60 / score.tempo
            frames = level(score, shape(score, render(midi_file(score, notes), seconds + score.tail)))
            write(os.path.join(out_dir, name + ".wav"), frames)
            print(f"{name:13s} {len(frames) / 2 / RATE:6.2f} s {len(notes):5d} notes  {score.level:g} LUFS")
    except (ScoreError, ValueError) as e:
        sys.exit(f"gen_music: {e}")


if __name__ == "__main__":
    main()
