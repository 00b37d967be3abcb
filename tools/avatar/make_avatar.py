#!/usr/bin/env python3
"""Builds the avatar: its body mesh (three material slots, slot 1 the face), the keyframed clips
and controllers of its two animators, the footprint sprite, the death hand, and writes the
Player's presentation children into the levels that carry the avatar. Outputs are committed;
run again after changing anything here:  python3 tools/avatar/make_avatar.py"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
A = os.path.join(ROOT, "assets")


def write_json(rel, data, compact=False):
    path = os.path.join(A, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if compact:
            json.dump(data, f, separators=(",", ":"))
        else:
            json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def r4(v):
    return round(v, 4)


# ------------------------------------------------------------------ body mesh
# A hooded little body turned about y, its origin on the ground (the melt flattens y to 0).
PROFILE = [(0.14, 0.0), (0.15, 0.11), (0.19, 0.17), (0.26, 0.2), (0.33, 0.205), (0.38, 0.2),
           (0.44, 0.205), (0.5, 0.195), (0.56, 0.165), (0.61, 0.11), (0.64, 0.05), (0.65, 0.0)]
SEG = 28
FAR_SEG = 10  # the lighter version, for a body a few pixels across


def body_mesh(SEG=SEG):
    verts, uvs = [], []
    for ri, (y, r) in enumerate(PROFILE):
        for s in range(SEG + 1):
            a = 2 * math.pi * s / SEG
            # the front (the model's +x) is at a = 0
            verts.append([r4(r * math.cos(a)), r4(y), r4(-r * math.sin(a))])
            uvs.append([r4(s / SEG), r4(ri / (len(PROFILE) - 1))])
    subs = [[], [], []]
    for ri in range(len(PROFILE) - 1):
        for s in range(SEG):
            a = ri * (SEG + 1) + s
            b = a + 1
            c = a + SEG + 1
            d = c + 1
            # winding as the engine's front faces expect (normals outward)
            for tri in ((a, c, b), (b, c, d)):
                cx = sum(verts[i][0] for i in tri) / 3
                cy = sum(verts[i][1] for i in tri) / 3
                cz = sum(verts[i][2] for i in tri) / 3
                if 0.36 <= cy <= 0.58 and cx > 0.09 and abs(cz) < 0.13:
                    subs[1].extend(tri)  # the face under the hood
                elif cy >= 0.36:
                    subs[2].extend(tri)  # the hood
                else:
                    subs[0].extend(tri)  # the clothes
    mesh = {"vertices": verts, "uv": uvs, "submeshes": subs}
    if SEG != FAR_SEG:
        mesh["fewer"] = "meshes/avatar_body_far"
    return mesh


# ------------------------------------------------------------------ clips
def clip(length, tracks, loop=True):
    return {"length": length, "loop": loop, "tracks": tracks}


def swing(path, amp, phase, length, lift=None, base=(0, 0, 0)):
    """A limb swinging about z (forward and back) over one cycle; `lift` raises it mid-swing."""
    rot, pos = [], []
    n = 8
    for k in range(n + 1):
        t = length * k / n
        ph = 2 * math.pi * k / n + phase
        rot.append([r4(t), [0, 0, r4(amp * math.sin(ph))]])
        if lift is not None:
            up = max(0.0, math.sin(ph + math.pi / 2)) ** 2 * lift
            pos.append([r4(t), [base[0], r4(base[1] + up), base[2]]])
    tr = {"path": path, "rotation": rot}
    if pos:
        tr["position"] = pos
    return tr


LEG_L = (0, -0.1, 0.085)
LEG_R = (0, -0.1, -0.085)
ARM_L = (0, 0.37, 0.2)
ARM_R = (0, 0.37, -0.2)


def rest(path, base, rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"path": path, "position": [[0, list(base)]], "rotation": [[0, list(rot)]], "scale": [[0, list(scale)]]}


def model_controller():
    still = clip(1.2, [rest("LegL", LEG_L), rest("LegR", LEG_R), rest("BodyPivot/ArmL", ARM_L, (12, 0, 0)),
                       rest("BodyPivot/ArmR", ARM_R, (-12, 0, 0))])
    walk_len = 0.5
    walk = clip(walk_len, [
        swing("LegL", 28, 0, walk_len, 0.15, LEG_L), swing("LegR", 28, math.pi, walk_len, 0.15, LEG_R),
        swing("BodyPivot/ArmL", 30, math.pi, walk_len), swing("BodyPivot/ArmR", 30, 0, walk_len)])
    run = clip(walk_len, [
        swing("LegL", 40, 0, walk_len, 0.17, LEG_L), swing("LegR", 40, math.pi, walk_len, 0.17, LEG_R),
        swing("BodyPivot/ArmL", 55, math.pi, walk_len), swing("BodyPivot/ArmR", 55, 0, walk_len)])

    def fold(path, base, flat_pos, rot):
        return {"path": path, "position": [[0, list(base)], [0.6, list(flat_pos)]],
                "rotation": [[0, [0, 0, 0]], [0.6, list(rot)]],
                "scale": [[0, [1, 1, 1]], [0.6, [1.6, 0.25, 1.6]]]}
    death = clip(0.6, [
        fold("LegL", LEG_L, (0.05, -0.27, 0.3), (90, 0, 0)), fold("LegR", LEG_R, (0.05, -0.27, -0.3), (-90, 0, 0)),
        fold("BodyPivot/ArmL", ARM_L, (0.25, 0.02, 0.4), (100, 0, 0)),
        fold("BodyPivot/ArmR", ARM_R, (0.25, 0.02, -0.4), (-100, 0, 0))], loop=False)
    moves = [("idle", 0), ("walk", 1), ("run", 2)]
    transitions = []
    for a, _ in moves:
        for b, vb in moves:
            if a != b:
                transitions.append({"from": a, "to": b, "conditions": [["walk", "equals", vb]], "duration": 0.12})
    return {"parameters": {"walk": "int"}, "default": "idle",
            "states": [{"name": "idle", "clip": still}, {"name": "walk", "clip": walk},
                       {"name": "run", "clip": run}, {"name": "death", "clip": death}],
            "transitions": transitions}


def pivot_controller():
    def pose(length, keys, loop=True):
        return clip(length, [{"path": "", "position": [[t, list(p)] for t, p, _ in keys],
                              "rotation": [[t, list(r)] for t, _, r in keys]}], loop)
    up = (0, -0.28, 0)
    idle = pose(1, [(0, up, (0, 0, 0))])
    run = pose(1, [(0, (0, -0.28, 0), (0, 0, -14)), (0.25, (0, -0.25, 0), (0, 0, -16)),
                   (0.5, (0, -0.28, 0), (0, 0, -14)), (0.75, (0, -0.25, 0), (0, 0, -16)), (1, (0, -0.28, 0), (0, 0, -14))])
    # the sneak: low and leaning, rocking toward the leading foot
    low = -0.34
    sneak = pose(1, [(0, (0, low, 0), (6, 0, -9)), (0.17, (0, low + 0.02, 0), (0, 0, -10)),
                     (0.34, (0, low, 0), (-6, 0, -9)), (0.51, (0, low + 0.02, 0), (0, 0, -10)),
                     (0.68, (0, low, 0), (6, 0, -9)), (0.84, (0, low + 0.02, 0), (0, 0, -10)), (1, (0, low, 0), (6, 0, -9))])
    crouch = pose(2, [(0, (0, low, 0), (0, 0, -6)), (1, (0, low + 0.015, 0), (0, 0, -5)), (2, (0, low, 0), (0, 0, -6))])
    dying = pose(0.4, [(0, up, (0, 0, 0))], loop=False)
    states = [("idle", 0, idle), ("run", 1, run), ("crouchWalk", 2, sneak), ("crouch_idle", 3, crouch)]
    transitions = []
    for a, _, _ in states:
        for b, vb, _ in states:
            if a != b:
                transitions.append({"from": a, "to": b, "conditions": [["state", "equals", vb]], "duration": 0.15})
    return {"parameters": {"state": "int", "crouchWalkRight": "bool"}, "default": "crouch_idle",
            "states": [{"name": n, "clip": c} for n, _, c in states] + [{"name": "dying", "clip": dying}],
            "transitions": transitions}


def girl_controller():
    bob = lambda amp, length: clip(length, [
        {"path": "", "position": [[0, [0, 0, 0]], [length / 2, [0, amp, 0]], [length, [0, 0, 0]]]},
        swing("LegL", 25 + 100 * amp, 0, length), swing("LegR", 25 + 100 * amp, math.pi, length)])
    return {"parameters": {"walking": "bool", "running": "bool"}, "default": "stand",
            "states": [{"name": "stand", "clip": clip(1, [rest("LegL", (0, 0, 0.06)), rest("LegR", (0, 0, -0.06))])},
                       {"name": "walking", "clip": bob(0.02, 0.6)}, {"name": "running", "clip": bob(0.05, 0.4)}],
            "transitions": [
                {"from": "any", "to": "running", "conditions": [["running"]], "duration": 0.1},
                {"from": "any", "to": "walking", "conditions": [["walking"], ["running", "ifnot"]], "duration": 0.1},
                {"from": "any", "to": "stand", "conditions": [["walking", "ifnot"], ["running", "ifnot"]],
                 "duration": 0.1}]}


# ------------------------------------------------------------------ footprint sprite
def png(path, w, h, pixel):
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(t, d):
        c = struct.pack(">I", len(d)) + t + d
        return c + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    full = os.path.join(A, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def footprint(x, y):
    # a sole and a heel, white (the script tints it), soft edged; toes toward the top
    u, v = (x + 0.5) / 32, (y + 0.5) / 48
    def blob(cx, cy, rx, ry):
        d = ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2
        return max(0.0, min(1.0, (1 - d) * 4))
    a = max(blob(0.5, 0.32, 0.36, 0.28), blob(0.5, 0.78, 0.27, 0.17))
    return (255, 255, 255, int(255 * a))


def glitch_texel(x, y):
    # torn scan lines: bands of cyan, magenta and white shifted sideways, a dark frame
    if x < 4 or y < 4 or x > 59 or y > 59:
        return (20, 24, 40, 235)
    band = (y // 5) % 4
    shift = ((y * 37) % 11) - 5
    u = (x + shift) % 64
    if band == 0:
        c = (90, 255, 240)
    elif band == 1:
        c = (255, 70, 200)
    elif band == 2:
        c = (240, 250, 255)
    else:
        c = (40, 140, 255)
    a = 120 if (u // 6) % 3 == 0 else 225
    return (c[0], c[1], c[2], a)


# ------------------------------------------------------------------ scene pieces
def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = list(rot)
    if scale is not None:
        o["scale"] = list(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(t, **fields):
    c = {"type": t}
    if fields:
        c["fields"] = fields
    return c


def prim(mesh, material, shadows=True):
    return [comp("MeshFilter", mesh=mesh), comp("MeshRenderer", material=material, castShadows=shadows)]


def limb(name, base, length, width, material, extra_children=None):
    seg = obj("Segment", (0, -length / 2, 0), scale=(width, length / 2, width), comps=prim("Capsule", material))
    kids = [seg] + (extra_children or [])
    return obj(name, base, children=kids)


def model():
    skin = "materials/avatar_limb"
    # The torch rides the right hand; the left hand's anchor is free for a held device.
    arm_l = limb("ArmL", ARM_L, 0.2, 0.085, skin, [obj("HandAnchorL", (0.03, -0.2, 0))])
    arm_r = limb("ArmR", ARM_R, 0.2, 0.085, skin, [obj("HandAnchor", (0.03, -0.2, 0))])
    body = obj("Body", comps=[comp("SkinnedMeshRenderer", mesh="meshes/avatar_body", castShadows=True,
                                   materials=["materials/play_avatar_covered", "materials/avatar_face",
                                              "materials/play_avatar_covered"],
                                   rootBone={"ref": "Player/Model/BodyPivot"})])
    eyes = [obj("Eye" + s, (0.175, 0.46, z), scale=(0.03, 0.05, 0.035), comps=prim("Sphere", "materials/avatar_eye",
                                                                                   False))
            for s, z in (("L", 0.055), ("R", -0.055))]
    pivot = obj("BodyPivot", (0, -0.28, 0), comps=[comp("Animator", controller="animations/avatar_pivot"),
                                                  comp("Player_Animator")],
                children=[body] + eyes + [arm_l, arm_r])
    leg_l = limb("LegL", LEG_L, 0.17, 0.09, skin, [obj("FootL", (0.02, -0.17, 0))])
    leg_r = limb("LegR", LEG_R, 0.17, 0.09, skin, [obj("FootR", (0.02, -0.17, 0))])
    return obj("Model", (0, 0, 0), comps=[comp("Animator", controller="animations/avatar_model"),
                                         comp("baby_tovika_animation")],
               children=[pivot, leg_l, leg_r])


def torch():
    beam = obj("Beam", rot=(-90, 0, 0), comps=[comp("Light", type="Spot", color=[1, 0.93, 0.75, 1], intensity=2.2,
                                                    range=7, spotAngle=38, shadows="None")])
    body = obj("Casing", (0, 0.04, 0), scale=(0.045, 0.06, 0.045), comps=prim("Cylinder", "materials/avatar_torch"))
    lens = obj("Lens", (0, 0.1, 0), scale=(0.05, 0.01, 0.05), comps=prim("Cylinder", "materials/avatar_lens", False))
    return obj("Torch", comps=[comp("flashlightScript", position_anchor={"ref": "Player/Model/BodyPivot/ArmR/HandAnchor"})],
               children=[body, lens, beam])


POOL = 8


def footprints():
    prints = [obj("Print%d" % i, (0, -5, 0), rot=(90, 0, 0), scale=(0.3, 0.3, 0.3),
                  comps=[comp("SpriteRenderer", sprite="sprites/avatar/footprint", color=[0, 0, 0, 0],
                              castShadows=False, receiveShadows=False)]) for i in range(POOL)]
    return obj("Footprints", comps=[comp("Footstep_Script",
                                         leftFoot={"ref": "Player/Model/LegL/FootL"},
                                         rightFoot={"ref": "Player/Model/LegR/FootR"},
                                         footstepSounds_left=[{"ref": "Player/StepSounds/L1"},
                                                              {"ref": "Player/StepSounds/L2"}],
                                         footstepSounds_right=[{"ref": "Player/StepSounds/R1"},
                                                               {"ref": "Player/StepSounds/R2"}],
                                         playerMovementDelta=0.001)],
               children=prints)


def step_sounds():
    src = lambda n, clip_: obj(n, comps=[comp("AudioSource", clip=clip_, playOnAwake=False, volume=0.35)])
    return obj("StepSounds", children=[src("L1", "sounds/step_1"), src("L2", "sounds/step_2"),
                                       src("R1", "sounds/step_2"), src("R2", "sounds/step_3")])


def finger(name, x, z, outward, closed, tip_closed, length=0.42, width=0.17):
    seg = lambda: obj("Segment", (0, length / 2, 0), scale=(width, length / 2, width),
                      comps=prim("Capsule", "materials/death_hand"))
    tip = obj(name + "Tip", (0, length, 0), comps=[comp("Giant_Hand_Death", startRot=[0, 0, 0],
                                                         endRot=[0, 0, tip_closed])], children=[seg()])
    return obj(name, (x, 0.08, z), rot=(0, 0, outward),
               comps=[comp("Giant_Hand_Death", startRot=[0, 0, outward], endRot=[0, 0, closed])],
               children=[seg(), tip])


def death_hand():
    fingers = [finger("Finger%d" % i, 0.5, z, -22, 62, 55) for i, z in enumerate((-0.39, -0.13, 0.13, 0.39))]
    thumb = finger("Thumb", -0.5, 0.05, 22, -62, -55, 0.36, 0.2)
    palm = obj("Palm", scale=(1.15, 0.22, 1.05),
               comps=[comp("SkinnedMeshRenderer", mesh="Cube", material="materials/death_hand")])
    return obj("DeathHand", (0, -2.6, 0),
               comps=[comp("Giant_Hand_Death_Parent", startPos=[0, -2.6, 0], endPos=[0, -0.42, 0],
                           smr={"ref": "Player/Model/BodyPivot/Body"}, hand_smr={"ref": "Player/DeathHand/Palm"})],
               children=[palm] + fingers + [thumb])


def write_girl_fixture():
    """The second character's small model (template girlModel), worn by the avatar in the memory level."""
    skin = "materials/avatar_limb"
    girl = obj("Girl", comps=[comp("Animator", controller=girl_controller()),
                              comp("girl_animation_only", animationName="walking")],
               children=[obj("Body", (0, 0.3, 0), scale=(0.25, 0.3, 0.25), comps=prim("Capsule", "materials/avatar_face")),
                         limb("LegL", (0, 0.12, 0.06), 0.12, 0.07, skin), limb("LegR", (0, 0.12, -0.06), 0.12, 0.07, skin)])
    path = os.path.join(ROOT, "assets", "templates", "girlModel.json")
    with open(path, "w") as f:
        json.dump(girl, f, indent=1)
        f.write("\n")


