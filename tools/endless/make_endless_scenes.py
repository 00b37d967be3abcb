#!/usr/bin/env python3
"""Writes endless mode's scene "Infinite" (55) and the doodle gallery "DoodleGallery" (47), and
points their build-list entries at them.

The generator's grid and the play build's templates come from the level editor's scene tool
(imported, not copied): the grid is switched off and woken only while a level is generated,
has no editor panel (so taps never edit it), and its obstacle and terminal templates carry the
endless components. Around it: a backdrop wall with two door holes north of the level, the
exit trigger past the +x landing with the point the avatar walks out to, the run counter
("TerminalCounter") and the record label, a figure that twitches, a wall of random words and a
marker that follows the avatar. Run from anywhere."""
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "editor"))
sys.path.insert(0, os.path.join(HERE, "..", "zones"))
from scene_json import call, comp, obj, rect, ref  # noqa: E402
import make_editor_scenes as ed  # noqa: E402

ASSETS = ed.ASSETS
HUD = "InfiniteHUD"


def grid():
    g = ed.grid()
    g["active"] = False
    fields = g["components"][1]["fields"]
    # No panel and no camera: the endless grid is only the generator's display.
    fields.pop("edit_canvas_script")
    fields.pop("cam")
    for t in g["children"][2]["children"]:
        if t["name"] == "Obstacle":
            t["components"].append(comp("Inf_Obst_script"))
        if t["name"] == "Terminal":
            t["components"] = [comp("SecurityTerminal_Infinite", infiniteTextComp=ref(HUD + "/TerminalCounter"),
                                    record=ref(HUD + "/RecordLabel"))]
    return g


def hud():
    counter = ed.text("TerminalCounter", "0", (-140, -50), (240, 80), 64, ed.ACCENT, anchor=(1, 1))
    counter["tag"] = "TerminalCounter"
    return ed.canvas(HUD, 3, [
        ed.text("CounterCaption", "TERMINALS", (-140, -100), (260, 30), 20, anchor=(1, 1)),
        counter,
        ed.text("RecordLabel", "", (-140, -135), (260, 30), 22, anchor=(1, 1)),
    ])


def figure():
    """A boxy figure on the entry landing's side whose arms and head twitch."""
    mat = "materials/play_wall"
    part = lambda n, p, s, mesh="Cube": {"name": n, "position": p, "children": [
        {"name": "Shape", "scale": s, "components": [{"type": "MeshFilter", "fields": {"mesh": mesh}},
                                                      {"type": "MeshRenderer", "fields": {"material": mat}}]}]}
    limbs = ["Head", "ArmL", "ArmR"]
    root = "Figure"
    return {"name": root, "position": [-17, 0, -6], "rotation": [0, 60, 0],
            "components": [comp("InfiniteTovikaScript", jerkingLimbs=[ref(root + "/" + n) for n in limbs])],
            "children": [part("Body", [0, 1.4, 0], [0.8, 1.2, 0.45]),
                         part("Head", [0, 2.3, 0], [0.5, 0.5, 0.5], "Sphere"),
                         part("ArmL", [-0.6, 1.5, 0], [0.2, 1.1, 0.2]),
                         part("ArmR", [0.6, 1.5, 0], [0.2, 1.1, 0.2]),
                         part("LegL", [-0.22, 0.4, 0], [0.25, 0.8, 0.25]),
                         part("LegR", [0.22, 0.4, 0], [0.25, 0.8, 0.25])]}


def backdrop():
    """A flat wall of words lying beyond the north wall, read from above."""
    return {"name": "Backdrop", "position": [0, 0.05, 27], "rotation": [90, 90, 0], "scale": [0.02, 0.02, 0.02],
            "components": [{"type": "Canvas", "fields": {"renderMode": 2}},
                           {"type": "RectTransform", "fields": {"sizeDelta": [1400, 2600]}},
                           {"type": "Text", "fields": {"text": "", "fontSize": 40, "alignment": 0,
                                                       "color": [1, 1, 1, 0.18], "raycastTarget": False}},
                           comp("Infinite_backdrop_words", text="text/infinite_backdrop", ui_text=ref("Backdrop"))]}


