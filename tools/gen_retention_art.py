#!/usr/bin/env python3
"""Writes the art of the surprise box, the daily gift panel and the reminder's small icon into
assets/art/: a wobbling gift box with a question mark, the rays behind it, a calendar with a
present, and a small bell."""
import math
import os
import sys

# An output folder may be given (the check that the art matches this file writes elsewhere).
ART = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")
INK = "#3a2a4a"


def write(name, body, w, h):
    with open(os.path.join(ART, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        f.write(body.strip() + "\n</svg>\n")


def surprise_box():
    body = f"""
<ellipse cx="110" cy="212" rx="78" ry="10" fill="#3a2a4a" fill-opacity="0.18"/>
<path d="M110,70 C78,16 30,30 60,70 Z M110,70 C142,16 190,30 160,70 Z" fill="#ff6fae" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
<circle cx="110" cy="66" r="14" fill="#ff8fc0" stroke="{INK}" stroke-width="6"/>
<rect x="34" y="116" width="152" height="92" rx="14" fill="#7ec8ff" stroke="{INK}" stroke-width="6"/>
<rect x="22" y="74" width="176" height="50" rx="14" fill="#a8dcff" stroke="{INK}" stroke-width="6"/>
<rect x="96" y="74" width="28" height="134" fill="#ff6fae" stroke="{INK}" stroke-width="5"/>
<ellipse cx="52" cy="90" rx="16" ry="6" fill="#ffffff" fill-opacity="0.75"/>
<rect x="46" y="130" width="10" height="60" rx="5" fill="#ffffff" fill-opacity="0.45"/>
<path d="M136,150 C136,130 166,130 166,148 C166,160 151,162 151,176" fill="none" stroke="{INK}" stroke-width="17" stroke-linecap="round"/>
<path d="M136,150 C136,130 166,130 166,148 C166,160 151,162 151,176" fill="none" stroke="#ffd84a" stroke-width="8" stroke-linecap="round"/>
<circle cx="151" cy="194" r="8" fill="#ffd84a" stroke="{INK}" stroke-width="4"/>
<path d="M182,40 L186,52 L198,56 L186,60 L182,72 L178,60 L166,56 L178,52 Z" fill="#ffffff" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>
<path d="M30,30 L33,39 L42,42 L33,45 L30,54 L27,45 L18,42 L27,39 Z" fill="#ffd84a" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>"""
    write("surprise_box", body, 220, 224)


def rays():
    parts = []
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 14)
        x1, y1 = 120 + 118 * math.cos(a), 120 + 118 * math.sin(a)
        x2, y2 = 120 + 118 * math.cos(b), 120 + 118 * math.sin(b)
        parts.append(f'<path d="M120,120 L{x1:.1f},{y1:.1f} L{x2:.1f},{y2:.1f} Z" fill="#fff3a0" fill-opacity="0.85"/>')
    body = '<circle cx="120" cy="120" r="70" fill="#fff8c8" fill-opacity="0.9"/>\n' + "\n".join(parts)
    write("box_rays", body, 240, 240)


def daily_gift():
    body = f"""
<rect x="20" y="40" width="200" height="190" rx="22" fill="#ffffff" stroke="{INK}" stroke-width="6"/>
<path d="M20,62 Q20,40 42,40 L198,40 Q220,40 220,62 L220,92 L20,92 Z" fill="#ff7a7a" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
<rect x="62" y="18" width="16" height="44" rx="8" fill="#c3a4ef" stroke="{INK}" stroke-width="5"/>
<rect x="162" y="18" width="16" height="44" rx="8" fill="#c3a4ef" stroke="{INK}" stroke-width="5"/>
<g fill="#ffe6a8" stroke="{INK}" stroke-width="3">
<rect x="40" y="108" width="30" height="26" rx="6"/><rect x="80" y="108" width="30" height="26" rx="6"/>
<rect x="40" y="144" width="30" height="26" rx="6"/><rect x="80" y="144" width="30" height="26" rx="6"/>
<rect x="40" y="180" width="30" height="26" rx="6"/><rect x="80" y="180" width="30" height="26" rx="6"/>
</g>
<path d="M50,120 L56,127 L64,114" fill="none" stroke="#3bb273" stroke-width="5" stroke-linecap="round"/>
<path d="M90,120 L96,127 L104,114" fill="none" stroke="#3bb273" stroke-width="5" stroke-linecap="round"/>
<path d="M162,128 C146,100 118,110 138,128 Z M162,128 C178,100 206,110 186,128 Z" fill="#ff9ec8" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
<rect x="126" y="146" width="72" height="64" rx="8" fill="#a3e08a" stroke="{INK}" stroke-width="5"/>
<rect x="120" y="126" width="84" height="26" rx="8" fill="#c6f0b0" stroke="{INK}" stroke-width="5"/>
<rect x="154" y="126" width="16" height="84" fill="#ff9ec8" stroke="{INK}" stroke-width="4"/>"""
    write("daily_gift", body, 240, 240)


def small_icon():
    body = f"""
<circle cx="32" cy="32" r="30" fill="#7ec8ff"/>
<path d="M32,12 C22,12 18,20 18,30 L18,40 L13,46 L51,46 L46,40 L46,30 C46,20 42,12 32,12 Z" fill="#ffd84a" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>
<circle cx="32" cy="50" r="5" fill="#ffd84a" stroke="{INK}" stroke-width="3"/>"""
    write("notify_icon_small", body, 64, 64)


if __name__ == "__main__":
    surprise_box()
    rays()
    daily_gift()
    small_icon()
