#!/usr/bin/env python3
"""Lays the first zone into assets/scenes/split_1.json: its exit gate with lights and lock, the
exit and entry doors.

The hierarchy is what the gate and the doors read: the gate's great-grandparent is the section,
its child 2 the exit door; the entry door is child 0 of child 1 of the exit door's
great-grandparent. Run again after changing it: the zone objects are replaced, nothing else.

The exit door's result panel (the door puts it 16.5 along the door's own +x, flat on the floor,
reading along +x) is typed when the player is 2 past the door: zone() refuses a door whose panel
text would lie outside the default camera's view from there, naming the zone. The running clock
on the same panel is seen on the approach to the exit, from about 6 units before the door."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import camera_view  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "scenes", "split_1.json"))
SECTION = "Scene_1"
ZONE = "Zone_1"
PICKUPS = "Pickups"
# The door's pivot: the result panel, 3.5 below it, lies flat just above the walls' tops (1.5), so
# no wall of the landing past the exit hides a line of it from the camera.
DOOR_Y = 5.05
# The result panel as the exit door lays it: its offset from the door, its scale, and the text
# areas of the "overviewCanvas" template in canvas units from its centre (x0, y0, x1, y1; a line
# of n characters taken as n x 0.5 of its font size wide for the time, mostly digits, and 0.6 for
# the capitals of the achievement lines): the time and record lines, the three achievement lines
# with their check marks.
PANEL_OFFSET = (16.5, -3.5, 0)
PANEL_SCALE = 0.025
PANEL_TEXTS = [(-300, -30, -300 + 20 * 26 * 0.5, 30)] + [
    (-266, y - 25, -220 + 18 * 24 * 0.6, y + 25) for y in (-80, -115, -150)]
# Where the player stands when the result is typed: this far past the exit door.
PAST_EXIT = 2.0


class ZoneError(ValueError):
    pass


def mesh(name, shape, material, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, extra=None, children=None):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshFilter", "fields": {"mesh": shape}},
                        {"type": "MeshRenderer", "fields": {"material": material}}]}
    if rot:
        o["rotation"] = list(rot)
    if extra:
        o["components"] += extra
    if children:
        o["children"] = children
    return o


def leaf(name, z):
    # The leaf's pivot slides; its panel stands on the floor below the door's raised pivot.
    return {"name": name, "position": [0, 0, z], "children": [
        mesh("Panel", "Cube", "materials/play_wall", pos=(0, -DOOR_Y + 0.8, 0), scale=(0.3, 1.6, 2.5),
             extra=[{"type": "BoxCollider"}])]}


def door(name, rot=None):
    o = {"name": name, "position": [0, DOOR_Y, 0],
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2, 2, 5],
                                                            "center": [0, -DOOR_Y + 1, 0]}},
                        {"type": "doorScript"}],
         "children": [
             mesh("Lintel", "Cube", "materials/fx_door", pos=(0, -DOOR_Y + 1.75, 0), scale=(0.5, 0.3, 5.4)),
             leaf("Leaf1", -1.25),
             leaf("Leaf2", 1.25)]}
    if rot:
        o["rotation"] = rot
    return o


def carve_leaves(door_obj):
    """The avatar walks the navigation mesh, which the sliding leaves do not shape: they carve it
    while they stand, so a locked door really stops the way."""
    for lf in door_obj["children"][1:3]:
        for panel in lf["children"]:
            panel["components"].append({"type": "NavMeshObstacle", "fields": {"carving": True, "size": [1, 1, 1]}})


def result_panel_corners(door_pos, door_yaw=0.0):
    """World corners of the result panel's text areas for an exit door at door_pos (its pivot)
    turned door_yaw degrees about y. The panel lies flat (canvas up is world +z) whatever the turn."""
    a = math.radians(door_yaw)
    ox, oy, oz = PANEL_OFFSET
    px = door_pos[0] + math.cos(a) * ox + math.sin(a) * oz
    pz = door_pos[2] - math.sin(a) * ox + math.cos(a) * oz
    py = door_pos[1] + oy
    return [(px + x * PANEL_SCALE, py, pz + y * PANEL_SCALE)
            for x0, y0, x1, y1 in PANEL_TEXTS for x in (x0, x1) for y in (y0, y1)]


def check_result_panel(zone_name, door_pos, door_yaw=0.0):
    avatar = (door_pos[0] + PAST_EXIT, 0.0, door_pos[2])
    out = [p for p in result_panel_corners(door_pos, door_yaw) if not camera_view.in_view(avatar, p)]
    if out:
        raise ZoneError("%s: the exit door's result panel reaches (%.1f, %.1f), outside the view of a player "
                        "%g past the exit door at x %g" % (zone_name, out[0][0], out[0][2], PAST_EXIT, door_pos[0]))


def zone(section_path, zone_name=ZONE, entry_x=15.6, exit_x=45.25, z=4, number=1, carve_exit=False, exit_yaw=0,
         label_dz=2.0):
    """A zone between an entry passage at entry_x and an exit gate at exit_x (the gate's locks
    are the terminals that are direct children of the section). With carve_exit the exit door's
    leaves cut the navigation mesh while they stand (a level whose own checks walk the mesh to
    a point past a locked door leaves it off). The exit door stands unturned (exit_yaw 0): its
    result panel then lies past the door, where the player who left looks."""
    check_result_panel(zone_name, (exit_x, DOOR_Y, z), exit_yaw)
    gate_path = f"{section_path}/{zone_name}/Exit/ExitGate"
    # The lock cylinder sits on the north light; its bar shows the turn from above.
    lock = mesh("Lock", "Cylinder", "materials/robot_dark", pos=(-0.6, 1.95, 2.3), scale=(0.9, 0.15, 0.9), children=[
        mesh("Bar", "Cube", "materials/menu_glow_amber", pos=(0, 1.2, 0), scale=(1.1, 1.5, 0.25))])
    gate = {"name": "ExitGate", "position": [exit_x, 0, z],
            "components": [{"type": "LevelEnd_continuous", "fields": {
                "unlockMat": "materials/menu_glow_green",
                "greenMats": [{"ref": gate_path + "/LightSouth"}, {"ref": gate_path + "/LightNorth"}],
                "pipeParent": {"ref": gate_path + "/Lock"}}}],
            "children": [
                mesh("LightSouth", "Cube", "materials/menu_glow_red", pos=(-0.6, 0.9, -2.3), scale=(0.5, 1.8, 0.5)),
                mesh("LightNorth", "Cube", "materials/menu_glow_red", pos=(-0.6, 0.9, 2.3), scale=(0.5, 1.8, 0.5)),
                door("ExitDoor", rot=[0, exit_yaw, 0] if exit_yaw else None),
                lock]}
    if carve_exit:
        carve_leaves(gate["children"][2])
    entry = {"name": "ZoneEntry", "position": [entry_x, 0, z],
             # No locks: the way into the zone is open from the start.
             "components": [{"type": "LevelEnd_continuous", "fields": {"unlocked": True}}],
             "children": [door("EntryDoor")]}
    # The zone's name, typed on the floor when the player first walks in.
    label = {"name": "ZoneLabel", "position": [entry_x + 8.9, 0.5, z + label_dz],
             "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 2, 4]}},
                            {"type": "Info_collider", "fields": {"col_text": "ZONE %d" % number, "textSize": 90,
                                                                 "InstantiateCanvas": True,
                                                                 "TextOffsetPos": [0, 0, 0]}}]}
    return {"name": zone_name, "children": [{"name": "Exit", "children": [gate]}, entry, label]}


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    section = next(o for o in scene["objects"] if o.get("name") == SECTION)
    kids = [c for c in section.get("children", []) if c.get("name") not in (ZONE, PICKUPS)]
    # The exit gate comes first: the section takes the first gate below it as its level end.
    # (Its pick-ups stand in the base scene with the campaign's others: tools/campaign/kinds/pickups.py.)
    section["children"] = [zone(SECTION, carve_exit=True)] + kids
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
