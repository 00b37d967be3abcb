#!/usr/bin/env python3
"""Writes assets/scenes/DecorShowcase.json: one of each decoration (the figure ring, swings with
their creak, the ballet figure, spinners, ropes, line letters, lightning, dotted guides, the glass
pillar field far below, stars, the scatterers) around an avatar, under a camera that carries the
shake, the drifting grey ramp, the breathing fisheye and the brightness pass."""
import json
import math
import os

FIGURE = {"shader": "Standard", "color": [0.55, 0.75, 0.95, 1], "floats": {"_Glossiness": 0.4}}


def mat(r, g, b, a=1.0, shader="Standard", **extra):
    m = {"shader": shader, "color": [r, g, b, a]}
    m.update(extra)
    return m


def mesh(name, shape, pos=(0, 0, 0), scale=None, rot=None, material=None, children=None, comps=None, **kw):
    o = {"name": name, "position": list(pos)}
    if scale is not None:
        o["scale"] = list(scale) if isinstance(scale, (list, tuple)) else [scale] * 3
    if rot is not None:
        o["rotation"] = list(rot)
    o["components"] = [{"type": "MeshFilter", "fields": {"mesh": shape}},
                       {"type": "MeshRenderer", "fields": {"material": material or mat(0.7, 0.7, 0.7)}}] + (comps or [])
    if children:
        o["children"] = children
    o.update(kw)
    return o


def node(name, pos=(0, 0, 0), comps=None, children=None, rot=None, **kw):
    o = {"name": name, "position": list(pos)}
    if rot is not None:
        o["rotation"] = list(rot)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    o.update(kw)
    return o


def comp(t, **fields):
    return {"type": t, "fields": fields}


def figure(name, pos=(0, 0, 0), colour=None, scale=1.0):
    m = dict(FIGURE)
    if colour:
        m = mat(*colour)
    return node(name, pos, children=[
        mesh("Body", "Capsule", (0, 0.55 * scale, 0), (0.45 * scale, 0.5 * scale, 0.45 * scale), material=m),
        mesh("Head", "Sphere", (0, 1.25 * scale, 0), 0.42 * scale, material=m),
        mesh("Nose", "Cube", (0, 1.25 * scale, 0.22 * scale), (0.1 * scale, 0.1 * scale, 0.12 * scale),
             material=mat(0.15, 0.18, 0.25)),
    ])


def ballet_clip(k):
    # Seven poses: arms and a leg at different angles, the body bending a little.
    arm_l = [-160, -90, -45, -120, -170, -20, -100][k]
    arm_r = [160, 45, 90, 120, 20, 170, 100][k]
    leg = [0, 40, -30, 70, 10, 90, -60][k]
    bend = [0, 10, -10, 15, -5, 20, 0][k]
    return {"length": 1, "loop": True, "tracks": [
        {"path": "Torso/ArmL", "rotation": [[0, [0, 0, arm_l]], [1, [0, 0, arm_l]]]},
        {"path": "Torso/ArmR", "rotation": [[0, [0, 0, arm_r]], [1, [0, 0, arm_r]]]},
        {"path": "LegR", "rotation": [[0, [leg, 0, 0]], [1, [leg, 0, 0]]]},
        {"path": "Torso", "rotation": [[0, [bend, 0, 0]], [1, [bend, 0, 0]]]},
    ]}


def ballet():
    white = mat(0.95, 0.92, 0.88)
    limb = lambda n, p, r=None: node(n, p, rot=r, children=[mesh("Limb", "Cube", (0, -0.45, 0), (0.14, 0.9, 0.14), material=white)])
    torso = node("Torso", (0, 1.0, 0), children=[
        mesh("Chest", "Capsule", (0, 0.45, 0), (0.4, 0.45, 0.3), material=white),
        mesh("Head", "Sphere", (0, 1.15, 0), 0.36, material=white),
        mesh("Tutu", "Cylinder", (0, 0.05, 0), (0.9, 0.05, 0.9), material=mat(0.95, 0.55, 0.7)),
        limb("ArmL", (-0.3, 0.8, 0)), limb("ArmR", (0.3, 0.8, 0)),
    ])
    states = [{"name": "pose%d" % k, "clip": ballet_clip(k)} for k in range(7)]
    return node("Ballet", (6.5, 0, 8), rot=(0, 200, 0), comps=[
        comp("Animator", controller={"default": "pose0", "states": states}), comp("SkellyBallet")],
        children=[torso, limb("LegL", (-0.12, 1.0, 0)), limb("LegR", (0.12, 1.0, 0))])


