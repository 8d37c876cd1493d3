#!/usr/bin/env python3
"""Writes the three washing-scene panel templates into assets/scene/panels/:

    washing_scene.json   the basin     (WashingScenePlugIn, state WashingScene)
    washing_scene2.json  the bath tub  (WashingScene2, state WashingScene2)
    washing_scene3.json  the toilet    (WashingScene3, state WashingScene3)

The three share their layout (side panel, tray, tools, progress bar, buttons) and differ in their
fixture, the tools on their tray and the end of the sequence. Edit this file and run it again
rather than editing the JSON by hand.

    tools/gen_washing_scenes.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "scene", "panels")

# --- small builders


def obj(name, pos=None, comps=None, children=None, active=True, tag=None, rot=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = rot
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def tex(picture, w, h, depth, **kw):
    c = {"type": "UITexture", "mainTexture": picture, "width": w, "height": h, "depth": depth}
    c.update(kw)
    return c


def box(w, h, trigger=True, enabled=True, center=None, touchable=True):
    c = {"type": "BoxCollider", "size": [w, h, 1], "isTrigger": trigger}
    if not touchable:
        c["touchable"] = False
    if center:
        c["center"] = [center[0], center[1], 0]
    if not enabled:
        c["enabled"] = False
    return c


def ev(method, target=".", arg=None):
    e = {"target": target, "method": method}
    if arg is not None:
        e["arg"] = arg
    return e


def obj_arg(path):
    return {"object": path}


def glow(active, size=150, hand_at=(40, 70), point_down=True):
    """Shown by the scene while its entry is lit: a halo behind and a hand pointing at it."""
    hx, hy = hand_at
    return obj("Glow", None, None, [
        obj("Ring", None, [tex("glow_ring", size, size, 49),
                           {"type": "TweenRotation", "from": [0, 0, 0], "to": [0, 0, 360], "duration": 6, "style": "Loop"}]),
        obj("Hand", (hx, hy), [tex("hand_pointer", 84, 96, 75, flipY=point_down),
                               {"type": "TweenPosition", "from": [hx, hy, 0], "to": [hx - 8, hy + (-18 if point_down else 18), 0], "duration": 0.45,
                                "style": "PingPong", "method": "EaseInOut"}])], active=active)


def pulse(to=1.2, enabled=True, duration=0.5):
    c = {"type": "TweenScale", "from": [1, 1, 1], "to": [to, to, 1], "duration": duration, "style": "PingPong",
         "method": "EaseInOut"}
    if not enabled:
        c["enabled"] = False
    return c


def hint(name, start, end, active=True):
    return obj(name, start, [tex("hand_pointer", 110, 126, 70),
                             {"type": "TweenPosition", "from": [start[0], start[1], 0], "to": [end[0], end[1], 0],
                              "duration": 1.3, "style": "PingPong", "method": "EaseInOut"}], active=active)


def sparkle_emitter(rate=40):
    return {"type": "ParticleEmitter", "emit": False, "picture": "sparkle", "rate": rate, "lifetime": 0.6,
            "startSize": 30, "endSize": 6, "speed": 120, "spread": 360, "startColor": [1, 1, 0.9, 1],
            "endColor": [1, 1, 1, 0]}


def bubble_emitter(picture="bubble", rate=18, speed=90):
    return {"type": "ParticleEmitter", "emit": False, "picture": picture, "rate": rate, "lifetime": 0.9,
            "startSize": 26, "endSize": 8, "speed": speed, "spread": 120, "startColor": [1, 1, 1, 0.95],
            "endColor": [1, 1, 1, 0], "gravity": [0, 60, 0]}


def water_emitter():
    return {"type": "ParticleEmitter", "emit": False, "picture": "water_drop", "rate": 40, "lifetime": 0.7,
            "startSize": 22, "endSize": 12, "speed": 260, "spread": 25, "startColor": [1, 1, 1, 1],
            "endColor": [1, 1, 1, 0.2], "gravity": [0, -500, 0], "velocity": [-0.5, 0, 0]}


# --- what tells the scenes apart

LIST_SIZE = {  # width, height of an entry's picture
    "toilet": (84, 96), "bathtub": (140, 90), "basin": (106, 96), "cleaner": (57, 96), "brush": (44, 96),
}
ITEM = 104                # entries' spacing in a list
PICTURE = {"toilet": "toilet_{}", "bathtub": "bathtub_{}", "basin": "basin_{}", "cleaner": "cleaner_{}",
           "brush": "brush_{}"}

SIDE = (-530, -40)        # the side panel's centre
TRAY_Y = -300
REST = (430, 30)          # where a tool waits to be picked up
PROGRESS = "Progress/Bar"


def scroll_list(name, kind, keys, handler, active=False):
    """A vertical list whose entries are named by key, wrap when dragged, and call handler."""
    w, h = LIST_SIZE[kind]
    entries = []
    for i, k in enumerate(keys):
        where = f"{LISTS_PARENT[name]}/{name}".lstrip("/")
        entries.append(obj(k, (0, -i * ITEM), [
            tex(PICTURE[kind].format(k), w, h, 44),
            box(150, ITEM - 4, trigger=False),
            {"type": "UIDragScrollView", "scrollView": where},
            {"type": "UIEventTrigger", "onClick": [ev(handler, arg=obj_arg("."))],
             "onDragStart": [ev("ActvieSubscrollWrap", arg=obj_arg(where))]},
        ], [obj("Lock", (48, -30), [tex("lock", 36, 43, 46)])]))
    # Wrapping from the start keeps every entry inside the panel (there is no clipping): entries
    # stay within half the list's length of its middle. ActvieSubscrollWrap is still wired.
    return obj(name, (0, 0), [{"type": "UIWrapContent", "horizontal": False, "itemSize": ITEM,
                               "viewExtent": ITEM * len(keys) / 2, "wrap": True},
                              {"type": "UIClip", "size": [190, 520, 1]}],
               entries, active=active)


LISTS_PARENT = {}


def side_panel(extra_lists):
    for n in ("CleanerList", "BrushList"):
        LISTS_PARENT[n] = "SidePanel"
    lists = [scroll_list("CleanerList", "cleaner", [str(i) for i in range(5)], "HarpicItems"),
             scroll_list("BrushList", "brush", [str(i) for i in range(5)], "BrushItems")] + extra_lists
    return obj("SidePanel", SIDE, [tex("side_panel", 200, 540, 40)], lists, active=False)


TRAY_ICON = {"cleaner": ("cleaner_0", 50, 84), "brush": ("brush_0", 38, 84), "shower": ("shower_head", 84, 84),
             "soap": ("soap_bar", 84, 54), "handshower": ("hand_shower", 56, 80), "towel": ("towel", 84, 55)}


def tray(tools):
    n = len(tools)
    step = 124
    entries = []
    for i, t in enumerate(tools):
        pic, w, h = TRAY_ICON[t]
        entries.append(obj(str(i), ((i - (n - 1) / 2) * step, 0), [
            tex("tray_slot", 108, 108, 50),
            box(108, 108, trigger=False, enabled=False),
            pulse(1.28, enabled=False, duration=0.45),
            {"type": "UIEventTrigger", "onClick": [ev("ClickOnTableItem", arg=obj_arg("."))]},
        ], [glow(False), obj("Icon", (0, 0), [tex(pic, w, h, 51)])]))
    return obj("Tray", (0, TRAY_Y), [tex("tray_bar", n * step + 40, 124, 48)], entries)


def progress():
    return obj("Progress", (0, 312), [tex("bar_panel", 380, 64, 80)], [
        obj("Bar", (0, 0), [{"type": "UIProgressBar", "width": 330, "height": 26, "depth": 81,
                             "fillColor": [0.45, 0.85, 0.35, 1]}])], active=False)


def drag_tool(picture, w, h, depth=30, trigger=True):
    return [tex(picture, w, h, depth), box(w, h, trigger=trigger),
            {"type": "UIDragObject", "dragEffect": "None", "restrictToScreen": True},
            {"type": "ToolController", "initial_pos_flag": True}]


def tilt(deg):
    return {"type": "TweenRotation", "enabled": False, "from": [0, 0, 0], "to": [0, 0, deg], "duration": 0.25,
            "method": "EaseOut"}


def fade():
    return {"type": "TweenAlpha", "enabled": False, "from": 1, "to": 0, "duration": 0.9, "method": "EaseIn"}


def cleaners(target, foam_paths, with_tools):
    bottles = []
    for i in range(5):
        comps = drag_tool(f"cleaner_{i}", 112, 190) + [tilt(55), fade()]
        if with_tools:
            comps.append({"type": "Shampu", "guesture": f"Tools/Cleaners/{i}/Hint", "shampuParticles": f"Tools/Cleaners/{i}/Pour",
                          "shampu": foam_paths, "progressBar": PROGRESS})
        bottles.append(obj(str(i), REST, comps, [
            obj("Pour", (-40, 80), [bubble_emitter("foam", 14, 60)]),
            hint("Hint", (10, -10), (target[0] - REST[0] + 20, target[1] - REST[1] - 10)),
        ], active=False))
    return obj("Cleaners", None, None, bottles)


def brush_tool(name, target, foam_paths, with_tools):
    head = [tex("brush_0", 120, 260, 31), box(110, 80, center=(0, -90), touchable=False)]
    if with_tools:
        head.append({"type": "ApplyBrush", "guesture": "Tools/Brush/Hint", "Particles1": "Tools/Brush/Scrub",
                     "shampu": foam_paths, "progressBar": PROGRESS})
    events = {"type": "UIEventTrigger"}
    if with_tools:
        events["onPress"] = [ev("OnParentPress", f"Tools/Brush/{name}")]
        events["onRelease"] = [ev("OnParentRelease", f"Tools/Brush/{name}")]
    return obj("Brush", REST, [box(120, 260, trigger=False), {"type": "UIDragObject", "dragEffect": "None"},
                               {"type": "ToolController", "initial_pos_flag": True}, tilt(-30), fade(), events], [
        obj("Scrub", (0, -100), [bubble_emitter("bubble", 22, 110)]),
        obj(name, (0, 0), head),
        hint("Hint", (20, -30), (target[0] - REST[0] + 30, target[1] - REST[1] + 40)),
    ], active=False)


def shower_tool(name, target, with_tools, next_button="NextButton", tray_entry=None):
    spray = [box(130, 120, center=(-20, -110), touchable=False)]
    if with_tools:
        spray.append({"type": "Shower", "showerParticles": f"Tools/Shower/{name}/Drops", "progressBar": PROGRESS,
                      "gesture": "Tools/Shower/Hint", "nextButton": next_button,
                      "showerButton": f"Tray/{tray_entry}"})
    events = {"type": "UIEventTrigger"}
    if with_tools:
        events["onPress"] = [ev("ShowerPressed", f"Tools/Shower/{name}")]
        events["onRelease"] = [ev("ShowerReleased", f"Tools/Shower/{name}")]
    return obj("Shower", (REST[0], REST[1] + 60), [dict(tex("shower_head", 160, 160, 30), flipX=True)] + drag_tool("shower_head", 160, 160, trigger=False)[1:] + [fade(), events], [
        obj(name, (0, 0), spray, [
            obj("Stream", (-20, -100), [tex("water_stream", 80, 160, 29)], active=False),
            obj("Drops", (-20, -50), [water_emitter()], rot=180),
        ]),
        hint("Hint", (10, -40), (target[0] - REST[0] + 60, target[1] - REST[1] + 40)),
    ], active=False)


def standard_tools(kind, tools, target, foam_paths, with_tools):
    """The on-screen tools, indexed by tray number: 0 the cleaner bottles, 1 the brush, then the rest."""
    out = [cleaners(target, foam_paths, with_tools),
           brush_tool("BrushTextureToilet" if kind == "toilet" else "BrushTexture", target, foam_paths, with_tools)]
    paths = ["Tools/Cleaners", "Tools/Brush"]
    for i, t in enumerate(tools[2:], start=2):
        if t == "shower":
            out.append(shower_tool("ToiletShower" if kind == "toilet" else "RinseShower", target, with_tools,
                                   tray_entry=i))
            paths.append("Tools/Shower")
        elif t == "soap":
            comps = drag_tool("soap_bar", 140, 90)
            if with_tools:
                comps.append({"type": "Soap", "soapParticles": "Tools/Soap/Lather", "soapGesture": "Tools/Soap/Hint",
                              "progressBar": PROGRESS})
            out.append(obj("Soap", REST, comps, [obj("Lather", (0, 20), [bubble_emitter("bubble", 16, 70)]),
                                                 hint("Hint", (10, -20), (LATHER[0] - REST[0], LATHER[1] - REST[1]))],
                           active=False))
            paths.append("Tools/Soap")
        elif t == "handshower":
            # Held head down, so the water falls on the tub's side.
            spray = [box(90, 90, center=(0, -60), touchable=False)]
            if with_tools:
                spray.append({"type": "Shower1Script", "dirt": "Fixture/Grime", "waterDrop": "Fixture/Drops",
                              "showerParticles": "Tools/HandShower/Spray/Drops", "progressBar": PROGRESS,
                              "gesture": "Tools/HandShower/Hint"})
            events = {"type": "UIEventTrigger"}
            if with_tools:
                events["onPress"] = [ev("ShowerPressed", "Tools/HandShower/Spray")]
                events["onRelease"] = [ev("ShowerReleased", "Tools/HandShower/Spray")]
            out.append(obj("HandShower", REST, [dict(tex("hand_shower", 134, 190, 30), flipY=True)] +
                           drag_tool("hand_shower", 134, 190, trigger=False)[1:] + [events], [
                obj("Spray", (0, 0), spray, [obj("Drops", (0, -90), [dict(water_emitter(), velocity=[0, 0, 0])], rot=180)]),
                hint("Hint", (10, -30), (LATHER[0] - REST[0], LATHER[1] - REST[1] + 60))], active=False))
            paths.append("Tools/HandShower")
        elif t == "towel":
            comps = drag_tool("towel", 170, 110)
            if with_tools:
                comps.append({"type": "Towel", "towelGesture": "Tools/Towel/Hint", "progressBar": PROGRESS})
            out.append(obj("Towel", REST, comps, [hint("Hint", (10, -20), (LATHER[0] - REST[0], LATHER[1] - REST[1]))],
                           active=False))
            paths.append("Tools/Towel")
    return obj("Tools", None, None, out), paths


LATHER = (-80, -70)   # the bath tub's side, where soap, hand shower and towel work


def dirt(positions):
    return [obj(f"Dirt{i}", (x, y), [tex("dirt_stain", w, int(w * 0.75), 9, color=[1, 1, 1, 0.95])], tag="Dirt",
                rot=r) for i, (x, y, w, r) in enumerate(positions)]


def foam_patch(i, at, size, target=None):
    """A patch the cleaner fills. target (w, h, centre) gives it the cleaner's "Soap" collider: the
    bottle fills by contact steps, so exactly one live target may lie under it."""
    comps = [tex("foam", size[0], size[1], 10, color=[1, 1, 1, 0])]
    if target:
        w, h, centre = target
        comps.append(box(w, h, center=centre, touchable=False))
    return obj(str(i), at, comps, tag="Soap")


def foam_group(at, patches):
    # Tagged as dirt so the rinse fades whatever foam the bottle left above full, through its children.
    return obj("Foam", at, [tex("white", 0, 0, 10)], patches, tag="Dirt")


def model_foam(k, bowl, model_at, size):
    """A model's own foam, under the model, so the model toggle switches its target with it."""
    target = (size[0] - 20, size[1] - 16, None)
    return foam_group((bowl[0] - model_at[0], bowl[1] - model_at[1]), [foam_patch(k, (0, 0), size, target)])


