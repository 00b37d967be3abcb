#!/usr/bin/env python3
"""Writes the dream scenes that stand on the arrival island (248.553, 0.64241, 181.083), each a
root object there with the dream's controller, a navmeshed floor "Plane" on layer 8 and its set
piece, and the cube puzzle's template that two scenes share:
- Dream_Trainyard: figures walking +x from -100 on their clip's root motion, rails and wagons,
  footsteps, the trigger (its own box among those it switches off), two giant hands (a palm, five
  three-joint fingers, an agent and a reference bar that darts at the avatar), a 12 s walk-in;
- Dream_Graveyard: stones, twitching figures, the TrippyArea with its coffin, hidden lamps and a
  bird, the head-click loop, the into-light sound and a smoke trigger;
- Playground_Dream: swings, a light, six figures (four dim, one "Encouraging", one under
  "Dummy_player"), vines, floor vines, a growing tree, two 40 s tracks;
- Rubik_Dream: six doors on a circle round the root, a zone that wakes the hand and the lamps, the
  puzzle (template "rubik_puzzle": 27 "Cube" blocks on {-1, 0, 1}^3 and nine "PIVOT"s);
- CubeDream: the same puzzle as a scene of its own, with the campaign's avatar, camera and HUD.
Run from anywhere; it rewrites those files and their build-list entries."""
import copy
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
sys.path.insert(0, os.path.join(HERE, "..", "effects"))
import make_decor_showcase as showcase  # noqa: E402  (the showcases' material and node pieces)
import make_drone_scenes  # noqa: E402  (level 1's avatar, camera and HUD, as the memory level takes them)
from make_decor_showcase import mat  # noqa: E402
ASSETS = os.path.join(HERE, "..", "..", "assets")
ISLAND = [248.553, 0.34, 181.083]  # the avatar's origin stands 0.3 above the floor




def glow(r, g, b, a=1.0):
    return mat(r, g, b, a, shader="Unlit/Color" if a >= 1 else "Unlit/Transparent")


def comp(t, enabled=None, **fields):
    c = {"type": t, "fields": fields}
    if enabled is not None:
        c["enabled"] = enabled
    return c


def node(name, pos=(0, 0, 0), comps=None, children=None, rot=None, scale=None, **kw):
    o = showcase.node(name, pos, comps, children, rot, **kw)
    if scale is not None:
        o["scale"] = list(scale) if isinstance(scale, (list, tuple)) else [scale] * 3
    return o


def mesh(name, shape, pos=(0, 0, 0), scale=1, material=None, rot=None, comps=None, children=None, shadows=True, **kw):
    return node(name, pos, [comp("MeshFilter", mesh=shape),
                            comp("MeshRenderer", material=material or mat(0.6, 0.6, 0.6), castShadows=shadows)] +
                (comps or []), children, rot, scale, **kw)


def sound(name, clip, loop=False, play=False, volume=1.0, pos=(0, 0, 0)):
    return node(name, pos, [comp("AudioSource", clip="sounds/" + clip, loop=loop, playOnAwake=play, volume=volume)])


def ref(path):
    return {"ref": path}


def floor(size_x, size_z, material, name="Floor"):
    # Box collider top at local y 0; the navigation mesh bakes it (layer 8).
    return node(name, (0, -0.1, 0), [comp("BoxCollider", size=[size_x, 0.2, size_z])], tag="Plane", layer=8,
                children=[mesh("Tile", "Plane", (0, 0.1, 0), [size_x / 10, 1, size_z / 10], material, shadows=False)])


def smoke(name, pos, colour, rate=30, active=True, radius=3.0):
    o = node(name, pos, [comp("ParticleSystem", looping=True, playOnAwake=True, duration=2, emissionRate=rate,
                              startLifetime=3.5, startSpeed=0.4, startSize=2.2, startColor=colour,
                              endColor=[colour[0], colour[1], colour[2], 0], shape="Sphere", shapeRadius=radius,
                              gravityModifier=-0.02)])
    if not active:
        o["active"] = False
    return o


def btr(root, eject="dream_eject", ambience=None):
    fields = {"DreamEject_sound": ref(root + "/EjectSound")}
    if ambience:
        fields["dream_ambience"] = ref(root + "/DreamAmbience")
    kids = [sound("EjectSound", eject, volume=0.8)]
    if ambience:
        kids.append(sound("DreamAmbience", ambience, loop=True, volume=0.5))
    return comp("backToReality", **fields), kids


