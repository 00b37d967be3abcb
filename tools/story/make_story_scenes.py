#!/usr/bin/env python3
"""Writes the story scenes and what they add to others:
- split_29: the robot-dance floor far east (arrival 1586.4, 0.64, 80), 20 dancing robots, six
  drones, turret and dance-bot groups, spinners, the trigger and the music; the campaign camera
  gains the grey glitch and its dance ramps;
- Intro: the factory the intro camera flies through (descent at x 0, the belt ride at y -70,
  z 6.8 from x 532), belt, riders, light, the flat figure and its jointed copy, bubbles, the
  error canvas and the skip;
- Ending, snowTest (avatar and rig from Level_1), Credits (build 8, after the crash screen) and
  ErrorScreen (appended to the build list);
- split_0: the prologue folder and the narration folder beside the section's children.
Run from anywhere; re-run tools/scenes/make_drone_scenes.py afterwards is safe (it keeps these)."""
import copy
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
from scene_json import call, comp, obj, rect, ref  # noqa: E402
import make_drone_scenes as drones  # noqa: E402  (floor, wall and cube pieces)

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
rng = random.Random(29)


def prim(name, mesh, pos=(0, 0, 0), scale=(1, 1, 1), mat="materials/robot_body", rot=None, skinned=False, **kw):
    renderer = comp("SkinnedMeshRenderer", mesh=mesh, material=mat) if skinned else comp("MeshRenderer", material=mat)
    comps = [renderer] if skinned else [comp("MeshFilter", mesh=mesh), renderer]
    o = obj(name, comps, position=list(pos), scale=list(scale), **kw)
    if rot:
        o["rotation"] = list(rot)
    return o


def node(name, pos=(0, 0, 0), children=None, comps=None, rot=None, **kw):
    o = obj(name, comps, children, position=list(pos), **kw)
    if rot:
        o["rotation"] = list(rot)
    return o


def source(name, clip, loop=False, play=False, volume=1.0):
    return node(name, comps=[comp("AudioSource", clip=clip, loop=loop, playOnAwake=play, volume=volume)])


def canvas(name, children, order=10, active=True):
    return obj(name, [comp("Canvas", sortingOrder=order),
                      comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720], matchWidthOrHeight=0.5)],
               children, active=active)


def text(name, s, pos=(0, 0), size=(600, 60), font=24, colour=(1, 1, 1, 1), align=4, stretch=False, extra=None, **kw):
    comps = [rect(pos, size, stretch=stretch), comp("Text", text=s, fontSize=font, alignment=align, color=list(colour),
                                                      raycastTarget=False)]
    return obj(name, comps + (extra or []), **kw)


def image(name, colour, pos=(0, 0), size=(100, 100), stretch=False, sprite=None, extra=None, children=None, **kw):
    f = {"color": list(colour)}
    if sprite:
        f["sprite"] = sprite
    return obj(name, [rect(pos, size, stretch=stretch), comp("Image", **f)] + (extra or []), children, **kw)


def button(name, label, pos, size, on_click, colour=(0.1, 0.1, 0.12, 0.9), label_colour=(1, 1, 1, 1), **kw):
    return image(name, colour, pos, size, extra=[comp("Button", onClick=on_click)],
                 children=[text("Label", label, size=size, font=20, colour=label_colour, stretch=True)], **kw)


# ------------------------------------------------------------------ split_29: the robot dance
ARRIVAL = [1586.4, 0.64241, 80]
ROOT = [1586.4, 1.0, 88]  # the dancers stand at local y -1, on the floor
GLOW = {(0, 0), (4, 0), (0, 4), (4, 4), (2, 2)}  # a few lit tiles on the dark floor


