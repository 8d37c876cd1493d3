#!/usr/bin/env python3
"""Writes the washing-tool templates (assets/scene/panels/tool_*.json) and the tool test stage
(assets/scene/tools.json, run with --scene tools) that includes each of them over a fixture.

Each tool template holds the tool with its particles and sound-free parts only; what belongs to
the hosting scene (hints, progress bar, foam textures, next button, tray entry) is set by the
includer with "set". Run again after changing this file; the output is plain JSON kept in git.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PANELS = os.path.join(ROOT, "assets", "scene", "panels")
SCENE = os.path.join(ROOT, "assets", "scene", "tools.json")

TOOL_DEPTH = 20
PARTICLE_QUEUE = 3025


def tex(picture, w, h, depth, color=None, **more):
    c = {"type": "UITexture", "mainTexture": picture, "width": w, "height": h, "depth": depth}
    if color is not None:
        c["color"] = color
    c.update(more)
    return c


def box(w, h, trigger=True, touchable=True, enabled=True, center=None):
    c = {"type": "BoxCollider", "size": [w, h, 1], "isTrigger": trigger}
    if not touchable:
        c["touchable"] = False
    if not enabled:
        c["enabled"] = False
    if center:
        c["center"] = center
    return c


def drag():
    return [{"type": "UIDragObject", "dragEffect": "None", "restrictToScreen": True},
            {"type": "ToolController", "initial_pos_flag": True}]


def emitter(picture, rate, life, size0, size1, speed, spread, velocity=None, gravity=None, color=None, queue=PARTICLE_QUEUE):
    c = {"type": "ParticleEmitter", "emit": False, "picture": picture, "rate": rate, "lifetime": life,
         "startSize": size0, "endSize": size1, "speed": speed, "spread": spread, "renderQueue": queue,
         "startColor": color or [1, 1, 1, 1], "endColor": [1, 1, 1, 0]}
    if velocity:
        c["velocity"] = velocity
    if gravity:
        c["gravity"] = gravity
    return c


# --- templates -------------------------------------------------------------------------------

def brush_template(head_name, picture):
    """The dragged brush; its head (the bristles) carries the trigger and ApplyBrush."""
    return {"name": "Brush",
            "components": [tex(picture, 110, 150, TOOL_DEPTH),
                           box(110, 150, trigger=False),
                           *drag(),
                           {"type": "TweenRotation", "enabled": False, "from": [0, 0, 0], "to": [0, 0, -28],
                            "duration": 0.18, "method": "EaseOut"},
                           {"type": "TweenAlpha", "enabled": False, "from": 1, "to": 0, "duration": 1},
                           {"type": "UIEventTrigger",
                            "onPress": [{"target": head_name, "method": "OnParentPress"}],
                            "onRelease": [{"target": head_name, "method": "OnParentRelease"}]}],
            "children": [{"name": head_name, "position": [0, -55],
                          "components": [box(80, 40, touchable=False),
                                         emitter("bubble", 26, 0.9, 30, 12, 90, 160, gravity=[0, 60, 0]),
                                         {"type": "ApplyBrush", "Particles1": head_name}]}]}


def shower_template(spray_name):
    """The dragged shower head; the spray end carries the trigger and Shower, its first child is
    the water stream. The head fades in as it appears and fades out (reverse) when done."""
    return {"name": "ShowerHead",
            "components": [tex("shower_head", 130, 130, TOOL_DEPTH),
                           box(130, 110, trigger=False, center=[0, 10, 0]),
                           *drag(),
                           {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.4},
                           {"type": "UIEventTrigger",
                            "onPress": [{"target": spray_name, "method": "ShowerPressed"}],
                            "onRelease": [{"target": spray_name, "method": "ShowerReleased"}]}],
            "children": [{"name": spray_name, "position": [10, -60],
                          "components": [box(70, 60, touchable=False),
                                         emitter("water_drop", 40, 0.7, 22, 14, 140, 40, velocity=[-0.5, 0, 0],
                                                 gravity=[0, -500, 0]),
                                         {"type": "Shower", "showerParticles": spray_name}],
                          "children": [{"name": "Stream", "active": False, "position": [0, -40],
                                        "components": [tex("water_stream", 60, 110, TOOL_DEPTH - 1,
                                                           color=[1, 1, 1, 0.85])]}]}]}


def shower1_template():
    return {"name": "ShowerHead",
            "components": [tex("shower_head", 130, 130, TOOL_DEPTH),
                           box(130, 110, trigger=False, center=[0, 10, 0]),
                           *drag(),
                           {"type": "UIEventTrigger",
                            "onPress": [{"target": "Spray", "method": "ShowerPressed"}],
                            "onRelease": [{"target": "Spray", "method": "ShowerReleased"}]}],
            "children": [{"name": "Spray", "position": [10, -60],
                          "components": [box(70, 60, touchable=False),
                                         emitter("water_drop", 40, 0.7, 22, 14, 140, 40, velocity=[0, -0.3, 0],
                                                 gravity=[0, -500, 0]),
                                         {"type": "Shower1Script", "showerParticles": "Spray"}]}]}


def shampu_template():
    """The cleaner bottle: tilts while held and pours foam from its nozzle."""
    return {"name": "CleanerBottle",
            "components": [tex("cleaner_bottle", 100, 130, TOOL_DEPTH),
                           box(100, 130),
                           *drag(),
                           {"type": "TweenRotation", "enabled": False, "from": [0, 0, 0], "to": [0, 0, -70],
                            "duration": 0.25, "method": "EaseOut"},
                           {"type": "TweenAlpha", "enabled": False, "from": 1, "to": 0, "duration": 1},
                           {"type": "Shampu", "shampuParticles": "Nozzle"}],
            "children": [{"name": "Nozzle", "position": [48, 50],
                          "components": [emitter("foam", 22, 0.9, 34, 16, 120, 50, gravity=[0, -420, 0])]}]}


def soap_template():
    return {"name": "SoapBar",
            "components": [tex("soap_bar", 110, 90, TOOL_DEPTH), box(110, 90), *drag(),
                           emitter("bubble", 20, 1.1, 34, 10, 80, 220, gravity=[0, 90, 0]),
                           {"type": "Soap", "soapParticles": "."}]}


def towel_template():
    return {"name": "Towel",
            "components": [tex("towel", 130, 110, TOOL_DEPTH), box(130, 110), *drag(), {"type": "Towel"}]}


def conditioner_template():
    """The bottle (pressed, not dragged) squeezes out the blob, which is dragged over the target."""
    return {"name": "Conditioner",
            "children": [
                {"name": "Bottle",
                 "components": [tex("conditioner_bottle", 90, 135, TOOL_DEPTH), box(90, 135, trigger=False),
                                {"type": "TweenScale", "from": [1, 1, 1], "to": [1.06, 1.06, 1], "duration": 0.6,
                                 "style": "PingPong", "method": "EaseInOut"},
                                {"type": "ApplyConditioner", "conditonerBlob": "Blob"}]},
                {"name": "Blob", "active": False, "position": [0, -95],
                 "components": [tex("conditioner_blob", 80, 66, TOOL_DEPTH + 1), box(80, 66, enabled=False),
                                *drag(),
                                {"type": "TweenScale", "from": [0.1, 0.1, 1], "to": [1, 1, 1], "duration": 0.35,
                                 "method": "BounceOut",
                                 "onFinished": [{"target": "Bottle", "method": "ConditionerBlobTweenFinished"}]},
                                {"type": "ApplyConditionerBlob"}]}]}


def bar_template():
    """A progress bar in its frame; the frame is hidden until the tool's first press."""
    return {"name": "BarFrame", "active": False,
            "components": [tex("bar_panel", 230, 36, 28)],
            "children": [{"name": "Bar", "components": [{"type": "UIProgressBar", "width": 200, "height": 16, "depth": 29,
                                                          "fillColor": [0.45, 0.85, 0.3, 1],
                                                          "backgroundColor": [1, 1, 1, 0.7]}]}]}