# ------------------------------------------------------------------ figures
def walk_clip(length=0.9, forward=0.0, legs=30, arms=25):
    keys = lambda amp, ph: [[t * length / 8, [amp * math.sin(ph + 2 * math.pi * t / 8), 0, 0]] for t in range(9)]
    clip = {"length": length, "loop": True, "tracks": [
        {"path": "LegL", "rotation": keys(legs, 0)}, {"path": "LegR", "rotation": keys(legs, math.pi)},
        {"path": "Hips/Spine/Spine1/Spine2/ArmL", "rotation": keys(arms, math.pi)},
        {"path": "Hips/Spine/Spine1/Spine2/ArmR", "rotation": keys(arms, 0)}]}
    if forward:
        clip["forwardSpeed"] = forward
    return clip


def figure(name, pos, yaw, body, limb=None, comps=None, skinned=False, scale=1.5, animator=None, extra=None,
           head_mat=None, eyes=None):
    """A jointed figure facing its local +z: Hips/Spine/Spine1/Spine2/Neck/Head, two arms on Spine2,
    two legs. `skinned` draws the torso with a skinned renderer of three material slots."""
    limb = limb or body
    seg = lambda n, length, w: mesh("Segment", "Capsule", (0, -length / 2, 0), [w, length / 2, w], limb)
    if skinned:
        torso = node("Torso", (0, 0.05, 0), [comp("SkinnedMeshRenderer", mesh="Capsule", materials=[body, body, body],
                                                   castShadows=True)], scale=[0.42, 0.34, 0.3])
    else:
        torso = mesh("Torso", "Capsule", (0, 0.05, 0), [0.42, 0.34, 0.3], body)
    eyes = eyes or glow(0.9, 0.95, 1.0)
    head = mesh("Head", "Sphere", (0, 0.2, 0), 0.34, head_mat or body, children=[
        mesh("EyeL", "Sphere", (-0.07, 0.03, 0.15), [0.06, 0.08, 0.04], eyes, shadows=False),
        mesh("EyeR", "Sphere", (0.07, 0.03, 0.15), [0.06, 0.08, 0.04], eyes, shadows=False)])
    spine2 = node("Spine2", (0, 0.12, 0), children=[
        node("Neck", (0, 0.12, 0), children=[head]),
        node("ArmL", (-0.24, 0.05, 0), children=[seg("Segment", 0.38, 0.08)]),
        node("ArmR", (0.24, 0.05, 0), children=[seg("Segment", 0.38, 0.08)])])
    hips = node("Hips", (0, 0.48, 0), children=[
        node("Spine", (0, 0.05, 0), children=[node("Spine1", (0, 0.08, 0), children=[torso, spine2])])])
    legs = [node("LegL", (-0.09, 0.48, 0), children=[seg("Segment", 0.46, 0.1)]),
            node("LegR", (0.09, 0.48, 0), children=[seg("Segment", 0.46, 0.1)])]
    c = list(comps or [])
    if animator:
        c.insert(0, animator)
    return node(name, pos, c, [hips] + legs + (extra or []), rot=(0, yaw, 0), scale=scale)


def walker_controller(forward):
    return {"default": "walk", "states": [{"name": "walk", "clip": walk_clip(0.9, forward)}]}