def layers(centre, bubble_size, dirt_positions, toilet_foam_size=None):
    """Dirt, the toilet's foam (the other fixtures keep theirs under each model) and the brush's
    bubbles over the bowl."""
    cx, cy = centre
    foam = []
    if toilet_foam_size:
        # Both patches fill together; one collider over the two is the cleaner's target, and the
        # first patch's alpha tells the bottle when it is done.
        w, h = toilet_foam_size
        target = (w - 20 + 90, h - 16, (45, -2))
        foam = [foam_group((cx, cy), [foam_patch(0, (-45, 0), toilet_foam_size, target),
                                      foam_patch(1, (45, -4), toilet_foam_size)])]
    return (dirt(dirt_positions) + foam + [
        obj("Bubbles", (cx, cy + 6), [tex("suds", bubble_size[0], bubble_size[1], 11, color=[1, 1, 1, 0]),
                                      box(bubble_size[0] - 30, bubble_size[1] - 20, touchable=False)], tag="SoapBubbles"),
    ])


def next_button():
    return obj("NextButton", (560, -280), [pulse(1.08, duration=0.6)], [
        obj("Button", None, [{"type": "UISprite", "spriteName": "btn_next", "width": 150, "height": 150, "depth": 90},
                             box(150, 150, trigger=False),
                             {"type": "UIButton", "normalSprite": "btn_next", "pressedSprite": "btn_next_pressed",
                              "onClick": [ev("NextButtonclick")]}])], active=False)