def hint_template():
    """A pointing hand that bobs towards what to drag."""
    return {"name": "Hint",
            "components": [tex("hand_pointer", 70, 70, 30),
                           {"type": "TweenScale", "from": [1, 1, 1], "to": [1.15, 1.15, 1], "duration": 0.5,
                            "style": "PingPong", "method": "EaseInOut"}]}


TEMPLATES = {
    "tool_brush": brush_template("BrushHead", "brush_tool"),
    "tool_toilet_brush": brush_template("BrushTextureToilet", "brush_0"),
    "tool_shower": shower_template("Spray"),
    "tool_toilet_shower": shower_template("ToiletShower"),
    "tool_shower1": shower1_template(),
    "tool_shampu": shampu_template(),
    "tool_soap": soap_template(),
    "tool_towel": towel_template(),
    "tool_conditioner": conditioner_template(),
    "tool_bar": bar_template(),
    "tool_hint": hint_template(),
}


# --- the stage -------------------------------------------------------------------------------

def target(name, tag, picture, pos, w, h, alpha, depth, box_size=None):
    bw, bh = box_size or (w * 0.8, h * 0.8)
    return {"name": name, "tag": tag, "position": pos,
            "components": [tex(picture, w, h, depth, color=[1, 1, 1, alpha]), box(bw, bh, trigger=False, touchable=False)]}


