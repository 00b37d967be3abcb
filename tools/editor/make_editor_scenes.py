#!/usr/bin/env python3
"""Writes the level editor's two scenes and points their build-list entries at them:
- "Editor_SelectionArea" (4): the custom-level list: a name field, the new-level button, a
  scrolled column of entries (caption, ENTER, DELETE) and the way back to the start menu;
- "Editor" (5): the 13 by 13 grid under an orthographic camera, its cell and label templates,
  the object templates the play build clones, the folders it builds into, the UI panel, and the
  switched-off play-mode objects (avatar, camera rig, a HUD with the hack and rewind controls
  but no end-of-level panel, floor, walls and the exit gate three levels below the root).
The avatar, its camera, ghosts and audio hub are copied from Level_1 (run again after changing
those). Run from anywhere."""
import copy
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "zones"))
from scene_json import call, comp, obj, rect, ref  # noqa: E402
import make_zone  # noqa: E402  (the exit gate and its door, laid out as the gate reads them)

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
WHITE = [1, 1, 1, 1]
ACCENT = [0.95, 0.62, 0.18, 1]
PANEL = [0.05, 0.06, 0.09, 0.88]
BUTTON = [0.14, 0.16, 0.22, 0.95]

PLAY = "playMode_Objects"
GRID = "EditGrid"
CANVAS = "EditorCanvas"
ENTRY = [-16, 0.3, 0]  # the avatar walks in from the -x side, the exit lies on +x


def canvas(name, order, children, extra=None):
    return obj(name, [comp("Canvas", sortingOrder=order),
                      comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720], matchWidthOrHeight=0.5)]
               + (extra or []), children)


def text(name, label, pos, size, font, color=WHITE, anchor=(0.5, 0.5)):
    return obj(name, [rect(pos, size, anchor=anchor), comp("Text", text=label, fontSize=font, alignment=4, color=color,
                                                          raycastTarget=False)])


def button(name, label, pos, calls, size=(150, 56), font=22, anchor=(0.5, 0.5), color=BUTTON, extra=None):
    comps = [rect(pos, size, anchor=anchor), comp("Image", color=color), comp("Button", onClick=calls)] + (extra or [])
    return obj(name, comps, [obj("Label", [rect(stretch=True), comp("Text", text=label, fontSize=font, alignment=4,
                                                                      color=WHITE, raycastTarget=False)])])


def cube(name, pos, scale, mat, tag=None, layer=None, collider=True, active=True):
    o = {"name": name, "position": pos}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if collider:
        o["components"] = [{"type": "BoxCollider", "fields": {"size": scale}}]
    o["children"] = [{"name": "Block", "scale": scale, "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
        {"type": "MeshRenderer", "fields": {"material": mat, "castShadows": True}}]}]
    return o


# ----------------------------------------------------------------------------- the list scene

def selection_area():
    root = "ListCanvas/Panel"
    entry = obj("LevelEntry", [rect((0, 0), (620, 150)), comp("Image", color=PANEL),
                               comp("Level_Editor_Indiv_LevelButton",
                                    levelName_textComp=ref(root + "/Scroll/Viewport/Content/LevelEntry/Caption"),
                                    enterButton=ref(root + "/Scroll/Viewport/Content/LevelEntry/Enter"),
                                    deleteButton=ref(root + "/Scroll/Viewport/Content/LevelEntry/Delete"))], [
        text("Caption", "", (-130, 0), (330, 80), 34, ACCENT),
        button("Enter", "ENTER", (130, 0), [], size=(130, 64)),
        button("Delete", "DELETE", (250, 0), [], size=(100, 64),
               font=18, color=[0.45, 0.12, 0.12, 0.95]),
    ], active=False)
    field = obj("NameField", [rect((-90, 250), (360, 60)), comp("Image", color=[1, 1, 1, 0.12]),
                              comp("InputField", textComponent=ref(root + "/NameField/Text"), characterLimit=32)], [
        obj("Text", [rect(stretch=True), comp("Text", text="", fontSize=28, alignment=4, color=WHITE,
                                                raycastTarget=False)])])
    panel = obj("Panel", [rect((0, 0), (1280, 720)), comp("Level_Editor_Selection",
                                                          newLevel_inputField=ref(root + "/NameField"),
                                                          levelButton_original=ref(root + "/Scroll/Viewport/Content/LevelEntry"),
                                                          scrollArea=ref(root + "/Scroll/Viewport/Content"))], [
        text("Header", "YOUR LEVELS", (0, 320), (600, 50), 34, ACCENT),
        field,
        button("NewLevel", "NEW LEVEL", (180, 250), [call(root, "Level_Editor_Selection", "Set_NewLevelName")],
               size=(170, 60)),
        button("Exit", "BACK", (-540, 320), [call(root, "Level_Editor_Selection", "Exit")], size=(160, 50)),
        obj("Scroll", [rect((0, -60), (680, 500)), comp("Image", color=[0, 0, 0, 0.25]),
                       comp("ScrollRect", content=ref(root + "/Scroll/Viewport/Content"),
                            viewport=ref(root + "/Scroll/Viewport"), horizontal=False, vertical=True,
                            movementType=2, inertia=True)], [
            obj("Viewport", [rect(stretch=True), comp("RectMask2D")], [
                # Hung from the view's top, so a long list opens at its first name.
                obj("Content", [rect((0, 0), (660, 0), anchor=(0.5, 1), pivot=(0.5, 1)), ], [entry])])]),
    ])
    cam = {"name": "Main Camera", "position": [0, 1, -10],
           "components": [{"type": "Camera", "fields": {"backgroundColor": [0.03, 0.035, 0.05, 1]}}]}
    return {"objects": [cam, canvas("ListCanvas", 1, [panel])]}