def shine():
    return obj("Shine", (0, 40), [
        {"type": "EmitShineParticles"}, {"type": "AudioSource", "clip": "shine"},
        {"type": "ParticleEmitter", "emit": False, "picture": "sparkle", "rate": 70, "lifetime": 1.1, "startSize": 54,
         "endSize": 10, "speed": 340, "spread": 360, "startColor": [1, 1, 0.85, 1], "endColor": [1, 1, 1, 0],
         "gravity": [0, -160, 0]},
        {"type": "SetRenderQueue", "renderQueue": 3050}], [
        obj("Stars", None, [{"type": "ParticleEmitter", "emit": False, "picture": "star", "rate": 24, "lifetime": 1.3,
                             "startSize": 64, "endSize": 16, "speed": 270, "spread": 360,
                             "startColor": [1, 1, 0.85, 1], "endColor": [1, 1, 1, 0], "gravity": [0, -120, 0]},
                            {"type": "SetRenderQueue", "renderQueue": 3050}])])


def flowers(name, spots):
    kids = []
    for i, (x, y, s) in enumerate(spots):
        kids.append(obj(f"Flower{i}", (x, y), [tex("flower", int(100 * s), int(140 * s), 60),
                                                {"type": "TweenScale", "from": [0.2, 0.2, 1], "to": [1, 1, 1],
                                                 "duration": 0.6, "method": "BounceOut"}]))
    return obj(name, None, [{"type": "TweenScale", "from": [1, 1, 1], "to": [1.04, 1.04, 1], "duration": 0.9,
                             "style": "PingPong", "method": "EaseInOut"}], kids, active=False)