def deco(name, picture, pos, w, h, depth, **more):
    return {"name": name, "position": pos, "components": [tex(picture, w, h, depth, **more)]}


def bacterium(name, picture, x, y, dx):
    return {"name": name, "position": [x, y],
            "components": [tex(picture, 62, 62, 7), box(56, 56, trigger=False, touchable=False),
                           {"type": "TweenPosition", "enabled": False, "from": [x, y, 0], "to": [x + dx, y + 70, 0],
                            "duration": 0.2, "method": "EaseOut"},
                           {"type": "TweenScale", "enabled": False, "from": [1, 1, 1], "to": [0.6, 0.6, 1], "duration": 0.2},
                           {"type": "TweenPosition", "enabled": False, "from": [x + dx, y + 70, 0],
                            "to": [x + 2 * dx, y + 20, 0], "duration": 0.2, "method": "EaseIn"},
                           {"type": "TweenAlpha", "enabled": False, "from": 1, "to": 0, "duration": 0.35},
                           {"type": "TweenRotation", "from": [0, 0, -8], "to": [0, 0, 8], "duration": 0.4,
                            "style": "PingPong", "method": "EaseInOut"},
                           {"type": "Becteria"}]}


def station(name, title, pos, children, clears=False, done_at=(118, 140)):
    return {"name": name, "position": pos,
            "components": [{"type": "ToolStation", "clearsBacteria": clears, "doneMark": name + "/Done", "flowers": name + "/Flowers"}],
            "children": [deco("Panel", "popup_panel", [0, 0], 304, 344, 1),
                         {"name": "Title", "position": [0, 148],
                          "components": [{"type": "UILabel", "text": title, "fontSize": 22, "width": 280, "height": 30,
                                          "depth": 27, "color": "#3a2a4a"}]},
                         {"include": "tool_bar", "name": "BarFrame", "position": [0, 116]},
                         {"name": "Done", "active": False, "position": list(done_at),
                          "components": [tex("tick", 54, 54, 26),
                                         {"type": "TweenScale", "from": [0.2, 0.2, 1], "to": [1, 1, 1], "duration": 0.4,
                                          "method": "BounceOut"}]},
                         {"name": "Flowers", "active": False, "position": [-100, -120],
                          "components": [tex("flower", 70, 80, 26),
                                         {"type": "TweenScale", "from": [0.2, 0.2, 1], "to": [1, 1, 1], "duration": 0.5,
                                          "method": "BounceOut"}]},
                         *children]}


def prefixed(station_name, value):
    """Paths in the stage template run from its root: every reference of a station starts with it."""
    if isinstance(value, str):
        return station_name + "/" + value
    if isinstance(value, list):
        return [prefixed(station_name, v) for v in value]
    if isinstance(value, dict):
        if "target" in value:
            return dict(value, target=station_name + "/" + value["target"])
        return value
    return value


