#!/usr/bin/env python3
"""Writes the info-terminal station template (assets/templates/infoStation.json) and the campaign's
"Stations" parent in CombineTest: one station per section, numbered by their order, each beside
its section's checkpoint on a floor a player walks (the hand-laid sections' places are checked
against their scenes: on a floor, clear of walls; the tool refuses and names any other). A dream station (5, 10, 15, 20, 25) stands switched off while its dream
scene has no file yet; its place keeps the numbers of the others.

Also gives every level that can open the terminal overlay a second listener that nothing
switches off (a child of the main camera), and the main camera of CombineTest the blur the
overlay lays over the level and the glitch the dream stations start.

Run from anywhere: python3 tools/story/make_stations.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import camera_view  # noqa: E402
from scene_json import comp, obj  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")
# The dream behind each dream station (the station script picks the same).
DREAMS = {5: "Dream_Trainyard", 10: "Rubik_Dream", 15: "split_29", 20: "Dream_Graveyard", 25: "Playground_Dream"}
STATIONS = 26


def prim(name, mesh, pos, scale, material, rot=None):
    o = obj(name, [comp("MeshFilter", mesh=mesh), comp("MeshRenderer", material=material, castShadows=False)],
            position=list(pos), scale=list(scale))
    if rot:
        o["rotation"] = list(rot)
    return o


def template():
    dots = [obj("Dot%d" % i, [comp("SpriteRenderer", sprite="sprites/menu/dot")], scale=[2.5] * 3) for i in range(10)]
    return obj("infoStation", [
        comp("BoxCollider", isTrigger=True, size=[3, 2, 3], center=[0, 1, 0]),
        comp("LineRenderer", useWorldSpace=False, startWidth=0.05, endWidth=0.05, castShadows=False,
             material="materials/terminal_screen", startColor=[0.45, 1, 0.7, 1], endColor=[0.45, 1, 0.7, 1]),
        comp("InfoTerminal_script", distanceThreshold=2.5, lineToPlayer={"ref": "./LineToPlayer"}),
    ], [
        # Child 0 spins: a screen-green diamond above the pedestal.
        obj("Top", position=[0, 2.1, 0], children=[
            prim("Diamond", "Cube", (0, 0, 0), (0.55, 0.55, 0.55), "materials/terminal_screen", rot=(45, 0, 45))]),
        prim("Pedestal", "Cylinder", (0, 0.45, 0), (0.8, 0.45, 0.8), "materials/terminal_body"),
        prim("Screen", "Cube", (0, 1.15, 0), (0.7, 0.45, 0.08), "materials/terminal_screen", rot=(-20, 0, 0)),
        obj("LineToPlayer", [comp("LineRenderer", startWidth=0.03, endWidth=0.03, castShadows=False,
                                  positions=[[0, 0, 0], [0, 0, 0]])]),
        # The last child is the dotted marking leading onto the station.
        obj("DottedArea", [comp("SpriteRenderer", color=[0.45, 1, 0.6, 0]), comp("InfoTerminal_DottedLines")],
            dots, position=[0, 0.06, 2.6]),
    ])


# The hand-laid sections' stations (0..5), each on its section's floor beside the checkpoint and off
# the way a player crosses: 0 off the way the avatar leaves the spawn, 1 and 2 by the north wall,
# 3 by the south wall, 4 in the mirror room's north-west corner, out of the beam, 5 by the south wall
# of the landing between the mirror room's gate and the drones' zone. The generated sections place theirs
# (tools/campaign/kinds/stations.py, which refuses a source without one).
HAND_LAID = {0: [-2, 0, 4.5], 1: [19, 0, 7.4], 2: [49.5, 0, 7.4], 3: [78.5, 0, 1.2], 4: [107, 0, 7.2],
             5: [137, 0, 0.2]}
# A dream station's clock stands on the way to it; station 5's landing is too narrow for the
# usual four units west, so its clock stands between the checkpoint and the station.
CLOCKS = {5: [136.2, 0.9, 1.9]}
# Clear of walls by this much around a station's foot, so its pedestal stands free and a walk
# reaches its trigger.
CLEARANCE = 1.0


def station_place(i):
    if i in HAND_LAID:
        return list(HAND_LAID[i])
    return [18 + 30 * (i - 1) + 2, 0, -3]


def misplaced(i, place, scene):
    """Why station i at place does not stand where a player walks into it on that section scene
    (empty when it does)."""
    x, _, z = place
    floors, standing = camera_view.scene_boxes(scene)
    if not any(f[0] <= x <= f[2] and f[1] <= z <= f[3] for f in floors):
        return "station %d at (%g, %g) stands on no floor of split_%d" % (i, x, z, i)
    near = (x - CLEARANCE, z - CLEARANCE, x + CLEARANCE, z + CLEARANCE)
    wall = next((w for w in standing if camera_view.rects_overlap(w, near)), None)
    if wall:
        return "station %d at (%g, %g) stands within %g of a wall at x %g..%g, z %g..%g" % (
            (i, x, z, CLEARANCE) + (wall[0], wall[2], wall[1], wall[3]))
    return ""


def check_hand_laid():
    for i in sorted(HAND_LAID):
        with open(os.path.join(ASSETS, "scenes", "split_%d.json" % i)) as f:
            fault = misplaced(i, HAND_LAID[i], json.load(f))
        if fault:
            raise SystemExit("make_stations: " + fault)


def stations():
    out = []
    for i in range(STATIONS):
        s = {"name": "InfoTerminal (%d)" % i, "template": "infoStation", "position": station_place(i)}
        if i in DREAMS and not os.path.exists(os.path.join(ASSETS, "scenes", DREAMS[i] + ".json")):
            s["active"] = False
        out.append(s)
    return obj("Stations", children=out)


def clocks():
    """A throbbing clock on the way to each dream station: walking into it empties the rewind meter,
    turns the camera to perspective and chimes, so the dream starts from a known state. They stand
    under a parent of their own, so the stations keep their numbers."""
    out = []
    for i in sorted(DREAMS):
        x, y, z = station_place(i)
        at = CLOCKS.get(i, [x - 4, 0.9, z])
        out.append(obj("Clock (%d)" % i, [
            comp("MeshFilter", mesh="Sphere"), comp("MeshRenderer", material="materials/terminal_screen", castShadows=False),
            comp("SphereCollider", isTrigger=True, radius=1.2),
            comp("AudioSource", clip="sounds/story/clock_to_dream", playOnAwake=False),
            comp("Clock", counterIncrement=0.02, divisionNum=3, counterMin=0.85, counterMax=1.2,
                 camControl={"ref": "Main Camera"}, clockToDream_sound={"ref": "DreamClocks/Clock (%d)" % i})],
            position=at, scale=[0.9, 0.9, 0.9]))
    return obj("DreamClocks", children=out)


def listener():
    return obj("OverlayListener", [comp("AudioListener")])


def edit_scene(name, add_stations):
    path = os.path.join(ASSETS, "scenes", name + ".json")
    with open(path) as f:
        scene = json.load(f)
    objs = scene["objects"]
    for o in objs:
        if o.get("tag") != "MainCamera":
            continue
        kids = o.setdefault("children", [])
        if not any(k["name"] == "OverlayListener" for k in kids):
            kids.append(listener())
        if add_stations:
            types = [c["type"] for c in o["components"]]
            if "BlurEffect" not in types:
                o["components"].append(comp("BlurEffect", enabled=False, iterations=5, blurSpread=0.5))
            if "GlitchEffect" not in types:
                o["components"].append(comp("GlitchEffect", enabled=False))
    if add_stations:
        at = next((i for i, o in enumerate(objs) if o["name"] == "Stations"), None)
        if at is None:
            objs.append(stations())
        else:
            objs[at] = stations()
        at = next((i for i, o in enumerate(objs) if o["name"] == "DreamClocks"), None)
        if at is None:
            objs.append(clocks())
        else:
            objs[at] = clocks()
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def main():
    check_hand_laid()
    with open(os.path.join(ASSETS, "templates", "infoStation.json"), "w") as f:
        json.dump(template(), f, indent=1)
        f.write("\n")
    edit_scene("CombineTest", True)
    edit_scene("Level_1", False)


if __name__ == "__main__":
    main()
