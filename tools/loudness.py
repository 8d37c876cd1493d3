#!/usr/bin/env python3
"""Loudness of a clip after ITU-R BS.1770-4 (the measure of EBU R128): K-weighted mean square in
400 ms blocks, 75 % overlapped, gated at -70 LUFS and then 10 LU below the ungated mean. A clip
shorter than one block is measured as one block of its own length, so a click's figure is its
loudness while it sounds rather than diluted by silence.

As a program: prints each WAV file's integrated loudness (LUFS), peak (dBFS) and length.
Usage: python3 tools/loudness.py FILE.wav...
"""
import array
import math
import sys
import wave


def _k_weighting(rate):
    """The two biquads of BS.1770 (a high shelf, then a high pass) at any sample rate, from the
    analogue prototypes the standard's 48 kHz coefficients come from."""
    k = math.tan(math.pi * 1681.974450955533 / rate)
    q = 0.7071752369554196
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    k = math.tan(math.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    high = (1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return shelf, high


def _weighted_squares(x, rate, step):
    """Sums of the K-weighted squares of one channel over consecutive steps of `step` samples."""
    (b0, b1, b2, a1, a2), (c0, c1, c2, d1, d2) = _k_weighting(rate)
    x1 = x2 = y1 = y2 = z1 = z2 = 0.0
    sums, acc, n = [], 0.0, 0
    for v in x:
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        z = c0 * y + c1 * y1 + c2 * y2 - d1 * z1 - d2 * z2
        y2, y1 = y1, y
        z2, z1 = z1, z
        acc += z * z
        n += 1
        if n == step:
            sums.append(acc)
            acc, n = 0.0, 0
    if n:
        sums.append(acc)
    return sums


def _lufs(mean_square):
    return -0.691 + 10 * math.log10(mean_square) if mean_square > 0 else -math.inf


def integrated(frames, rate, channels):
    """Integrated loudness in LUFS of interleaved samples in -1..1."""
    length = len(frames) // channels
    if length == 0:
        return -math.inf
    step = int(round(0.1 * rate))
    per_channel = [_weighted_squares(frames[c::channels], rate, step) for c in range(channels)]
    if length < 4 * step:
        return _lufs(sum(sum(s) for s in per_channel) / length)
    blocks = []
    for i in range(len(per_channel[0]) - 3):
        if (i + 4) * step > length:
            break
        blocks.append(sum(sum(s[i:i + 4]) for s in per_channel) / (4 * step))
    loud = [b for b in blocks if _lufs(b) > -70]
    if not loud:
        return -math.inf
    gate = _lufs(sum(loud) / len(loud)) - 10
    kept = [b for b in loud if _lufs(b) > gate]
    return _lufs(sum(kept) / len(kept))


def read_wav(path):
    """(interleaved samples in -1..1, rate, channels) of a 16-bit PCM WAV file."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: {8 * w.getsampwidth()}-bit samples, not 16")
        data = array.array("h")
        data.frombytes(w.readframes(w.getnframes()))
        if sys.byteorder != "little":
            data.byteswap()
        return [v / 32768 for v in data], w.getframerate(), w.getnchannels()


def main():
    for path in sys.argv[1:]:
        frames, rate, channels = read_wav(path)
        peak = max((abs(v) for v in frames), default=0)
        print(f"{path}: {integrated(frames, rate, channels):6.1f} LUFS  peak {20 * math.log10(max(peak, 1e-9)):6.1f} dBFS"
              f"  {len(frames) / channels / rate:6.2f} s  {channels} ch  {rate} Hz")


if __name__ == "__main__":
    main()
