#!/usr/bin/env python3
"""Writes the memory street, the girl walk, the airport and the first room's note, device and
labels, with what they need:
- memory_street: the memory level (its name holds "memory") on a navmeshed floor over +-300:
  30 wanderers, 100 citizens with cards, six officers, dissolving, flashing and vein figures,
  a clapping crowd, a hinged door and a gate of boxes; avatar, rig and HUD from the campaign;
- SideScene (build 53): the girl walk down a street along -z under the rail camera;
- airportTerminal: the tap-and-pinch walk through a terminal hall;
- split_0: the lined note, the device, a hint and the level-end label (placed before the jail,
  which make_drone_scenes.py writes last and which keeps objects it does not know: either tool
  may run first and the file comes out the same);
- templates memoryWanderer, memoryCitizen, memoryOfficer, memoryFigure; animators
  memory_wanderer, memory_citizen, memory_girl, memory_clap; materials; shirt and paper images.
New scenes are appended to the build list; run tools/menu/make_start_menu_scene.py afterwards
when the list grew."""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "avatar"))
import make_drone_scenes as drone  # noqa: E402  (floors, blocks, walls; the level's avatar and HUD)
from make_avatar import png  # noqa: E402

ASSETS = os.path.join(HERE, "..", "..", "assets")
FIGURE_MESH = "meshes/avatar_body"  # the main character's hooded body: three slots, 1 the face


def dump(rel, data):
    with open(os.path.join(ASSETS, rel), "w") as f:
        json.dump(data, f, indent=1)


def comp(t, **fields):
    c = {"type": t}
    if fields:
        c["fields"] = fields
    return c


def prim(name, mesh, mat, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, shadows=True, children=None):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [comp("MeshFilter", mesh=mesh), comp("MeshRenderer", material=mat, castShadows=shadows)]}
    if rot:
        o["rotation"] = list(rot)
    if children:
        o["children"] = children
    return o


def body(name, mats, scale, pos=(0, 0, 0)):
    """The hooded body as one renderer, so one material copy covers all of it."""
    return {"name": name, "position": list(pos), "scale": scale if isinstance(scale, list) else [scale] * 3,
            "components": [comp("MeshFilter", mesh=FIGURE_MESH), comp("MeshRenderer", materials=mats, castShadows=True)]}


# ------------------------------------------------------------------ clips

def clip(length, tracks, forward=0.0, loop=True):
    c = {"length": length, "loop": loop, "tracks": tracks}
    if forward:
        c["forwardSpeed"] = forward
    return c


def swing(path, amp, length, phase=0.0, axis=0):
    keys = []
    for i in range(5):
        t = length * i / 4
        a = amp * math.sin(2 * math.pi * i / 4 + phase)
        e = [0, 0, 0]
        e[axis] = round(a, 3)
        keys.append([round(t, 4), e])
    return {"path": path, "rotation": keys}


def legs(length, amp):
    return [swing("LegL", amp, length), swing("LegR", amp, length, math.pi)]


def animators():
    # The wanderer's walk carries it (root motion): 1.4 units a second at animator speed 1,
    # which its agent speed of 2.5 gives.
    dump("animators/memory_wanderer.json", {
        "parameters": {"walk": "bool"}, "default": "idle",
        "states": [{"name": "idle", "clip": clip(1, legs(1, 0))},
                   {"name": "walk", "clip": clip(0.8, legs(0.8, 28), forward=1.4)}],
        "transitions": [{"from": "idle", "to": "walk", "conditions": [["walk", "true"]], "duration": 0.1},
                        {"from": "walk", "to": "idle", "conditions": [["walk", "false"]], "duration": 0.1}]})
    # The citizen's agent moves it; the clip's forward speed matches the agent at speed 6
    # (animator speed 6 / 15).
    dump("animators/memory_citizen.json", {
        "parameters": {}, "default": "walk_regularMan",
        "states": [{"name": "idle", "clip": clip(1.2, legs(1.2, 0))},
                   {"name": "walk_regularMan", "clip": clip(0.36, legs(0.36, 30), forward=15)}],
        "transitions": []})
    dump("animators/memory_girl.json", {
        "parameters": {"walking": "bool", "running": "bool"}, "default": "stand",
        "states": [{"name": "stand", "clip": clip(1, legs(1, 0))},
                   {"name": "walking", "clip": clip(0.6, legs(0.6, 25), forward=3.5)}],
        "transitions": [{"from": "stand", "to": "walking", "conditions": [["walking", "true"]], "duration": 0.1},
                        {"from": "walking", "to": "stand", "conditions": [["walking", "false"]], "duration": 0.1}]})
    clap = [{"path": "ArmL", "rotation": [[0, [0, 0, 0]], [0.15, [0, -40, 0]], [0.3, [0, 0, 0]]]},
            {"path": "ArmR", "rotation": [[0, [0, 0, 0]], [0.15, [0, 40, 0]], [0.3, [0, 0, 0]]]}]
    dump("animators/memory_clap.json", {"parameters": {}, "default": "clap",
                                        "states": [{"name": "clap", "clip": clip(0.3, clap)}], "transitions": []})