OURS = ("Model", "Torch", "Footprints", "StepSounds", "DeathHand")


def patch_scene(rel):
    path = os.path.join(A, "scenes", rel)
    with open(path) as f:
        scene = json.load(f)
    for o in scene["objects"]:
        if o.get("name") != "Player":
            continue
        kids = [c for c in o.get("children", []) if c.get("name") not in OURS]
        o["children"] = [model()] + kids + [torch(), footprints(), step_sounds(), death_hand()]
    with open(path, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


def materials():
    write_json("materials/avatar_face.json", {"shader": "Standard", "color": [1.0, 0.86, 0.74, 1],
                                               "floats": {"_Glossiness": 0.2}})
    write_json("materials/avatar_limb.json", {"shader": "Standard", "color": [0.36, 0.24, 0.16, 1],
                                               "floats": {"_Glossiness": 0.25}})
    write_json("materials/avatar_eye.json", {"shader": "Unlit/Color", "color": [0.08, 0.06, 0.08, 1]})
    write_json("materials/avatar_torch.json", {"shader": "Standard", "color": [0.25, 0.27, 0.3, 1],
                                                "floats": {"_Glossiness": 0.6}})
    write_json("materials/avatar_lens.json", {"shader": "Unlit/Color", "color": [1, 0.95, 0.7, 1]})
    write_json("materials/death_hand.json", {"shader": "Standard", "color": [0.42, 0.45, 0.52, 1],
                                              "floats": {"_Glossiness": 0.15}})


def rect(anchor, pos, size):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), anchoredPosition=list(pos),
                sizeDelta=list(size))