FLOWER_SPOTS = [(-290, -170, 1.1), (-215, -200, 0.8), (300, -165, 1.1), (370, -200, 0.8)]


# --- the three scenes

def fixture_button(picture, handler):
    return obj("FixtureButton", (-555, 292), [tex(picture, 110, 110, 60), box(110, 110, trigger=False), pulse(1.22),
                                              {"type": "UIEventTrigger", "onClick": [ev(handler)]}],
               [glow(True, 160, (46, -66), point_down=False)])


def common_fields(tools, tool_paths):
    return {
        "tableItems": [f"Tray/{i}" for i in range(len(tools))],
        "screenItems": tool_paths,
        "harpicInGrid": [f"SidePanel/CleanerList/{i}" for i in range(5)],
        "brushInGrid": [f"SidePanel/BrushList/{i}" for i in range(5)],
        "harpics": [f"Tools/Cleaners/{i}" for i in range(5)],
        "brushTextures": [f"brush_{i}" for i in range(5)],
        "sideGrids": "SidePanel",
        "subscrollViews": ["SidePanel/CleanerList", "SidePanel/BrushList"],
        "nextButton": "NextButton",
    }


def toilet_scene(with_tools):
    tools = ["cleaner", "brush", "shower"]
    bowl = (30, -21)
    fixture_layers = layers(bowl, (230, 96), [(-40, -8, 96, -10), (110, -40, 80, 20), (40, -150, 96, 5), (-10, 160, 84, -15)],
                            toilet_foam_size=(130, 86))
    foam_paths = ["Fixture/Foam/0", "Fixture/Foam/1"]
    bugs = []
    for i, (x, y, pic) in enumerate([(-20, -28, "bacteria_green"), (40, -6, "bacteria_orange"), (92, -30, "bacteria_purple")]):
        comps = [tex(pic, 60, 60, 12), box(56, 56, touchable=False),
                 {"type": "TweenPosition", "enabled": False, "from": [x, y, 0], "to": [x + 20, y + 90, 0], "duration": 0.2,
                  "method": "EaseOut"},
                 {"type": "TweenPosition", "enabled": False, "from": [x + 20, y + 90, 0],
                  "to": [x + (160 if i else -160), y + 150, 0], "duration": 0.3, "method": "EaseIn"},
                 {"type": "TweenScale", "enabled": False, "from": [1, 1, 1], "to": [0.6, 0.6, 1], "duration": 0.3},
                 {"type": "TweenAlpha", "enabled": False, "from": 1, "to": 0, "duration": 0.4}]
        if with_tools:
            comps.append({"type": "Becteria"})
        bugs.append(obj(f"Bacteria{i}", (x, y), comps))
    water = obj("Water", bowl, [tex("flush_water", 220, 92, 13),
                                {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.3}], [
        obj("Swirl", None, [tex("flush_water", 150, 62, 14, color=[1, 1, 1, 0.7]),
                            {"type": "TweenRotation", "from": [0, 0, 0], "to": [0, 0, -360], "duration": 0.8, "style": "Loop"}])],
        active=False)
    # Layers are placed in the scene's own coordinates, so the group sits at the origin.
    fixture = obj("Fixture", None, None,
                  [obj("Picture", (30, 15), [tex("toilet_0", 420, 480, 5)])] + fixture_layers + bugs + [water])
    tools_obj, tool_paths = standard_tools("toilet", tools, bowl, foam_paths, with_tools)
    LISTS_PARENT["ToiletList"] = ""
    toilet_list = scroll_list("ToiletList", "toilet", [str(i) for i in range(5)], "ToiletsItems")
    toilet_list["position"] = [SIDE[0], SIDE[1]]
    fields = common_fields(tools, tool_paths)
    fields.update({
        "flowers": "Flowers", "toilet": ["Fixture"], "screenToiletsTextures": [f"toilet_{i}" for i in range(5)],
        "toiletOnScreen": "Fixture/Picture", "toiletInGrid": [f"ToiletList/{i}" for i in range(5)],
        "toiletSideGrid": ["ToiletList", "ToiletPanel"], "toiletButton": "FixtureButton", "chain": "Chain",
        "chainGesture": "ChainHint", "flushWaterAnimation": "Fixture/Water",
    })
    chain = obj("Chain", (205, 250), [tex("flush_chain", 60, 240, 20), box(90, 240, trigger=False, enabled=False),
                                      {"type": "TweenPosition", "enabled": False, "from": [205, 250, 0], "to": [205, 185, 0],
                                       "duration": 0.35, "method": "EaseOut"},
                                      {"type": "UIEventTrigger", "onDragStart": [ev("onDragChain")]}])
    children = [
        obj("Background", None, [tex("washing_bg", 1280, 720, 0)]),
        chain,
        fixture,
        flowers("Flowers", FLOWER_SPOTS),
        obj("ToiletPanel", SIDE, [tex("side_panel", 200, 540, 40)], active=False),
        toilet_list,
        side_panel([]),
        fixture_button("btn_toilet", "OnToiletButtonClicked"),
        tray(tools),
        tools_obj,
        progress(),
        hint("ChainHint", (240, 140), (240, 70), active=False),
        next_button(),
        shine(),
        {"include": "buttons_bar", "name": "ButtonsBar"},
    ]
    return panel("WashingScene3", "WashingScene3", fields, children)