def dance_robot(i, at):
    body = "materials/robot_body" if i < 16 else "materials/robot_dark"
    puff = node("Puff", (0, 1.5, 0), comps=[comp(
        "ParticleSystem", playOnAwake=False, looping=False, duration=0.6, burstCount=40, emissionRate=0,
        startLifetime=[0.4, 0.9], startSpeed=[2, 5], startSize=[0.3, 0.8], startColor=[[1, 1, 1, 1], [0.7, 0.8, 1, 1]],
        shape="Sphere", shapeRadius=0.6, endColor=[1, 1, 1, 0], endSizeScale=2.5, drag=2,
        material="materials/rewind_glitch")])
    arm = lambda side, x, z: node(side + "Shoulder", (x, 0.2, 0), rot=(0, 0, z), children=[
        prim("Upper", "Capsule", (x * 0.6, 0, 0), (0.25, 0.35, 0.25), body, rot=(0, 0, 90), skinned=True),
        node(side + "ForeArm", (x * 1.2, 0, 0), children=[
            prim("Lower", "Capsule", (x * 0.5, 0, 0), (0.2, 0.3, 0.2), "materials/robot_dark", rot=(0, 0, 90),
                 skinned=True)])])
    spine = node("Spine0", (0, 1.0, 0), children=[
        prim("Hips", "Cylinder", (0, 0, 0), (0.7, 0.15, 0.7), "materials/robot_dark", skinned=True),
        node("Spine1", (0, 0.5, 0), children=[
            prim("Torso", "Sphere", (0, 0.1, 0), (0.9, 0.8, 0.75), body, skinned=True),
            node("Spine2", (0, 0.6, 0), children=[
                prim("Head", "Sphere", (0, 0.35, 0), (0.6, 0.5, 0.6), body, skinned=True),
                prim("Visor", "Cube", (0, 0.38, 0.25), (0.45, 0.12, 0.12), "materials/robot_eye", skinned=True),
                arm("Left", -0.45, 70), arm("Right", 0.45, -70)])])])
    j = lambda p: ref("RobotDance/Robot%d/%s" % (i, p))
    return node("Robot%d" % i, at, scale=[0.45, 0.45, 0.45], children=[spine, puff], comps=[comp(
        "robotdance", particleSys=ref("RobotDance/Robot%d/Puff" % i), spine0=j("Spine0"), spine1=j("Spine0/Spine1"),
        spine2=j("Spine0/Spine1/Spine2"), leftShoulder=j("Spine0/Spine1/Spine2/LeftShoulder"),
        leftForeArm=j("Spine0/Spine1/Spine2/LeftShoulder/LeftForeArm"),
        rightShoulder=j("Spine0/Spine1/Spine2/RightShoulder"),
        rightForeArm=j("Spine0/Spine1/Spine2/RightShoulder/RightForeArm"))])


def dance_drone(i):
    colour = [[1, 0.2, 0.6, 1], [0.2, 0.9, 1, 1], [1, 0.9, 0.2, 1], [0.5, 1, 0.3, 1], [0.7, 0.3, 1, 1], [1, 0.5, 0.1, 1]][i]
    props = [node("Prop%d" % k, (0.55 * math.cos(k * math.pi / 2 + math.pi / 4), 0.15,
                                 0.55 * math.sin(k * math.pi / 2 + math.pi / 4)),
                  children=[prim("Blade", "Cube", (0, 0, 0), (0.6, 0.03, 0.08), "materials/drone_blade")]) for k in range(4)]
    name = "Drone%d" % i
    return node(name, (0, 90, 0), comps=[comp(
        "DroneDance_script", bladeSpeed=900 + 60 * i, bodySpinSpeed=25 + 10 * i,
        **{"prop%d" % (k + 1): ref("RobotDance/%s/Prop%d" % (name, k)) for k in range(4)})], children=[
        prim("Body", "Sphere", (0, 0, 0), (0.9, 0.4, 0.9), "materials/drone_body"),
        prim("Eye", "Sphere", (0, -0.18, 0), (0.3, 0.3, 0.3), "materials/robot_eye"),
        node("Lamp", (0, -0.6, 0), comps=[comp("Light", type="Point", color=colour, intensity=0, range=14)])] + props)