# ------------------------------------------------------------------ giant hands
def giant_hand(name, z, root):
    skin = mat(0.93, 0.86, 0.8, floats={"_Glossiness": 0.2})
    fingers = []
    for k in range(5):
        thumb = k == 0
        x = -1.2 + 0.6 * k
        base = (x, 0, 1.3 if not thumb else 0.2)
        j3 = node("Joint3", (0, 0, 0.75), children=[mesh("Bone", "Capsule", (0, 0, 0.35), [0.32, 0.35, 0.32], skin, rot=(90, 0, 0))])
        j2 = node("Joint2", (0, 0, 0.85), children=[mesh("Bone", "Capsule", (0, 0, 0.4), [0.36, 0.42, 0.36], skin, rot=(90, 0, 0)), j3])
        j1 = node("Joint1", base, rot=(0, -55 if thumb else (k - 2) * 6, 0), children=[
            mesh("Bone", "Capsule", (0, 0, 0.42), [0.4, 0.45, 0.4], skin, rot=(90, 0, 0)), j2])
        fingers.append(node("Finger%d" % k, children=[j1]))
    model = node("Model", (0, 0, 0), [comp("giantHand_script", rangeOfMotion=20)], rot=(0, 90, 0), children=[
        mesh("Palm", "Cube", (0, 0, 0), [3.2, 0.7, 2.8], skin)] + fingers)
    reference = node("Reference", (0, -0.076, -1), [
        comp("BoxCollider", size=[0.8, 3.0, 26.0]), comp("RigidBody", isKinematic=True, useGravity=False),
        comp("Hand_reference_script", b_t_r_script=ref(root), playerWalksIn_audio=ref(root + "/WalkInSound"))], children=[
        mesh("Shine", "Cube", (0, -1.35, 0), [0.25, 0.05, 26.0], glow(1.0, 0.55, 0.75, 0.9), shadows=False)])
    return node(name, (-30, 2.2, z), [
        comp("NavMeshAgent", speed=5, acceleration=8, radius=1.5, height=2, baseOffset=2.2, updateRotation=False),
        comp("hand_parent_script", hand_reference=ref("%s/GiantHands/%s/Reference" % (root.split("/")[0], name)),
             followPlayer=False)], [model, reference])


# ------------------------------------------------------------------ scenes
def trainyard():
    R = "TrainyardDream"
    control, kids = btr(R, ambience="dream_trainyard_ambience")
    rail = mat(0.35, 0.33, 0.32, floats={"_Glossiness": 0.6})
    wood = mat(0.28, 0.2, 0.16)
    tracks = []
    for zc in (-9, 9):
        tracks += [mesh("Rail", "Cube", (0, 0.08, zc - 0.7), [230, 0.12, 0.12], rail),
                   mesh("Rail", "Cube", (0, 0.08, zc + 0.7), [230, 0.12, 0.12], rail)]
        tracks += [mesh("Sleeper", "Cube", (x, 0.02, zc), [0.35, 0.06, 2.0], wood, shadows=False) for x in range(-110, 111, 2)]
    wagons = [mesh("Wagon%d" % i, "Cube", (x, 1.5, 9), [9, 2.6, 2.6], mat(0.25, 0.32, 0.42), children=[
        mesh("Window", "Cube", (0, 0.25, -0.51), [0.8, 0.25, 0.02], glow(0.95, 0.85, 0.55))]) for i, x in enumerate((-40, -29, -18))]
    lamps = [node("Lamp%d" % i, (x, 0, -5), children=[
        mesh("Post", "Cylinder", (0, 2, 0), [0.12, 2, 0.12], rail),
        mesh("Bulb", "Sphere", (0, 4.1, 0), 0.35, glow(1.0, 0.8, 0.5)),
        node("Glow", (0, 4, 0), [comp("Light", type="Point", color=[1, 0.75, 0.45], intensity=1.2, range=9)])])
        for i, x in enumerate(range(-24, 25, 12))]
    walkers = []
    grey = [mat(0.55, 0.6, 0.7), mat(0.45, 0.47, 0.55), mat(0.62, 0.58, 0.55)]
    for i in range(10):
        lane = (-5.5, -3, 3, 5.5)[i % 4]
        walkers.append(figure("Walker%d" % i, (-57 + i * 6.0, 0, lane), 90, grey[i % 3],
                              comps=[comp("trainyard_tovika")],
                              animator=comp("Animator", controller=walker_controller(1.0 + 0.08 * (i % 3)),
                                            applyRootMotion=True)))
    trigger = node("SmokeGlitchTrigger", (7, 1.2, 0), [
        comp("BoxCollider", isTrigger=True, size=[1.5, 2.5, 22]),
        comp("trainYard_smokeGlitch",
             activateObjects=[ref(R + "/GiantHands/HandA"), ref(R + "/GiantHands/HandB"), ref(R + "/YardSmoke")],
             disableBoxColliders=[ref(R + "/SmokeGlitchTrigger")],
             train_player_walksInt_sound=ref(R + "/WalkInSound"),
             footsteps_script=ref(R + "/Footsteps"))],
        children=[mesh("Marker", "Cube", (0, -1.18, 0), [1.5, 0.02, 22], glow(0.4, 0.9, 1.0, 0.12), shadows=False)])
    footsteps = node("Footsteps", (0, 0.5, 0), [
        comp("AudioSource", playOnAwake=False, volume=0.5),
        comp("Trainyard_Footsteps", footsteps_time=0.55, footstep_clips=["sounds/dream_step_1", "sounds/dream_step_2"])])
    root = node(R, ISLAND, [control], kids + [
        floor(240, 40, mat(0.2, 0.21, 0.24)),
        node("Tracks", children=tracks), node("Wagons", children=wagons), node("Lamps", children=lamps),
        node("Figures", children=walkers), trigger, footsteps,
        sound("WalkInSound", "dream_walk_in", volume=0.9),
        smoke("YardSmoke", (0, 0.5, 0), [0.8, 0.75, 0.85, 0.25], rate=40, radius=8),
        node("GiantHands", children=[giant_hand("HandA", -3.5, R), giant_hand("HandB", 4.0, R)]),
    ])
    return {"objects": [root]}