def bathtub_scene(with_tools):
    tools = ["cleaner", "brush", "soap", "handshower", "towel", "shower"]
    keys = ["0", "2", "4"]
    inside = (20, 40)
    models = []
    for k in range(5):
        if str(k) in keys:
            models.append(obj(str(k), (20, -10), [tex(f"bathtub_{k}", 500, 320, 5)],
                              [model_foam(k, inside, (20, -10), (300, 100))], active=(k == 0)))
        else:
            models.append(obj(str(k), None, None, [model_foam(k, inside, (0, 0), (300, 100))],
                              active=False))   # no tub has this key
    fixture_layers = layers(inside, (320, 110), [(-150, 50, 90, -10), (140, 40, 80, 15), (120, -90, 100, 0)])
    extra = [
        obj("Grime", (LATHER[0], LATHER[1] - 10), [tex("dirt_stain", 120, 90, 9, color=[1, 1, 1, 0.9])], rot=10),
        obj("Lather", LATHER, [tex("foam", 200, 120, 10, color=[1, 1, 1, 0]), box(200, 110, touchable=False)], tag="soap"),
        obj("Drops", (LATHER[0], LATHER[1] + 10), [tex("water_drops", 200, 140, 11, color=[1, 1, 1, 0]), box(190, 110, touchable=False)],
            tag="waterDrops"),
    ]
    fixture = obj("Fixture", None, None, [obj("Tubs", None, None, models)] + fixture_layers + extra)
    foam_paths = [f"Fixture/Tubs/{k}/Foam/{k}" for k in range(5)]
    tools_obj, tool_paths = standard_tools("bathtub", tools, inside, foam_paths, with_tools)
    LISTS_PARENT["BathTubList"] = "SidePanel"
    fields = common_fields(tools, tool_paths)
    fields.update({"bathTub": [f"Fixture/Tubs/{k}" for k in range(5)],
                   "bathTubInGrid": [f"SidePanel/BathTubList/{k}" for k in keys],
                   "bathTubSideGrid": "SidePanel/BathTubList", "bathTubButton": "FixtureButton", "flower": "Flowers"})
    children = [
        obj("Background", None, [tex("washing_bg", 1280, 720, 0)]),
        fixture,
        flowers("Flowers", FLOWER_SPOTS),
        side_panel([scroll_list("BathTubList", "bathtub", keys, "TubsItems")]),
        fixture_button("btn_bathtub", "OnBathTupButtonClicked"),
        tray(tools),
        tools_obj,
        progress(),
        next_button(),
        shine(),
        {"include": "buttons_bar", "name": "ButtonsBar"},
    ]
    return panel("WashingScene2", "WashingScene2", fields, children)


