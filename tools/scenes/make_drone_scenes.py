#!/usr/bin/env python3
"""Writes the scenes of the drones, the police rider, the jail, the chase and the path finder:
- split_5: a zone between two doors with two drones, their patrol points, a robot they call, a
  police officer riding a second robot, and a grid walker that routes round a crate;
- memory_chase: the memory level (its name holds "memory") with floating furniture, the chase
  trigger, "Utility" and the sleeping chase boss, its avatar and camera taken from Level_1;
- the jail room of split_0 (x -62 to -52, inside the jail's stretch) with its corridor.
Run from anywhere; it rewrites those files and the two build-list entries."""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zones"))
import make_zone  # noqa: E402  (the zone's gate and doors, laid out as the doors read them)

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")


def cube(name, pos, scale, mat, tag=None, layer=None, collider=True, shadows=True):
    o = {"name": name, "position": pos}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if collider:
        o["components"] = [{"type": "BoxCollider", "fields": {"size": scale}}]
    o["children"] = [{"name": "Block", "scale": scale, "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
        {"type": "MeshRenderer", "fields": {"material": mat, "castShadows": shadows}}]}]
    return o


def floor(name, x, z, sx=10, sz=10, mat="materials/play_floor"):
    return {"name": name, "tag": "Plane", "layer": 8, "position": [x, -0.1, z],
            "components": [{"type": "BoxCollider", "fields": {"size": [sx, 0.2, sz]}}],
            "children": [{"name": "Tile", "position": [0, 0.1, 0], "scale": [sx / 10, 1, sz / 10], "components": [
                {"type": "MeshFilter", "fields": {"mesh": "Plane"}},
                {"type": "MeshRenderer", "fields": {"material": mat, "castShadows": False}}]}]}


def wall(name, pos, size):
    return cube(name, pos, size, "materials/play_wall", tag="Wall", layer=13)


def robot(holder, at, other, rider=False):
    r = {"name": "Robot", "template": "securityRobot", "position": at}
    if rider:
        # The officer stands on the robot's back.
        r["children"] = [{"name": "Rider", "template": "policeRider", "position": [0, 0.75, 0]}]
    return {"name": holder, "children": [r,
                                        {"name": "SpawnA", "tag": "EnemyTarget", "position": at},
                                        {"name": "SpawnB", "tag": "EnemyTarget", "position": other}]}


def drone(name, at, points, up=False):
    fields = {"moveTarget": [{"ref": "Scene_5/DronePoints/" + p} for p in points]}
    if up:
        fields["moveTargetNumInc"] = True
    return {"name": name, "template": "drone", "position": at,
            "overrides": [{"path": "", "type": "drone_enemy", "fields": fields}]}