def split_29():
    robots = []
    for i in range(20):
        ring, k = (0, i) if i < 16 else (1, i - 16)
        n = 16 if ring == 0 else 4
        r = 4.2 if ring == 0 else 1.6
        a = 2 * math.pi * k / n + (0.4 if ring else 0)
        robots.append(dance_robot(i, (r * math.cos(a), -1, r * math.sin(a))))
    turrets = node("TurretGroup", children=[node("Turret%d" % k, (7 * math.cos(k * 1.57), -1, 7 * math.sin(k * 1.57)), children=[
        prim("Base", "Cylinder", (0, 0.4, 0), (0.8, 0.4, 0.8), "materials/hazard_metal"),
        prim("Head", "Cube", (0, 1.1, 0), (0.5, 0.4, 0.9), "materials/hazard_dark"),
        prim("Lens", "Sphere", (0, 1.1, 0.45), (0.25, 0.25, 0.25), "materials/hazard_lens")]) for k in range(4)])
    bots = node("DanceBotGroup", children=[node("Bot%d" % k, (9 * math.cos(k * 0.785 + 0.4), -1, 9 * math.sin(k * 0.785 + 0.4)),
                                                 children=[prim("Body", "Capsule", (0, 0.9, 0), (0.7, 0.9, 0.7), "materials/robot_visor"),
                                                           prim("Eye", "Sphere", (0, 1.5, 0.25), (0.3, 0.2, 0.2), "materials/robot_eye")])
                                            for k in range(8)])
    spinners = [prim("Spinner%d" % k, "Cylinder", (11 * math.cos(k * 1.047), 3, 11 * math.sin(k * 1.047)), (1.6, 0.1, 1.6),
                     "materials/menu_glow_cyan") for k in range(6)]
    for sp in spinners:
        sp["components"].append(comp("Rotate_Obj"))
    root = node("RobotDance", ROOT, comps=[
        comp("CapsuleCollider", isTrigger=True, radius=2.2, height=4),
        comp("RobotDance_parent_script", robotDance_asource=ref("RobotDance/DanceMusic"),
             clockToDream=ref("RobotDance/ClockToDream"), turretGroup=ref("RobotDance/TurretGroup"),
             danceBotGroup=ref("RobotDance/DanceBotGroup"), exitBlock=ref("RobotDance/ExitBlock"),
             nextLevelBlock=ref("RobotDance/NextLevelBlock"))],
        children=[source("DanceMusic", "sounds/story/dance_music"), source("ClockToDream", "sounds/story/clock_to_dream")]
        + robots + [dance_drone(i) for i in range(6)] + [turrets, bots, node("Spinners", children=spinners),
                                                            drones.cube("ExitBlock", [0, 0, -14], [6, 2, 0.5], "materials/play_wall", collider=False),
                                                            drones.cube("NextLevelBlock", [0, 0, 14], [6, 2, 0.5], "materials/play_wall", collider=False)])
    root["children"][-2]["active"] = False
    floors = [drones.floor("DanceFloor%d%d" % (a, b), ROOT[0] - 10 + 10 * a, ROOT[2] - 10 + 10 * b, 10, 10,
                           "materials/hazard_dark") for a in range(3) for b in range(3)]
    floors.append(drones.floor("ArrivalPad", ARRIVAL[0], ARRIVAL[2] - 2, 6, 6, "materials/play_floor_alt"))
    tiles = [prim("Tile%d%d" % (a, b), "Cube", (ROOT[0] - 8 + 4 * a, 0.01, ROOT[2] - 8 + 4 * b), (3.6, 0.02, 3.6),
                  ("materials/menu_glow_red" if a == 2 else "materials/menu_glow_cyan") if (a, b) in GLOW
                  else ("materials/hazard_dark" if (a + b) % 2 else "materials/robot_dark"), static=True)
             for a in range(5) for b in range(5)]
    return {"objects": [node("DanceFloors", children=floors), node("DanceTiles", children=tiles), root]}


def campaign_camera_glitch():
    """The dance's grey glitch lives on the campaign camera, off until the show switches it on."""
    path = os.path.join(ASSETS, "scenes", "CombineTest.json")
    scene = json.load(open(path))
    cam = next(o for o in scene["objects"] if o.get("tag") == "MainCamera")
    cam["components"] = [c for c in cam["components"] if c["type"] not in ("GrayscaleEffect", "Grayscale_glitch")]
    cam["components"] += [comp("GrayscaleEffect", enabled=False, textureRamp="sprites/story/ramp_dance_neon"),
                          comp("Grayscale_glitch", enabled=False, speed=3,
                               textures=["sprites/story/ramp_dance_neon", "sprites/story/ramp_dance_ember"])]
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)


# ------------------------------------------------------------------ Intro
BELT_Y = -72.0


def belt_section(name, x, z, width, riders, path):
    cops = [node("Rider%d" % k, children=[
        prim("Body", "Capsule", (0, 0.5, 0), (0.5, 0.5, 0.5), "materials/police_uniform"),
        prim("Head", "Sphere", (0, 1.2, 0), (0.45, 0.45, 0.45), "materials/police_skin")],
        comps=[comp("Conveyor_cop")], scale=[1 / width, 1, 1 / width]) for k in range(riders)]
    surface = prim("Surface", "Cube", (0, 0.2, 0), (1, 0.4, 1), "materials/story/belt")
    surface["components"].append(comp("Conveyor_Texture"))
    # Rollers: children of the surface, knocked to odd angles at the end of the hold.
    surface["children"] = [prim("Roller%d" % k, "Cylinder", (0, -0.6, -0.45 + 0.1 * k), (0.04, 0.5, 0.08),
                                "materials/hazard_metal", rot=(0, 0, 90)) for k in range(10)]
    riders_node = node("Riders", (0, 0, 0), comps=[comp("Conveyor_child")], children=cops)
    return node(name, (x, BELT_Y, z), scale=[width, 1, width], children=[surface, riders_node])