# ------------------------------------------------------------------ materials and images

MATERIALS = {
    "memory_figure": {"shader": "Standard", "color": [0.86, 0.88, 0.93, 1], "floats": {"_Glossiness": 0.1}},
    "memory_figure_face": {"shader": "Standard", "color": [0.2, 0.21, 0.25, 1]},
    "memory_skin": {"shader": "Standard", "color": [0.86, 0.7, 0.6, 1]},
    "memory_street": {"shader": "Standard", "color": [0.32, 0.33, 0.36, 1]},
    "memory_kerb": {"shader": "Standard", "color": [0.55, 0.55, 0.58, 1]},
    "memory_house": {"shader": "Standard", "color": [0.62, 0.55, 0.5, 1]},
    "memory_house_dark": {"shader": "Standard", "color": [0.35, 0.32, 0.36, 1]},
    "memory_glass": {"shader": "Standard", "color": [0.5, 0.7, 0.85, 1], "floats": {"_Glossiness": 0.8}},
    "memory_device": {"shader": "Standard", "color": [0.12, 0.13, 0.16, 1], "floats": {"_Glossiness": 0.7}},
    "memory_device_screen": {"shader": "Unlit/Color", "color": [0.3, 0.95, 0.8, 1]},
    "memory_paper": {"shader": "Standard", "color": [0.95, 0.93, 0.85, 1]},
}


def materials():
    for name, m in MATERIALS.items():
        dump("materials/%s.json" % name, m)


SHIRTS = 4


