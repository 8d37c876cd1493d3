#!/usr/bin/env python3
"""Art of the final scene and the rating popup, in the style of the other buttons: round
buttons with a darker rim below and a shine, pill buttons, the empty star, confetti, the
celebration backdrop, a glow and a ribbon. Run from the repository root."""
import math
import pathlib
import sys

# An output folder may be given (the check that the art matches this file writes elsewhere).
ART = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "assets" / "art"
INK = "#3a2a4a"


def round_button(face, rim, icon, pressed):
    dy = 4 if pressed else 0
    f = face if not pressed else rim
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">
<circle cx="80" cy="82" r="70" fill="{rim}" stroke="{INK}" stroke-width="5"/>
<circle cx="80" cy="{76 + dy}" r="70" fill="{f}" stroke="{INK}" stroke-width="5"/>
<path d="M25.4,{107.5 + dy} Q80.0,{156.5 + dy} 134.6,{107.5 + dy}" fill="none" stroke="{INK}" stroke-opacity="0.12" stroke-width="8" stroke-linecap="round"/>
<ellipse cx="50" cy="{36 + dy}" rx="20" ry="10" fill="#ffffff" fill-opacity="0.55" transform="rotate(-35 50 {36 + dy})"/>
<ellipse cx="32" cy="{58 + dy}" rx="5" ry="5" fill="#ffffff" fill-opacity="0.55"/>
<g transform="translate(80 {78 + dy}) scale(1.1 1.1)">
{icon}
</g>
</svg>
"""


def pill(face, rim, pressed):
    dy = 4 if pressed else 0
    f = face if not pressed else rim
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="320" height="110" viewBox="0 0 320 110">
<rect x="4" y="10" width="312" height="96" rx="48" fill="{rim}" stroke="{INK}" stroke-width="5"/>
<rect x="4" y="{3 + dy}" width="312" height="96" rx="48" fill="{f}" stroke="{INK}" stroke-width="5"/>
<path d="M52.0,{87.0 + dy} L268.0,{87.0 + dy}" fill="none" stroke="{INK}" stroke-opacity="0.1" stroke-width="8" stroke-linecap="round"/>
<rect x="42" y="{14 + dy}" width="200" height="14" rx="7" fill="#ffffff" fill-opacity="0.45"/>
<ellipse cx="26" cy="{29 + dy}" rx="5" ry="5" fill="#ffffff" fill-opacity="0.5"/>
</svg>
"""


CAMERA = f"""<rect x="-38" y="-22" width="76" height="52" rx="12" fill="#ffffff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<path d="M-16,-22 L-10,-32 L10,-32 L16,-22 Z" fill="#ffffff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<circle cx="0" cy="4" r="17" fill="#7cc4f5" stroke="{INK}" stroke-width="5"/>
<circle cx="-5" cy="-1" r="5" fill="#ffffff"/>
<circle cx="27" cy="-12" r="4" fill="#ff8a7a"/>"""

SHARE = f"""<circle cx="-22" cy="0" r="11" fill="#ffffff" stroke="{INK}" stroke-width="5"/>
<circle cx="22" cy="-22" r="11" fill="#ffffff" stroke="{INK}" stroke-width="5"/>
<circle cx="22" cy="22" r="11" fill="#ffffff" stroke="{INK}" stroke-width="5"/>
<path d="M-12,-5 L12,-17 M-12,5 L12,17" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>
<path d="M-12,-5 L12,-17 M-12,5 L12,17" fill="none" stroke="{INK}" stroke-width="2" stroke-linecap="round" stroke-opacity="0.35"/>"""

MAIL = f"""<rect x="-36" y="-24" width="72" height="50" rx="8" fill="#ffffff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<path d="M-31,-18 L0,6 L31,-18" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M0,-30 Q-6,-42 -14,-36 Q-20,-30 0,-18 Q20,-30 14,-36 Q6,-42 0,-30 Z" fill="#ff6f91" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round" transform="translate(26 -8) scale(0.7)"/>"""


