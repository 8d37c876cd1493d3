#!/usr/bin/env python3
"""Art of the grown-up gate: round answer buttons (the number is a label drawn over them) in the
style of the final scene's round buttons, and the key badge that tops the card. Run from the
repository root."""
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


def main():
    files = {
        "btn_answer.svg": round_button("#7cc4f5", "#5b93bd", "", False),
        "btn_answer_pressed.svg": round_button("#7cc4f5", "#6aaee0", "", True),
        "gate_badge.svg": KEY_BADGE,
    }
    for name, text in files.items():
        (ART / name).write_text(text)


if __name__ == "__main__":
    main()