def intro():
    stop = 728.5
    sections = [belt_section("BeltDrop", 0, 0, 16, 8, "BeltDrop")]
    sections += [belt_section("Belt%d" % k, 540 + 16 * k, 6.8, 10, 4, "Belt%d" % k) for k in range(12)]
    sections.append(belt_section("BeltStop", stop, 6.8, 10, 0, "BeltStop"))
    for s in sections[:1]:
        s["position"] = [0, -22, 0]
    figure = node("FlatFigure", (stop, BELT_Y + 0.45, 6.8), rot=(90, 90, 0), scale=[2.2, 2.2, 2.2],
                  comps=[comp("SpriteRenderer", sprite="sprites/story/flat_figure", color=[1, 1, 1, 1])])
    limb = lambda n, pos, scale: prim(n, "Capsule", pos, scale, "materials/avatar_limb")
    copy_fig = node("LyingCopy", (stop + 0.2, BELT_Y + 0.55, 6.8), rot=(-90, 90, 0), children=[
        prim("Torso", "Capsule", (0, 0, 0), (0.5, 0.55, 0.4), "materials/avatar_limb"),
        node("Neck", (0, 0.55, 0), children=[prim("Head", "Sphere", (0, 0.3, 0), (0.6, 0.6, 0.6), "materials/avatar_face")]),
        node("ShoulderL", (-0.3, 0.35, 0), children=[node("ArmL", children=[limb("Arm", (-0.3, 0, 0), (0.15, 0.3, 0.15))])]),
        node("ShoulderR", (0.3, 0.35, 0), children=[node("ArmR", children=[limb("Arm", (0.3, 0, 0), (0.15, 0.3, 0.15))])]),
        node("UpperLegL", (-0.15, -0.5, 0), children=[node("LowerLegL", (0, -0.3, 0), children=[limb("Leg", (0, -0.2, 0), (0.17, 0.35, 0.17))])]),
        node("UpperLegR", (0.15, -0.5, 0), children=[node("LowerLegR", (0, -0.3, 0), children=[limb("Leg", (0, -0.2, 0), (0.17, 0.35, 0.17))])])],
        comps=[comp("Intro_Tovika_script", **{k: ref("LyingCopy/" + v) for k, v in (
            ("shoulder_l", "ShoulderL"), ("shoulder_r", "ShoulderR"), ("arm_l", "ShoulderL/ArmL"),
            ("arm_r", "ShoulderR/ArmR"), ("neck", "Neck"), ("upperLeg_l", "UpperLegL"), ("upperLeg_r", "UpperLegR"),
            ("lowerLeg_l", "UpperLegL/LowerLegL"), ("lowerLeg_r", "UpperLegR/LowerLegR"))})])
    light = node("BeltLight", (stop, BELT_Y + 6, 6.8), comps=[
        comp("Light", type="Spot", color=[1, 0.85, 0.6, 1], intensity=3, range=30, spotAngle=70), comp("Conveyor_Light")])
    tanks = []
    for k in range(8):
        x = 560 + 22 * k
        for z in (0.5, 13.1):
            bubbles = [node("Bubble%d" % b, comps=[comp("Intro_bubble")], children=[
                prim("Ball", "Sphere", (0, 0, 0), (1, 1, 1), "materials/fx_glass_clear")]) for b in range(10)]
            tanks.append(node("Tank%d_%d" % (k, int(z)), (x, BELT_Y + 1.2, z), scale=[1.6, 1.6, 1.6], children=[
                prim("Glass", "Cylinder", (0, 0.7, 0), (1.4, 1.5, 1.4), "materials/fx_glass")] + bubbles))
    walls = [prim("Wall%d" % s, "Cube", (630, BELT_Y + 3, 6.8 + 9 * s), (240, 8, 0.5), "materials/menu_wall", static=True)
             for s in (-1, 1)]
    walls.append(prim("Roof", "Cube", (0, -30, 0), (60, 0.5, 60), "materials/menu_wall", static=True, active=False))
    walls.append(prim("Pit", "Cube", (0, -25, 0), (40, 0.5, 40), "materials/hazard_dark", static=True))
    walls.append(node("DropLight", (0, -14, 0), comps=[comp("Light", type="Point", color=[1, 0.9, 0.7, 1], intensity=3, range=25)]))
    drones_hum = node("DroneHum", comps=[comp("Intro_drones")], children=[
        source("Drone%d" % k, "sounds/story/intro_drone_%d" % k, loop=True, volume=0.6) for k in range(3)])
    err = canvas("ErrorCanvas", [
        image("Background", (1, 0, 0, 1), stretch=True),
        text("Breach", "", (0, 0), (1200, 680), 18, (1, 1, 1, 1), align=0, stretch=False,
             extra=[comp("Intro_text", text=ref("ErrorCanvas/Breach"), bg_img=ref("ErrorCanvas/Background"),
                         typingSound=ref("ErrorCanvas/Typing"))]),
        source("Typing", "sounds/typing", loop=True)], order=20, active=False)
    skip = canvas("SkipCanvas", [image("Skip", (0, 0, 0, 0), stretch=True, extra=[
        comp("Conveyor_hack_button", intro_text_script=ref("ErrorCanvas/Breach"))])], order=5)
    camera = node("Main Camera", (0, 80, 0), rot=(90, 0, 0), tag="MainCamera", comps=[
        comp("Camera", clearFlags="SolidColor", backgroundColor=[0.02, 0.02, 0.03, 1], fieldOfView=60, farClip=400),
        comp("AudioListener"),
        comp("Intro_Cam", conveyor_light_script=ref("BeltLight"), intro_tovika_script=ref("LyingCopy"),
             errorMsgCanvas=ref("ErrorCanvas"), introTovika_sr=ref("FlatFigure"),
             intro_drone_soundScript=ref("DroneHum"), shadowFlicker_sound=ref("Main Camera/Flicker"),
             cameraRedZoom_sound=ref("Main Camera/RedZoom"), conveyor_hack_button_script=ref("SkipCanvas/Skip"))],
        children=[source("Flicker", "sounds/story/intro_flicker"), source("RedZoom", "sounds/story/intro_red_zoom")])
    sun = node("Sun", (0, 50, 0), rot=(50, 30, 0), tag="DirectionalLight",
               comps=[comp("Light", type="Directional", intensity=0.35, color=[0.8, 0.85, 1, 1])])
    return {"objects": [sun, camera, node("Belts", children=sections), figure, copy_fig, light,
                        node("Tanks", children=tanks), node("Hall", children=walls), drones_hum, err, skip]}