def split_5():
    """The drones' room: the drones sweep the south of the room, the straight way from door to door,
    and call the robots, which pace the middle; the terminal that opens the exit stands by the north
    wall, past the cones' reach (at the avatar's height a cone reaches about 5.4 from below its
    drone, the farthest its turn takes it) and out of the robots' sight, so a player who keeps north
    of the drones and out of the robots' way crosses unseen."""
    x0 = 140
    north = 15  # the room's north edge: 16 deep, the drones' south, the robots' middle, the terminal's north
    return {"objects": [
        # The landing west of the entry door holds checkpoint 5; the room's floors reach north.
        {"name": "Floors", "children": [floor("Floor0", x0 - 5, 4)] +
         [floor("Floor%d" % i, x0 - 5 + 10 * i, (north - 1) / 2, 10, north + 1) for i in range(1, 4)]},
        {"name": "Walls", "children": [
            wall("WallSouth", [x0 + 15, 0.75, -1.25], [30.5, 1.5, 0.5]),
            wall("WallNorth", [x0 + 15, 0.75, north + 0.25], [30.5, 1.5, 0.5]),
            wall("Crate", [x0 + 16, 0.75, 1.5], [2, 1.5, 2]),
            # Ends beside the doors, so the way through the zone is through them.
            wall("WallWestSouth", [x0, 0.75, 0.25], [0.5, 1.5, 2.5]),
            wall("WallWestNorth", [x0, 0.75, (6.5 + north) / 2], [0.5, 1.5, north - 6.5]),
            wall("WallEastSouth", [x0 + 30, 0.75, 0.25], [0.5, 1.5, 2.5]),
            wall("WallEastNorth", [x0 + 30, 0.75, (6.5 + north) / 2], [0.5, 1.5, north - 6.5]),
        ]},
        {"name": "Scene_5", "components": [{"type": "Scene_activateObj", "fields": {"centerOffset": [x0 + 15, 0, 4]}}],
         "children": [
             # The section's first gate is its level end: the zone comes first.
             make_zone.zone("Scene_5", "Zone_5", entry_x=x0 + 0.5, exit_x=x0 + 29.5, z=4, number=5),
             # The terminal calls no robot over while it is hacked: here the drones do the calling.
             {"name": "securityTerminal_E", "template": "securityTerminal", "position": [x0 + 16, 0, north - 0.8],
              "overrides": [{"path": "", "type": "SecurityTerminal", "fields": {"notifyNearBotEnabled": False}}]},
             {"name": "Enemies_drones", "children": [
                 robot("RobotGuard", [x0 + 24, 0, 5.5], [x0 + 18, 0, 5]),
                 robot("RobotPolice", [x0 + 6, 0, 5], [x0 + 12, 0, 5.5], rider=True)]},
             # Each drone paces the south of the room, far enough from the doors that a player
             # standing in one is out of its reach.
             {"name": "DronePoints", "children": [
                 {"name": "A0", "position": [x0 + 7, 8, 1.5]}, {"name": "A1", "position": [x0 + 13, 8, 2.5]},
                 {"name": "B0", "position": [x0 + 17, 8, 2.5]}, {"name": "B1", "position": [x0 + 23, 8, 1.5]}]},
             drone("DroneA", [x0 + 10, 8, 2], ["A0", "A1"]),
             drone("DroneB", [x0 + 20, 8, 2], ["B0", "B1"], up=True),
             # The grid walker: a little cart on the path finder's grid, waiting to be sent somewhere.
             {"name": "A*", "position": [x0 + 20, 0, 4], "components": [
                 {"type": "Grid", "fields": {"gridWorldSize": [16, 9], "nodeRadius": 0.25, "unwalkableMask": 8192}},
                 {"type": "Pathfinding"}, {"type": "PathRequestManager"}]},
             {"name": "Cart", "position": [x0 + 13, 0.25, 3], "components": [
                 {"type": "Unit", "fields": {"speed": 2}}],
              "children": [cube("Box", [0, 0, 0], [0.5, 0.3, 0.35], "materials/robot_body", collider=False),
                           cube("Lamp", [0.2, 0.2, 0], [0.1, 0.1, 0.1], "materials/robot_eye", collider=False)]},
         ]},
    ]}


