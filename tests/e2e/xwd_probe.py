#!/usr/bin/env python3
"""Reads what an X server shows (a dump from `xwd -root`), with the standard library only.
  xwd_probe.py A.xwd B.xwd differ   -> the share of pixels, 0 to 1, that differ between two dumps
  xwd_probe.py A.xwd png OUT.png    -> the dump as a PNG, to look at"""
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    if len(data) < 100:
        sys.exit(f"{path}: not an xwd dump")
    h = struct.unpack(">25I", data[:100])
    header, w, height, bits, line, colours = h[0], h[4], h[5], h[11], h[12], h[19]
    if bits not in (24, 32):
        sys.exit(f"{path}: {bits} bits a pixel; only 24 and 32 are read here")
    step, at = bits // 8, header + colours * 12
    rows = []
    for y in range(height):
        row = data[at + y * line:at + y * line + w * step]
        rgb = bytearray(w * 3)
        # Least significant byte first: blue, green, red.
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::step], row[1::step], row[0::step]
        rows.append(bytes(rgb))
    return w, height, rows


def differ(a, b):
    wa, ha, ra = read(a)
    wb, hb, rb = read(b)
    if (wa, ha) != (wb, hb):
        return 1.0
    changed = 0
    for x, y in zip(ra, rb):
        if x != y:
            changed += sum(1 for i in range(0, len(x), 3) if x[i:i + 3] != y[i:i + 3])
    return changed / (wa * ha)


def png(src, out):
    w, h, rows = read(src)
    raw = b"".join(b"\0" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[3] == "differ":
        print(f"{differ(sys.argv[1], sys.argv[2]):.4f}")
    elif len(sys.argv) == 4 and sys.argv[2] == "png":
        png(sys.argv[1], sys.argv[3])
    else:
        sys.exit(__doc__)