def images():
    def shirt(i):
        cols = [((200, 60, 60), (240, 230, 220)), ((40, 90, 170), (220, 220, 230)),
                ((60, 140, 80), (30, 50, 40)), ((220, 180, 60), (90, 60, 30))][i]

        def px(x, y):
            on = ((x // 4) % 2 == 0) if i % 2 == 0 else (((x // 4) + (y // 4)) % 2 == 0)
            return cols[0] + (255,) if on else cols[1] + (255,)
        return px
    for i in range(SHIRTS):
        png("sprites/memory/shirt_%d.png" % i, 32, 32, shirt(i))

    def paper(x, y):
        if 30 <= x <= 31:
            return (220, 90, 90, 255)  # the margin
        if y % 16 == 15 and y > 20:
            return (130, 160, 220, 255)
        return (246, 242, 228, 255)
    png("sprites/memory/lined_paper.png", 256, 320, paper)

    def card(x, y):
        edge = x < 2 or y < 2 or x > 61 or y > 29
        return (255, 255, 255, 255) if edge else (40, 60, 90, 255)
    png("sprites/memory/id_card.png", 64, 32, card)

    def dot(x, y):
        d = math.hypot(x - 15.5, y - 15.5)
        return (255, 255, 255, 255 if d < 10 else (0 if d > 14 else int(255 * (14 - d) / 4)))
    png("sprites/memory/path_dot.png", 32, 32, dot)


# ------------------------------------------------------------------ templates

def arm(side, sign):
    """Shoulder, elbow and wrist joints (x, then down), each with its segment."""
    seg = lambda n, length: prim(n, "Capsule", "materials/memory_figure", (0, -length / 2, 0), (0.12, length / 2, 0.12))
    wrist = {"name": side + "3", "position": [0, -0.3, 0], "children": [seg("Hand", 0.16)]}
    elbow = {"name": side + "2", "position": [0, -0.32, 0], "children": [seg("Fore", 0.3), wrist]}
    return {"name": side + "1", "position": [sign * 0.3, 0.18, 0], "children": [seg("Upper", 0.32), elbow]}


def wanderer_template():
    head = prim("Head", "Sphere", "materials/memory_figure", (0, 0.2, 0), (0.34, 0.38, 0.34),
                children=[prim("Face", "Sphere", "materials/memory_figure_face", (0, 0.05, 0.32), (0.7, 0.45, 0.4),
                               shadows=False)])
    neck = {"name": "Neck", "position": [0, 0.2, 0], "children": [head]}
    spine2 = {"name": "Spine2", "position": [0, 0.22, 0],
              "children": [prim("Chest", "Cube", "materials/memory_figure", (0, 0.05, 0), (0.5, 0.3, 0.28)),
                           arm("R", 1), arm("L", -1), neck]}
    spine1 = {"name": "Spine1", "position": [0, 0.2, 0],
              "children": [prim("Belly", "Cube", "materials/memory_figure", (0, 0.1, 0), (0.42, 0.22, 0.24)), spine2]}
    spine0 = {"name": "Spine0", "position": [0, 0.9, 0],
              "children": [prim("Hips", "Cube", "materials/memory_figure", (0, 0.05, 0), (0.44, 0.2, 0.26)), spine1]}
    leg = lambda n, x: {"name": n, "position": [x, 0.9, 0],
                        "children": [prim("Leg", "Capsule", "materials/memory_figure", (0, -0.45, 0), (0.16, 0.45, 0.16))]}
    j = lambda p: {"ref": "./" + p}
    dump("templates/memoryWanderer.json", {
        "name": "MemoryWanderer",
        "components": [
            comp("NavMeshAgent", speed=2.5, acceleration=20, radius=0.35, height=1.9, updatePosition=False,
                 updateRotation=False, avoidancePriority=60),
            comp("CapsuleCollider", center=[0, 0.95, 0], radius=0.35, height=1.9),
            comp("Animator", controller="animators/memory_wanderer", applyRootMotion=True),
            comp("memory_tovika", r_1=j("Spine0/Spine1/Spine2/R1"), r_2=j("Spine0/Spine1/Spine2/R1/R2"),
                 r_3=j("Spine0/Spine1/Spine2/R1/R2/R3"), l_1=j("Spine0/Spine1/Spine2/L1"),
                 l_2=j("Spine0/Spine1/Spine2/L1/L2"), l_3=j("Spine0/Spine1/Spine2/L1/L2/L3"),
                 spine0=j("Spine0"), spine1=j("Spine0/Spine1"), spine2=j("Spine0/Spine1/Spine2"),
                 neck=j("Spine0/Spine1/Spine2/Neck"))],
        "children": [leg("LegL", -0.12), leg("LegR", 0.12), spine0]})


def citizen_template():
    leg = lambda n, x: {"name": n, "position": [x, 0.75, 0],
                        "children": [prim("Leg", "Capsule", "materials/memory_house_dark", (0, -0.38, 0), (0.2, 0.38, 0.2))]}
    card = {"name": "Card", "position": [0, 3.2, 0], "components": [
        comp("Canvas", renderMode=2), comp("RectTransform", sizeDelta=[6, 3]), comp("SpriteBillboard")],
        "children": [
            {"name": "Image", "rotation": [0, 180, 0], "components": [
                comp("RectTransform", sizeDelta=[10, 3.6]),
                comp("Image", sprite="sprites/memory/id_card", color=[1, 1, 1, 0], raycastTarget=False)]},
            {"name": "Text", "rotation": [0, 180, 0], "components": [
                comp("RectTransform", sizeDelta=[200, 70]),
                comp("Text", text="", fontSize=16, alignment=4, color=[1, 1, 1, 0], raycastTarget=False)]}]}
    dump("templates/memoryCitizen.json", {
        "name": "Citizen",
        "components": [
            comp("NavMeshAgent", speed=6, acceleration=12, angularSpeed=360, radius=0.45, height=2.6),
            comp("Animator", controller="animators/memory_citizen"),
            comp("regularMan_script",
                 smrMats=["materials/memory_figure", "materials/memory_skin", "materials/memory_figure"],
                 shirtTextures=["sprites/memory/shirt_%d" % i for i in range(SHIRTS)],
                 canvas_obj={"ref": "./Card"}, image_comp={"ref": "./Card/Image"}, text_comp={"ref": "./Card/Text"},
                 image_rect={"ref": "./Card/Image"}, text_rect={"ref": "./Card/Text"})],
        "children": [body("Body", ["materials/memory_figure"] * 3, [2.4, 3.4, 2.4], (0, 0.7, 0)), leg("LegL", -0.2),
                     leg("LegR", 0.2), card]})


def officer_template():
    # The rider's model and walk, without the pieces that look for a robot under them.
    model = json.load(open(os.path.join(ASSETS, "templates", "policeRider.json")))
    robot_only = {"popoMan_animation_only", "police_neck_script"}

    def strip(o):
        o["components"] = [c for c in o.get("components", []) if c["type"] not in robot_only]
        for c in o.get("children", []):
            strip(c)
    strip(model)
    model.update({"name": "Model", "position": [0, 0, 0], "scale": [2.2, 2.2, 2.2]})
    model["components"].append(comp("policeMan_animation_script", walk_multiplier=0.2))
    dump("templates/memoryOfficer.json", {
        "name": "Officer",
        "components": [comp("NavMeshAgent", speed=5, acceleration=10, angularSpeed=300, radius=0.45, height=2.2),
                       comp("policeMan_script")],
        "children": [model]})


def figure_template():
    """A still copy of the main character (one renderer), for the dissolving and flashing ones."""
    dump("templates/memoryFigure.json", {
        "name": "Figure",
        "children": [body("Body", ["materials/memory_dissolve", "materials/memory_figure_face",
                                   "materials/memory_dissolve"], 2.6, (0, 0, 0))]})


# ------------------------------------------------------------------ the memory street

def level_core(start, cam_offset=(0, 14, -19)):
    objs = drone.level_core(start)
    for o in objs:
        if o["name"] == "Main Camera":
            o["position"] = [start[0] + cam_offset[0], start[1] + cam_offset[1], start[2] + cam_offset[2]]
            for c in o["components"]:
                if c["type"] == "Camera":
                    c["fields"].update({"backgroundColor": [0.55, 0.6, 0.68, 1], "farClip": 400})
                if c["type"] == "CameraControl":
                    c["fields"].update({"cameraOffset": list(cam_offset)})
    return objs


def houses(rng, count, spread, keep_clear):
    out = []
    for i in range(count):
        while True:
            x, z = rng.uniform(-spread, spread), rng.uniform(-spread, spread)
            if all(math.hypot(x - cx, z - cz) > r for cx, cz, r in keep_clear):
                break
        w, d, h = rng.uniform(6, 14), rng.uniform(6, 14), rng.uniform(5, 16)
        mat = "materials/memory_house" if i % 3 else "materials/memory_house_dark"
        o = drone.cube("House%d" % i, [round(x, 2), h / 2, round(z, 2)], [round(w, 2), round(h, 2), round(d, 2)], mat,
                       tag="Wall", layer=13)
        o["static"] = True
        out.append(o)
    return out


def memory_street():
    rng = random.Random(31)
    start = [0, 0.3, 0]
    objs = level_core(start)
    # The street's own spawn list: one point, where the memory begins.
    objs.append({"name": "PlayerLoader", "components": [comp("PlayerLoader_script")],
                 "children": [{"name": "Spawn0", "position": list(start)}]})
    # 0.8 m cells, 48 to a tile (38.4 m, as with 0.6 and 64): a tile bakes like a section's, so the
    # frames' share of the street keeps within its frame while the crowd waits for it.
    objs.append({"name": "NavSettings", "components": [comp("NavMeshSettings", cellSize=0.8, cellHeight=0.2,
                                                            tileSize=48, agentRadius=0.35)]})
    floor = drone.floor("Street", 0, 0, 600, 600, "materials/memory_street")
    floor["static"] = True
    objs.append(floor)
    # Ten wander points round the start, shared by every wanderer.
    points = [{"name": "P%d" % i, "position": [round(14 * math.cos(i * 0.63) + (i % 3) * 3, 2), 0,
                                               round(6 + 12 * math.sin(i * 0.63), 2)]} for i in range(10)]
    objs.append({"name": "WanderPoints", "children": points})
    wanderers = [{"name": "Wanderer%d" % i, "template": "memoryWanderer", "position": [0, 0, 0],
                  "overrides": [{"path": "", "type": "memory_tovika", "fields": {"targets_obj": {"ref": "WanderPoints"}}}]}
                 for i in range(30)]
    objs.append({"name": "Wanderers", "children": wanderers})
    citizens = []
    for i in range(100):
        a, r = rng.uniform(0, 2 * math.pi), rng.uniform(8, 60 if i < 40 else 280)
        citizens.append({"name": "Citizen%d" % i, "template": "memoryCitizen",
                         "position": [round(r * math.cos(a), 2), 0, round(r * math.sin(a), 2)]})
    objs.append({"name": "Citizens", "children": citizens})
    officers, targets = [], []
    for i in range(6):
        cx, cz = 30 * math.cos(i * 1.05) - 5, 30 * math.sin(i * 1.05) + 10
        targets.append({"name": "Officer%dTargets" % i, "children": [
            {"name": "T%d" % k, "position": [round(cx + 9 * math.cos(k * 1.57), 2), 0, round(cz + 9 * math.sin(k * 1.57), 2)]}
            for k in range(4)]})
        officers.append({"name": "Officer%d" % i, "template": "memoryOfficer", "position": [round(cx, 2), 0, round(cz, 2)],
                         "overrides": [{"path": "", "type": "policeMan_script",
                                        "fields": {"targetsFolder": {"ref": "OfficerTargets/Officer%dTargets" % i}}}]})
    objs += [{"name": "OfficerTargets", "children": targets}, {"name": "Officers", "children": officers}]
    # Figures by the start: two that dissolve as the avatar passes, one that flashes, one with veins.
    gallery = []
    for i, (x, z) in enumerate([(-6, 8), (6, 8)]):
        gallery.append({"name": "GalleryFigure%d" % i, "template": "memoryFigure", "position": [x, 0, z],
                        "rotation": [0, 180, 0], "components": [
                            comp("gallery_tovika", particleSys={"ref": "Gallery/GalleryFigure%d/Burst" % i}),
                            comp("AudioSource", clip="sounds/memory_dissolve", playOnAwake=False, volume=0.7)],
                        "children": [{"name": "Burst", "position": [0, 1, 0], "active": False, "components": [
                            comp("ParticleSystem", looping=False, playOnAwake=False, duration=1.5, emissionRate=60,
                                 startLifetime=1.2, startSpeed=1.2, startSize=0.12, startColor=[0.4, 0.9, 1, 1],
                                 endColor=[1, 1, 1, 0], shape="Sphere", shapeRadius=0.6, gravityModifier=-0.1)]}]})
    objs.append({"name": "Gallery", "children": gallery})
    objs.append({"name": "PrisonFigure", "template": "memoryFigure", "position": [0, 0, 16], "rotation": [0, 180, 0],
                 "components": [comp("Prison_Tovika")], "overrides": [
                     {"path": "Body", "type": "MeshRenderer", "fields": {"materials": [
                         "materials/memory_figure", "materials/memory_figure_face", "materials/memory_figure"]}}]})
    objs.append({"name": "VeinFigure", "position": [-12, 0, 3], "rotation": [0, 150, 0],
                 "components": [comp("BabyMama_script", breast_transform={"ref": "VeinFigure/Pivot/Point"},
                                     veinMat="materials/memory_veins")],
                 "children": [body("Body", ["materials/memory_veins", "materials/memory_figure_face",
                                            "materials/memory_veins"], 2.6),
                              {"name": "Pivot", "position": [0, 1.3, 0], "rotation": [90, 0, 0],
                               "components": [comp("Rotate_Obj")],
                               "children": [{"name": "Point", "position": [0.35, 0, 0]}]}]})
    # The clapping crowd, hidden until the avatar walks into its ring.
    crowd = []
    for i in range(8):
        a = i * math.pi / 4
        crowd.append({"name": "Clapper%d" % i, "position": [round(7 * math.cos(a), 2), 0, round(7 * math.sin(a), 2)],
                      "rotation": [0, round(-math.degrees(a) - 90, 1), 0],
                      "components": [comp("Animator", controller="animators/memory_clap"),
                                     comp("AudioSource", clip="sounds/memory_clap", loop=True, playOnAwake=True,
                                          volume=0.5)],
                      "children": [body("Body", ["materials/memory_figure", "materials/memory_figure_face",
                                                 "materials/memory_figure"], 2.6),
                                   {"name": "ArmL", "position": [0, 1.1, 0.35], "children": [
                                       prim("Arm", "Capsule", "materials/memory_figure", (0.25, 0, 0), (0.1, 0.25, 0.1),
                                            rot=(0, 0, 90))]},
                                   {"name": "ArmR", "position": [0, 1.1, -0.35], "children": [
                                       prim("Arm", "Capsule", "materials/memory_figure", (0.25, 0, 0), (0.1, 0.25, 0.1),
                                            rot=(0, 0, 90))]}]})
    objs.append({"name": "ClapCrowd", "position": [24, 0, -14], "components": [
        comp("BoxCollider", isTrigger=True, size=[10, 3, 10], center=[0, 1.5, 0]), comp("Clapper_group_script")],
        "children": crowd})
    objs.append({"name": "StreetHum", "components": [comp("AudioSource", clip="sounds/ambience_a", loop=True,
                                                          playOnAwake=True, volume=0.5)]})
    # A door on its hinge, its bottom clear of the street, and a gate of loose boxes.
    objs.append({"name": "DoorHinge", "position": [-18, 0, -10], "children": [
        {"name": "Door", "position": [1, 1.15, 0], "components": [
            comp("BoxCollider", size=[2, 2.2, 0.2]), comp("Moving_door"),
            comp("AudioSource", clip="sounds/door_open", playOnAwake=False, volume=0.8)],
         "children": [prim("Leaf", "Cube", "materials/memory_wood", (0, 0, 0), (2, 2.2, 0.16))]},
        prim("Frame", "Cube", "materials/memory_house_dark", (0, 1.2, 0), (0.2, 2.4, 0.3))]})
    gate = [prim("Box%d" % i, "Cube", "materials/memory_wood", (-2.5 + i, 0.5 + (i % 2), 0), (1, 1, 1)) for i in range(6)]
    objs.append({"name": "ClosedGate", "position": [18, 0, 16], "components": [comp("closed_gate_script")],
                 "children": gate})
    objs += houses(rng, 70, 290, [(0, 5, 36), (24, -14, 10), (-18, -10, 6)])
    return {"objects": objs}


# ------------------------------------------------------------------ the girl walk

LABELS = [("SHE WALKED THIS STREET EVERY MORNING", -52, -3), ("PAST THE BAKERY THAT CLOSED", -82, 3),
          ("THE SAME TWO OFFICERS AT THE CORNER", -112, -3), ("NOBODY LOOKED UP", -150, 3),
          ("SHE COUNTED THE CAMERAS", -190, -3), ("THEN SHE STOPPED COUNTING", -230, 0)]


def side_scene():
    objs = [{"name": "Sun", "rotation": [50, -30, 0], "components": [
        comp("Light", type="Directional", intensity=1.1, color=[1, 0.95, 0.88], shadows="Soft")]}]
    cam = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 22.4, -50], "rotation": [55, 180, 0],
           "components": [comp("Camera", orthographic=False, fieldOfView=50, nearClip=0.3, farClip=400,
                               clearFlags="SolidColor", backgroundColor=[0.62, 0.68, 0.75, 1]),
                          comp("AudioListener"),
                          comp("HK_camera_tracking", movementScale=12, playerAgent={"ref": "Girl"},
                               playerObst={"ref": "Girl"}, girl_script={"ref": "Girl"})]}
    objs.append(cam)
    objs.append({"name": "NavSettings", "components": [comp("NavMeshSettings", cellSize=0.3, tileSize=64)]})
    road = drone.floor("Road", 0, -150, 12, 320, "materials/memory_street")
    walks = [drone.floor("Pavement%s" % s, x, -150, 6, 320, "materials/memory_kerb") for s, x in (("W", -9), ("E", 9))]
    objs += [road] + walks
    rng = random.Random(53)
    for side, x in (("W", -16), ("E", 16)):
        z = 5
        i = 0
        while z > -300:
            d = rng.uniform(8, 16)
            h = rng.uniform(3, 9)
            o = drone.cube("House%s%d" % (side, i), [x, h / 2, round(z - d / 2, 2)], [8, round(h, 2), round(d - 0.5, 2)],
                           "materials/memory_house" if i % 2 else "materials/memory_house_dark", tag="Wall", layer=13)
            o["static"] = True
            objs.append(o)
            z -= d
            i += 1
    girl = {"name": "Girl", "tag": "Player", "position": [0, 0, -24], "rotation": [0, 180, 0], "components": [
        comp("NavMeshAgent", speed=3.5, acceleration=8, radius=0.3, height=1.6, stoppingDistance=0.2),
        comp("NavMeshObstacle", shape=0, radius=0.3, height=1.6),
        comp("LineRenderer", useWorldSpace=True, startWidth=0.12, endWidth=0.12, castShadows=False,
             material="materials/play_marker"),
        comp("girl_playerScript", dest_sprite_obj={"ref": "DestinationDot"})],
        "children": [{"name": "Model", "position": [0, 0, 0], "scale": [3, 3, 3], "template": "girlModel",
                      "overrides": [{"path": "", "type": "Animator",
                                     "fields": {"controller": "animators/memory_girl"}}]}]}
    # Off until the walk starts: the obstacle holds her place, the agent waits.
    girl["components"][0]["enabled"] = False
    girl["components"][3]["enabled"] = False
    objs.append(girl)
    objs.append({"name": "DestinationDot", "position": [0, 0.02, -24], "rotation": [90, 0, 0], "scale": [1.5, 1.5, 1.5],
                 "components": [comp("SpriteRenderer", sprite="sprites/memory/path_dot", color=[1, 0.85, 0.3, 0.9])]})
    labels = []
    for i, (words, z, x) in enumerate(LABELS):
        hide = [{"ref": "Roadblocks/Block%d" % i}] if i < 3 else []
        labels.append({"name": "Label%d" % i, "position": [x, 0, z], "components": [
            comp("BoxCollider", isTrigger=True, size=[4, 2, 4]),
            comp("HK_info_col", col_text=words, textSize=34, angle=[90, 180, 0], TextOffsetPos=[0, 0.15, 0],
                 disableObjs=hide)]})
    objs.append({"name": "Labels", "children": labels})
    blocks = [drone.cube("Block%d" % i, [(-1) ** i * 3, 0.5, z + 6], [2.5, 1, 0.6], "materials/hazard_warning",
                         collider=False) for i, (_, z, _) in enumerate(LABELS[:3])]
    objs.append({"name": "Roadblocks", "children": blocks})
    canvas = {"name": "HK_Canvas", "components": [
        comp("Canvas", sortingOrder=5), comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720],
                                             matchWidthOrHeight=0.5), comp("HK_canvas_script")],
        "children": [
            {"name": "Back", "components": [
                comp("RectTransform", anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[24, -24],
                     sizeDelta=[150, 54]),
                comp("Image", color=[0.08, 0.09, 0.12, 0.8]),
                comp("Button", onClick=[{"target": {"ref": "HK_Canvas"}, "component": "HK_canvas_script",
                                         "method": "GoBackToStartScene"}])],
             "children": [{"name": "Text", "components": [
                 comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                 comp("Text", text="BACK", fontSize=24, alignment=4, color=[1, 1, 1, 1], raycastTarget=False)]}]},
            {"name": "Hint", "components": [
                comp("RectTransform", anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 24],
                     sizeDelta=[900, 40]),
                comp("Text", text="ONE FINGER: BACK    TWO FINGERS (RIGHT MOUSE): ON", fontSize=20, alignment=4,
                     color=[1, 1, 1, 0.7], raycastTarget=False)]}]}
    objs.append(canvas)
    return {"objects": objs}