def fix_sets(st):
    for c in st["children"]:
        if "set" in c:
            c["set"] = {k: prefixed(st["name"], v) for k, v in c["set"].items()}


def brush_station():
    # The toilet: foam patches from the cleaner, bubbles to grow, three bacteria to knock first.
    kids = [deco("Toilet", "toilet_0", [-10, -20], 190, 230, 2),
            target("FoamL", "Foam", "foam", [-50, 10], 70, 60, 1, 4),
            target("FoamR", "Foam", "foam", [30, 10], 70, 60, 1, 4),
            target("Bubbles", "SoapBubbles", "soap_bubbles", [-10, 0], 150, 100, 0, 6),
            bacterium("Bug1", "bacteria_green", -110, 40, -20),
            bacterium("Bug2", "bacteria_orange", 105, 60, 20),
            bacterium("Bug3", "bacteria_purple", -10, -125, 30),
            {"include": "tool_hint", "name": "Hint", "position": [60, -70]},
            {"include": "tool_toilet_brush", "name": "Brush", "position": [100, -60],
             "set": {"UIEventTrigger.onPress": [{"target": "Brush/BrushTextureToilet", "method": "OnParentPress"}],
                     "BrushTextureToilet/ApplyBrush.guesture": "Hint",
                     "BrushTextureToilet/ApplyBrush.shampu": ["FoamL", "FoamR"],
                     "BrushTextureToilet/ApplyBrush.progressBar": "BarFrame/Bar"}}]
    return station("ToiletBrush", "Toilet brush", [-480, 175], kids, clears=True)


def bath_station():
    # Bath tub model 2 is the chosen one: only its foam fades. Models 0 and 1 are not shown.
    kids = [deco("Tub", "bathtub_2", [0, -10], 240, 170, 2),
            target("Foam0", "Foam", "foam", [-40, 10], 80, 60, 1, 4),
            target("Foam1", "Foam", "foam", [0, 10], 80, 60, 1, 4),
            target("Foam2", "Foam", "foam", [-20, 15], 130, 80, 1, 4),
            target("Bubbles", "SoapBubbles", "soap_bubbles", [-20, 10], 150, 100, 0, 6),
            {"include": "tool_hint", "name": "Hint", "position": [70, -90]},
            {"include": "tool_brush", "name": "Brush", "position": [100, -80],
             "set": {"UIEventTrigger.onPress": [{"target": "Brush/BrushHead", "method": "OnParentPress"}],
                     "BrushHead/ApplyBrush.guesture": "Hint",
                     "BrushHead/ApplyBrush.shampu": ["Foam0", "Foam1", "Foam2"],
                     "BrushHead/ApplyBrush.progressBar": "BarFrame/Bar"}}]
    st = station("BathBrush", "Bath tub brush", [-160, 175], kids)
    for c in st["children"]:
        if c.get("name") in ("Foam0", "Foam1"):
            c["active"] = False
    return st


def shampu_station():
    # Basin model 1: the cleaner fills its foam; models 0 and 2 are not shown.
    kids = [deco("Basin", "basin_1", [-20, -20], 210, 210, 2),
            target("Foam0", "Soap", "foam", [-20, 10], 120, 70, 0, 4),
            target("Foam1", "Soap", "foam", [-20, 10], 140, 80, 0, 4),
            target("Foam2", "Soap", "foam", [-20, 10], 120, 70, 0, 4),
            {"include": "tool_hint", "name": "Hint", "position": [70, -90]},
            {"include": "tool_shampu", "name": "CleanerBottle", "position": [100, -70],
             "set": {"Shampu.guesture": "Hint", "Shampu.shampu": ["Foam0", "Foam1", "Foam2"],
                     "Shampu.progressBar": "BarFrame/Bar"}}]
    st = station("Cleaner", "Cleaner bottle", [160, 175], kids)
    for c in st["children"]:
        if c.get("name") in ("Foam0", "Foam2"):
            c["active"] = False
    return st