# ------------------------------------------------------------------ scenes with the avatar
def avatar_scene(start, cam_offset=(-10, 10, -10)):
    level = json.load(open(os.path.join(ASSETS, "scenes", "Level_1.json")))
    keep = {"Sun", "Lighting", "Main Camera", "Player", "Ghost", "GhostNow", "CheckpointSys", "AudioFolder", "HUD",
            "DecoyHolder"}
    # No music object of their own: the loading scene removes the music for the ending.
    campaign = json.load(open(os.path.join(ASSETS, "scenes", "CombineTest.json")))
    hud = next(o for o in campaign["objects"] if o["name"] == "HUD")
    objs = [copy.deepcopy(hud if o["name"] == "HUD" else o) for o in level["objects"] if o["name"] in keep]
    for o in objs:
        if o["name"] == "Player":
            o["position"] = list(start)
        if o["name"] == "CheckpointSys":
            o["children"] = [{"name": "Spawn0", "position": list(start)}]
        if o["name"] == "Main Camera":
            o["position"] = [start[0] + cam_offset[0], start[1] + cam_offset[1], start[2] + cam_offset[2]]
    return objs


def walker(name, at, target):
    return node(name, at, comps=[
        comp("NavMeshAgent", speed=2.5, radius=0.3, height=1.2, acceleration=8),
        comp("Animator", controller="animators/credits_walker", applyRootMotion=True),
        comp("credits_tovika", target_obj=ref(target))], children=[
        prim("Torso", "Capsule", (0, 0.75, 0), (0.45, 0.4, 0.35), "materials/avatar_limb"),
        prim("Head", "Sphere", (0, 1.35, 0), (0.5, 0.5, 0.5), "materials/avatar_face"),
        node("LegL", (-0.12, 0.4, 0), children=[prim("Leg", "Capsule", (0, -0.2, 0), (0.14, 0.22, 0.14), "materials/avatar_limb")]),
        node("LegR", (0.12, 0.4, 0), children=[prim("Leg", "Capsule", (0, -0.2, 0), (0.14, 0.22, 0.14), "materials/avatar_limb")])])