# ------------------------------------------------------------------ the airport

def airport():
    objs = [{"name": "Sun", "rotation": [60, 20, 0], "components": [
        comp("Light", type="Directional", intensity=1.0, color=[1, 0.98, 0.95], shadows="Soft")]}]
    objs.append({"name": "NavSettings", "components": [comp("NavMeshSettings", cellSize=0.4, tileSize=64)]})
    floor = drone.floor("Plane", 0, 0, 160, 120, "materials/play_floor")
    floor["static"] = True
    objs.append(floor)
    hall = []
    for i in range(8):  # rows of seats, columns, a glass front and gate desks
        hall.append(drone.cube("Seats%d" % i, [-40 + 11 * i, 0.45, -12], [8, 0.9, 1.6], "materials/memory_house_dark",
                               tag="Wall", layer=13))
        hall.append(drone.cube("Column%d" % i, [-45 + 13 * i, 6, 20], [1.5, 12, 1.5], "materials/memory_kerb",
                               tag="Wall", layer=13))
    hall.append(drone.cube("GlassFront", [0, 6, 60], [160, 12, 0.4], "materials/memory_glass", tag="Wall", layer=13))
    for i in range(4):
        hall.append(drone.cube("GateDesk%d" % i, [-45 + 30 * i, 0.6, 45], [6, 1.2, 2], "materials/memory_house",
                               tag="Wall", layer=13))
    # Floor stripes toward the gates, departure boards, and a plane waiting beyond the glass.
    for i in range(5):
        hall.append(prim("Stripe%d" % i, "Cube", "materials/menu_glow_amber", (-40 + 20 * i, 0.02, 15), (0.6, 0.02, 50),
                         shadows=False))
    for i in range(3):
        hall.append(prim("Board%d" % i, "Cube", "materials/menu_glow_cyan", (-30 + 30 * i, 9, 19), (8, 2.5, 0.3),
                         shadows=False))
    plane = prim("Fuselage", "Capsule", "materials/memory_figure", (0, 5, 80), (6, 22, 6), rot=(0, 90, 90))
    plane["children"] = []
    hall += [plane, prim("Wing", "Cube", "materials/memory_figure", (0, 4, 80), (10, 0.6, 48)),
             prim("Tail", "Cube", "materials/memory_figure", (-20, 10, 80), (5, 9, 0.6))]
    for o in hall:
        o["static"] = True
    objs += hall
    objs.append({"name": "Walker", "position": [-25, 0, -24], "components": [
        comp("NavMeshAgent", speed=5, acceleration=10, radius=0.4, height=1.8)],
        "children": [{"name": "Model", "template": "girlModel", "scale": [2.2, 2.2, 2.2],
                      "overrides": [{"path": "", "type": "Animator", "fields": {"controller": "animators/memory_girl"}}]}]})
    objs.append({"name": "Target", "position": [45, 0, 40], "children": [
        prim("Marker", "Cylinder", "materials/menu_glow_amber", (0, 0.05, 0), (2, 0.05, 2), shadows=False)]})
    # The camera's direction and distance come from where it stands: up and back from the hall.
    pos = [60, 70, -60]
    pitch = math.degrees(math.atan2(pos[1], math.hypot(pos[0], pos[2])))
    yaw = math.degrees(math.atan2(-pos[0], -pos[2]))
    objs.append({"name": "Main Camera", "tag": "MainCamera", "position": pos, "rotation": [round(pitch, 2), round(yaw, 2), 0],
                 "components": [comp("Camera", orthographic=False, fieldOfView=16, nearClip=1, farClip=500,
                                     clearFlags="SolidColor", backgroundColor=[0.35, 0.45, 0.6, 1]),
                                comp("AudioListener"),
                                comp("Cam_input_HK", playerNavMesh={"ref": "Walker"}, layerMaks=256),
                                comp("airportTerminalScene", playerNavMesh={"ref": "Walker"}, playerTarget={"ref": "Target"})]})
    return {"objects": objs}