def follower():
    """A marker that rides along with the current avatar."""
    return {"name": "AvatarMarker", "components": [comp("InfiniteCanvas")], "children": [
        {"name": "Ring", "position": [0, 0.05, 0], "rotation": [90, 0, 0], "scale": [0.02, 0.02, 0.02],
         "components": [{"type": "Canvas", "fields": {"renderMode": 2}},
                        {"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}},
                        {"type": "Text", "fields": {"text": "O", "fontSize": 180, "alignment": 4,
                                                    "color": [0.95, 0.62, 0.18, 0.5], "raycastTarget": False}}]}]}


def room():
    """The long wall with two door holes (on -x and +x), standing north of the level."""
    return {"name": "levelWall3", "template": "levelWall3", "position": [0, 0, 15]}


def teleporter():
    return {"name": "Teleporter", "position": [18.5, 0.75, 0],
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 2, 4]}},
                           comp("Teleporter", editObjects=ref(ed.GRID), edit_boxes_script=ref(ed.GRID),
                                terminalCount=ref(HUD + "/TerminalCounter"), dottedArea=ref("dottedArea"),
                                destination=[16, 0.68, 0], levelRadius=12)]}


def infinite(level):
    objs = {o["name"]: o for o in level["objects"]}
    return {"objects": [
        copy.deepcopy(objs["Sun"]), copy.deepcopy(objs["Lighting"]), copy.deepcopy(objs["AudioFolder"]),
        grid(),
        {"name": "editedObject_folder", "children": [{"name": "editable_Enemies_folder"}]},
        ed.play_objects(level),
        # Coarser, smaller nav tiles: every level rebakes the tiles its obstacles touch.
        {"name": "NavSettings", "components": [comp("NavMeshSettings", cellSize=0.25, tileSize=32)]},
        room(), teleporter(), {"name": "dottedArea", "position": [19.2, 0.3, 0]},
        hud(), figure(), backdrop(), follower(),
    ]}


GALLERY = "GalleryCanvas"


def gallery():
    """Child 0 the backdrop, children 1 to 20 the doodle buttons (five by four), then the
    diagnosis panel with its two texts, the quit button and the emotion caption."""
    buttons = []
    for i in range(20):
        col, row = i % 5, i // 5
        pos = (-360 + 180 * col, 170 - 110 * row)
        buttons.append(obj("Doodle%d" % i, [rect(pos, (160, 90)), comp("Image", color=[1, 1, 1, 0.12]),
                                           comp("Button", onClick=[])]))
    panel_path = GALLERY + "/DiagnosisPanel"
    panel = obj("DiagnosisPanel", [rect((300, 0), (520, 420)), comp("Image", color=ed.PANEL), comp("Button", onClick=[])], [
        obj("DiagnosisText", [rect((-40, 0), (400, 380)), comp("Text", text="", fontSize=22, alignment=0,
                                                               color=ed.WHITE, raycastTarget=False)]),
        obj("PercentageText", [rect((210, 0), (90, 380)), comp("Text", text="", fontSize=22, alignment=2,
                                                               color=ed.ACCENT, raycastTarget=False)])])
    quit_button = ed.button("Quit", "BACK", (-540, 320), [call(GALLERY, "LocalDoodles_Canvas", "QuitScene")],
                            size=(160, 50))
    caption = obj("EmotionCaption", [rect((0, 300), (600, 60)), comp("Text", text="", fontSize=36, alignment=4,
                                                                     color=ed.ACCENT, raycastTarget=False),
                                     comp("Emotion_picker", emotionTitles="text/mental_conditions")])
    backdrop = obj("Backdrop", [rect(stretch=True), comp("Image", color=[0.04, 0.045, 0.06, 0.96]),
                                comp("Drawing_IgnorePanel")])
    script = comp("LocalDoodles_Canvas", diagnosisPanel_rectTrans=ref(panel_path),
                  diagnosisText=ref(panel_path + "/DiagnosisText"), percentageText=ref(panel_path + "/PercentageText"),
                  mentalConditions="text/mental_conditions", quitButton=ref(GALLERY + "/Quit"))

    return {"objects": [ed.canvas(GALLERY, 20, [backdrop] + buttons + [panel, quit_button, caption],
                                       extra=[script])]}


def main():
    level = json.load(open(os.path.join(ASSETS, "scenes", "Level_1.json")))
    scenes = (("Infinite", infinite(level)), ("DoodleGallery", gallery()))
    for name, scene in scenes:
        with open(os.path.join(ASSETS, "scenes", name + ".json"), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
    path = os.path.join(ASSETS, "build.json")
    lines = open(path).read().split("\n")
    for name, _ in scenes:
        for i, line in enumerate(lines):
            if line.strip().startswith('{"name": "%s"' % name):
                tail = "," if line.rstrip().endswith(",") else ""
                lines[i] = '    {"name": "%s", "file": "scenes/%s.json"}%s' % (name, name, tail)
    open(path, "w").write("\n".join(lines))


if __name__ == "__main__":
    main()