def star_path(cx, cy, r_out, r_in):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = r_out if i % 2 == 0 else r_in
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def empty_star():
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<path d="M30.5,9.0 Q32.0,6.0 33.5,9.0 L38.7,19.7 Q40.2,22.7 43.6,23.2 L55.3,24.9 Q58.6,25.3 56.2,27.7 L47.7,36.0 Q45.3,38.3 45.9,41.6 L47.9,53.3 Q48.5,56.7 45.5,55.1 L35.0,49.6 Q32.0,48.0 29.0,49.6 L18.5,55.1 Q15.5,56.7 16.1,53.3 L18.1,41.6 Q18.7,38.3 16.3,36.0 L7.8,27.7 Q5.4,25.3 8.7,24.9 L20.4,23.2 Q23.8,22.7 25.3,19.7 Z" fill="#e4ddf0" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<path d="M32,20 L35,27 L42,28 L37,33 L38,40 L32,37 L26,40 L27,33 L22,28 L29,27 Z" fill="#ffffff" fill-opacity="0.6"/>
</svg>
"""


def confetti():
    # Square, because particles are drawn square; the strip sits in the middle.
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="3" y="9" width="26" height="14" rx="4" fill="#ffffff" stroke="{INK}" stroke-width="2.5"/>
<rect x="7" y="12" width="10" height="3" rx="1.5" fill="#ffffff" fill-opacity="0.8"/>
</svg>
"""


def glow():
    return """<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">
<defs><radialGradient id="g" cx="50%" cy="50%" r="50%">
<stop offset="0%" stop-color="#fffbd0" stop-opacity="0.95"/>
<stop offset="55%" stop-color="#fff2a0" stop-opacity="0.55"/>
<stop offset="100%" stop-color="#fff2a0" stop-opacity="0"/>
</radialGradient></defs>
<circle cx="200" cy="200" r="200" fill="url(#g)"/>
</svg>
"""