# ------------------------------------------------------------------ the first room (split_0)

MINE = ("Memory_Note", "Memory_NoteCanvas", "Memory_Device", "Memory_DeviceCanvas", "Memory_Hint", "Memory_LevelEnd")


def into_split_0():
    path = os.path.join(ASSETS, "scenes", "split_0.json")
    scene = json.load(open(path))
    rest = [o for o in scene["objects"] if o["name"] not in MINE]
    # Before the jail, where make_drone_scenes.py leaves them too: either run order gives one file.
    cut = next((i for i, o in enumerate(rest) if o["name"].startswith(("Jail_", "Scene_Jail"))), len(rest))
    objs = []
    objs.append({"name": "Memory_Note", "position": [-1.5, 0, 13], "components": [
        comp("BoxCollider", size=[1, 1, 1], center=[0, 0.5, 0]),
        comp("LinedPaperScript", PaperCanvas={"ref": "Memory_NoteCanvas"})],
        "children": [prim("Paper", "Cube", "materials/memory_paper", (0, 0.03, 0), (0.5, 0.02, 0.65), rot=(0, 20, 0))]})
    objs.append({"name": "Memory_NoteCanvas", "active": False, "components": [
        comp("Canvas", sortingOrder=20), comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720],
                                              matchWidthOrHeight=0.5)],
        "children": [
            {"name": "PaperImage", "components": [comp("RectTransform", sizeDelta=[420, 525]),
                                                  comp("Image", sprite="sprites/memory/lined_paper", color=[1, 1, 1, 1])]},
            {"name": "PaperText", "components": [
                comp("RectTransform", sizeDelta=[330, 440], anchoredPosition=[20, -10]),
                comp("Text", text="If you are reading this, the room has already forgotten you.\n\nTake the device.\n"
                     "Walk west.\nDo not let them see you twice.", fontSize=22, alignment=0,
                     color=[0.15, 0.15, 0.3, 1], raycastTarget=False)]}]})
    objs.append({"name": "Memory_Device", "position": [12, 0.6, 12.5], "scale": [10, 10, 10], "components": [
        comp("BoxCollider", isTrigger=True, size=[0.12, 0.12, 0.12]),
        comp("LineRenderer", useWorldSpace=True, startWidth=0.06, endWidth=0.01, castShadows=False,
             material="materials/menu_glow_cyan", positions=[[12, 0.2, 12.5], [12, 3.5, 12.5]]),
        comp("Multipurpose_device_script", phoneModel={"ref": "Memory_Device/Phone"}, lr={"ref": "Memory_Device"},
             text={"ref": "Memory_DeviceCanvas/Text"})],
        "children": [{"name": "Phone", "rotation": [0, 0, 0], "children": [
            prim("Case", "Cube", "materials/memory_device", (0, 0, 0), (0.035, 0.065, 0.008), rot=(-20, 0, 0)),
            prim("Screen", "Cube", "materials/memory_device_screen", (0, 0.002, -0.0045), (0.028, 0.05, 0.001),
                 rot=(-20, 0, 0), shadows=False)]}]})
    objs.append({"name": "Memory_DeviceCanvas", "components": [
        comp("Canvas", sortingOrder=15), comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720],
                                              matchWidthOrHeight=0.5)],
        "children": [{"name": "Text", "components": [
            comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=[0, 140], sizeDelta=[700, 80]),
            comp("Text", text="", fontSize=40, alignment=4, color=[1, 1, 1, 0], raycastTarget=False)]}]})
    # The rig types the hint at the avatar's height - 0.55 + the offset: 0.35 lifts it onto the floor.
    objs.append({"name": "Memory_Hint", "position": [0.5, 0, 5.5], "components": [
        comp("BoxCollider", isTrigger=True, size=[2, 2, 4]),
        comp("Info_collider", col_text="TAP THE FLOOR TO WALK", textSize=30, TextOffsetPos=[0, 0.35, 0])]})
    objs.append({"name": "Memory_LevelEnd", "position": [1.5, 0, -2.5], "components": [
        comp("BoxCollider", isTrigger=True, size=[2, 2, 4]),
        comp("Info_collider", col_text="THE WAY OUT IS EAST", textSize=34, levelEndText=True, InstantiateCanvas=True,
             TextOffsetPos=[0, 0.02, 0])]})
    scene["objects"] = rest[:cut] + objs + rest[cut:]
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)


