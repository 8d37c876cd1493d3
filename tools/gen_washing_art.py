#!/usr/bin/env python3
"""Writes the washing scenes' pictures into assets/art/: five toilets, three bath tubs (keys 0, 2,
4), five basins, five cleaner bottles, five brushes, the scene background, the side panel and tray,
the progress bar's frame, the fixture buttons, the flush water and the suds. Each model of a
fixture shares its bowl's place with the others, so one set of dirt, foam and bubbles fits them all.

    tools/gen_washing_art.py            (writes into assets/art)
"""
import math
import os
import sys

INK = "#3a2a4a"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")


# How far the backgrounds reach past the safe area on each side: 1792x960 in all, a size the
# renderer rasterises as it is (no rescaling) that covers 21:9 (1680x720) and 4:3 (1280x960).
WIDE_X, WIDE_Y = 256, 120


def svg(w, h, body, x0=0, y0=0):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x0} {y0} {w} {h}">\n'
            + "\n".join(body) + "\n</svg>\n")


def s(width=5):
    return f'stroke="{INK}" stroke-width="{width}" stroke-linejoin="round"'


def shine(cx, cy, rx, ry, rot=-25, op=0.7):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#ffffff" fill-opacity="{op}" transform="rotate({rot} {cx} {cy})"/>'


def heart(cx, cy, r, fill):
    return (f'<path d="M{cx},{cy + r} C{cx - 2 * r},{cy - 0.2 * r} {cx - r},{cy - 1.6 * r} {cx},{cy - 0.6 * r} '
            f'C{cx + r},{cy - 1.6 * r} {cx + 2 * r},{cy - 0.2 * r} {cx},{cy + r} Z" fill="{fill}" {s(3.5)}/>')


def star(cx, cy, r, fill, w=3.5):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" {s(w)}/>'


def drop(cx, cy, r, fill):
    return (f'<path d="M{cx},{cy - 1.6 * r} Q{cx + r * 1.1},{cy - 0.2 * r} {cx + r},{cy + 0.3 * r} '
            f'A{r},{r} 0 0 1 {cx - r},{cy + 0.3 * r} Q{cx - r * 1.1},{cy - 0.2 * r} {cx},{cy - 1.6 * r} Z" fill="{fill}" {s(3.5)}/>')


def flower(cx, cy, r, petal, centre="#ffd84a"):
    out = []
    for i in range(5):
        a = i * 72
        out.append(f'<ellipse cx="{cx}" cy="{cy - r}" rx="{r * 0.62}" ry="{r * 0.9}" fill="{petal}" {s(3)} '
                   f'transform="rotate({a} {cx} {cy})"/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{r * 0.6}" fill="{centre}" {s(3)}/>')
    return "\n".join(out)


def eyes(cx, cy, gap, r):
    return "\n".join([
        f'<circle cx="{cx - gap}" cy="{cy}" r="{r}" fill="#ffffff" {s(3.5)}/>',
        f'<circle cx="{cx + gap}" cy="{cy}" r="{r}" fill="#ffffff" {s(3.5)}/>',
        f'<circle cx="{cx - gap + r * 0.2}" cy="{cy + r * 0.1}" r="{r * 0.5}" fill="{INK}"/>',
        f'<circle cx="{cx + gap + r * 0.2}" cy="{cy + r * 0.1}" r="{r * 0.5}" fill="{INK}"/>',
    ])


# --- toilets: 420 x 480; the bowl's water sits at (210, 276) in every model

TOILETS = [
    # body, lid, lid inner, tank shape, decoration
    ("#ffffff", "#c3a4ef", "#e6d9fb", "square", "sparkle"),
    ("#e3f4ff", "#7cc4f5", "#c6e7ff", "round", "drops"),
    ("#fff0f6", "#ff9ec8", "#ffd3e6", "square", "hearts"),
    ("#fffbe6", "#ffd84a", "#fff0a8", "round", "duck"),
    ("#effbe9", "#8fdc7a", "#cdf3bf", "frog", "frog"),
]