def swing_set():
    steel = mat(0.35, 0.38, 0.45, floats={"_Glossiness": 0.6})
    seat = mat(0.85, 0.35, 0.25)
    swings = []
    for i, x in enumerate([-1.1, 1.1]):
        swings.append(node("Swing%d" % i, (x, 3.2, 0), comps=[comp("SwingScript")], children=[
            mesh("ChainL", "Cube", (-0.35, -1.2, 0), (0.03, 2.4, 0.03), material=steel),
            mesh("ChainR", "Cube", (0.35, -1.2, 0), (0.03, 2.4, 0.03), material=steel),
            mesh("Seat", "Cube", (0, -2.4, 0), (0.9, 0.08, 0.4), material=seat),
        ]))
    return node("SwingSet", (-7, 0, 8), comps=[
        comp("AudioSource", clip="sounds/swing_creak", loop=True, playOnAwake=True, volume=0.5)], children=[
        mesh("Bar", "Cube", (0, 3.2, 0), (4.2, 0.12, 0.12), material=steel),
        mesh("LegL", "Cube", (-2.1, 1.6, 0), (0.12, 3.2, 0.12), material=steel),
        mesh("LegR", "Cube", (2.1, 1.6, 0), (0.12, 3.2, 0.12), material=steel),
    ] + swings)


LETTERS = {  # strokes as node positions (x, y) in a 1 x 1.4 box, one polyline per letter
    "N": [(0, 0), (0, 1.4), (1, 0), (1, 1.4)],
    "O": [(0, 0), (0, 1.4), (1, 1.4), (1, 0), (0.02, 0)],
    "W": [(0, 1.4), (0.25, 0), (0.5, 0.9), (0.75, 0), (1, 1.4)],
}


def letters(word, origin, colour):
    out = []
    for li, ch in enumerate(word):
        pts = LETTERS[ch]
        kids = [node("Anchor")]  # child 0 is not a node
        for k, (x, y) in enumerate(pts):
            name = "start" if k == 0 else ("end" if k == len(pts) - 1 else "node%d" % k)
            kids.append(node(name, (x, y, 0), comps=[
                comp("LineRenderer", useWorldSpace=False, castShadows=False, material="materials/LineMaterial_Glow"),
                comp("Letters_LineScript")]))
        out.append(node("Letter_" + ch, (origin[0] + li * 1.5, origin[1], origin[2]), comps=[
            comp("Letter_Line_Parent", startWidth=0.11, endWidth=0.11, randomAmount=0.06, col=colour)], children=kids))
    return node("Letters", children=out)