def graveyard():
    R = "GraveyardDream"
    control, kids = btr(R, ambience="dream_graveyard_ambience")
    stone = mat(0.42, 0.43, 0.45, floats={"_Glossiness": 0.1})
    pale = mat(0.75, 0.78, 0.82)
    stones = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        rr = 15 + 3 * (i % 3)
        stones.append(mesh("Stone%d" % i, "Cube", (rr * math.cos(a), 0.6, rr * math.sin(a)), [0.8, 1.2, 0.25], stone,
                           rot=(0, -math.degrees(a) + 90, (i % 5 - 2) * 4)))
    figures = []
    for i in range(6):
        a = 2 * math.pi * i / 6 + 0.4
        p = (11 * math.cos(a), 0, 4 + 11 * math.sin(a))
        yaw = math.degrees(math.atan2(-p[0], 4 - p[2]))
        path = "%s/Figures/GraveFigure%d/Hips/Spine" % (R, i)
        figures.append(figure("GraveFigure%d" % i, p, yaw, pale, comps=[comp(
            "graveyard_tovika", neckJoint_obj=ref(path + "/Spine1/Spine2/Neck"), spine2_obj=ref(path + "/Spine1/Spine2"),
            spine1_obj=ref(path + "/Spine1"), spine_obj=ref(path))]))
    area = node("TrippyArea", (0, 0, 9), [
        comp("BoxCollider", isTrigger=True, size=[6, 3, 6], center=[0, 1.5, 0]),
        comp("TrippyArea", child_trigger=ref(R + "/TrippyArea/Coffin"), smoke=ref(R + "/TrippyArea/GraveSmoke"),
             graveStone_obj=ref(R + "/GraveStone"), intoLight_audio=ref(R + "/IntoLight"),
             headClick_script=ref(R + "/HeadClicks"), smoke_glitch_boxCol_disable=[ref(R + "/SmokeTrigger")],
             backToReality_script=ref(R))], children=[
        mesh("Coffin", "Cube", (0, 0.9, 0), [1.2, 0.6, 2.6], mat(0.3, 0.18, 0.12), children=[
            mesh("Lid", "Cube", (0, 0.55, 0), [1.05, 0.1, 1.02], mat(0.4, 0.26, 0.16)),
            node("Light", (0, 2, 0), [comp("Light", type="Point", color=[1, 0.95, 0.8], intensity=3, range=7)])]),
        smoke("GraveSmoke", (0, 0.5, 0), [0.75, 0.8, 0.9, 0.35], rate=50, radius=6),
        node("Candles", children=[node("Candle%d" % k, (3 * math.cos(k * 1.26), 0, 3 * math.sin(k * 1.26)), children=[
            mesh("Wax", "Cylinder", (0, 0.3, 0), [0.15, 0.3, 0.15], pale),
            mesh("Flame", "Sphere", (0, 0.68, 0), [0.1, 0.16, 0.1], glow(1, 0.7, 0.3), shadows=False)]) for k in range(5)]),
        node("HiddenStones", children=[mesh("Crooked%d" % k, "Cube", (-4 + 2 * k, 0.9, 4), [0.7, 1.8, 0.25], stone,
                                            rot=(0, 0, (k - 2) * 9)) for k in range(5)]),
        node("bird", (0, 4, -2), [comp("bird_script")], children=[
            mesh("Body", "Sphere", (0, 0, 0), [0.5, 0.35, 0.8], mat(0.1, 0.1, 0.12)),
            mesh("WingL", "Cube", (-0.5, 0.05, 0), [0.8, 0.04, 0.4], mat(0.1, 0.1, 0.12)),
            mesh("WingR", "Cube", (0.5, 0.05, 0), [0.8, 0.04, 0.4], mat(0.1, 0.1, 0.12))]),
    ])
    smoke_trigger = node("SmokeTrigger", (0, 1.2, -7), [
        comp("BoxCollider", isTrigger=True, size=[10, 2.5, 1.5]),
        comp("smoke_and_glitch", particleSys=ref(R + "/SmokeTrigger/Smoke"), teleport_destination=[0, -0.9, 12],
             graveyard=True, trippyArea_script=ref(R + "/TrippyArea"))], children=[
        smoke("Smoke", (0, -0.7, 0), [0.7, 0.75, 0.8, 0.4], rate=40, radius=4),
        mesh("Marker", "Cube", (0, -1.18, 0), [10, 0.02, 1.5], glow(0.6, 0.7, 1.0, 0.12), shadows=False)])
    head = node("HeadClicks", (0, 1, 4), [
        comp("AudioSource", clip="sounds/dream_head_click", loop=True, playOnAwake=True, volume=0.6),
        comp("Graveyard_headclick", postImpact="sounds/dream_post_impact")])
    root = node(R, ISLAND, [control], kids + [
        floor(60, 60, mat(0.14, 0.17, 0.15)),
        node("Stones", children=stones),
        mesh("GraveStone", "Cube", (0, 1.1, 11.8), [1.6, 2.2, 0.35], stone, children=[
            mesh("Cross", "Cube", (0, 0.2, -0.6), [0.6, 0.08, 0.1], pale)]),
        node("Figures", children=figures), area, smoke_trigger, head,
        sound("IntoLight", "dream_into_light"),
        node("Moon", (0, 14, 20), [comp("Light", type="Point", color=[0.6, 0.7, 1.0], intensity=1.5, range=40)]),
    ])
    return {"objects": [root]}