def conditioner_station():
    kids = [deco("Basin", "basin_1", [-30, -30], 200, 200, 2),
            target("Spread", "Conditioner", "conditioner_spread", [-30, 0], 150, 80, 0, 5, box_size=(120, 60)),
            {"include": "tool_hint", "name": "Hint", "position": [60, -10]},
            {"name": "BlobHint", "active": False, "position": [40, -90],
             "components": [tex("hand_pointer", 70, 70, 30),
                            {"type": "TweenScale", "from": [1, 1, 1], "to": [1.15, 1.15, 1], "duration": 0.5,
                             "style": "PingPong", "method": "EaseInOut"}]},
            {"name": "NextButton", "active": False, "position": [-110, 120],
             "components": [{"type": "UISprite", "spriteName": "btn_next", "width": 60, "height": 60, "depth": 27}]},
            {"name": "TrayEntry", "position": [115, 118],
             "components": [{"type": "UISprite", "spriteName": "conditioner_bottle", "width": 34, "height": 50, "depth": 27},
                            {"type": "UIButton", "normalSprite": "conditioner_bottle", "disabledSprite": "conditioner_blob"},
                            {"type": "TweenScale", "from": [1, 1, 1], "to": [1.15, 1.15, 1], "duration": 0.5,
                             "style": "PingPong", "method": "EaseInOut"}]},
            {"include": "tool_conditioner", "name": "Conditioner", "position": [100, 20],
             "set": {"Bottle/ApplyConditioner.conditionerGesture": "Hint",
                     "Bottle/ApplyConditioner.conditonerBlobGesture": "BlobHint",
                     "Blob/ApplyConditionerBlob.conditionerTexture": "Spread",
                     "Blob/ApplyConditionerBlob.blobGesture": "BlobHint",
                     "Blob/ApplyConditionerBlob.nextButton": "NextButton",
                     "Blob/ApplyConditionerBlob.conditionerButton": "TrayEntry"}}]
    return station("ConditionerStation", "Conditioner", [480, 175], kids, done_at=(-60, 118))


def shower1_station():
    kids = [deco("Basin", "basin_1", [-20, -20], 210, 210, 2),
            target("BasinDirt", "Untagged", "dirt_stain", [-50, 0], 70, 60, 1, 3),
            target("Lather", "soap", "suds", [-20, 5], 140, 80, 1, 5),
            target("Drops", "Untagged", "water_drops", [-20, 5], 140, 90, 0, 4),
            {"include": "tool_hint", "name": "Hint", "position": [70, -80]},
            {"include": "tool_shower1", "name": "ShowerHead", "position": [90, -60],
             "set": {"UIEventTrigger.onPress": [{"target": "ShowerHead/Spray", "method": "ShowerPressed"}],
                     "Spray/Shower1Script.dirt": "BasinDirt", "Spray/Shower1Script.waterDrop": "Drops",
                     "Spray/Shower1Script.gesture": "Hint", "Spray/Shower1Script.progressBar": "BarFrame/Bar"}}]
    return station("Shower1", "Basin shower", [-480, -185], kids)


def shower_station():
    # Dirt that the shower rinses wherever it is; the bubbles span the line at x = -143.
    kids = [deco("Tub", "bathtub_2", [-20, -10], 250, 180, 2),
            target("Dirt1", "Dirt", "dirt_stain", [-90, -40], 50, 44, 1, 3),
            target("Dirt2", "Dirt", "dirt_stain", [40, -50], 44, 40, 1, 3),
            target("Bubbles", "SoapBubbles", "soap_bubbles", [-60, 5], 200, 110, 1, 6, box_size=(200, 90)),
            dict(target("Dirt3", "Dirt", "dirt_stain", [-20, -80], 40, 36, 1, 3), active=False),
            {"name": "NextButton", "active": False, "position": [-110, 120],
             "components": [{"type": "UISprite", "spriteName": "btn_next", "width": 60, "height": 60, "depth": 27}]},
            {"name": "TrayEntry", "position": [115, 118],
             "components": [{"type": "UISprite", "spriteName": "shower_head", "width": 50, "height": 50, "depth": 27},
                            {"type": "TweenScale", "from": [1, 1, 1], "to": [1.15, 1.15, 1], "duration": 0.5,
                             "style": "PingPong", "method": "EaseInOut"}]},
            {"include": "tool_hint", "name": "Hint", "position": [70, -80]},
            {"include": "tool_shower", "name": "ShowerHead", "position": [95, 40],
             "set": {"UIEventTrigger.onPress": [{"target": "ShowerHead/Spray", "method": "ShowerPressed"}],
                     "Spray/Shower.gesture": "Hint", "Spray/Shower.progressBar": "BarFrame/Bar",
                     "Spray/Shower.nextButton": "NextButton", "Spray/Shower.showerButton": "TrayEntry"}}]
    return station("ShowerStation", "Shower", [-160, -185], kids, done_at=(-60, 118))