def basin_scene(with_tools):
    tools = ["cleaner", "brush", "shower"]
    bowl = (20, 45)
    models = [obj(str(k), (20, 0), [tex(f"basin_{k}", 440, 400, 5)], [model_foam(k, bowl, (20, 0), (260, 80))],
                  active=(k == 0)) for k in range(5)]
    fixture_layers = layers(bowl, (280, 96), [(-60, 40, 80, -10), (100, 30, 70, 20), (0, -60, 96, 0), (-40, 120, 60, 10)])
    fixture = obj("Fixture", None, None, [obj("Basins", None, None, models)] + fixture_layers)
    foam_paths = [f"Fixture/Basins/{k}/Foam/{k}" for k in range(5)]
    tools_obj, tool_paths = standard_tools("basin", tools, bowl, foam_paths, with_tools)
    LISTS_PARENT["BasinList"] = "SidePanel"
    fields = common_fields(tools, tool_paths)
    fields.update({"basin": [f"Fixture/Basins/{k}" for k in range(5)],
                   "basinInGrid": [f"SidePanel/BasinList/{k}" for k in range(5)],
                   "basinSideGrid": "SidePanel/BasinList", "basinButton": "FixtureButton", "flower": "Flowers"})
    children = [
        obj("Background", None, [tex("washing_bg", 1280, 720, 0)]),
        fixture,
        flowers("Flowers", FLOWER_SPOTS),
        side_panel([scroll_list("BasinList", "basin", [str(i) for i in range(5)], "BasinItems")]),
        fixture_button("btn_basin", "OnBasinButtonClicked"),
        tray(tools),
        tools_obj,
        progress(),
        next_button(),
        shine(),
        {"include": "buttons_bar", "name": "ButtonsBar"},
    ]
    return panel("WashingScenePlugIn", "WashingScene", fields, children)