def text(name, pos, size, words, font, color=(0.92, 0.94, 1, 1), extra=None):
    comps = [rect((0.5, 0.5), pos, size), comp("Text", text=words, fontSize=font, alignment=4, color=list(color),
                                               raycastTarget=False)]
    return obj(name, comps=comps + (extra or []))


def tutorial():
    """The rewind tutorial of the first section: the glitch object and its canvas."""
    glitch = obj("RewindGlitch", (-3.2, 0.75, 3.2), rot=(35, 0, 0), scale=(0.55, 0.55, 0.55),
                 comps=prim("Cube", "materials/rewind_glitch", False) + [
                     comp("BoxCollider", isTrigger=True, size=[1.6, 2.4, 1.6]),
                     comp("Rewind_GlitchTutorial", rewindTutoCanvas={"ref": "RewindTutoCanvas"})])
    # The panel is zoomed to 2.52 times its size: laid out for a 1280 by 720 screen at that scale.
    track = obj("SliderTrack", comps=[rect((0.5, 0.5), (0, -22), (250, 6)),
                                      comp("Image", color=[1, 1, 1, 0.25], raycastTarget=False)])
    knob = obj("SliderKnob", comps=[rect((0.5, 0.5), (-60, -22), (14, 14)),
                                    comp("Image", color=[0.85, 0.1, 0.1, 1], raycastTarget=False)])
    close = obj("CloseButton", comps=[rect((0.5, 0.5), (0, -80), (96, 28)), comp("Image", color=[1, 1, 1, 0.9]),
                                      comp("Button", onClick=[{"target": {"ref": "RewindGlitch"},
                                                               "component": "Rewind_GlitchTutorial",
                                                               "method": "SetWatched"}])],
                children=[text("Label", (0, 0), (96, 28), "OK", 14, (0.08, 0.08, 0.1, 1))])
    header = text("Header", (0, 92), (440, 32), "Rewind", 20, (1, 0.82, 0.35, 1),
                  [comp("Rewind_tuto_header", textComp={"ref": "RewindTutoCanvas/Panel/Header"}, isPlayerRewind=True)])
    lines = text("Explain", (0, 42), (440, 44),
                 "Fill the meter, press REWIND and drag the slider:\nyou walk back along your own past.", 11)
    panel = obj("Panel", comps=[rect((0.5, 0.5), (0, 0), (470, 250)), comp("Image", color=[0.05, 0.06, 0.1, 0.92])],
                children=[header, lines, track, knob, close])
    canvas = obj("RewindTutoCanvas", comps=[comp("Canvas", sortingOrder=5),
                                            comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720],
                                                 matchWidthOrHeight=0.5)],
                 children=[panel], active=False)
    return [glitch, canvas]


