#!/usr/bin/env python3
"""Writes the art of the unlock popups, the store and the selection screen into assets/art/:
buttons in the game's pill style, the video, clock, ribbon and gift pictures, the lock badge
backdrop, and the selection-screen backgrounds."""
import os
import sys

# An output folder may be given (the check that the art matches this file writes elsewhere).
ART = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")
INK = "#3a2a4a"


# How far the backgrounds reach past the 1280x720 safe area on each side: 1792x960 in all, a size
# the renderer rasterises as it is (no rescaling) that covers 21:9 (1680x720) and 4:3 (1280x960).
WIDE_X, WIDE_Y = 256, 120


def write(name, body, w, h, x0=0, y0=0):
    with open(os.path.join(ART, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x0} {y0} {w} {h}">\n')
        f.write(body.strip() + "\n</svg>\n")


def pill(name, face, shade, glyph, pressed=False, w=240, h=110):
    dy = 4 if pressed else 0
    body = f"""
<rect x="4" y="10" width="{w-8}" height="{h-14}" rx="{(h-14)//2}" fill="{shade}" stroke="{INK}" stroke-width="5"/>
<rect x="4" y="{3+dy}" width="{w-8}" height="{h-14}" rx="{(h-14)//2}" fill="{face}" stroke="{INK}" stroke-width="5"/>
<rect x="42" y="{14+dy}" width="{w//2}" height="14" rx="7" fill="#ffffff" fill-opacity="0.45"/>
<ellipse cx="26" cy="{29+dy}" rx="5" ry="5" fill="#ffffff" fill-opacity="0.5"/>
<g transform="translate({w//2} {53+dy})">{glyph}</g>"""
    write(name, body, w, h)


PLAY = f"""
<path d="M-16,-24 L26,0 L-16,24 Z" fill="#ffffff" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>"""
TICK = f"""
<path d="M-24,2 L-7,19 L25,-16" fill="none" stroke="{INK}" stroke-width="24" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M-24,2 L-7,19 L25,-16" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>"""

# A clock face: the category is still to come.
SOON = f"""
<circle cx="0" cy="0" r="27" fill="#ffffff" stroke="{INK}" stroke-width="6"/>
<path d="M0,-16 V0 L12,8" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>"""


def buttons():
    pill("btn_watch", "#ffb43c", "#c7822a", PLAY)
    pill("btn_watch_pressed", "#f4a832", "#c7822a", PLAY, pressed=True)
    pill("btn_watch_greyed", "#c9cfe0", "#9aa0b4", TICK)
    pill("btn_watch_soon", "#c9cfe0", "#9aa0b4", SOON)


def video_tv():
    body = f"""
<path d="M70,30 L100,58 M160,24 L122,58" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>
<circle cx="70" cy="28" r="9" fill="#ff9ec8" stroke="{INK}" stroke-width="5"/>
<circle cx="162" cy="22" r="9" fill="#7cc4f5" stroke="{INK}" stroke-width="5"/>
<rect x="14" y="62" width="200" height="150" rx="34" fill="#7cc4f5" stroke="{INK}" stroke-width="6"/>
<rect x="34" y="80" width="160" height="112" rx="22" fill="#fff8e8" stroke="{INK}" stroke-width="5"/>
<path d="M100,112 L138,136 L100,160 Z" fill="#ffb43c" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<rect x="50" y="212" width="22" height="18" rx="6" fill="#7cc4f5" stroke="{INK}" stroke-width="5"/>
<rect x="156" y="212" width="22" height="18" rx="6" fill="#7cc4f5" stroke="{INK}" stroke-width="5"/>
<ellipse cx="52" cy="96" rx="10" ry="5" fill="#ffffff" fill-opacity="0.8" transform="rotate(-30 52 96)"/>"""
    write("video_tv", body, 228, 236)


def sleepy_clock():
    body = f"""
<circle cx="54" cy="40" r="26" fill="#ffd84a" stroke="{INK}" stroke-width="6"/>
<circle cx="166" cy="40" r="26" fill="#ffd84a" stroke="{INK}" stroke-width="6"/>
<circle cx="110" cy="124" r="92" fill="#ff9c98" stroke="{INK}" stroke-width="6"/>
<circle cx="110" cy="124" r="72" fill="#fff8e8" stroke="{INK}" stroke-width="5"/>
<path d="M78,112 Q88,120 98,112 M122,112 Q132,120 142,112" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
<path d="M96,150 Q110,160 124,150" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
<circle cx="80" cy="136" r="8" fill="#ffb3c7" fill-opacity="0.8"/>
<circle cx="140" cy="136" r="8" fill="#ffb3c7" fill-opacity="0.8"/>
<path d="M110,66 L110,84 M110,164 L110,182 M52,124 L70,124 M150,124 L168,124" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>
<path d="M176,62 L196,62 L176,84 L196,84" fill="none" stroke="#6a3fa0" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M198,26 L210,26 L198,40 L210,40" fill="none" stroke="#6a3fa0" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M80,212 L66,228 M140,212 L154,228" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>"""
    write("clock_sleepy", body, 220, 236)


def ribbon():
    body = f"""
<path d="M10,40 L70,40 L70,110 L10,110 L34,75 Z" fill="#d94a6a" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<path d="M590,40 L530,40 L530,110 L590,110 L566,75 Z" fill="#d94a6a" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<path d="M50,20 Q300,-10 550,20 L550,100 Q300,70 50,100 Z" fill="#ff6f91" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
<path d="M80,34 Q300,10 520,34" fill="none" stroke="#ffffff" stroke-width="6" stroke-opacity="0.5" stroke-linecap="round"/>"""
    write("ribbon", body, 600, 120)


def gift():
    body = f"""
<path d="M100,58 C70,10 30,30 56,58 Z M100,58 C130,10 170,30 144,58 Z" fill="#ff9ec8" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
<rect x="30" y="100" width="140" height="110" rx="14" fill="#a3e08a" stroke="{INK}" stroke-width="6"/>
<rect x="20" y="58" width="160" height="48" rx="14" fill="#c6f0b0" stroke="{INK}" stroke-width="6"/>
<rect x="86" y="58" width="28" height="152" fill="#ff9ec8" stroke="{INK}" stroke-width="5"/>
<ellipse cx="52" cy="74" rx="14" ry="5" fill="#ffffff" fill-opacity="0.7"/>
<path d="M100,128 L108,146 L128,148 L113,161 L118,181 L100,170 L82,181 L87,161 L72,148 L92,146 Z" fill="#ffd84a" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>"""
    write("gift", body, 200, 220)


def cards():
    body = f"""
<rect x="10" y="14" width="300" height="400" rx="36" fill="{INK}" fill-opacity="0.25"/>
<rect x="4" y="4" width="300" height="400" rx="36" fill="#ffffff" stroke="{INK}" stroke-width="6"/>
<rect x="20" y="20" width="268" height="260" rx="26" fill="#e6f7fb" stroke="#c8f1f3" stroke-width="4"/>
<ellipse cx="70" cy="16" rx="36" ry="5" fill="#ffffff" fill-opacity="0.8"/>"""
    write("store_card", body, 314, 418)
    body = f"""
<rect x="8" y="12" width="176" height="176" rx="34" fill="{INK}" fill-opacity="0.25"/>
<rect x="4" y="4" width="176" height="176" rx="34" fill="#fff8e8" stroke="{INK}" stroke-width="6"/>
<rect x="16" y="16" width="152" height="152" rx="24" fill="none" stroke="#ffd84a" stroke-width="5" stroke-dasharray="3 12" stroke-linecap="round"/>"""
    write("entry_frame", body, 188, 192)
    body = f"""
<circle cx="36" cy="38" r="32" fill="#ffd84a" stroke="{INK}" stroke-width="5"/>
<g transform="translate(14 10) scale(0.55)">
<path d="M22,44 V28 Q22,10 40,10 Q58,10 58,28 V44" fill="none" stroke="{INK}" stroke-width="17" stroke-linecap="round"/>
<path d="M22,44 V28 Q22,10 40,10 Q58,10 58,28 V44" fill="none" stroke="#c9cfe0" stroke-width="8" stroke-linecap="round"/>
<rect x="8" y="40" width="64" height="50" rx="12" fill="#ff9c98" stroke="{INK}" stroke-width="6"/>
<circle cx="40" cy="62" r="7" fill="{INK}"/>
</g>"""
    write("lock_badge", body, 74, 76)


def backgrounds():
    # Past the safe area on every side, so wider and taller screens see more wall and floor; the
    # safe area keeps its coordinates and draws as it always did.
    x0, y0, w, h = -WIDE_X, -WIDE_Y, 1280 + 2 * WIDE_X, 720 + 2 * WIDE_Y
    for name, wall, tile, floor in (("selection_bg_toilet", "#c8f1f3", "#a8e4ea", "#ffd9a8"),
                                    ("selection_bg_other", "#fde2ef", "#f8c9df", "#d9ecff")):
        rows = []
        for y in range(-180, 540, 90):
            for x in range(-270, 1280 + WIDE_X, 90):
                rows.append(f'<rect x="{x+4}" y="{y+4}" width="82" height="82" rx="10" fill="{tile}"/>')
        # The skirting's outline ends at the safe area's sides as it always did; a board on each
        # side carries it on.
        body = f"""
<rect x="{x0}" y="{y0}" width="{w}" height="{h}" fill="{wall}"/>
{chr(10).join(rows)}
<rect x="{x0}" y="520" width="{w}" height="{720 + WIDE_Y - 520}" fill="{floor}"/>
<rect x="{x0 - 10}" y="510" width="{-x0 + 10 - 2}" height="20" fill="#ffffff" stroke="{INK}" stroke-width="4"/>
<rect x="1282" y="510" width="{WIDE_X + 10 - 2}" height="20" fill="#ffffff" stroke="{INK}" stroke-width="4"/>
<rect x="0" y="510" width="1280" height="20" fill="#ffffff" stroke="{INK}" stroke-width="4"/>"""
        write(name, body, w, h, x0, y0)


if __name__ == "__main__":
    buttons()
    video_tv()
    sleepy_clock()
    ribbon()
    gift()
    cards()
    backgrounds()