# ----------------------------------------------------------------------------- the editor scene

def rebase_refs(o, names, prefix):
    """References into objects that move under `prefix` follow them."""
    s = json.dumps(o)
    for n in names:
        s = re.sub(r'"ref": "%s(/|")' % re.escape(n), lambda m: '"ref": "%s/%s%s' % (prefix, n, m.group(1)), s)
    return json.loads(s)


def play_objects(level):
    keep = ["Main Camera", "Player", "Ghost", "GhostNow"]
    objs = {o["name"]: copy.deepcopy(o) for o in level["objects"] if o["name"] in keep + ["HUD"]}
    for o in objs.values():
        if o["name"] == "Player":
            o["position"] = ENTRY
        if o["name"] in ("Ghost", "GhostNow"):
            o["position"] = ENTRY
        if o["name"] == "Main Camera":
            # No leaderboard client either: a custom level files nothing online.
            o["components"] = [c for c in o["components"] if c["type"] != "SocialScript"]
    # The HUD of a custom level: the hack button and the rewind controls, nothing that files
    # records or a score (no UI_script: the editor's build index is no level of the campaign).
    hud = objs.pop("HUD")
    hud["components"] = [c for c in hud["components"] if c["type"] != "UI_script"]
    hud.pop("tag", None)
    hud["name"] = "PlayHUD"
    hud["children"] = [c for c in hud["children"]
                       if c["name"] in ("RewindButton", "RecallMeterNum", "RecallSlider", "RecallSlider2", "HackButton")]
    names = keep + ["HUD"]
    hud = json.loads(json.dumps(hud).replace('"ref": "HUD/', '"ref": "%s/PlayHUD/' % PLAY))
    floor = {"name": "Floor", "tag": "Plane", "layer": 8, "position": [0, -0.1, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [40, 0.2, 28]}}],
             "children": [{"name": "Tile", "position": [0, 0.1, 0], "scale": [4, 1, 2.8], "components": [
                 {"type": "MeshFilter", "fields": {"mesh": "Plane"}},
                 {"type": "MeshRenderer", "fields": {"material": "materials/play_floor", "castShadows": False}}]}]}
    wall = lambda n, p, s: cube(n, p, s, "materials/play_wall", tag="Wall", layer=13)
    walls = {"name": "Walls", "children": [
        wall("WallSouth", [0, 0.75, -13.25], [27, 1.5, 0.5]),
        wall("WallNorth", [0, 0.75, 13.25], [27, 1.5, 0.5]),
        # The west and east walls leave a way in and the exit gate's opening on the centre line.
        wall("WallWestS", [-13.25, 0.75, -7.75], [0.5, 1.5, 11.5]),
        wall("WallWestN", [-13.25, 0.75, 7.75], [0.5, 1.5, 11.5]),
        wall("WallEastS", [13.25, 0.75, -7.75], [0.5, 1.5, 11.5]),
        wall("WallEastN", [13.25, 0.75, 7.75], [0.5, 1.5, 11.5]),
        # The landings beyond the two openings.
        wall("EntrySouth", [-16.5, 0.75, -2.25], [6, 1.5, 0.5]),
        wall("EntryNorth", [-16.5, 0.75, 2.25], [6, 1.5, 0.5]),
        wall("EntryBack", [-19.75, 0.75, 0], [0.5, 1.5, 5]),
        wall("ExitSouth", [16.5, 0.75, -2.25], [6, 1.5, 0.5]),
        wall("ExitNorth", [16.5, 0.75, 2.25], [6, 1.5, 0.5]),
        wall("ExitBack", [19.75, 0.75, 0], [0.5, 1.5, 5]),
    ]}
    # playMode_Objects/Zone/Exit/ExitGate: the gate's great-grandparent is the play root.
    zone = make_zone.zone(PLAY, "Zone", entry_x=-13.25, exit_x=13.75, z=0, number=0)
    zone["children"] = [c for c in zone["children"] if c["name"] == "Exit"]
    checkpoints = {"name": "CheckpointSys", "tag": "CheckpointSys", "components": [{"type": "Checkpoint_Loader_system"}],
                   "children": [{"name": "Spawn0", "position": ENTRY}]}
    children = [rebase_refs(objs[n], names, PLAY) for n in keep] + [hud, checkpoints, floor, walls, zone]
    return {"name": PLAY, "active": False, "children": children}