def prop(name, at, parts):
    """A piece of furniture of boxes: parts are (offset, scale) pairs, one collider round it all."""
    return {"name": name, "position": at, "components": [{"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [1.2, 1, 1.2]}}],
            "children": [cube("P%d" % i, off, sc, "materials/memory_wood", collider=False) for i, (off, sc) in enumerate(parts)]}


CHAIR = [([0, 0.45, 0], [0.6, 0.08, 0.6]), ([0, 0.9, -0.27], [0.6, 0.8, 0.08]),
         ([-0.25, 0.22, -0.25], [0.07, 0.45, 0.07]), ([0.25, 0.22, -0.25], [0.07, 0.45, 0.07]),
         ([-0.25, 0.22, 0.25], [0.07, 0.45, 0.07]), ([0.25, 0.22, 0.25], [0.07, 0.45, 0.07])]
TABLE = [([0, 0.75, 0], [1.6, 0.1, 0.9]), ([-0.7, 0.37, -0.35], [0.1, 0.75, 0.1]), ([0.7, 0.37, -0.35], [0.1, 0.75, 0.1]),
         ([-0.7, 0.37, 0.35], [0.1, 0.75, 0.1]), ([0.7, 0.37, 0.35], [0.1, 0.75, 0.1])]
SHELF = [([0, 1.0, 0], [1.4, 2.0, 0.4]), ([0, 0.6, 0.21], [1.3, 0.05, 0.02]), ([0, 1.3, 0.21], [1.3, 0.05, 0.02])]


def boss():
    def limb(name, pos, scale, prim="Capsule", comps=None, children=None):
        o = {"name": name, "position": pos, "scale": scale, "components": [
            {"type": "MeshFilter", "fields": {"mesh": prim}},
            {"type": "MeshRenderer", "fields": {"material": "materials/chase_boss", "castShadows": True}}] + (comps or [])}
        if children:
            o["children"] = children
        return o
    hand = lambda side: {"name": "Hand" + side, "position": [2.6 if side == "R" else -2.6, 4.5, 1.5],
                         "components": [{"type": "Boss_HandMovements"}],
                         "children": [limb("Palm", [0, 0, 0], [1.4, 1.4, 0.6], "Sphere"),
                                      limb("Thumb", [0.5, 0.5, 0], [0.3, 0.7, 0.3])]}
    return {"name": "ChaseBoss", "active": False, "position": [60.5, -7, -6.96], "components": [
        {"type": "Boss_Script", "fields": {"myHandState": 2, "speed": 4, "spinSpeed": 60}}],
        "children": [limb("Torso", [0, 3, 0], [3, 3.5, 2.2], "Sphere"),
                     limb("Head", [0, 6.2, 0], [1.8, 1.8, 1.8], "Sphere",
                          children=[cube("EyeL", [-0.22, 0.1, 0.45], [0.2, 0.12, 0.1], "materials/robot_eye", collider=False),
                                    cube("EyeR", [0.22, 0.1, 0.45], [0.2, 0.12, 0.1], "materials/robot_eye", collider=False)]),
                     limb("ArmL", [-2.1, 4.5, 0.7], [0.7, 1.8, 0.7]), limb("ArmR", [2.1, 4.5, 0.7], [0.7, 1.8, 0.7]),
                     hand("L"), hand("R")]}


def level_rig(keep):
    """Copies of level 1's objects named in `keep` (its avatar, camera, sound...), with the
    campaign's HUD in place of level 1's, which holds pieces that point at its own tutorial corner."""
    level = json.load(open(os.path.join(ASSETS, "scenes", "Level_1.json")))
    campaign = json.load(open(os.path.join(ASSETS, "scenes", "CombineTest.json")))
    hud = next(o for o in campaign["objects"] if o["name"] == "HUD")
    return [copy.deepcopy(hud if o["name"] == "HUD" else o) for o in level["objects"] if o["name"] in keep]


def level_core(start, cam_pos=None):
    """Level 1's avatar, camera, sun and hub with the campaign's HUD, for a memory level: the avatar
    at `start` wearing the second character's model, its checkpoint there, and a perspective chase
    camera over a black background (at `cam_pos`, default up and behind the start)."""
    objs = level_rig({"Sun", "Lighting", "Main Camera", "Player", "Ghost", "GhostNow", "CheckpointSys", "AudioFolder",
                      "BGM", "HUD", "DecoyHolder"})
    for o in objs:
        if o["name"] == "Player":
            o["position"] = list(start)
            # In the memory the avatar is the second character: the girl model in place of its own.
            for c in o["children"]:
                if c["name"] == "Model":
                    c["active"] = False
            o["children"].append({"name": "Girl", "template": "girlModel", "position": [0, -0.3, 0], "scale": [1.6, 1.6, 1.6]})
        if o["name"] == "CheckpointSys":
            o["children"] = [{"name": "Spawn0", "position": list(start)}]
        if o["name"] == "Main Camera":
            # A perspective chase camera behind the avatar, over a black background.
            o["position"] = cam_pos or [start[0], start[1] + 12, start[2] - 17]
            o["rotation"] = [35, 0, 0]
            for c in o["components"]:
                if c["type"] == "Camera":
                    c["fields"].update({"orthographic": False, "fieldOfView": 50, "backgroundColor": [0, 0, 0, 1]})
                if c["type"] == "CameraControl":
                    c["fields"].update({"cameraOffset": [0, 12, -17], "camRotationAngle": [35, 0, 0]})
    return objs


def memory_chase():
    objs = level_core([75, 0.3, -4], [75, 12.3, -21])
    furniture = []
    kinds = [("Chair", CHAIR), ("Table", TABLE), ("Shelf", SHELF)]
    for i in range(14):
        name, parts = kinds[i % 3]
        x = 4 + i * 4
        z = -9 if i % 2 else 1
        furniture.append(prop("%s%d" % (name, i), [x, 0, z], parts))
    objs += [
        {"name": "Floors", "children": [floor("Floor%d" % i, -25 + 10 * i, -4, 10, 16, "materials/memory_floor") for i in range(12)]},
        {"name": "Walls", "children": [wall("WallSouth", [30, 0.75, -12.25], [120, 1.5, 0.5]),
                                       wall("WallNorth", [30, 0.75, 4.25], [120, 1.5, 0.5]),
                                       wall("WallEast", [90.25, 0.75, -4], [0.5, 1.5, 16])]},
        {"name": "Scene_memory", "components": [{"type": "Scene_activateObj", "fields": {"centerOffset": [35, 0, -4]}}],
         "children": [{"name": "Furnitures_room", "children": furniture}]},
        {"name": "Utility", "tag": "Utility"},
        # The chase's sound: one of its clips, picked each time the scene plays.
        {"name": "ChaseSound", "components": [{"type": "AudioSource", "fields": {"loop": True, "volume": 0.7}},
                                              {"type": "TentacleChaseScript",
                                               "fields": {"chaseClips": ["sounds/boss_hands", "sounds/dream_walk_in"]}}]},
        {"name": "ChaseTrigger", "tag": "BossTrigger", "position": [52, 1, -4], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 3, 16]}},
            {"type": "BossChase_Trigger", "fields": {"myBossTrigger": 0, "boss": {"ref": "ChaseBoss"}}}]},
        boss(),
    ]
    return {"objects": objs}