def patch_tutorial():
    path = os.path.join(A, "scenes", "split_0.json")
    with open(path) as f:
        scene = json.load(f)
    names = ("RewindGlitch", "RewindTutoCanvas")
    scene["objects"] = [o for o in scene["objects"] if o.get("name") not in names] + tutorial()
    with open(path, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")
    # The script tints it white (or dims it), so the glitch's colours live in the texture.
    png("sprites/avatar/rewind_glitch.png", 64, 64, glitch_texel)
    write_json("materials/rewind_glitch.json", {"shader": "Unlit/Transparent", "blend": "transparent",
                                                 "color": [1, 1, 1, 1], "texture": "sprites/avatar/rewind_glitch"})


def patch_camera(rel):
    path = os.path.join(A, "scenes", rel)
    with open(path) as f:
        scene = json.load(f)
    for o in scene["objects"]:
        if o.get("tag") == "MainCamera":
            comps = [c for c in o["components"] if c.get("type") != "BlurEffect"]
            comps.append({"type": "BlurEffect", "enabled": False, "fields": {"iterations": 3, "blurSpread": 0.7}})
            o["components"] = comps
    with open(path, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write_json("meshes/avatar_body.json", body_mesh(), compact=True)
    write_json("meshes/avatar_body_far.json", body_mesh(FAR_SEG), compact=True)
    write_json("animations/avatar_model.json", model_controller())
    write_json("animations/avatar_pivot.json", pivot_controller())
    write_girl_fixture()
    png("sprites/avatar/footprint.png", 32, 48, footprint)
    materials()
    for s in ("Level_1.json", "CombineTest.json"):
        patch_scene(s)
        patch_camera(s)
    patch_tutorial()