def proc_tree():
    show = json.load(open(os.path.join(ASSETS, "scenes", "ProcGeoShowcase.json")))
    tree = copy.deepcopy(next(o for o in show["objects"] if o["name"] == "Tree"))
    tree["name"] = "GrowingTree"
    tree["position"] = [-9, 0, 8]
    return tree


def playground():
    R = "PlaygroundDream"
    control, kids = btr(R)
    steel = mat(0.35, 0.38, 0.45, floats={"_Glossiness": 0.6})
    swings = []
    for i, x in enumerate([-1.2, 1.2]):
        swings.append(node("Swing%d" % i, (x, 3.4, 0), [comp("SwingScript")], children=[
            mesh("ChainL", "Cube", (-0.38, -1.3, 0), [0.03, 2.6, 0.03], steel),
            mesh("ChainR", "Cube", (0.38, -1.3, 0), [0.03, 2.6, 0.03], steel),
            mesh("Seat", "Cube", (0, -2.6, 0), [0.95, 0.08, 0.4], mat(0.85, 0.35, 0.25))]))
    swing_set = node("SwingSet", (5, 0, 7), [
        comp("AudioSource", clip="sounds/swing_creak", loop=True, playOnAwake=True, volume=0.5)], children=[
        mesh("Bar", "Cube", (0, 3.4, 0), [4.4, 0.12, 0.12], steel),
        mesh("LegL", "Cube", (-2.2, 1.7, 0), [0.12, 3.4, 0.12], steel),
        mesh("LegR", "Cube", (2.2, 1.7, 0), [0.12, 3.4, 0.12], steel)] + swings, rot=(0, 0, 0))
    slide = node("Slide", (-6, 0, -4), children=[
        mesh("Ramp", "Cube", (0, 1.2, 0), [1.2, 0.1, 4.2], mat(0.9, 0.75, 0.2), rot=(-32, 0, 0)),
        mesh("Ladder", "Cube", (0, 1.1, -1.9), [1.2, 2.2, 0.1], steel)])
    bright = mat(0.95, 0.85, 0.7)

    def jerker(name, pos, yaw, material, sound_clip=None, limb=None, **kw):
        return figure(name, pos, yaw, material, limb=limb, skinned=True, comps=[
            comp("AudioSource", clip="sounds/" + (sound_clip or "dream_figure_cry"), playOnAwake=False, volume=0.6),
            comp("Limb_Jerking_script", jerkingLimbs=[])], scale=1.4, **kw)

    def limbs(path):
        return [ref(path + "/Hips/Spine/Spine1/Spine2/ArmL"), ref(path + "/Hips/Spine/Spine1/Spine2/ArmR"),
                ref(path + "/Hips/Spine/Spine1/Spine2/Neck"), ref(path + "/LegL"), ref(path + "/LegR")]

    figures = []
    for i, (p, yaw) in enumerate((((6, 0, -4), -40), ((-4, 0, 6), 150), ((9, 0, 2), -100), ((-8, 0, 2), 80))):
        # Only the torso takes the dim tint and lights up: the head and limbs stay dark, the eyes
        # a faint cyan, so a dim figure is dim all over.
        dark = mat(0.05, 0.055, 0.07)
        f = jerker("Figure%d" % i, p, yaw, bright, limb=dark, head_mat=dark, eyes=glow(0, 0.12, 0.18))
        f["components"][-1]["fields"]["jerkingLimbs"] = limbs("%s/Figures/Figure%d" % (R, i))
        figures.append(f)
    enc = jerker("Figure_Encouraging", (0, 0, 10), 180, mat(0.55, 0.9, 0.6))
    enc["components"][-1]["fields"]["jerkingLimbs"] = limbs(R + "/Figures/Figure_Encouraging")
    figures.append(enc)
    dummy = jerker("Figure_Dummy", (0, 0, 0), 0, mat(0.9, 0.5, 0.55))
    dummy["components"][-1]["fields"]["jerkingLimbs"] = limbs(R + "/Figures/Dummy_player/Figure_Dummy")
    figures.append(node("Dummy_player", (-3, 0, -8), children=[dummy]))
    vines = [mesh("VinePost%d" % k, "Cylinder", p, [0.9, 2.2, 0.9], mat(0.3, 0.3, 0.32), comps=[comp("PickRandomPointOnMesh")],
                  children=[node("Vine", scale=[0.3, 0.3, 0.3], comps=[
                      comp("TubeRenderer", material="materials/fx_vine", sides=8), comp("GrowVinesOnMesh")])])
             for k, p in enumerate(((-3, 2.2, 3), (3, 2.2, -3), (8, 2.2, 8)))]
    floor_vines = [node("FloorVine%d" % k, (x, 0.05, z), scale=[0.3, 0.3, 0.3], comps=[
        comp("TubeRenderer", material="materials/fx_vine", sides=8), comp("FloorVines")])
        for k, (x, z) in enumerate(((-6, -6), (6, -7), (-7, 6), (7, 5), (0, -11)))]
    groups = [node("CirclingFigures", children=[figure("Circler%d" % k, (3 * math.cos(k * 2.1), 0, 3 * math.sin(k * 2.1)),
                                                          k * 120, bright, scale=1.2) for k in range(3)]),
              node("RunningFigures", children=[figure("Runner%d" % k, (-10 + 4 * k, 0, -12), 90, bright, scale=1.2)
                                               for k in range(3)])]
    ws = comp("Playground_WholeScript", growingTree=ref(R + "/GrowingTree"),
              normal_playgroundTovikas=[ref("%s/Figures/Figure%d" % (R, i)) for i in range(4)] +
              [ref(R + "/Figures/Figure_Encouraging")],
              circlingTovikas_folder=ref(R + "/CirclingFigures"), runningTovikas_folder=ref(R + "/RunningFigures"),
              impact_asource=ref(R + "/Impact"), ambiences=[ref(R + "/TrackA"), ref(R + "/TrackB")])
    root = node(R, ISLAND, [control, ws], kids + [
        node("PlaygroundLight", (0, 9, 0), [comp("Light", type="Point", color=[0.85, 0.9, 1.0], intensity=1.6, range=30)]),
        floor(40, 40, mat(0.13, 0.12, 0.11)),
        swing_set, slide, node("Figures", children=figures), node("Vines", children=vines),
        node("FloorVines", children=floor_vines), proc_tree(), sound("Impact", "dream_impact"),
        sound("TrackA", "dream_track_a", volume=0.5), sound("TrackB", "dream_track_b", volume=0.5)] + groups)
    return {"objects": [root]}