def jail_into_split_0():
    """The tutorial jail far west of the first room, reached by a corridor through a gap in the
    room's west wall. Walking the corridor's stretch moves the first checkpoint to the room."""
    path = os.path.join(ASSETS, "scenes", "split_0.json")
    scene = json.load(open(path))
    objs = [o for o in scene["objects"] if o["name"] not in ("Jail_Floors", "Jail_Walls", "Scene_Jail")]
    for o in objs:
        if o["name"] == "Walls":
            kids = [w for w in o["children"] if w["name"] not in ("WallWest", "WallWestSouth", "WallWestNorth")]
            kids[2:2] = [wall("WallWestSouth", [-5.25, 0.75, -0.25], [0.5, 1.5, 10.5]),
                         wall("WallWestNorth", [-5.25, 0.75, 10.75], [0.5, 1.5, 9.5])]
            o["children"] = kids
    floors = [floor("Corridor%d" % i, -10 - 10 * i, 5.5, 10, 1, "materials/play_floor_alt") for i in range(11)]
    floors += [floor("Cell%d" % i, -113 + 10 * (i % 1), -1 + 10 * i, 10, 10) for i in range(2)]
    walls = [wall("CorridorSouth", [-57.5, 0.75, 4.75], [104.5, 1.5, 0.5]),
             wall("CorridorNorth", [-57.5, 0.75, 6.25], [104.5, 1.5, 0.5]),
             wall("CellWest", [-118.25, 0.75, 4], [0.5, 1.5, 20.5]),
             wall("CellSouth", [-113, 0.75, -6.25], [10.5, 1.5, 0.5]),
             wall("CellNorth", [-113, 0.75, 14.25], [10.5, 1.5, 0.5]),
             wall("CellEastSouth", [-107.75, 0.75, -0.5], [0.5, 1.5, 11]),
             wall("CellEastNorth", [-107.75, 0.75, 10], [0.5, 1.5, 8])]
    # Bars across the cell's front: thin posts the robot and the sight see through the gaps of.
    bars = [cube("Bar%d" % i, [-109.5, 1, -5 + 1.2 * i], [0.12, 2, 0.12], "materials/robot_dark", collider=False)
            for i in range(16)]
    jail = {"name": "Scene_Jail", "components": [{"type": "Scene_activateObj", "fields": {"centerOffset": [-95, 0, 4]}}],
            "children": [
                {"name": "Enemies_jail", "children": [robot("RobotJail", [-113, 0, 4], [-113, 0, 10], rider=True)]},
                {"name": "Bars", "children": bars},
                {"name": "JailLock", "components": [{"type": "jail_scene_robot_angle_lock", "fields": {
                    "robotBod": {"ref": "Scene_Jail/Enemies_jail/RobotJail/Robot/Body"},
                    "playerPos_moveCheckpoint": [-3, 0.3, 5.5]}}]}]}
    objs += [{"name": "Jail_Floors", "children": floors}, {"name": "Jail_Walls", "children": walls}, jail]
    scene["objects"] = objs
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)


def main():
    jail_into_split_0()
    with open(os.path.join(ASSETS, "scenes", "memory_chase.json"), "w") as f:
        json.dump(memory_chase(), f, indent=1)
    with open(os.path.join(ASSETS, "scenes", "split_5.json"), "w") as f:
        json.dump(split_5(), f, indent=1)
    # The build list keeps one entry a line; only the entries of these scenes change.
    path = os.path.join(ASSETS, "build.json")
    lines = open(path).read().split("\n")
    for name, new, file in (("split_5", "split_5", "scenes/split_5.json"), ("scene_6", "memory_chase", "scenes/memory_chase.json")):
        for i, line in enumerate(lines):
            if '"name": "%s"' % name in line:
                tail = "," if line.rstrip().endswith(",") else ""
                lines[i] = '    {"name": "%s", "file": "%s"}%s' % (new, file, tail)
    open(path, "w").write("\n".join(lines))

if __name__ == "__main__":
    main()