def toilet(i):
    body, lid, inner, tank, deco = TOILETS[i]
    b = []
    # tank
    if tank == "round":
        b.append(f'<rect x="96" y="30" width="228" height="156" rx="60" fill="{body}" {s()}/>')
    else:
        b.append(f'<rect x="96" y="36" width="228" height="150" rx="22" fill="{body}" {s()}/>')
        b.append(f'<rect x="84" y="20" width="252" height="30" rx="14" fill="{body}" {s()}/>')
    b.append('<path d="M292,64 L292,166" fill="none" stroke="#d9d2ee" stroke-width="10" stroke-linecap="round"/>')
    # flush handle on the left of the tank
    b.append(f'<rect x="104" y="64" width="44" height="14" rx="7" fill="#c9cfe0" {s(4)}/>')
    b.append(f'<circle cx="108" cy="71" r="10" fill="#c9cfe0" {s(4)}/>')
    if deco == "sparkle":
        b.append(star(210, 110, 30, "#ffe27a"))
    elif deco == "drops":
        b.append(drop(180, 112, 16, "#7cc4f5"))
        b.append(drop(240, 100, 12, "#a8dcff"))
    elif deco == "hearts":
        b.append(heart(210, 108, 22, "#ff6fa8"))
        b.append(heart(260, 90, 10, "#ffb3d1"))
        b.append(heart(160, 92, 10, "#ffb3d1"))
    elif deco == "duck":
        b.append(f'<ellipse cx="206" cy="120" rx="38" ry="24" fill="#ffd84a" {s(4)}/>')
        b.append(f'<circle cx="234" cy="92" r="20" fill="#ffd84a" {s(4)}/>')
        b.append(f'<path d="M250,92 L270,96 L250,102 Z" fill="#ff9c3a" {s(3)}/>')
        b.append(f'<circle cx="238" cy="88" r="3.5" fill="{INK}"/>')
    elif deco == "frog":
        b.append(eyes(210, 40, 56, 26))
    # base and pedestal
    b.append(f'<rect x="138" y="440" width="144" height="28" rx="12" fill="{body}" {s()}/>')
    b.append(f'<path d="M64,262 Q72,368 168,390 L158,448 L262,448 L252,390 Q348,368 356,262 Z" fill="{body}" {s()}/>')
    b.append('<path d="M96,320 Q210,400 324,320" fill="none" stroke="#d9d2ee" stroke-width="14" stroke-linecap="round"/>')
    if deco == "frog":
        b.append(f'<path d="M150,330 Q210,372 270,330" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
        b.append('<ellipse cx="130" cy="318" rx="16" ry="9" fill="#ff9ec8" fill-opacity="0.7"/>')
        b.append('<ellipse cx="290" cy="318" rx="16" ry="9" fill="#ff9ec8" fill-opacity="0.7"/>')
    # open lid standing up
    b.append(f'<ellipse cx="210" cy="172" rx="118" ry="96" fill="{lid}" {s()}/>')
    b.append(f'<ellipse cx="210" cy="172" rx="88" ry="70" fill="{inner}" {s()}/>')
    b.append(shine(170, 122, 26, 10))
    if deco == "hearts":
        b.append(heart(210, 172, 26, "#ffffff"))
    elif deco == "sparkle":
        b.append(star(210, 172, 26, "#ffffff"))
    elif deco == "drops":
        b.append(drop(210, 176, 20, "#ffffff"))
    elif deco == "duck":
        b.append(flower(210, 172, 18, "#ffffff", "#ff9c3a"))
    elif deco == "frog":
        b.append(f'<path d="M170,190 Q210,220 250,190" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
    # seat ring and water
    b.append(f'<ellipse cx="210" cy="262" rx="150" ry="64" fill="{lid}" {s()}/>')
    b.append(f'<ellipse cx="210" cy="266" rx="108" ry="40" fill="#ffffff" {s()}/>')
    b.append(f'<ellipse cx="210" cy="276" rx="80" ry="26" fill="#c8f1f3" stroke="{INK}" stroke-width="3" stroke-opacity="0.4"/>')
    b.append('<ellipse cx="210" cy="282" rx="48" ry="14" fill="#6fd3dc" fill-opacity="0.6"/>')
    b.append(shine(130, 240, 18, 6, -15, 0.6))
    return svg(420, 480, b)


# --- bath tubs: 500 x 320; keys 0, 2 and 4

TUBS = {
    0: ("#ffffff", "#ffd84a", "claw"),
    2: ("#ffe0ee", "#ff9ec8", "round"),
    4: ("#dff3ff", "#7cc4f5", "stripes"),
}


def bathtub(k):
    body, accent, kind = TUBS[k]
    b = ['<g transform="translate(0 12)">']
    if kind == "claw":
        for x in (90, 370):
            b.append(f'<path d="M{x},250 Q{x - 6},300 {x - 20},300 L{x + 30},300 Q{x + 26},276 {x + 42},250 Z" fill="{accent}" {s()}/>')
    elif kind == "round":
        for x in (110, 390):
            b.append(f'<circle cx="{x}" cy="282" r="18" fill="{accent}" {s()}/>')
    else:
        b.append(f'<rect x="60" y="262" width="380" height="36" rx="10" fill="{accent}" {s()}/>')
    if kind == "round":
        b.append(f'<path d="M24,100 L476,100 Q476,280 250,280 Q24,280 24,100 Z" fill="{body}" {s()}/>')
    else:
        b.append(f'<path d="M24,100 L476,100 Q470,250 380,270 L120,270 Q30,250 24,100 Z" fill="{body}" {s()}/>')
    if kind == "stripes":
        b.append(f'<path d="M34,160 L466,160" stroke="{accent}" stroke-width="16"/>')
        b.append(f'<path d="M44,200 L456,200" stroke="#ffffff" stroke-width="10"/>')
        b.append(f'<path d="M60,232 L440,232" stroke="{accent}" stroke-width="12"/>')
    if kind == "round":
        for x, col in ((120, "#ff6fa8"), (250, "#ffffff"), (380, "#ff6fa8")):
            b.append(heart(x, 200, 18, col))
    if kind == "claw":
        b.append(star(250, 200, 26, "#ffe27a"))
    b.append('<path d="M60,200 Q250,280 440,200" fill="none" stroke="#d9d2ee" stroke-width="12" stroke-linecap="round" stroke-opacity="0.6"/>')
    b.append(f'<rect x="10" y="40" width="480" height="110" rx="55" fill="{body}" {s()}/>')
    b.append(f'<rect x="38" y="60" width="424" height="72" rx="36" fill="#6fd3dc" {s()}/>')
    b.append('<path d="M50,92 Q250,56 450,92 Q440,68 250,66 Q60,68 50,92 Z" fill="#ffffff" fill-opacity="0.35"/>')
    b.append(f'<path d="M40,40 L40,18 Q40,6 54,6 L74,6 Q84,6 84,18 L84,28" fill="none" stroke="{INK}" stroke-width="23" stroke-linecap="round"/>')
    b.append('<path d="M40,40 L40,18 Q40,6 54,6 L74,6 Q84,6 84,18 L84,28" fill="none" stroke="#c9cfe0" stroke-width="13" stroke-linecap="round"/>')
    b.append(f'<ellipse cx="40" cy="44" rx="16" ry="6" fill="#c9cfe0" {s(4)}/>')
    b.append('<path d="M30,130 Q40,200 90,240" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>')
    b.append('</g>')
    return svg(500, 320, b)


# --- basins: 440 x 400; the bowl's water at (220, 150) in every model

BASINS = [
    ("#ffffff", "pedestal", "#c3a4ef"),
    ("#e3f4ff", "cabinet", "#7cc4f5"),
    ("#fff0f6", "shell", "#ff9ec8"),
    ("#fffbe6", "square", "#ffd84a"),
    ("#effbe9", "flower", "#8fdc7a"),
]


def basin(i):
    body, kind, accent = BASINS[i]
    b = []
    if kind == "pedestal" or kind == "flower":
        b.append(f'<rect x="146" y="360" width="148" height="30" rx="14" fill="{body}" {s()}/>')
        b.append(f'<path d="M176,270 L264,270 L252,372 L188,372 Z" fill="{body}" {s()}/>')
        if kind == "flower":
            b.append(flower(220, 320, 16, "#ff9ec8"))
    elif kind == "cabinet":
        b.append(f'<rect x="70" y="260" width="300" height="130" rx="18" fill="{accent}" {s()}/>')
        b.append(f'<rect x="92" y="280" width="118" height="92" rx="12" fill="#c6e7ff" {s(4)}/>')
        b.append(f'<rect x="230" y="280" width="118" height="92" rx="12" fill="#c6e7ff" {s(4)}/>')
        b.append(f'<circle cx="196" cy="326" r="7" fill="#ffd84a" {s(3)}/>')
        b.append(f'<circle cx="244" cy="326" r="7" fill="#ffd84a" {s(3)}/>')
    elif kind == "shell":
        b.append(f'<path d="M190,270 L250,270 L270,380 L170,380 Z" fill="{body}" {s()}/>')
        b.append(f'<ellipse cx="220" cy="382" rx="70" ry="12" fill="{accent}" {s()}/>')
    elif kind == "square":
        for x in (90, 330):
            b.append(f'<rect x="{x}" y="250" width="22" height="140" rx="8" fill="#c9cfe0" {s(4)}/>')
        b.append(f'<rect x="70" y="330" width="300" height="20" rx="8" fill="{accent}" {s(4)}/>')
    if kind == "square":
        b.append(f'<path d="M34,150 L34,250 Q34,280 70,280 L370,280 Q406,280 406,250 L406,150 Z" fill="{body}" {s()}/>')
    elif kind == "shell":
        b.append(f'<path d="M34,150 Q30,300 220,300 Q410,300 406,150 Z" fill="{body}" {s()}/>')
        for x in (100, 160, 220, 280, 340):
            b.append(f'<path d="M220,296 L{x},176" stroke="{accent}" stroke-width="6" stroke-linecap="round"/>')
    else:
        b.append(f'<path d="M34,150 Q40,286 220,292 Q400,286 406,150 Z" fill="{body}" {s()}/>')
    if kind in ("pedestal", "cabinet"):
        b.append(f'<path d="M70,220 Q220,300 370,220" fill="none" stroke="{accent}" stroke-width="12" stroke-linecap="round"/>')
    if kind == "flower":
        for x in (110, 220, 330):
            b.append(flower(x, 232, 14, "#ffb3d1" if x != 220 else "#ffd84a", "#ff9c3a" if x == 220 else "#ffd84a"))
    if kind == "square":
        b.append(star(220, 230, 24, "#ffe27a"))
    b.append(f'<rect x="20" y="76" width="400" height="128" rx="{30 if kind == "square" else 56}" fill="{body}" {s()}/>')
    b.append(f'<ellipse cx="220" cy="150" rx="162" ry="40" fill="#c8f1f3" {s()}/>')
    b.append('<path d="M62,150 Q220,100 378,150 Q360,124 220,118 Q80,124 62,150 Z" fill="#6fd3dc" fill-opacity="0.45"/>')
    b.append(f'<ellipse cx="220" cy="164" rx="16" ry="6" fill="#c9cfe0" {s(4)}/>')
    # tap
    b.append(f'<ellipse cx="220" cy="104" rx="26" ry="9" fill="#c9cfe0" {s()}/>')
    b.append(f'<path d="M220,102 L220,62 Q220,42 242,42 L256,42 Q266,42 266,54 L266,66" fill="none" stroke="{INK}" stroke-width="26" stroke-linecap="round"/>')
    b.append('<path d="M220,102 L220,62 Q220,42 242,42 L256,42 Q266,42 266,54 L266,66" fill="none" stroke="#c9cfe0" stroke-width="16" stroke-linecap="round"/>')
    b.append(f'<circle cx="140" cy="102" r="16" fill="#ff9c98" {s()}/>')
    b.append(f'<circle cx="300" cy="102" r="16" fill="#7cc4f5" {s()}/>')
    b.append('<path d="M70,94 Q92,84 120,82" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>')
    return svg(440, 400, b)


# --- cleaner bottles: 112 x 190

CLEANERS = [
    ("#8fe3bd", "#c3a4ef", "duck", "star"),
    ("#7cc4f5", "#ffd84a", "cap", "drop"),
    ("#ff9ec8", "#ffffff", "duck", "heart"),
    ("#ffd84a", "#ff8a7a", "pump", "flower"),
    ("#c3a4ef", "#8fe3bd", "cap", "bubbles"),
]


def cleaner(i):
    body, top, kind, label = CLEANERS[i]
    b = []
    b.append(f'<rect x="18" y="72" width="76" height="114" rx="22" fill="{body}" {s()}/>')
    if kind == "duck":
        b.append(f'<rect x="38" y="52" width="36" height="26" rx="6" fill="#ffffff" {s()}/>')
        b.append(f'<path d="M30,56 L30,30 Q30,14 48,14 L96,14 Q104,14 104,24 L104,34 Q104,40 96,40 L62,40 L62,56 Z" fill="{top}" {s()}/>')
        b.append(f'<rect x="98" y="20" width="10" height="14" rx="3" fill="{top}" {s(4)}/>')
    elif kind == "cap":
        b.append(f'<rect x="40" y="50" width="32" height="26" rx="6" fill="#ffffff" {s()}/>')
        b.append(f'<rect x="34" y="18" width="44" height="36" rx="12" fill="{top}" {s()}/>')
        b.append('<path d="M42,28 L70,28" stroke="#ffffff" stroke-width="4" stroke-linecap="round" stroke-opacity="0.7"/>')
    else:
        b.append(f'<rect x="46" y="40" width="20" height="36" rx="5" fill="#ffffff" {s()}/>')
        b.append(f'<path d="M40,40 L40,24 L92,24 L92,34 L58,34 L58,40 Z" fill="{top}" {s()}/>')
        b.append(f'<rect x="36" y="10" width="30" height="16" rx="6" fill="{top}" {s(4)}/>')
    b.append(f'<rect x="28" y="98" width="56" height="58" rx="12" fill="#ffffff" {s(4)}/>')
    if label == "star":
        b.append(star(56, 127, 20, "#ffd84a", 3))
    elif label == "drop":
        b.append(drop(56, 130, 13, "#7cc4f5"))
    elif label == "heart":
        b.append(heart(56, 126, 13, "#ff6fa8"))
    elif label == "flower":
        b.append(flower(56, 127, 10, "#ff9ec8"))
    else:
        for cx, cy, r in ((46, 134, 10), (64, 120, 8), (64, 140, 6)):
            b.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#c8f1f3" {s(3)}/>')
    b.append('<path d="M28,84 L28,172" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-opacity="0.5"/>')
    return svg(112, 190, b)


# --- brushes: 120 x 260, handle up, head down (the head rubs)

BRUSHES = [
    ("#ff8a7a", "#ffd84a", "round"),
    ("#7cc4f5", "#ffffff", "block"),
    ("#8fe3bd", "#ff9ec8", "round"),
    ("#c3a4ef", "#ffd84a", "sponge"),
    ("#ffd84a", "#7cc4f5", "duck"),
]


def brush(i):
    handle, bristle, kind = BRUSHES[i]
    b = []
    b.append(f'<rect x="48" y="8" width="24" height="170" rx="12" fill="{handle}" {s()}/>')
    b.append('<path d="M56,20 L56,160" stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-opacity="0.6"/>')
    b.append(f'<circle cx="60" cy="22" r="8" fill="#ffffff" {s(3)}/>')
    if kind == "round":
        for a in range(0, 360, 30):
            x = 60 + 46 * math.cos(math.radians(a))
            y = 212 + 40 * math.sin(math.radians(a))
            b.append(f'<path d="M60,212 L{x:.1f},{y:.1f}" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>')
            b.append(f'<path d="M60,212 L{x:.1f},{y:.1f}" stroke="{bristle}" stroke-width="5" stroke-linecap="round"/>')
        b.append(f'<circle cx="60" cy="212" r="14" fill="{handle}" {s(4)}/>')
    elif kind == "block":
        b.append(f'<rect x="14" y="170" width="92" height="40" rx="12" fill="{handle}" {s()}/>')
        for x in range(22, 104, 12):
            b.append(f'<rect x="{x}" y="206" width="8" height="44" rx="4" fill="{bristle}" {s(3)}/>')
    elif kind == "sponge":
        b.append(f'<rect x="12" y="176" width="96" height="70" rx="18" fill="#ffd84a" {s()}/>')
        b.append(f'<rect x="12" y="176" width="96" height="24" rx="10" fill="#8fdc7a" {s(4)}/>')
        for cx, cy in ((34, 220), (64, 230), (90, 214), (50, 238)):
            b.append(f'<circle cx="{cx}" cy="{cy}" r="5" fill="#f0b323"/>')
    else:
        b.append(f'<ellipse cx="60" cy="214" rx="48" ry="34" fill="{handle}" {s()}/>')
        b.append(f'<circle cx="84" cy="186" r="18" fill="{handle}" {s(4)}/>')
        b.append(f'<path d="M100,186 L116,190 L100,196 Z" fill="#ff9c3a" {s(3)}/>')
        b.append(f'<circle cx="88" cy="182" r="3" fill="{INK}"/>')
        for x in range(20, 104, 11):
            b.append(f'<rect x="{x}" y="236" width="7" height="20" rx="3" fill="{bristle}" {s(2.5)}/>')
    return svg(120, 260, b)


# --- the scene and its furniture

def washing_bg():
    # Drawn past the 1280x720 safe area on every side (the widest and tallest screens show more of
    # it); the safe area keeps its own coordinates, so the middle draws as it always did.
    x0, y0, w, h = -WIDE_X, -WIDE_Y, 1280 + 2 * WIDE_X, 720 + 2 * WIDE_Y
    b = [f'<rect x="{x0}" y="{y0}" width="{w}" height="{h}" fill="#c8f0f2"/>']
    for x in range(-240, 1280 + WIDE_X, 80):
        b.append(f'<path d="M{x},{y0} L{x},480" stroke="#9fdde1" stroke-width="4"/>')
    for y in range(-80, 481, 80):
        b.append(f'<path d="M{x0},{y} L{x0 + w},{y}" stroke="#9fdde1" stroke-width="4"/>')
    for x, y in ((60, 60), (380, 140), (700, 60), (1020, 140), (220, 300), (860, 300), (1180, 380),
                 (-180, 140), (-100, 380), (1340, 60), (1420, 300), (220, -20), (860, -20)):
        b.append(f'<path d="M{x},{y} L{x + 16},{y - 16}" stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-opacity="0.8"/>')
    b.append(f'<rect x="{x0}" y="360" width="{w}" height="34" fill="#93e3c0"/>')
    for x in range(-240, 1280 + WIDE_X, 40):
        b.append(f'<path d="M{x},360 L{x},394" stroke="#6fcea4" stroke-width="3"/>')
    # The skirting is boards laid end to end: the safe area's board as it always was, and one on
    # each side whose outline ends where that board's begins.
    b.append(f'<rect x="{x0 - 10}" y="470" width="{-x0 + 10 - 2.5}" height="22" fill="#c3a4ef" {s(5)}/>')
    b.append(f'<rect x="1282.5" y="470" width="{WIDE_X + 10 - 2.5}" height="22" fill="#c3a4ef" {s(5)}/>')
    b.append(f'<rect x="0" y="470" width="1280" height="22" fill="#c3a4ef" {s(5)}/>')
    b.append(f'<rect x="{x0}" y="492" width="{w}" height="{720 + WIDE_Y - 492}" fill="#f6f0ff"/>')
    for row in range(7):
        for col in range(-4, 22):
            if (row + col) % 2 == 0:
                y = 492 + row * 57
                b.append(f'<rect x="{col * 80 - (row * 20)}" y="{y}" width="80" height="57" fill="#e2d6fa"/>')
    return svg(w, h, b, x0, y0)


def side_panel():
    b = [f'<rect x="6" y="6" width="188" height="488" rx="40" fill="#ffffff" fill-opacity="0.92" {s(6)}/>',
         '<rect x="20" y="20" width="160" height="460" rx="30" fill="#eef6ff"/>',
         '<path d="M30,60 Q30,30 60,30" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>']
    return svg(200, 500, b)


def tray_bar():
    b = [f'<rect x="6" y="10" width="828" height="112" rx="56" fill="#ffd9a0" {s(6)}/>',
         '<rect x="24" y="26" width="792" height="80" rx="40" fill="#ffe9c6"/>',
         '<path d="M60,30 L780,30" stroke="#ffffff" stroke-width="6" stroke-linecap="round" stroke-opacity="0.7"/>']
    return svg(840, 130, b)


def bar_frame():
    # Drawn at its own 380x64, round ends and all, around the 330x26 bar at its centre.
    b = [f'<rect x="8" y="10" width="370" height="52" rx="26" fill="{INK}" fill-opacity="0.28"/>',
         f'<rect x="5" y="6" width="370" height="52" rx="26" fill="#c3a4ef" {s(5)}/>',
         f'<rect x="22" y="17" width="336" height="30" rx="15" fill="#e6d9fb" stroke="{INK}" stroke-width="3" stroke-opacity="0.35"/>',
         shine(30, 16, 10, 4, -20)]
    return svg(380, 64, b)


def tray_slot():
    return svg(120, 120, [f'<circle cx="60" cy="60" r="54" fill="#ffffff" {s(6)}/>',
                          '<circle cx="60" cy="60" r="44" fill="#fff6e6"/>',
                          shine(40, 34, 14, 7)])


def fixture_button(kind):
    b = [f'<circle cx="60" cy="60" r="54" fill="#ffb347" {s(6)}/>', '<circle cx="60" cy="64" r="44" fill="#ffc970"/>']
    if kind == "toilet":
        b.append(f'<rect x="40" y="22" width="40" height="30" rx="6" fill="#ffffff" {s(4)}/>')
        b.append(f'<path d="M28,56 L92,56 Q92,84 60,86 Q28,84 28,56 Z" fill="#ffffff" {s(4)}/>')
        b.append(f'<path d="M48,86 L46,100 L74,100 L72,86 Z" fill="#ffffff" {s(4)}/>')
    elif kind == "bathtub":
        b.append(f'<path d="M18,54 L102,54 Q100,92 60,92 Q20,92 18,54 Z" fill="#ffffff" {s(4)}/>')
        b.append(f'<path d="M30,54 L30,32 Q30,24 38,24 L44,24" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
        b.append(f'<circle cx="36" cy="98" r="6" fill="#ffd84a" {s(3)}/>')
        b.append(f'<circle cx="84" cy="98" r="6" fill="#ffd84a" {s(3)}/>')
        for cx, cy in ((52, 46), (66, 40), (78, 47)):
            b.append(f'<circle cx="{cx}" cy="{cy}" r="7" fill="#c8f1f3" {s(3)}/>')
    else:
        b.append(f'<path d="M20,50 Q22,86 60,86 Q98,86 100,50 Z" fill="#ffffff" {s(4)}/>')
        b.append(f'<path d="M50,86 L70,86 L66,104 L54,104 Z" fill="#ffffff" {s(4)}/>')
        b.append(f'<path d="M60,48 L60,30 Q60,24 68,24 L74,24 L74,30" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
    b.append(shine(36, 30, 12, 6))
    return svg(120, 120, b)


def flush_water():
    b = [f'<ellipse cx="110" cy="46" rx="104" ry="40" fill="#6fd3dc" fill-opacity="0.85" {s(4)}/>']
    for i in range(3):
        r = 80 - i * 24
        b.append(f'<path d="M{110 - r},46 A{r},{r * 0.38} 0 1 1 {110 + r * 0.7},{46 + r * 0.3}" fill="none" '
                 f'stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-opacity="0.85"/>')
    b.append('<circle cx="110" cy="46" r="9" fill="#3aa8c4"/>')
    return svg(220, 92, b)


def suds():
    b = []
    for cx, cy, r in ((40, 62, 26), (82, 48, 32), (128, 60, 28), (166, 54, 20), (62, 30, 18), (112, 24, 18), (150, 28, 12)):
        b.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#ffffff" fill-opacity="0.9" stroke="#7cc4f5" stroke-width="4"/>')
        b.append(shine(cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.16, -30, 0.95))
    return svg(200, 96, b)


def hand_shower():
    b = [f'<rect x="52" y="70" width="30" height="110" rx="14" fill="#7cc4f5" {s()}/>',
         '<path d="M60,84 L60,166" stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-opacity="0.6"/>',
         f'<path d="M30,70 L104,70 L96,20 Q67,6 38,20 Z" fill="#eef1f8" {s()}/>',
         f'<ellipse cx="67" cy="20" rx="31" ry="10" fill="#6fd3dc" {s(4)}/>']
    for x in (50, 60, 74, 84):
        b.append(f'<circle cx="{x}" cy="20" r="2.4" fill="{INK}"/>')
    b.append(f'<rect x="44" y="62" width="46" height="14" rx="6" fill="#c9cfe0" {s(4)}/>')
    return svg(134, 190, b)


def glow_ring():
    b = ['<circle cx="80" cy="80" r="72" fill="#fff6a8" fill-opacity="0.55"/>',
         '<circle cx="80" cy="80" r="62" fill="none" stroke="#ffd84a" stroke-width="10" stroke-opacity="0.9"/>']
    for i in range(8):
        a = math.radians(i * 45)
        b.append(star(80 + 70 * math.cos(a), 80 + 70 * math.sin(a), 9, "#ffe27a", 2.5))
    return svg(160, 160, b)


def entry_mark():
    # The frame of the chosen list entry: a warm glow with a green tick at its corner.
    b = ['<rect x="6" y="6" width="152" height="100" rx="26" fill="#fff3a6" fill-opacity="0.8"/>',
         '<rect x="9" y="9" width="146" height="94" rx="24" fill="none" stroke="#ffc93c" stroke-width="8"/>',
         f'<circle cx="28" cy="26" r="17" fill="#5cc96b" {s(4)}/>',
         '<path d="M19,26 L26,33 L38,19" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>']
    return svg(164, 112, b)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    files = {}
    for i in range(5):
        files[f"toilet_{i}"] = toilet(i)
        files[f"basin_{i}"] = basin(i)
        files[f"cleaner_{i}"] = cleaner(i)
        files[f"brush_{i}"] = brush(i)
    for k in TUBS:
        files[f"bathtub_{k}"] = bathtub(k)
    files["washing_bg"] = washing_bg()
    files["side_panel"] = side_panel()
    files["tray_bar"] = tray_bar()
    files["bar_frame"] = bar_frame()
    files["tray_slot"] = tray_slot()
    for kind in ("toilet", "bathtub", "basin"):
        files[f"btn_{kind}"] = fixture_button(kind)
    files["flush_water"] = flush_water()
    files["suds"] = suds()
    files["hand_shower"] = hand_shower()
    files["glow_ring"] = glow_ring()
    files["entry_mark"] = entry_mark()
    for name, text in files.items():
        with open(os.path.join(out, name + ".svg"), "w") as f:
            f.write(text)
    print(f"wrote {len(files)} pictures into {out}")


if __name__ == "__main__":
    main()