def ending():
    start = [0, 0.3, -14]
    objs = avatar_scene(start)
    floors = [drones.floor("Floor%d" % k, 0, -15 + 10 * k, 12, 10) for k in range(4)]
    walls = [drones.wall("WallW", [-6.25, 0.75, 0], [0.5, 1.5, 40]), drones.wall("WallE", [6.25, 0.75, 0], [0.5, 1.5, 40])]
    monitors = []
    for k in range(6):
        side = -1 if k % 2 == 0 else 1
        z = -12 + 7 * (k // 2)
        monitors.append(node("Monitor%d" % k, (side * 5.2, 1.6, z), rot=(0, -90 * side, 0), comps=[comp("Pre_end_monitors")],
                             children=[prim("Screen", "Cube", (0, 0, -0.06), (1.6, 1.6, 0.02), "materials/terminal_screen"),
                                       prim("Frame", "Cube", (0, 0, 0), (1.8, 1.8, 0.1), "materials/hazard_dark"),
                                       prim("Stand", "Cube", (0, -1.1, 0), (0.2, 0.8, 0.2), "materials/hazard_dark")]))
    sign = node("FreedomSign", (0, 4.2, 16), children=[
        prim("Board", "Cube", (0, 0, 0.1), (7, 1.6, 0.1), "materials/hazard_dark"),
        node("Words", (0, 0, -0.02), comps=[
            comp("TextMesh", text="FREEDOM", characterSize=0.25, fontSize=48, anchor=4, color=[1, 0.95, 0.85, 1]),
            comp("freedom_script", textFile="text/freedom_lines")])])
    area = node("EndingArea", (0, 1, 16), comps=[
        comp("BoxCollider", isTrigger=True, size=[10, 3, 2]),
        comp("Ending_Fade", whiteImg=ref("EndCanvas/White"), endCredits=ref("EndCanvas/CreditsPicture"),
             end_exit=ref("EndCanvas/Exit"), bloom_comp=ref("Main Camera"))],
        children=[node("Glow", (0, 1.5, 0), comps=[comp("Light", type="Point", color=[1, 1, 0.95, 1], intensity=4, range=14)]),
                  prim("Door", "Cube", (0, 0.5, 1), (4, 3.2, 0.1), "materials/menu_glow_amber")])
    web = button("Web", "WEBSITE", (220, 0), (180, 50), [call("EndCanvas/Exit/Web", "Credits_Page_script", "OpenWebsite")])
    web["components"].append(comp("Credits_Page_script"))
    exit_b = button("Exit", "EXIT", (-110, -300), (180, 50), [], active=False)  # Ending_Fade binds its click
    exit_b["children"].append(web)  # the web button comes with the exit button
    end_canvas = canvas("EndCanvas", [
        image("White", (1, 1, 1, 0), stretch=True, active=False),
        image("CreditsPicture", (1, 1, 1, 0), (0, 30), (768, 432), sprite="sprites/story/credits", active=False),
        exit_b], order=30)
    # Reaching the ending marks the game as finished.
    done = node("GameFinished", comps=[comp("End_level_script")])
    return {"objects": objs + [node("Floors", children=floors), node("Walls", children=walls),
                               node("Monitors", children=monitors), sign, area, end_canvas, done]}


def snow():
    start = [0, 0.3, -10]
    objs = avatar_scene(start)
    floor = drones.floor("SnowFloor", 0, 0, 24, 30, "materials/menu_floor")
    floor["children"][0]["components"].append(comp("Credits_snowFloor_script", mr=ref("SnowFloor/Tile")))
    flakes = [prim("Flake%d" % k, "Sphere", (rng.uniform(-11, 11), rng.uniform(0.5, 6), rng.uniform(-14, 14)),
                   (0.08, 0.08, 0.08), "materials/fx_star") for k in range(60)]
    end = node("EndPoint", (0, 0.3, 12), children=[prim("Marker", "Cylinder", (0, -0.25, 0), (1.2, 0.05, 1.2), "materials/menu_glow_amber")])
    target = node("WalkerTarget", (3, 0.3, 12))
    fade = canvas("FadeCanvas", [image("EndWhite", (1, 1, 1, 1), stretch=True)], order=40)
    fade["components"].append(comp("SnowLevel_FadeInOut", endWhite=ref("FadeCanvas/EndWhite"), endPosObj=ref("EndPoint")))
    return {"objects": objs + [floor, node("Snow", children=flakes), end, target, walker("Walker", (3, 0.3, -12), "WalkerTarget"), fade]}


def credits_scene():
    comps_text = ["Credits/Page/Words"]
    page = image("Page", (1, 1, 1, 1), stretch=True, children=[
        text("Words", "A GAME ABOUT GETTING OUT\n\nmade with care by a small studio\n\n\nTAP TO GO ON", (0, 40), (1000, 320),
             28, (0, 0, 0, 0))])
    form = [
        text("Prompt", "LEAVE A FEW WORDS FOR THE MAKER", (0, 150), (900, 50), 26, (0, 0, 0, 1), active=False),
        image("Field", (0.92, 0.92, 0.92, 1), (0, 60), (700, 90), extra=[
            comp("InputField", textComponent=ref("Credits/Field/Text"), characterLimit=500, lineType=2)],
            children=[text("Text", "", (0, 0), (680, 80), 20, (0, 0, 0, 1), align=0, stretch=True)], active=False),
        button("Submit", "SEND", (0, -40), (200, 54), [call("Credits", "EndingCredits", "SendTyped")], active=False),
        text("Status", "", (0, -110), (900, 40), 20, (0.2, 0.2, 0.2, 1), active=False)]
    exit_b = button("Exit", "EXIT", (0, -300), (180, 50), [call("Credits", "EndingCredits", "ExitToMain")])
    c = canvas("Credits", [page] + form + [exit_b], order=10)
    c["components"].append(comp("EndingCredits", textComps=[ref(p) for p in comps_text], textFile="text/credits",
                                wordsOfEncouragement=[ref("Credits/" + n) for n in ("Prompt", "Field", "Submit", "Status")],
                                inputField=ref("Credits/Field"), submitButton=ref("Credits/Submit"),
                                onlineStateMsg=ref("Credits/Status")))
    cam = node("Main Camera", (0, 1, -10), tag="MainCamera", comps=[comp("Camera", clearFlags="SolidColor", backgroundColor=[1, 1, 1, 1]),
                                                                   comp("AudioListener")])
    return {"objects": [cam, c]}


def error_screen():
    c = canvas("Crash", [
        image("Black", (0, 0, 0, 1), stretch=True),
        text("Log", "", (0, 120), (1200, 420), 16, (0.85, 0.85, 0.85, 1), align=0),
        text("Reboot", "", (0, -230), (1200, 90), 22, (1, 1, 1, 1), align=3)], order=10)
    c["components"].append(comp("ErrorScreen_script", bulk_errorMessage=ref("Crash/Log"), reboot_message=ref("Crash/Reboot")))
    cam = node("Main Camera", (0, 1, -10), tag="MainCamera", comps=[comp("Camera", clearFlags="SolidColor", backgroundColor=[0, 0, 0, 1]),
                                                                   comp("AudioListener")])
    return {"objects": [cam, c]}


# ------------------------------------------------------------------ split_0: prologue and narration
def prologue_into_split_0():
    path = os.path.join(ASSETS, "scenes", "split_0.json")
    scene = json.load(open(path))
    mine = ("PrologueSwitch", "Prologue", "Narration")
    objs = [o for o in scene["objects"] if o["name"] not in mine]
    # A ring of twelve dots around the centre dot, on the prologue camera's screen.
    dots = [node("dot_centre", comps=[comp("LineRenderer", startWidth=0.01, endWidth=0.01,
                                           material="materials/LineMaterial_Glow"),
                                      comp("metatron", cam=ref("Prologue/StartCam"), distance=0)],
                 children=[node("Pulse", comps=[comp("SpriteRenderer", sprite="sprites/story/dot", color=[0.5, 0.5, 0.5, 1])],
                                scale=[4.5, 4.5, 1])])]
    for k in range(12):
        ring = 90 if k % 2 == 0 else 150
        dots.append(node("dot%d" % k, scale=[0.08, 0.08, 0.08], comps=[
            comp("LineRenderer", startWidth=0.01, endWidth=0.01, material="materials/LineMaterial_Glow"),
            comp("metatron", cam=ref("Prologue/StartCam"), distance=ring, angle=30 * k)],
            children=[prim("Ball", "Sphere", (0, 0, 0), (1, 1, 1), "materials/fx_star")]))
    dots[0]["scale"] = [0.05, 0.05, 0.05]
    prologue = node("Prologue", (0, 60, -40), comps=[comp("start_script", startCam=ref("Prologue/StartCam"),
                                                         playableFolder=ref("Narration"))], children=[
        node("StartCam", (0, 0, -10), comps=[
            comp("Camera", clearFlags="SolidColor", backgroundColor=[0, 0, 0, 1], depth=5, fieldOfView=60),
            comp("GrayscaleEffect", enabled=False, textureRamp="sprites/fx/ramp_night")]),
        node("Metatron", comps=[comp("MetatronParent", transitionMultiplier=60, phase1=ref("Prologue/Metatron/Phase1"),
                                     phase2=ref("Prologue/Metatron/Phase2"), phase2_extra=ref("Prologue/Metatron/Phase2Extra"),
                                     phase3=ref("Prologue/Metatron/Phase3"), clone=ref("Prologue/AvatarCopy"),
                                     camera=ref("Prologue/StartCam"))],
             children=dots + [source("Phase1", "sounds/story/prologue_gather"), source("Phase2", "sounds/story/prologue_complete"),
                              source("Phase2Extra", "sounds/story/prologue_complete_low"), source("Phase3", "sounds/story/prologue_grey")]),
        node("AvatarCopy", (0, -6, 0), children=[
            prim("Body", "Capsule", (0, 0, 0), (0.5, 0.6, 0.5), "materials/play_avatar_normal"),
            prim("Head", "Sphere", (0, 0.75, 0), (0.55, 0.55, 0.55), "materials/avatar_face")])], active=False)
    # The narrator's face: a small head whose mouth chatters beside the first room (its parts sit
    # at the model's own units, so the head is scaled down).
    lid = lambda n, pos: prim(n, "Cube", pos, (3.2, 0.6, 0.4), "materials/robot_dark")
    face = node("Face", (3.5, 2.2, 7), comps=[comp("AudioSource", playOnAwake=False),
                                             comp("FaceMovement", mouthLow=ref("Narration/Face/MouthLow"),
                                                  mouthHigh=ref("Narration/Face/MouthHigh"),
                                                  eyeLHigh=ref("Narration/Face/EyeLHigh"), eyeLLow=ref("Narration/Face/EyeLLow"),
                                                  eyeRHigh=ref("Narration/Face/EyeRHigh"), eyeRLow=ref("Narration/Face/EyeRLow"),
                                                  aud=ref("Narration/Face"))],
                children=[prim("Head", "Sphere", (-7.5, 0, -3), (14, 14, 6), "materials/avatar_face"),
                          prim("MouthHigh", "Cube", (-7.5, -3, -6.2), (5, 0.8, 0.4), "materials/robot_dark"),
                          prim("MouthLow", "Cube", (-7.5, -4.5, -6.2), (5, 0.8, 0.4), "materials/robot_dark"),
                          lid("EyeLHigh", (-8.980788, 0, -6.2)), lid("EyeLLow", (-8.876785, -3.038762, -6.2)),
                          lid("EyeRHigh", (-6.291748, 0.61455, -6.739602)), lid("EyeRLow", (-5.66086, -2.311, -6.781641))])
    face["scale"] = [0.1, 0.1, 0.1]
    narration = node("Narration", active=False, children=[canvas("NarrationCanvas", [
        text("Words", "", (0, -250), (1100, 80), 26, (1, 1, 1, 1), extra=[comp("First_level_tovika_text")]),
        text("Installing", "INSTALLING...", (-470, 215), (300, 30), 16, (0.6, 1, 0.7, 0.8), align=3,
             extra=[comp("InstallingText")])], order=4), face])
    switch = node("PrologueSwitch", comps=[comp("Tutorial_Level_script", StartFolder=ref("Prologue"), PlayableFolder=ref("Narration"))])
    # Before the jail, which tools/scenes/make_drone_scenes.py keeps last.
    at = next((i for i, o in enumerate(objs) if o["name"].startswith("Jail_") or o["name"] == "Scene_Jail"), len(objs))
    scene["objects"] = objs[:at] + [prologue, narration, switch] + objs[at:]
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)