def rubik_puzzle():
    colours = [mat(0.9, 0.2, 0.2), mat(0.95, 0.55, 0.1), mat(0.95, 0.9, 0.2), mat(0.2, 0.7, 0.3), mat(0.2, 0.4, 0.9),
               mat(0.92, 0.92, 0.92)]
    blocks = []
    for x in (-1, 0, 1):
        for y in (-1, 0, 1):
            for z in (-1, 0, 1):
                c = colours[((x + 1) * 9 + (y + 1) * 3 + (z + 1)) % 6]
                blocks.append(mesh("Cube_%d_%d_%d" % (x + 1, y + 1, z + 1), "Cube", (x, y, z), 0.94, c))
    pivots = [node("PIVOT_%s%d" % ("xyz"[k // 3], k % 3)) for k in range(9)]
    return {"name": "RubikPuzzle", "children": [
        node("Cube", (0, 0, 0), [comp("RubikScript")], blocks + pivots, scale=1.6),
        sound("SpinSound", "dream_spin", loop=True, play=True, volume=1.0),
        node("CubeLight", (0, 3.5, -3), [comp("Light", type="Point", color=[1, 0.95, 0.9], intensity=2.2, range=14)])]}


# The scene root stands each door 1.07 above the floor; its model and trigger reach down by as
# much, so the door stands on the floor and the avatar walks into its trigger.
DOOR_LIFT = 1.07


def door(i, root):
    y = lambda h: round(h - DOOR_LIFT, 4)
    frame = mat(0.85, 0.82, 0.78)
    leaf = mat(0.55, 0.25, 0.3)
    parts = [mesh("PostL", "Cube", (-0.65, y(1.2), 0), [0.15, 2.4, 0.2], frame),
             mesh("PostR", "Cube", (0.65, y(1.2), 0), [0.15, 2.4, 0.2], frame),
             mesh("Lintel", "Cube", (0, y(2.45), 0), [1.45, 0.15, 0.2], frame),
             mesh("Step", "Cube", (0, y(0.03), 0), [1.5, 0.06, 0.6], frame),
             mesh("Dark", "Cube", (0, y(1.2), 0.05), [1.15, 2.3, 0.02], glow(0.02, 0.02, 0.05)),
             mesh("Number", "Sphere", (0, y(2.45), -0.12), 0.12, glow(1, 0.85, 0.5), shadows=False),
             node("Lamp", (0, y(2.2), -0.6), [comp("Light", type="Point", color=[1, 0.8, 0.6], intensity=0.8, range=4)])]
    # The leaf is turned within the hinge so that the hinge's closed turn (-137.2) shuts it.
    hinge = node("Hinge", (-0.58, y(0), 0), rot=(0, -137.2, 0), children=[node("Leaf", rot=(0, 137.2, 0), children=[
        mesh("Panel", "Cube", (0.57, 1.2, 0), [1.12, 2.28, 0.08], leaf),
        mesh("Knob", "Sphere", (0.98, 1.15, -0.07), 0.1, frame)])])
    return node("Door%d" % i, comps=[
        comp("BoxCollider", isTrigger=True, size=[1.1, 2.2, 0.8], center=[0, y(1.1), 0]),
        comp("Dream_Door", doorAppear=ref(root + "/AppearChime"), rubik_eject=ref(root + "/EjectSound"),
             rubikSpinningSound=ref(root + "/Puzzle/SpinSound"))],
        children=parts + [hinge, sound("OpenSound", "dream_door_open", volume=0.7),
                          sound("CloseSound", "dream_door_close", volume=0.7)])


def rubik_dream():
    R = "RubikDream"
    hand_skin = mat(0.93, 0.86, 0.8)
    hand = node("CubeHand", (0, 0.2, 0), [comp("Rubik_hand")], children=[
        mesh("Palm", "Cube", (0, 1.2, 0), [2.2, 0.5, 2.0], hand_skin)] + [
        mesh("Finger%d" % k, "Capsule", (-0.8 + 0.4 * k, 2.1, 0.6), [0.32, 0.8, 0.32], hand_skin, rot=(-15, 0, 0))
        for k in range(5)])
    zone = node("Zone", (0, 1, 0), [comp("BoxCollider", isTrigger=True, size=[8, 2, 8]), comp("Dream_door_activator")],
                children=[hand] + [node("Lantern%d" % k, (6 * math.cos(k * 1.57 + 0.8), 2.5, 6 * math.sin(k * 1.57 + 0.8)), [
                    comp("Light", type="Point", color=[0.7, 0.8, 1.0], intensity=1.2, range=8)], children=[
                    mesh("Bulb", "Sphere", (0, 0, 0), 0.3, glow(0.8, 0.9, 1.0), shadows=False)]) for k in range(4)])
    root = node(R, ISLAND, [comp("Rubik_Scene_script")], [door(i, R) for i in range(6)] + [
        floor(40, 40, mat(0.16, 0.15, 0.22)),
        mesh("Ring", "Cylinder", (0, 0.01, 0), [21, 0.01, 21], mat(0.3, 0.28, 0.4), shadows=False),
        {"name": "Puzzle", "template": "rubik_puzzle", "position": [0, 5.5, 6]},
        zone, sound("AppearChime", "dream_chime", volume=0.6), sound("EjectSound", "dream_eject", volume=0.8)])
    return {"objects": [root]}


def cube_dream():
    objs = make_drone_scenes.level_rig({"Sun", "Lighting", "Main Camera", "Player", "Ghost", "GhostNow", "AudioFolder",
                                        "BGM", "HUD", "DecoyHolder"})
    start = [0, 0.3, -4]
    for o in objs:
        if o["name"] == "Player":
            o["position"] = start
        if o["name"] == "Main Camera":
            o["position"] = [-10, 10.3, -14]
            for c in o["components"]:
                if c["type"] == "Camera":
                    c["fields"].update({"backgroundColor": [0.05, 0.04, 0.09, 1]})
    objs += [
        node("CubeRoom", (0, 0, 0), children=[
            floor(40, 40, mat(0.16, 0.15, 0.22)),
            mesh("Ring", "Cylinder", (0, 0.01, 0), [21, 0.01, 21], mat(0.3, 0.28, 0.4), shadows=False)]),
        {"name": "Puzzle", "template": "rubik_puzzle", "position": [3, 4.5, 3]},
        # A glowing post at the room's edge: walking up to it goes back into the campaign.
        node("WayBack", (0, 0, -16), children=[
            mesh("Post", "Cylinder", (0, 1, 0), [1.2, 1, 1.2], mat(0.7, 0.9, 1.0, colors={"_EmissionColor": [0.5, 0.7, 0.9, 1]}))],
             comps=[{"type": "BackToMainGame", "fields": {"whiteImg": {"ref": "HUD/EndWhite"}}}]),
        # Two takes of the dream's ambience, the second starting 36 s into the first.
        node("DreamAudio", children=[
            node("AmbienceA", comps=[{"type": "AudioSource", "fields": {"clip": "sounds/dream_trainyard_ambience",
                                                                       "playOnAwake": True, "volume": 0.6}}]),
            node("AmbienceB", comps=[{"type": "AudioSource", "fields": {"clip": "sounds/dream_trainyard_ambience",
                                                                       "volume": 0.6}}])],
             comps=[{"type": "DreamAudioScript", "fields": {"ambiences": [{"ref": "DreamAudio/AmbienceA"},
                                                                          {"ref": "DreamAudio/AmbienceB"}]}}]),
    ]
    return {"objects": objs}


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def point_build_list(entries):
    path = os.path.join(ASSETS, "build.json")
    lines = open(path).read().split("\n")
    for name in entries:
        for k, line in enumerate(lines):
            if '"name": "%s"' % name in line:
                comma = "," if line.rstrip().endswith(",") else ""
                lines[k] = '    {"name": "%s", "file": "scenes/%s.json"}%s' % (name, name, comma)
    open(path, "w").write("\n".join(lines))


def main():
    write("templates/rubik_puzzle.json", rubik_puzzle())
    scenes = {"Dream_Trainyard": trainyard(), "Dream_Graveyard": graveyard(), "Playground_Dream": playground(),
              "Rubik_Dream": rubik_dream(), "CubeDream": cube_dream()}
    for name, data in scenes.items():
        write("scenes/%s.json" % name, data)
    point_build_list(scenes.keys())


if __name__ == "__main__":
    main()