def templates():
    """What the play build clones: each switched off, so a clone wakes only once it is placed."""
    robot = {"name": "RobotHolder", "active": False, "children": [
        {"name": "Robot", "template": "securityRobot", "position": [0, 0.5, 0]},
        {"name": "SpawnA", "tag": "EnemyTarget"},
        {"name": "SpawnB", "tag": "EnemyTarget"}]}
    holder = GRID + "/Templates/DroneHolder"
    drone = {"name": "DroneHolder", "active": False, "children": [
        {"name": "Drone", "template": "drone", "position": [0, 6, 0],
         "overrides": [{"path": "", "type": "drone_enemy",
                        "fields": {"moveTarget": [ref(holder + "/PointA"), ref(holder + "/PointB")]}}]},
        {"name": "PointA", "position": [0, 6, 0]},
        {"name": "PointB", "position": [0, 6, 0]}]}
    return {"name": "Templates", "children": [
        cube("Obstacle", [0, 0.75, 0], [1, 1, 1], "materials/play_wall", tag="Wall", layer=13, active=False),
        {"name": "Terminal", "template": "securityTerminal", "active": False},
        robot, drone,
        {"name": "Turret", "template": "turret", "active": False}]}


def grid():
    cell = {"name": "CellTemplate", "tag": "EditorBlock", "active": False, "position": [0, 0.8, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                           {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                           {"type": "MeshRenderer", "fields": {"material": "materials/editor_cell_free", "castShadows": False}},
                           {"type": "LineRenderer", "fields": {"useWorldSpace": True, "startWidth": 0.18, "endWidth": 0.18,
                                                               "castShadows": False, "material": "materials/editor_line"}}]}
    # World-space labels: the layer sits at the origin a little above the cells, so a label's
    # anchored position is its cell's position; each label lies flat, read from the camera.
    labels = {"name": "LabelLayer", "position": [0, 1.05, 0],
              "components": [{"type": "Canvas", "fields": {"renderMode": 2}},
                             {"type": "RectTransform", "fields": {"sizeDelta": [0, 0]}}],
              "children": [{"name": "LabelTemplate", "active": False, "rotation": [90, 90, 0], "scale": [0.012, 0.012, 0.012],
                            "components": [{"type": "RectTransform", "fields": {"sizeDelta": [140, 140]}},
                                           {"type": "Text", "fields": {"text": "-", "fontSize": 96, "alignment": 4,
                                                                       "color": [1, 1, 1, 0.9], "raycastTarget": False}}]}]}
    return {"name": GRID, "components": [
        {"type": "LineRenderer", "fields": {"useWorldSpace": True, "startWidth": 0.25, "endWidth": 0.25, "castShadows": False,
                                            "material": "materials/editor_drag"}},
        {"type": "Edit_boxes", "fields": {
            "cube_original": ref(GRID + "/CellTemplate"), "label_original": ref(GRID + "/LabelLayer/LabelTemplate"),
            "cam": ref("EditorCamera"), "selectedColour": "materials/editor_cell_used",
            "normalColour": "materials/editor_cell_free", "edit_canvas_script": ref(CANVAS),
            "obstacle_original": ref(GRID + "/Templates/Obstacle"), "terminal_original": ref(GRID + "/Templates/Terminal"),
            "robot_original": ref(GRID + "/Templates/RobotHolder"), "drone_original": ref(GRID + "/Templates/DroneHolder"),
            "turret_original": ref(GRID + "/Templates/Turret"), "playMode_Objects": ref(PLAY),
            "editedObject_folder": ref("editedObject_folder"),
            "editable_enemies_folder": ref("editedObject_folder/editable_Enemies_folder")}}],
        "children": [cell, labels, templates()]}


def editor_canvas():
    modes = ["Obstacle", "Terminal", "Robot", "Drone", "Turret"]
    # The panel keeps to the bottom 13 % and the top 14 % of the screen, where taps never edit.
    mode_buttons = [button(m, m.upper(), (-400 + 150 * i, 40), [], size=(140, 56), anchor=(0.5, 0),
                           color=[1, 1, 1, 0.15]) for i, m in enumerate(modes)]
    path = CANVAS + "/EditPanel"
    panel = obj("EditPanel", [rect(stretch=True)], mode_buttons + [
        button("Draw", "DRAW", (400, 40), [call(CANVAS, "Edit_canvas_script", "Set_Draw_or_Erase", True)],
               size=(120, 56), anchor=(0.5, 0)),
        button("Erase", "ERASE", (530, 40), [call(CANVAS, "Edit_canvas_script", "Set_Draw_or_Erase", False)],
               size=(120, 56), anchor=(0.5, 0)),
        text("Hint", "PAINT THE GRID, THEN PLAY", (0, -40), (600, 40), 24, ACCENT, anchor=(0.5, 1)),
    ])
    # Bottom right while editing, above DRAW and ERASE and clear of the grid (EditPlayButton_script
    # puts it back here after play).
    toggle = button("PlayToggle", "EDIT / PLAY", (-130, 110), [call(CANVAS, "Edit_canvas_script", "EditButton"),
                                                           call(CANVAS + "/PlayToggle", "EditPlayButton_script",
                                                                "Press_Button")],
                    size=(200, 56), anchor=(1, 0), color=[0.2, 0.45, 0.25, 0.95], extra=[comp("EditPlayButton_script")])
    back = button("Back", "BACK", (90, -40), [call(CANVAS, "Edit_canvas_script", "BackToStartMenu")], size=(140, 50),
                  anchor=(0, 1))
    script = comp("Edit_canvas_script", editModeObjects=[ref(path), ref(GRID), ref("EditorCamera")],
                  editModeButton_obj=[ref(path + "/" + m) for m in modes], edit_boxes_script=ref(GRID),
                  drawButton_img=ref(path + "/Draw"), eraseButton_img=ref(path + "/Erase"))
    return canvas(CANVAS, 5, [panel, toggle, back], extra=[script])


def editor(level):
    objs = {o["name"]: o for o in level["objects"]}
    cam = {"name": "EditorCamera", "position": [0, 30, 0], "rotation": [90, 90, 0],
           "components": [{"type": "Camera", "fields": {"orthographic": True, "orthographicSize": 18,
                                                        "backgroundColor": [0.03, 0.035, 0.05, 1]}},
                          {"type": "AudioListener"}]}
    return {"objects": [
        copy.deepcopy(objs["Sun"]), copy.deepcopy(objs["Lighting"]), copy.deepcopy(objs["AudioFolder"]),
        cam, grid(),
        {"name": "editedObject_folder", "children": [{"name": "editable_Enemies_folder"}]},
        play_objects(level),
        editor_canvas(),
    ]}


def materials():
    mats = {"editor_cell_free": {"shader": "Unlit/Color", "color": [0.16, 0.19, 0.24, 1]},
            "editor_cell_used": {"shader": "Unlit/Color", "color": [0.95, 0.55, 0.15, 1]},
            "editor_line": {"shader": "Lines/OnTop", "color": [1, 1, 1, 1]},
            "editor_drag": {"shader": "Lines/OnTop", "color": [1, 0.25, 0.2, 1]}}
    for name, m in mats.items():
        with open(os.path.join(ASSETS, "materials", name + ".json"), "w") as f:
            json.dump(m, f)
            f.write("\n")


def main():
    level = json.load(open(os.path.join(ASSETS, "scenes", "Level_1.json")))
    materials()
    for name, scene in (("Editor_SelectionArea", selection_area()), ("Editor", editor(level))):
        with open(os.path.join(ASSETS, "scenes", name + ".json"), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
    # The build list keeps one entry a line; only these two entries change.
    path = os.path.join(ASSETS, "build.json")
    lines = open(path).read().split("\n")
    for name in ("Editor_SelectionArea", "Editor"):
        for i, line in enumerate(lines):
            if line.strip().startswith('{"name": "%s"' % name):
                tail = "," if line.rstrip().endswith(",") else ""
                lines[i] = '    {"name": "%s", "file": "scenes/%s.json"}%s' % (name, name, tail)
    open(path, "w").write("\n".join(lines))


if __name__ == "__main__":
    main()