# ------------------------------------------------------------------ build list

def build_list():
    path = os.path.join(ASSETS, "build.json")
    lines = open(path).read().split("\n")
    # Build 53 is the girl walk; the other two are appended once, at the end.
    for i, line in enumerate(lines):
        if '"name": "SideScene"' in line:
            tail = "," if line.rstrip().endswith(",") else ""
            lines[i] = '    {"name": "SideScene", "file": "scenes/SideScene.json"}%s' % tail
    for name in ("memory_street", "airportTerminal"):
        if any('"name": "%s"' % name in line for line in lines):
            continue
        last = max(i for i, line in enumerate(lines) if line.strip().startswith('{"name"'))
        if not lines[last].rstrip().endswith(","):
            lines[last] = lines[last].rstrip() + ","
        lines.insert(last + 1, '    {"name": "%s", "file": "scenes/%s.json"}' % (name, name))
    open(path, "w").write("\n".join(lines))


def main():
    animators()
    materials()
    images()
    wanderer_template()
    citizen_template()
    officer_template()
    figure_template()
    dump("scenes/memory_street.json", memory_street())
    dump("scenes/SideScene.json", side_scene())
    dump("scenes/airportTerminal.json", airport())
    into_split_0()
    build_list()


if __name__ == "__main__":
    main()