def ribbon():
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="720" height="150" viewBox="0 0 720 150">
<path d="M20,50 L110,50 L110,130 L20,130 L56,90 Z" fill="#d9577a" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<path d="M700,50 L610,50 L610,130 L700,130 L664,90 Z" fill="#d9577a" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<path d="M90,30 Q360,0 630,30 L630,112 Q360,82 90,112 Z" fill="#ff6f91" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<path d="M120,40 Q360,14 600,40" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="7" stroke-linecap="round"/>
</svg>
"""


# How far the backdrop reaches past the 1280x720 safe area on each side: 1792x960 in all, a size
# the renderer rasterises as it is (no rescaling) that covers 21:9 (1680x720) and 4:3 (1280x960).
WIDE_X, WIDE_Y = 256, 120


def final_bg():
    x0, y0, w, h = -WIDE_X, -WIDE_Y, 1280 + 2 * WIDE_X, 720 + 2 * WIDE_Y
    # The sky is the circle the rasteriser always drew for the safe area's box (a radius of 75 % of
    # its diagonal over the square root of two), now fixed in place so the wider box leaves it be.
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x0} {y0} {w} {h}">',
             '<defs><radialGradient id="sky" cx="640" cy="302.4" r="778.8452" gradientUnits="userSpaceOnUse">'
             '<stop offset="0%" stop-color="#fffbe0"/><stop offset="45%" stop-color="#ffe6f2"/>'
             '<stop offset="100%" stop-color="#c9ecf7"/></radialGradient></defs>',
             f'<rect x="{x0}" y="{y0}" width="{w}" height="{h}" fill="url(#sky)"/>']
    # Sun rays from behind the fixtures.
    cx, cy = 640, 330
    for i in range(18):
        a0 = i * 2 * math.pi / 18
        a1 = a0 + math.pi / 18
        r = 1100
        p = f"M{cx},{cy} L{cx + r * math.cos(a0):.0f},{cy + r * math.sin(a0):.0f} L{cx + r * math.cos(a1):.0f},{cy + r * math.sin(a1):.0f} Z"
        parts.append(f'<path d="{p}" fill="#ffffff" fill-opacity="0.32"/>')
    # Tiled wall band and floor.
    parts.append(f'<rect x="{x0}" y="500" width="{w}" height="{720 + WIDE_Y - 500}" fill="#efe6ff"/>')
    for x in range(-320, 1280 + WIDE_X, 80):
        for row, y in enumerate(range(500, 720 + WIDE_Y, 55)):
            if (x // 80 + row) % 2 == 0:
                parts.append(f'<rect x="{x}" y="{y}" width="80" height="55" fill="#ddd0f7"/>')
    # The safe area's board as it always was, and one on each side whose outline ends where it begins.
    parts.append(f'<rect x="{x0 - 10}" y="490" width="{-x0 + 10 - 2}" height="16" fill="#c3a4ef" stroke="{INK}" stroke-width="4"/>')
    parts.append(f'<rect x="1282" y="490" width="{WIDE_X + 10 - 2}" height="16" fill="#c3a4ef" stroke="{INK}" stroke-width="4"/>')
    parts.append(f'<rect x="0" y="490" width="{w - 2 * WIDE_X}" height="16" fill="#c3a4ef" stroke="{INK}" stroke-width="4"/>')
    # Bunting across the top, carried on along the same curve past both sides.
    colours = ["#ff6f91", "#ffd84a", "#5fd6a0", "#6cb8f5", "#c3a4ef"]
    parts.append(f'<path d="M-10,40 Q640,120 1290,40" fill="none" stroke="{INK}" stroke-width="4"/>')
    parts.append(f'<path d="M-270,1.6 Q-140,24 -10,40 M1290,40 Q1420,24 1550,1.6" fill="none" stroke="{INK}" stroke-width="4"/>')
    n = 16
    for i in list(range(n)) + [-3, -2, -1, n, n + 1, n + 2]:
        t0 = (i + 0.1) / n
        t1 = (i + 0.9) / n

        def on_curve(t):
            x = (1 - t) ** 2 * -10 + 2 * (1 - t) * t * 640 + t * t * 1290
            y = (1 - t) ** 2 * 40 + 2 * (1 - t) * t * 120 + t * t * 40
            return x, y
        x0_, y0_ = on_curve(t0)
        x1, y1 = on_curve(t1)
        xm, ym = (x0_ + x1) / 2, (y0_ + y1) / 2 + 54
        parts.append(f'<path d="M{x0_:.0f},{y0_:.0f} L{x1:.0f},{y1:.0f} L{xm:.0f},{ym:.0f} Z" fill="{colours[i % 5]}" '
                     f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    # A few soft bubbles, some where only wider or taller screens see them.
    for (x, y, r) in [(120, 220, 26), (190, 300, 14), (1130, 210, 30), (1070, 320, 16), (300, 170, 10), (980, 150, 12),
                      (-110, 250, 24), (-60, 390, 12), (1390, 260, 22), (1440, 150, 12), (460, -60, 16), (840, -80, 12)]:
        parts.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" fill-opacity="0.55" stroke="#9fd8e8" stroke-width="3"/>')
        parts.append(f'<ellipse cx="{x - r * 0.35:.0f}" cy="{y - r * 0.35:.0f}" rx="{r * 0.3:.0f}" ry="{r * 0.18:.0f}" fill="#ffffff"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    files = {
        "btn_camera.svg": round_button("#ffb347", "#c98a35", CAMERA, False),
        "btn_camera_pressed.svg": round_button("#ffb347", "#e09a3c", CAMERA, True),
        "btn_share.svg": round_button("#5fd6a0", "#46a57a", SHARE, False),
        "btn_share_pressed.svg": round_button("#5fd6a0", "#52bd8c", SHARE, True),
        "btn_mail.svg": round_button("#c3a4ef", "#9a80c0", MAIL, False),
        "btn_mail_pressed.svg": round_button("#c3a4ef", "#ad92d6", MAIL, True),
        "btn_rate.svg": pill("#62c95a", "#579c56", False),
        "btn_rate_pressed.svg": pill("#62c95a", "#58b451", True),
        "btn_later.svg": pill("#ffb347", "#c98a35", False),
        "btn_later_pressed.svg": pill("#ffb347", "#e09a3c", True),
        "star_empty.svg": empty_star(),
        "confetti.svg": confetti(),
        "glow.svg": glow(),
        "banner.svg": ribbon(),
        "final_bg.svg": final_bg(),
    }
    for name, text in files.items():
        (ART / name).write_text(text)


if __name__ == "__main__":
    main()