def scene():
    objs = []
    objs.append(node("Main Camera", (0, 7.5, -10.5), rot=(27, 0, 0), tag="MainCamera", comps=[
        comp("Camera", fieldOfView=55, nearClip=0.3, farClip=900, clearFlags="SolidColor",
             backgroundColor=[0.03, 0.035, 0.06, 1]),
        comp("Camera_Shake_Method"),
        comp("GrayscaleEffect", textureRamp="sprites/fx/ramp_night", effectAmount=0.45),
        comp("Grayscale_glitch", textures=["sprites/fx/ramp_night", "sprites/fx/ramp_dusk"], speed=0.8),
        comp("FisheyeEffect"), comp("MemoryLevel_Camera"),
        comp("BrightnessEffect", _Brightness=1.08, _Contrast=1.1),
    ]))
    # A close watch on the dancer in wire frame, shown on the monitor at the avatar's right. Its
    # view reaches no further than her, so it draws her and little else.
    wire_view = {"name": "wireView", "width": 256, "height": 160}
    objs.append(node("WireCam", (6.5, 1.6, 4.2), rot=(4, 0, 0), comps=[
        {"type": "Camera", "enabled": False, "fields": {
            "depth": -1, "clearFlags": "SolidColor", "backgroundColor": [0.02, 0.06, 0.04, 1], "fieldOfView": 40,
            "nearClip": 0.3, "farClip": 6}},
        comp("WireFrame"),
        comp("SetRenderTexture", cam={"ref": "WireCam"}, renderTexture=wire_view),
    ]))
    objs.append(node("Sun", rot=(50, -30, 0), tag="DirectionalLight", comps=[
        comp("Light", type="Directional", intensity=0.9, color=[1, 0.95, 0.88], shadows="Hard")]))
    objs.append(node("Lamp", (-2, 4, 4), comps=[
        comp("Light", type="Point", intensity=1.4, range=12, color=[1, 0.7, 0.45], shadows="Soft"),
        comp("mixed_light_script")]))
    objs.append(node("Probe", comps=[comp("ReflectionProbe"), comp("ReflectionProbe_script")]))
    objs.append(mesh("Floor", "Cube", (0, -0.25, 4), (36, 0.5, 22), material="materials/fx_player_floor",
                     comps=[comp("BoxCollider"), comp("SetPlayerPosToMaterial", materials=["materials/fx_player_floor"])],
                     tag="Plane"))
    # The avatar stands by the monitor, the dotted guide and the hands.
    objs.append(node("Player", (-3, 0, 0.5), tag="Player", children=[
        mesh("Model", "Cube", (0, 0.45, 0), 0.9, material="materials/play_avatar_normal"),
        mesh("Eye", "Sphere", (0, 0.6, -0.46), 0.22, material=mat(0.1, 0.1, 0.12))]))
    ring = [figure("Figure%d" % i) for i in range(6)]
    objs.append(node("CirclingTovikas", (0, 0, 7), comps=[comp("CirclingTovikas_folder_script")], children=ring))
    objs.append(node("RingCircle", (0, 0.03, 7), comps=[
        comp("LineRenderer", useWorldSpace=False, startWidth=0.06, endWidth=0.06, castShadows=False,
             startColor=[0.4, 0.9, 1, 1], endColor=[0.4, 0.9, 1, 1]),
        comp("Line_DrawCircle", radius=4.2)]))
    objs.append(node("ToothRing", (0, 0.05, 7), comps=[
        comp("LineRenderer", useWorldSpace=False, castShadows=False, startColor=[1, 0.6, 0.2, 1],
             endColor=[1, 0.6, 0.2, 1]),
        comp("Line_Draw_TriAngles", largeR=5.2, smallR=4.7, angleApart=3, numPointsLarge=25)]))
    objs.append(swing_set())
    objs.append(ballet())
    objs.append(letters("NOW", (-2, 4.6, 13), [0.55, 1, 0.85, 1]))
    # Lightning in a glass tube between three fixed points.
    objs.append(node("Lightning", (4.8, 0, 3.2), comps=[
        comp("LineRenderer", useWorldSpace=True, castShadows=False, material="materials/LineMaterial_Glow",
             startColor=[0.7, 0.85, 1, 1], endColor=[0.7, 0.85, 1, 1]),
        comp("level_1_wire", scale=0.2)], children=[
        node("P0", (0, 0.3, 0)), node("P1", (0, 1.8, 0)), node("P2", (0, 3.3, 0)),
        mesh("Tube", "Cylinder", (0, 1.8, 0), (0.9, 1.8, 0.9), material="materials/fx_glass_clear"),
        node("Sparks", (0, 3.3, 0), comps=[comp("ParticleSystem", startLifetime=0.5, startSpeed=1.5, startSize=0.08,
                                                 emissionRate=20, startColor=[0.7, 0.85, 1, 1],
                                                 endColor=[0.7, 0.85, 1, 0]), comp("CP_ParticleSys")])]))
    # An info terminal with its dotted guide and a monitor graph next to the avatar.
    objs.append(mesh("Terminal", "Cube", (2.5, 0.6, -0.6), (1, 1.2, 0.5), material="materials/terminal_body"))
    dots = [node("Dot%d" % i, comps=[comp("SpriteRenderer", sprite="sprites/menu/dot")], scale=[2.5] * 3)
            for i in range(10)]
    objs.append(node("DottedGuide", (2.5, 0.3, 2.6), comps=[
        comp("SpriteRenderer", color=[0.45, 1, 0.6, 0])  # its colour is what the dots take
    , comp("InfoTerminal_DottedLines")], children=dots))
    objs.append(mesh("WireMonitor", "Cube", (4.9, 1.6, 0.2), (2.2, 1.4, 0.1), rot=(25, 20, 0),
                     material=mat(0.05, 0.07, 0.08), children=[
        mesh("Screen", "Quad", (0, 0, -0.6), (0.92, 0.9, 1),
             material={"shader": "Unlit/Texture", "color": [0.6, 1, 0.7, 1], "texture": wire_view}),
        mesh("Stand", "Cube", (0, -0.9, 3), (0.08, 1.2, 0.6), material=mat(0.2, 0.22, 0.25))]))
    objs.append(mesh("Monitor", "Cube", (-4.6, 1.3, 1.4), (1.4, 0.9, 0.1), material=mat(0.05, 0.07, 0.08), children=[
        node("Graph", comps=[comp("LineRenderer", useWorldSpace=False, startWidth=0.04, endWidth=0.04, castShadows=False,
                                  startColor=[0.3, 1, 0.4, 1], endColor=[0.3, 1, 0.4, 1]), comp("computerScreen")],
             position=[0, 0, 0.4], scale=[0.9, 1.3, 1])]))
    objs.append(node("Tangle", (12, 5, 16), comps=[
        comp("LineRenderer", useWorldSpace=False, startWidth=0.03, endWidth=0.03, castShadows=False,
             positions=[[math.sin(i * 1.7) * 1.2, math.cos(i * 2.3) * 1.2, math.sin(i * 0.9) * 1.2] for i in range(30)]),
        comp("skillManager_visuals", randRange=1.5)]))
    objs.append(node("GrowingLine", comps=[
        comp("LineRenderer", startWidth=0.08, endWidth=0.08, castShadows=False),
        comp("Procedural_GrowingLine", speed=0.03, Threshold=4)]))
    # Spinners.
    objs.append(mesh("Fan", "Cylinder", (10, 2.2, 10), (1.6, 0.05, 1.6), material=mat(0.9, 0.8, 0.3),
                     comps=[comp("Rotate_Obj")], children=[mesh("Blade", "Cube", (0, 1.2, 0), (0.15, 0.5, 1.0),
                                                                 material=mat(0.2, 0.2, 0.25))]))
    objs.append(node("TapeDeck", (11.5, 0, 6), children=[
        mesh("Case", "Cube", (0, 0.6, 0), (1.6, 1.2, 0.5), material=mat(0.2, 0.22, 0.26)),
        mesh("ReelL", "Cylinder", (-0.4, 0.7, -0.3), (0.5, 0.03, 0.5), material=mat(0.8, 0.8, 0.85),
             comps=[comp("TapeStorage_Spin")]),
        mesh("ReelR", "Cylinder", (0.4, 0.7, -0.3), (0.5, 0.03, 0.5), material=mat(0.8, 0.8, 0.85),
             comps=[comp("TapeStorage_Spin")])]))
    objs.append(node("DanceTurret", (7.5, 0, 0.5), children=[
        mesh("Base", "Cylinder", (0, 0.25, 0), (0.6, 0.25, 0.6), material="materials/robot_dark"),
        mesh("Head", "Cube", (0, 0.7, 0), (0.5, 0.35, 0.9), material="materials/robot_body", comps=[comp("dance_turret")],
             children=[mesh("Barrel", "Cylinder", (0, 0, 0.7), (0.2, 0.5, 0.2), rot=(90, 0, 0),
                            material="materials/robot_eye")])]))
    objs.append(mesh("Sculpture", "Cube", (-10, 1.4, 2), (0.5, 2.4, 0.5), rot=(0, 0, 12), material=mat(0.6, 0.3, 0.9),
                     comps=[comp("Spin_TiltBrushModel")]))
    # Scanner with its sliding bed.
    objs.append(node("Scanner", (-11, 0, 12), children=[
        mesh("Ring", "Cylinder", (0, 1.2, 1.5), (2.2, 0.4, 2.2), rot=(90, 0, 0), material=mat(0.9, 0.9, 0.92)),
        node("BedSlot", (0, 0.7, 0), children=[
            mesh("Bed", "Cube", comps=[comp("MRI_bedScript")], scale=[0.9, 0.15, 2.4], material=mat(0.3, 0.6, 0.9))])]))
    # A rope of five joints swaying from a beam.
    rope = None
    for k in reversed(range(5)):
        kids = [rope] if rope else None
        comps = [comp("RigidBody", mass=0.2, useGravity=True), comp("BoxCollider", size=[0.1, 0.5, 0.1]), comp("RopeJoints")]
        if k == 0:
            comps = [comp("Rope_firstJoint")]
        rope = node("Joint%d" % k, (0, -0.5 if k else 0, 0), comps=comps,
                    children=[mesh("Strand", "Cube", (0, -0.25, 0), (0.07, 0.5, 0.07), material=mat(0.75, 0.6, 0.4))]
                    + (kids or []))
    objs.append(node("RopeBeam", (-4.5, 5, 12), children=[
        mesh("Beam", "Cube", scale=[3, 0.15, 0.15], material=mat(0.35, 0.25, 0.2)), rope]))
    # A hovering robot, a bird, a wandering eye.
    bot_mat = "materials/robot_body"
    objs.append(node("SpaceBot", (7.5, 3.8, 3), comps=[
        comp("Space_bot", armL={"ref": "SpaceBot/Body/ArmL"}, armR={"ref": "SpaceBot/Body/ArmR"},
             body={"ref": "SpaceBot/Body"}, speedMult=1.5, rotMult=1)], children=[
        node("Body", children=[mesh("Shell", "Sphere", scale=0.9, material=bot_mat),
                               mesh("Visor", "Cube", (0, 0.1, 0.38), (0.5, 0.18, 0.2), material="materials/robot_visor"),
                               node("ArmL", (-0.5, 0, 0), children=[mesh("Arm", "Cube", (-0.35, 0, 0), (0.7, 0.12, 0.12),
                                                                         material=bot_mat)]),
                               node("ArmR", (0.5, 0, 0), children=[mesh("Arm", "Cube", (0.35, 0, 0), (0.7, 0.12, 0.12),
                                                                        material=bot_mat)])])]))
    objs.append(node("BirdNest", (0, 0, 10), children=[
        mesh("Bird", "Cube", scale=[0.5, 0.12, 0.25], material=mat(0.95, 0.95, 0.9), comps=[comp("bird_script")],
             children=[mesh("Wings", "Cube", scale=[0.3, 0.4, 4], material=mat(0.95, 0.95, 0.9))])]))
    objs.append(node("EyeHead", (8.5, 1.6, 12), comps=[
        comp("Animator", controller={"default": "look", "states": [{"name": "look", "clip": {"length": 2, "loop": True,
             "tracks": [{"path": "Eye", "rotation": [[0, [0, -30, 0]], [1, [0, 30, 0]], [2, [0, -30, 0]]]}]}}]})],
        children=[mesh("Eye", "Sphere", scale=1.1, material=mat(0.97, 0.97, 0.97), comps=[comp("eyball_script")],
                       children=[mesh("Iris", "Sphere", (0, 0, -0.45), 0.35, material=mat(0.15, 0.45, 0.3))])]))
    # Things that face the camera.
    objs.append(mesh("Sign", "Quad", (-1.5, 3.2, 12), (1.4, 0.7, 1), material=mat(1, 0.85, 0.2), comps=[comp("faceCamera")]))
    objs.append(node("Marker", (-1.5, 2.4, 2), comps=[comp("SpriteRenderer", sprite="sprites/grid/goal"),
                                                      comp("SpriteBillboard")]))
    # Noise-driven joints: a desk lamp arm and a hand of twitching fingers.
    objs.append(node("DeskLamp", (9, 0, -1), children=[
        mesh("Foot", "Cylinder", (0, 0.05, 0), (0.6, 0.05, 0.6), material=mat(0.2, 0.2, 0.2)),
        node("Arm", (0, 0.1, 0), comps=[comp("Noise_JointTurn", xTurn=True, zTurn=True, xRange=60, zRange=60)],
             children=[mesh("Rod", "Cube", (0, 0.7, 0), (0.08, 1.4, 0.08), material=mat(0.8, 0.2, 0.2)),
                       mesh("Shade", "Cylinder", (0, 1.45, 0), (0.4, 0.15, 0.4), material=mat(0.95, 0.9, 0.6))])]))
    fingers = [node("Finger%d" % i, ((i - 1.5) * 0.22, 0.5, 0), comps=[comp("fingerFun")],
                    children=[mesh("Bone", "Cube", (0, 0.3, 0), (0.12, 0.6, 0.12), material=mat(0.95, 0.8, 0.7))])
               for i in range(4)]
    objs.append(node("Hand", (-8.5, 0.3, -1.5), children=[mesh("Palm", "Cube", (0, 0.25, 0), (0.9, 0.5, 0.25),
                                                                 material=mat(0.95, 0.8, 0.7))] + fingers))
    # A loose skeleton tumbling about a point, and a figure whose rig drifts apart.
    bones = node("Skull", comps=[comp("RandomizeBoneRotation")], children=[
        mesh("Cranium", "Sphere", scale=0.5, material=mat(0.92, 0.9, 0.8)),
        node("Rib", (0, -0.5, 0), children=[mesh("Bone", "Cube", scale=[0.6, 0.08, 0.08], material=mat(0.92, 0.9, 0.8)),
                                           node("Spine", (0, -0.4, 0), children=[
                                               mesh("Bone", "Cube", scale=[0.08, 0.6, 0.08], material=mat(0.92, 0.9, 0.8))])])])
    objs.append(node("BoneOrbit", (-7, 0, 16), children=[bones]))
    rig = node("Root", children=[node("Hips", (0, 0.9, 0), children=[node("Spine", children=[
        mesh("Chest", "Cube", (0, 0.4, 0), (0.6, 0.7, 0.35), material=mat(0.9, 0.4, 0.5)),
        mesh("Head", "Sphere", (0, 1.0, 0), 0.4, material=mat(0.9, 0.4, 0.5)),
        mesh("Pelvis", "Cube", (0, -0.1, 0), (0.5, 0.25, 0.3), material=mat(0.9, 0.4, 0.5))])])])
    objs.append(node("GlitchFigure", (4, 0, 13), comps=[comp("Glitchy_Tovika", multiplier=1)], children=[rig]))
    # Material drivers: a goal marker whose glow streams up, a vertex-motion blob, crates culled by distance.
    objs.append(mesh("Goal", "Cylinder", (6, 0.05, -1), (1.2, 0.05, 1.2), material=mat(0.3, 1, 0.6),
                     comps=[comp("glow_goal", mat=mat(0.3, 1, 0.6, 0.9, shader="Unlit/Transparent",
                                                      texture="sprites/fx/ramp_night", blend="transparent"))]))
    objs.append(mesh("Blob", "Sphere", (-9.5, 1.6, 6.5), 2.0, material="materials/fx_vertmotion",
                     comps=[comp("VertMotion_script", vertmotion_mats=["materials/fx_vertmotion"],
                                 attractor_choices=[{"ref": "Player"}, {"ref": "Ballet"}, {"ref": "SpaceBot"}])]))
    objs.append(node("Crates", (13, 0, 1), comps=[comp("All_Mesh_to_RenderTexture", renderMat=mat(0.7, 0.5, 0.3))],
                     children=[mesh("Crate%d" % i, "Cube", ((i % 3) * 1.1, 0.5 + (i // 3) * 1.0, 0), 1.0) for i in range(6)]))
    objs.append(node("LookValues", comps=[comp("MeshParent")]))
    # Scatterers.
    objs.append(node("GlassGroup", tag="GlassGroup", comps=[
        comp("GlassCube_parent", orig_cube={"ref": "GlassGroup/Pillar"}, floaty_glass_mat="materials/fx_glass_clear")],
        children=[mesh("Pillar", "Cube", (0, -280, 0), material="materials/fx_glass_clear", active=False)]))
    objs.append(node("Stars", comps=[comp("StarField", star={"ref": "Stars/Star"}, range=60)], children=[
        mesh("Star", "Cube", scale=0.12, material="materials/fx_star", active=False)]))
    objs.append(node("Street", comps=[comp("lampPost_parent", lampPost={"ref": "Street/LampPost"},
                                           tree={"ref": "Street/Tree"})], children=[
        mesh("LampPost", "Cylinder", scale=[0.4, 20, 0.4], material=mat(0.3, 0.3, 0.32), active=False),
        mesh("Tree", "Sphere", (0, 3, 0), [4, 6, 4], material=mat(0.2, 0.5, 0.25))]))
    objs.append(node("Pumpkins", comps=[comp("Pumpkin_replicator", pumpkin_orig={"ref": "Pumpkins/Pumpkin"},
                                             pumpkinCount=80)], children=[
        mesh("Pumpkin", "Sphere", scale=[0.6, 0.45, 0.6], material=mat(1, 0.5, 0.1), active=False)]))
    objs.append(node("Maze", comps=[comp("MazeGenerator", wall={"ref": "Maze/Wall"}, x0=14, x1=18, y0=7, y1=16,
                                         xSpace=2, ySpace=3)], children=[
        mesh("Wall", "Cube", (0, 0.8, 0), (2, 1.6, 0.3), material="materials/play_wall", tag="Wall",
             comps=[comp("BoxCollider"), comp("RigidBody", mass=1, useGravity=True, constraints=126)])]))
    objs.append(node("Hands", (-6, 10.5, 4), comps=[comp("HandGenerator", handOrig={"ref": "Hands/HandTpl"}),
                                                   comp("InActiveHands_script")], children=[
        node("HandTpl", active=False, children=[
            mesh("Arm", "Cube", (0, 0.8, 0), (0.22, 1.6, 0.22), material=mat(0.95, 0.8, 0.7)),
            mesh("Palm", "Cube", (0, 1.75, 0), (0.4, 0.45, 0.15), material=mat(0.95, 0.8, 0.7))])]))
    for i in range(4):
        objs.append(mesh("Bar%d" % i, "Cube", scale=[3, 0.3, 0.3], material=mat(0.4, 0.8, 1), comps=[comp("RandomBars", range=12)]))
    objs.append(node("RagDoll", (0, 40, -4), comps=[comp("RigidBody", mass=1, useGravity=True), comp("RagDollClone")],
                     children=[figure("Doll", colour=(1, 0.45, 0.35), scale=0.8)]))
    # The HUD corner: a ring of letters and a flickering word.
    ring_letters = [node(ch + str(i), comps=[comp("RectTransform", sizeDelta=[24, 24]),
                                              comp("Text", text=ch, fontSize=18, alignment=4, color=[0.8, 0.95, 1, 1])])
                    for i, ch in enumerate("DREAMS!")]
    objs.append(node("HUD", comps=[comp("Canvas"), comp("RectTransform")], children=[
        node("CircleText", comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 0], anchoredPosition=[90, 90],
                                       sizeDelta=[1, 1]), comp("CircularText")], children=ring_letters, scale=[3, 3, 3]),
        node("Word", comps=[comp("RectTransform", anchorMin=[1, 0], anchorMax=[1, 0], anchoredPosition=[-140, 50],
                                 sizeDelta=[240, 50]),
                            comp("Text", text="", fontSize=30, alignment=4, color=[1, 0.8, 0.5, 1]),
                            comp("Random_text", textFile="text/dream_words", textComp={"ref": "HUD/Word"})])]))
    return {"objects": objs}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.normpath(os.path.join(here, "..", "..", "assets", "scenes", "DecorShowcase.json"))
    with open(out, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    print(out)


if __name__ == "__main__":
    main()
