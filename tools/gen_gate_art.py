#!/usr/bin/env python3
"""Art of the grown-up gate: round digit buttons (the digit is a label drawn over them) in the
style of the final scene's round buttons, the key badge that tops the card, a grown-up holding a
child's hand (a pre-reader's sign to fetch one), the marks that fill as the digits come, and the
clock shown on a button while the gate is shut. Run from the repository root, or give the folder
to write to."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from gen_finale_art import ART, INK, round_button  # noqa: E402

KEY_BADGE = f"""<svg xmlns="http://www.w3.org/2000/svg" width="150" height="150" viewBox="0 0 150 150">
<circle cx="77" cy="79" r="66" fill="{INK}" fill-opacity="0.25"/>
<circle cx="73" cy="73" r="66" fill="#ffd84a" stroke="{INK}" stroke-width="6"/>
<circle cx="73" cy="73" r="52" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="4" stroke-dasharray="2 12" stroke-linecap="round"/>
<ellipse cx="48" cy="36" rx="16" ry="8" fill="#ffffff" fill-opacity="0.6" transform="rotate(-35 48 36)"/>
<g transform="rotate(-40 73 73)">
<circle cx="48" cy="73" r="20" fill="#ff9c98" stroke="{INK}" stroke-width="6"/>
<circle cx="48" cy="73" r="7" fill="#ffd84a" stroke="{INK}" stroke-width="4"/>
<path d="M68,66 H112 Q118,66 118,72 V74 Q118,80 112,80 H68 Z" fill="#ff9c98" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
<path d="M96,80 V94 M108,80 V90" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>
<path d="M96,80 V94 M108,80 V90" fill="none" stroke="#ff9c98" stroke-width="3" stroke-linecap="round"/>
</g>
</svg>
"""

SKIN = "#f6c9a0"

# A grown-up holding a child's hand, standing on a soft shadow.
GROWN_UP = f"""<svg xmlns="http://www.w3.org/2000/svg" width="270" height="340" viewBox="0 0 270 340">
<ellipse cx="140" cy="326" rx="118" ry="11" fill="{INK}" fill-opacity="0.15"/>
<path d="M82,244 V318 M126,244 V318" fill="none" stroke="{INK}" stroke-width="30" stroke-linecap="round"/>
<path d="M82,244 V318 M126,244 V318" fill="none" stroke="#6a3fa0" stroke-width="20" stroke-linecap="round"/>
<path d="M68,134 Q46,180 50,222" fill="none" stroke="{INK}" stroke-width="26" stroke-linecap="round"/>
<path d="M68,134 Q46,180 50,222" fill="none" stroke="{SKIN}" stroke-width="16" stroke-linecap="round"/>
<path d="M140,134 Q170,176 178,214" fill="none" stroke="{INK}" stroke-width="26" stroke-linecap="round"/>
<path d="M140,134 Q170,176 178,214" fill="none" stroke="{SKIN}" stroke-width="16" stroke-linecap="round"/>
<path d="M60,136 Q60,112 84,112 H124 Q148,112 148,136 L154,252 H54 Z" fill="#7cc4f5" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
<path d="M86,112 L104,136 L122,112" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<circle cx="104" cy="68" r="40" fill="{SKIN}" stroke="{INK}" stroke-width="6"/>
<path d="M64,66 Q62,24 104,24 Q148,24 144,66 Q132,42 104,44 Q78,44 64,66 Z" fill="#7a4a2a" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<circle cx="90" cy="70" r="5" fill="{INK}"/>
<circle cx="118" cy="70" r="5" fill="{INK}"/>
<path d="M90,88 Q104,100 118,88" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>
<path d="M196,276 V318 M222,276 V318" fill="none" stroke="{INK}" stroke-width="24" stroke-linecap="round"/>
<path d="M196,276 V318 M222,276 V318" fill="none" stroke="#5fd6a0" stroke-width="15" stroke-linecap="round"/>
<path d="M190,216 Q182,214 178,214" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round"/>
<path d="M190,216 Q182,214 178,214" fill="none" stroke="{SKIN}" stroke-width="13" stroke-linecap="round"/>
<path d="M236,216 Q250,240 248,260" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round"/>
<path d="M236,216 Q250,240 248,260" fill="none" stroke="{SKIN}" stroke-width="13" stroke-linecap="round"/>
<path d="M186,222 Q186,204 204,204 H216 Q234,204 234,222 L238,284 H182 Z" fill="#ffb347" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>
<circle cx="178" cy="214" r="11" fill="{SKIN}" stroke="{INK}" stroke-width="5"/>
<circle cx="210" cy="172" r="31" fill="{SKIN}" stroke="{INK}" stroke-width="6"/>
<path d="M180,166 Q182,136 210,138 Q240,138 240,166 Q228,150 210,152 Q192,152 180,166 Z" fill="#ffd84a" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
<circle cx="200" cy="174" r="4" fill="{INK}"/>
<circle cx="221" cy="174" r="4" fill="{INK}"/>
<path d="M200,187 Q210,196 221,187" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>
<circle cx="192" cy="184" r="5" fill="#ff9c98" fill-opacity="0.7"/>
<circle cx="229" cy="184" r="5" fill="#ff9c98" fill-opacity="0.7"/>
</svg>
"""

CLOCK_FACE = f"""<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<circle cx="33" cy="34" r="28" fill="{INK}" fill-opacity="0.3"/>
<circle cx="32" cy="32" r="28" fill="#ffffff" stroke="{INK}" stroke-width="4"/>
<circle cx="32" cy="32" r="22" fill="none" stroke="#ff9c98" stroke-width="3"/>
<path d="M32,8 V14 M56,32 H50 M32,56 V50 M8,32 H14" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>
</svg>
"""

# Drawn on its own so the game can turn it about the face's centre.
CLOCK_HAND = f"""<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<path d="M32,32 V15" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>
<circle cx="32" cy="32" r="5" fill="#ff6f69" stroke="{INK}" stroke-width="3"/>
</svg>
"""

SLOT = f"""<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
<circle cx="24" cy="24" r="19" fill="#ffffff" stroke="{INK}" stroke-width="4" stroke-dasharray="6 5"/>
</svg>
"""

DOT = f"""<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
<circle cx="24" cy="24" r="19" fill="#62c95a" stroke="{INK}" stroke-width="4"/>
<ellipse cx="17" cy="16" rx="6" ry="3.5" fill="#ffffff" fill-opacity="0.6" transform="rotate(-35 17 16)"/>
</svg>
"""


def main():
    files = {
        "btn_answer.svg": round_button("#7cc4f5", "#5b93bd", "", False),
        "btn_answer_pressed.svg": round_button("#7cc4f5", "#6aaee0", "", True),
        "gate_badge.svg": KEY_BADGE,
        "gate_grown_up.svg": GROWN_UP,
        "gate_clock.svg": CLOCK_FACE,
        "gate_clock_hand.svg": CLOCK_HAND,
        "gate_slot.svg": SLOT,
        "gate_dot.svg": DOT,
    }
    for name, text in files.items():
        (ART / name).write_text(text)


if __name__ == "__main__":
    main()