def soap_station():
    kids = [deco("Basin", "basin_1", [-20, -20], 210, 210, 2),
            target("Lather", "soap", "suds", [-20, 5], 140, 80, 0, 5),
            {"include": "tool_hint", "name": "Hint", "position": [70, -80]},
            {"include": "tool_soap", "name": "SoapBar", "position": [95, -80],
             "set": {"Soap.soapGesture": "Hint",
                     "Soap.progressBar": "BarFrame/Bar"}}]
    st = station("SoapStation", "Soap", [160, -185], kids)
    return st


def towel_station():
    kids = [deco("Basin", "basin_1", [-20, -20], 210, 210, 2),
            target("Drops", "waterDrops", "water_drops", [-20, 5], 140, 90, 1, 5),
            {"include": "tool_hint", "name": "Hint", "position": [70, -80]},
            {"include": "tool_towel", "name": "Towel", "position": [110, -90],
             "set": {"Towel.towelGesture": "Hint",
                     "Towel.progressBar": "BarFrame/Bar"}}]
    return station("TowelStation", "Towel", [480, -185], kids)


def stage():
    stations = [brush_station(), bath_station(), shampu_station(), conditioner_station(),
                shower1_station(), shower_station(), soap_station(), towel_station()]
    for st in stations:
        fix_sets(st)
    return {"name": "Stage", "children": stations + [SHINE]}


def scene():
    return {"objects": [
        {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "SoundManager",
         "components": [{"type": "AudioSource", "loop": True, "volume": 0.6},
                        {"type": "SoundManager", "inGameLoopAudioSource": "/SoundManager/LoopChannel",
                         "isMultipleSounds": True, "becteriaSound": ["bacteria"], "HappySound": ["happy"],
                         "brushSound": "brush", "soapSound": "soap", "showerSound": "shower",
                         "creamApplySound": "foam", "dropingSound": "towel", "gameBGSound": "music_game",
                         "menuBGSound": "music_game"}],
         "children": [{"name": "LoopChannel", "components": [{"type": "AudioSource", "loop": True}]}]},
        {"name": "UI Root", "children": [{"name": "Camera", "tag": "Camera", "children": [
            {"name": "Background", "components": [tex("washing_bg", 1280, 720, 0)]},
            {"include": "tool_stage", "name": "Stage"}]}]}]}


SHINE = {"name": "Shine", "position": [0, 0],
         "components": [{"type": "EmitShineParticles"}, {"type": "AudioSource", "clip": "shine"},
                        emitter("sparkle", 70, 1.1, 54, 10, 340, 360, gravity=[0, -160, 0],
                                color=[1, 1, 0.85, 1], queue=3050)],
         "children": [{"name": "Stars", "components": [
             emitter("star", 24, 1.3, 64, 16, 270, 360, gravity=[0, -120, 0], color=[1, 1, 0.85, 1], queue=3050)]}]}


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    # Templates with the includer's hooks: a UIEventTrigger may be set on each tool.
    for name, t in TEMPLATES.items():
        if name in ("tool_shampu", "tool_soap", "tool_towel"):
            t["components"].insert(3, {"type": "UIEventTrigger"})
        write(os.path.join(PANELS, name + ".json"), t)
    write(os.path.join(PANELS, "tool_stage.json"), stage())
    write(SCENE, scene())


if __name__ == "__main__":
    main()