def main():
    out = lambda n, d: json.dump(d, open(os.path.join(ASSETS, "scenes", n + ".json"), "w"), indent=1)
    out("split_29", split_29())
    out("Intro", intro())
    out("Ending", ending())
    out("snowTest", snow())
    out("Credits", credits_scene())
    out("ErrorScreen", error_screen())
    campaign_camera_glitch()
    prologue_into_split_0()
    # The build list keeps one entry a line: these entries gain their files; "ErrorScreen" goes last.
    path = os.path.join(ASSETS, "build.json")
    lines = open(path).read().split("\n")
    for old, new in (("split_29", "split_29"), ("Intro", "Intro"), ("Ending", "Ending"), ("snowTest", "snowTest"),
                     ("scene_8", "Credits"), ("Credits", "Credits")):
        for i, line in enumerate(lines):
            if line.strip().startswith('{"name": "%s"' % old):
                comma = "," if line.rstrip().endswith(",") else ""
                lines[i] = '    {"name": "%s", "file": "scenes/%s.json"}%s' % (new, new, comma)
    if not any('"ErrorScreen"' in l for l in lines):
        last = max(i for i, l in enumerate(lines) if l.strip().startswith('{"name"'))
        lines[last] = lines[last].rstrip() + ","
        lines.insert(last + 1, '    {"name": "ErrorScreen", "file": "scenes/ErrorScreen.json"}')
    open(path, "w").write("\n".join(lines))


if __name__ == "__main__":
    main()