def panel(cls, state, fields, children):
    comp = {"type": cls, "state": state, "isPopup": False}
    comp.update(fields)
    return {"name": cls, "position": [0, 0], "components": [comp], "children": children + [{"include": "surprise_box", "position": [560, 160]}]}


# --- output: one object a line where that stays readable

def dump(o, indent=0):
    pad = " " * indent
    if isinstance(o, dict) and ("children" in o or "components" in o) and "type" not in o:
        parts = []
        for k, v in o.items():
            if k == "children":
                kids = ",\n".join(dump(c, indent + 2) for c in v)
                parts.append(f'"children": [\n{kids}]')
            elif k == "components":
                comps = (",\n" + pad + "                ").join(json.dumps(c) for c in v)
                parts.append(f'"components": [{comps}]')
            else:
                parts.append(f"{json.dumps(k)}: {json.dumps(v)}")
        return pad + "{" + (",\n" + pad + " ").join(parts) + "}"
    return pad + json.dumps(o)


def main(with_tools=True):
    for name, scene in (("washing_scene", basin_scene), ("washing_scene2", bathtub_scene), ("washing_scene3", toilet_scene)):
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            f.write(dump(scene(with_tools)) + "\n")
    print("wrote washing_scene.json, washing_scene2.json, washing_scene3.json")


if __name__ == "__main__":
    import sys
    main(with_tools="--no-tools" not in sys.argv)
