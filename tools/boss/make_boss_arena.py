#!/usr/bin/env python3
"""Writes the wheeled-boss arena, the section "split_28" (build index 40), its materials and the
ring-wall mesh, moves checkpoint 28 of CombineTest inside the arena's fence and points the
build-list entry at the scene.

The arena is a circle of radius 40 round (1665, 0, -101): the avatar comes in from the west through
the ring's gap (its fence at x 1624.2 shuts behind) over checkpoint 28 (x 1629.1) to the entrance
box (x 1635), the boss waits under the floor at the
centre, six pillars hang 70 units above, and after the win the ring wall turns its gap to the
east, where the end path leads out past x 1715. Run from anywhere."""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from scene_json import comp, obj, ref  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
CX, CZ = 1665.0, -101.0
R = 40.0
ROOT = "Scene_28"
BOSS = ROOT + "/BossHome/WheelyBoss"
# The entrance: the fence's bars (0.6 thick) across the ring's gap, the starter's box (1 thick)
# inside it. The set piece moves every checkpoint to the last one and the fence stays shut, so
# checkpoint 28 (its trigger 2 along x) stands between them: a death respawns inside the fight.
FENCE_X = CX - R - 0.8
STARTER_X = CX - 30
CHECKPOINT_X = (FENCE_X + STARTER_X) / 2 - 0.5
FENCE_HALF, STARTER_HALF, CHECKPOINT_HALF = 0.3, 0.5, 1.0


def checkpoint_fault(x):
    """Why checkpoint 28 at x would not respawn the avatar inside the fight (empty when it does)."""
    if x - CHECKPOINT_HALF <= FENCE_X + FENCE_HALF:
        return "checkpoint 28 at x %g is not inside the fence (its bars at x %g)" % (x, FENCE_X)
    if x + CHECKPOINT_HALF >= STARTER_X - STARTER_HALF:
        return "checkpoint 28's trigger at x %g reaches the starter's box at x %g" % (x, STARTER_X)
    return ""


def mesh(name, prim, mat, pos=(0, 0, 0), scale=(1, 1, 1), shadows=True, enabled=True, **kw):
    r = comp("MeshRenderer", material=mat, castShadows=shadows)
    if not enabled:
        r["enabled"] = False
    return obj(name, [comp("MeshFilter", mesh=prim), r], position=list(pos), scale=list(scale), **kw)


def line(name, points, mat, width, colour, world=False, loop=False, pos=(0, 0, 0), enabled=True, **kw):
    fields = dict(positions=[list(p) for p in points], startWidth=width, endWidth=width, useWorldSpace=world,
                  startColor=list(colour), endColor=list(colour), material=mat, castShadows=False, loop=loop)
    c = comp("LineRenderer", **fields)
    if not enabled:
        c["enabled"] = False
    return obj(name, [c], position=list(pos), **kw)


def circle(radius, n=48, y=0.0):
    return [(radius * math.sin(2 * math.pi * k / n), y, radius * math.cos(2 * math.pi * k / n)) for k in range(n)]


def sound(name, clip, loop=False, volume=0.8):
    return obj(name, [comp("AudioSource", clip="sounds/" + clip, playOnAwake=False, loop=loop, volume=volume)])


def particles(name, colour, rate, burst=0, looping=True, speed=4.0, size=0.5, life=1.5, shape=1, pos=(0, 0, 0),
              active=True):
    return obj(name, [comp("ParticleSystem", looping=looping, playOnAwake=False, duration=2, emissionRate=rate,
                           burstCount=burst, startLifetime=life, startSpeed=speed, startSize=size,
                           startColor=list(colour), shape=shape, shapeRadius=2, maxParticles=400,
                           material="materials/boss_spark")], position=list(pos), active=active)


# The boss -----------------------------------------------------------------------------------------

def arm(side):
    s = 1 if side == "R" else -1
    wheel = "Wheel" + side
    base = BOSS + "/" + wheel
    fingers = [obj("Finger%d" % i, [comp("Boss_Hand_Anim", waveAngles=[0, 0, 0], fistAngles=[80, 0, 0])],
                   position=[(i - 1) * 0.35, 0, 0.45],
                   children=[mesh("Bone", "Cube", "materials/boss_dark", pos=(0, 0, 0.35), scale=(0.22, 0.22, 0.7))])
               for i in range(3)]
    hand = obj("Hand", [comp("IKSolver", target=ref(base + "/Reach"), chainLength=2, iterations=10,
                             angleLimits=[170, 150]),
                        comp("Boss_HandMovements", movementRange=10, wavingPatternOffset=[s * 4.5, 0.5, 3],
                             punchingHeightRange=3.5)],
               position=[0, 0, 3],
               children=[mesh("Palm", "Sphere", "materials/boss_body", scale=(1.1, 0.8, 1.1)),
                         obj("Fist", [comp("BoxCollider", size=[4, 4, 4]), comp("Wheely_boss_hand_collider")],
                             layer=0)] + fingers)
    elbow = obj("Elbow", [], position=[0, 0, 3], children=[
        mesh("Forearm", "Capsule", "materials/boss_body", pos=(0, 0, 1.5), scale=(0.6, 1.5, 0.6),
             rotation=[90, 0, 0]),
        obj("Knuckle", [comp("bossBall_joints", movementRange=0.3)], children=[
            mesh("Ball", "Sphere", "materials/boss_glow", scale=(0.8, 0.8, 0.8))]),
        hand])
    shoulder = obj("Shoulder", [], position=[0, 0, 0], children=[
        mesh("Upperarm", "Capsule", "materials/boss_body", pos=(0, 0, 1.5), scale=(0.7, 1.5, 0.7),
             rotation=[90, 0, 0]),
        elbow])
    return obj(wheel, [comp("Boss_smallWheelSpin", enabled=False, customSpeed=False, spinSpeed=1.5)],
               position=[s * 3.8, 3.5, 0], children=[
                   mesh("Rim", "Cylinder", "materials/boss_dark", scale=(2.2, 0.25, 2.2)),
                   mesh("Hub", "Cylinder", "materials/boss_glow", pos=(0, 0.3, 0), scale=(0.8, 0.2, 0.8)),
                   obj("Reach", [], position=[s * 4.5, 0.5, 3]),
                   shoulder])


def laser(side):
    s = 1 if side == "R" else -1
    # The beam is 0.1 wide by its own rule; the multiplier makes it read from the boss camera's distance.
    return obj("Laser" + side, [comp("LineRenderer", positions=[[0, 0, 0], [0, 0, 0]], startWidth=0.1, endWidth=0.1,
                                     widthMultiplier=4, useWorldSpace=True, material="materials/boss_beam", castShadows=False,
                                     startColor=[1, 1, 1, 0.3], endColor=[1, 1, 1, 0.3]),
                                comp("Boss_Laser", readyCircleLR=ref(BOSS + "/Laser%s/ReadyCircle" % side))],
               position=[s * 1.6, -0.6, 2.8], children=[
                   # Child 0: the aim point, straight ahead at the beam's height.
                   obj("Aim", [], position=[s * 0.6, 0, 10]),
                   line("ReadyCircle", [(0, 0, 0)] * 16, "materials/boss_beam", 0.08, (1, 0, 0, 0), pos=(0, 1.2, 0.2)),
                   mesh("Emitter", "Sphere", "materials/boss_glow", pos=(0, 1.2, 0), scale=(0.6, 0.6, 0.6))])


def short_hands():
    hands = [obj("ShortHand%d" % i, [comp("BoxCollider", size=[0.8, 0.8, 1.6]), comp("shortHand_script")],
                 position=[0, -6.18, 0], children=[
                     mesh("Stub", "Capsule", "materials/boss_glow", scale=(0.4, 0.8, 0.4))]) for i in range(4)]
    return obj("HandEmitter", [comp("Hand_Emitter", emissionIncMult=1.2)], position=[0, 11, 0], children=hands)


def glass_panel():
    return obj("GlassPanel", [comp("MeshFilter", mesh="Quad"),
                              comp("MeshRenderer", material="materials/boss_glass", castShadows=False),
                              comp("Boss_Glass_Texture", renderCamImg=ref(BOSS + "/Words/Strip"))],
               position=[0, 7.4, 3.05], scale=[4.2, 2.4, 1], rotation=[0, 180, 0])


def words():
    def field(name, pos):
        return obj(name, [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0],
                               anchoredPosition=list(pos)),
                          comp("Text", text="", fontSize=18, alignment=0, color=[1, 0.25, 0.2, 0.85],
                               raycastTarget=False)])
    return obj("Words", [comp("Canvas", renderMode=2), comp("RectTransform", sizeDelta=[500, 260]),
                         comp("RandomText_boss", textFile="text/boss_words",
                              textComps=[ref(BOSS + "/Words/FieldA")])],
               position=[0, 4.2, 3.2], scale=[0.012, 0.012, 0.012], rotation=[0, 180, 0], children=[
                   field("FieldA", (0, 0)),
                   obj("Strip", [comp("RectTransform", anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 0],
                                      anchoredPosition=[0, 10], sizeDelta=[240, 80]),
                                 comp("Image", raycastTarget=False, color=[1, 1, 1, 0.9])])])


def boss():
    names = ["Boss_Drive", "Boss_FlyAndLand", "Boss_Hands", "Boss_LazerScan", "Boss_RedLazerBuild", "Boss_RedLazerExit"]
    clips = ["boss_drive", "boss_fly_land", "boss_hands", "boss_laser_scan", "boss_laser_build", "boss_laser_exit"]
    fields = dict(zip(["bossDrive", "bossFlyAndLand", "bossHands", "bossLazerScan", "bossRedLazerBuild",
                       "bossRedLazerExit"], [ref(BOSS + "/Sounds/" + n) for n in names]))
    fields.update(particleSys=ref(BOSS + "/Particles/Flight"), landingParticleSys=ref(BOSS + "/Particles/Landing"),
                  landingTarget_lrs=[ref(ROOT + "/LandingTarget/Cross"), ref(ROOT + "/LandingTarget/Ring")],
                  punching_LR_group=[ref(BOSS + "/Warnings/WarnA"), ref(BOSS + "/Warnings/WarnB")])
    warn = lambda n, a: obj(n, [], rotation=[0, a, 0], children=[])
    warnings = obj("Warnings", [], position=[0, 0.1, 0], children=[
        line("WarnA", [(0, 0, 2), (0, 0, 30)], "materials/boss_beam", 0.35, (1, 0, 0, 0), enabled=False),
        line("WarnB", [(0, 0, -2), (0, 0, -30)], "materials/boss_beam", 0.35, (1, 0, 0, 0), enabled=False)])
    del warn
    return obj("WheelyBoss", [comp("WheelyBoss_script", enabled=False, **fields),
                              comp("NavMeshAgent", enabled=False, speed=10, acceleration=30, angularSpeed=180,
                                   radius=3, height=8),
                              comp("RigidBody", isKinematic=True),
                              comp("CapsuleCollider", center=[0, 4, 0], radius=3, height=8)],
               tag="Boss", position=[0, -15.5, 0], active=False, children=[
                   mesh("BigWheel", "Cylinder", "materials/boss_dark", pos=(0, 0.8, 0), scale=(6, 0.8, 6)),
                   mesh("Body", "Sphere", "materials/boss_body", pos=(0, 4.5, 0), scale=(5.5, 5, 5.5)),
                   mesh("Belt", "Cylinder", "materials/boss_glow", pos=(0, 3.2, 0), scale=(5.7, 0.15, 5.7)),
                   obj("HeadRig", [comp("bossHeadMovement", joint7=ref(BOSS + "/HeadRig/Head"))],
                       position=[1.258349, 7.4, 1.34792], children=[
                           obj("Head", [], position=[-1.258349, 0.12291, -1.34792], children=[
                               mesh("Skull", "Sphere", "materials/boss_body", scale=(2.6, 2.2, 2.6)),
                               mesh("Eye", "Sphere", "materials/boss_glow", pos=(0, 0.1, 1.05), scale=(1.2, 0.5, 0.6))])]),
                   obj("Balls", [], children=[
                       obj("Ball%d" % i, [comp("bossBall_joints", movementRange=0.6)],
                           position=[3.2 * math.sin(i * 2.1), 6.3, 3.2 * math.cos(i * 2.1)],
                           children=[mesh("Sphere", "Sphere", "materials/boss_glow", scale=(0.9, 0.9, 0.9))])
                       for i in range(3)]),
                   arm("L"), arm("R"),
                   laser("L"), laser("R"),
                   short_hands(),
                   warnings,
                   glass_panel(), words(),
                   obj("Particles", [comp("RotateBossParticleSysParent", speed=10)], children=[
                       particles("Flight", (1, 0.3, 0.2, 1), 60, speed=-6, size=0.6, life=1.0, pos=(0, 0.5, 0)),
                       particles("Landing", (1, 0.85, 0.7, 1), 0, burst=80, looping=False, speed=14, size=0.8,
                                 life=0.9)]),
                   obj("Sounds", [], children=[sound(n, c, loop=(c in ("boss_drive", "boss_laser_scan")))
                                               for n, c in zip(names, clips)]),
                   mesh("WhiteSphere", "Sphere", "materials/boss_white", pos=(0, 4, 0), scale=(0, 0, 0), shadows=False),
               ])


# The arena ----------------------------------------------------------------------------------------

def pillar(i):
    a = 2 * math.pi * i / 6 + math.pi / 6
    x, z = 25 * math.sin(a), 25 * math.cos(a)
    path = ROOT + "/Pillars/Pillar%d" % i
    # One world-space canvas per face: a canvas root is placed by its transform, its children by
    # their rectangles.
    def face(n, pos, rot, size=(260, 900), fill=True):
        img = comp("Image", type=3, fillMethod=1, fillAmount=0, color=[1, 0, 0, 1], raycastTarget=False) if fill \
            else comp("Image", color=[0, 0, 0, 0], raycastTarget=False)
        return obj(n, [comp("Canvas", renderMode=2), comp("RectTransform", sizeDelta=list(size))],
                   position=list(pos), rotation=list(rot), scale=[0.01, 0.01, 0.01], children=[
                       obj("Image", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), img])])
    canvas = obj("Faces", [], position=[0, 4.5, 0], children=[
        face("Pattern", (0, 0, -1.53), (0, 0, 0)), face("Pattern2", (0, 0, 1.53), (0, 180, 0)),
        face("Side1", (1.53, 0, 0), (0, -90, 0)), face("Side2", (-1.53, 0, 0), (0, 90, 0)),
        face("Top", (0, 5.03, 0), (90, 0, 0), size=(280, 280), fill=False)])
    label = obj("Label", [comp("Canvas", renderMode=2), comp("RectTransform", sizeDelta=[400, 200])],
                position=[0, 11.2, 0], scale=[0.02, 0.02, 0.02], rotation=[45, 45, 0], children=[
                    obj("Number", [comp("RectTransform", anchorMin=[0, 0.4], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                   comp("Text", text="00", fontSize=90, alignment=4, color=[1, 1, 1, 1],
                                        raycastTarget=False)]),
                    obj("Msg", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 0.4], sizeDelta=[0, 0]),
                                comp("Text", text="PILLAR %d" % (i + 1), fontSize=40, alignment=4,
                                     color=[1, 0.4, 0.4, 1], raycastTarget=False)])])
    fields = dict(bossBody_obj=ref(BOSS), lr=ref(path + "/Ring"), numberText=ref(path + "/Label/Number"),
                  msgText=ref(path + "/Label/Msg"), particleSys=ref(path + "/Sparks"), mr=ref(path + "/Body"),
                  normalMat="materials/boss_pillar", hackedMat="materials/boss_pillar_hacked",
                  monolith_pattern=ref(path + "/Faces/Pattern/Image"), monolith_pattern2=ref(path + "/Faces/Pattern2/Image"),
                  monolith_sidePattern1=ref(path + "/Faces/Side1/Image"), monolith_sidePattern2=ref(path + "/Faces/Side2/Image"),
                  monolith_top=ref(path + "/Faces/Top/Image"), hackComplete=ref(path + "/Complete"))
    return obj("Pillar%d" % i, [comp("RigidBody", isKinematic=True),
                                comp("BoxCollider", center=[0, 4.5, 0], size=[3, 10, 3]),
                                comp("LineRenderer", positions=[[0, 0, 0]] * 10, startWidth=0.12, endWidth=0.05,
                                     useWorldSpace=True, material="materials/boss_beam", castShadows=False,
                                     startColor=[0, 0, 0, 0], endColor=[0, 0, 0, 0]),
                                comp("HackableMonolith", enabled=False, **fields)],
               position=[x, 75, z], layer=13, children=[
                   mesh("Body", "Cube", "materials/boss_pillar", pos=(0, 4.5, 0), scale=(3, 10, 3)),
                   line("Ring", [(0, 0, 0)] * 26, "materials/boss_beam", 0.15, (0, 0, 0, 0)),
                   canvas, label,
                   particles("Sparks", (0.3, 1, 0.4, 1), 12, speed=2, size=0.3, pos=(0, 9.6, 0)),
                   sound("Complete", "boss_pillar_done", volume=0.9)])


def ring_wall_mesh(radius, gap_deg, height, thick, n=64):
    """A ring with a gap centred on local +x, as collider vertices and triangles."""
    verts, tris = [], []
    half = math.radians(gap_deg) / 2
    steps = [half + (2 * math.pi - 2 * half) * k / n for k in range(n + 1)]
    for a in steps:
        c, s = math.cos(a), math.sin(a)
        for rr in (radius - thick / 2, radius + thick / 2):
            for y in (0.0, height):
                verts.append([round(rr * c, 4), y, round(-rr * s, 4)])
    for k in range(n):
        b, nb = 4 * k, 4 * (k + 1)
        for q in ((0, 1), (2, 3), (0, 2), (1, 3)):  # inner, outer, bottom, top faces
            i0, i1 = b + q[0], b + q[1]
            j0, j1 = nb + q[0], nb + q[1]
            tris += [i0, j0, i1, i1, j0, j1]
    return verts, tris


def ring_segments(radius, gap_deg, n=36):
    segs = []
    half = gap_deg / 2
    for k in range(n):
        a = half + (360 - gap_deg) * (k + 0.5) / n
        r = math.radians(a)
        segs.append(mesh("Seg%d" % k, "Cube", "materials/boss_wall", pos=(radius * math.cos(r), 2, -radius * math.sin(r)),
                         scale=(1.2, 4, 2 * math.pi * radius * (360 - gap_deg) / 360 / n + 0.1), rotation=[0, -a, 0]))
    return segs


# The floor's extent (x 1600..1740, z -151..-51); the walkable floor keeps the way in from the west
# and the way out past the exit line x 1715 (a band round z -101, wider than the ring's gap and the
# fence) and the ring's disc (its wall included), cut in strips across z.
FLOOR_X, FLOOR_Z = (CX - 65, CX + 75), (CZ - 50, CZ + 50)
BAND_X = (FLOOR_X[0], CX + 63)
DISC_R = R + 1.0
BAND = 10.0
STRIPS = 10


def floor_pieces():
    """The floor as boxes that tile it: only the corridor, the ring's disc and the exit path are
    baked into the navigation mesh; the rest still catches taps (they lead the avatar to the
    nearest walkable spot) and whatever falls, but nobody walks there, and leaving it out of the
    bake halves what the arena costs to stream in."""
    rows = []  # (z0, z1, walkable x0, x1)
    edges = [CZ - DISC_R + 2 * DISC_R * k / STRIPS for k in range(STRIPS + 1)]
    rows.append((FLOOR_Z[0], edges[0], None))
    for z0, z1 in zip(edges, edges[1:]):
        near = 0.0 if z0 <= CZ <= z1 else min(abs(z0 - CZ), abs(z1 - CZ))
        half = math.sqrt(max(DISC_R * DISC_R - near * near, 0.0))
        x0, x1 = CX - half, CX + half
        if z0 < CZ + BAND and z1 > CZ - BAND:  # the band runs through: split the strip where it does
            for za, zb, band in ((z0, CZ - BAND, False), (CZ - BAND, CZ + BAND, True), (CZ + BAND, z1, False)):
                za, zb = max(za, z0), min(zb, z1)
                if zb > za:
                    rows.append((za, zb, BAND_X if band else (x0, x1)))
        else:
            rows.append((z0, z1, (x0, x1)))
    rows.append((edges[-1], FLOOR_Z[1], None))
    pieces = []
    for i, (z0, z1, walk) in enumerate(rows):
        spans = [(FLOOR_X[0], FLOOR_X[1], False)] if walk is None else [
            (FLOOR_X[0], walk[0], False), (walk[0], walk[1], True), (walk[1], FLOOR_X[1], False)]
        for j, (x0, x1, baked) in enumerate(spans):
            if x1 - x0 < 1e-3:
                continue
            comps = [comp("BoxCollider", size=[round(x1 - x0, 4), 0.2, round(z1 - z0, 4)])]
            # The arena is flat and open: coarser cells (36 of 0.2 m to a tile's 7.2 m) bake it
            # in about half the time, and keep agents their radius (0.4 m) off the walls.
            comps.append(comp("NavMeshModifier", ignoreFromBuild=True) if not baked else
                         comp("NavMeshModifier", cellSize=0.2))
            pieces.append(obj("Piece%d_%d" % (i, j), comps, tag="Plane", layer=8,
                              position=[round((x0 + x1) / 2 - (CX + 5), 4), 0, round((z0 + z1) / 2 - CZ, 4)]))
    return pieces


def arena():
    v, t = ring_wall_mesh(R, 24, 4, 1.2)
    fence_colliders = []
    fence = []
    # The entrance fence: shut by the set piece so that the avatar cannot leave the fight.
    for k in range(9):
        z = -8 + 2 * k
        fence.append(obj("Bar%d" % k, [comp("BoxCollider", size=[0.6, 4, 2.1], enabled=False)],
                         position=[FENCE_X, 2, CZ + z], layer=13, tag="Wall",
                         children=[mesh("Bar", "Cube", "materials/boss_glow", scale=(0.5, 4, 0.3), enabled=False)]))
        fence_colliders.append(ref(ROOT + "/Fence/Bar%d" % k))
    wall = obj("Fence", [comp("Boss_Level_Wall", mr_group=[ref(ROOT + "/Fence/Bar%d/Bar" % k) for k in range(9)],
                              colliders=fence_colliders)], children=fence)
    pattern = []
    for i in range(6):
        a0 = 2 * math.pi * i / 6 + math.pi / 6
        a1 = 2 * math.pi * (i + 1) / 6 + math.pi / 6
        pattern.append(line("Pattern%d" % i, [(CX + 25 * math.sin(a0), 0.04, CZ + 25 * math.cos(a0)),
                                              (CX + 25 * math.sin(a1), 0.04, CZ + 25 * math.cos(a1))],
                            "materials/boss_beam", 0.2, (1, 1, 1, 0.35), world=True))
    return [
        obj("Floor", [], position=[CX + 5, -0.1, CZ], children=floor_pieces() + [
            mesh("Tile", "Plane", "materials/boss_floor", pos=(0, 0.1, 0), scale=(14, 1, 10), shadows=False)]),
        obj("CircleLines", [], position=[CX, 0.03, CZ], children=[
            line("Circle%d" % k, circle(r), "materials/boss_beam", 0.08, (1, 0.2, 0.2, 0.7), loop=True)
            for k, r in enumerate((12, 30, 38))]),
        obj("GroundPattern", [], children=pattern),
        line("OuterLine", circle(R - 1.2, 72), "materials/boss_beam", 0.25, (1, 1, 1, 0.6), loop=True,
             pos=(CX, 0.05, CZ)),
        obj("CircleWallRoot", [], position=[CX, 0, CZ], children=[
            obj("CircleWall", [], rotation=[0, 180, 0], children=[
                obj("Segments", [], children=ring_segments(R, 24)),
                obj("RingCollider", [comp("MeshCollider", vertices=v, triangles=t)], layer=13, tag="Wall")]),
            obj("Lock", [], position=[R, 0, 0]),
            obj("LockBar", [comp("MeshFilter", mesh="Cube"), comp("MeshRenderer", material="materials/boss_lock"),
                            comp("BoxCollider", size=[1, 1, 1])],
                position=[R - 3, 1.5, 0], scale=[0.8, 3, 8], layer=13, tag="Wall", children=[
                    mesh("LockCap", "Cube", "materials/boss_lock", pos=(0, 0.3, 0.2), scale=(1.3, 0.3, 0.3))])]),
        obj("EndPath", [], position=[CX + R + 12, 0.02, CZ], children=[
            mesh("Path", "Quad", "materials/boss_glow", rotation=[90, 0, 0], scale=(26, 3, 1), shadows=False),
            line("Edge", [(-13, 0.02, 1.6), (13, 0.02, 1.6)], "materials/boss_beam", 0.1, (1, 1, 1, 0.8))]),
        wall,
    ]


def set_piece():
    trig = ROOT + "/BossStarter"
    return [
        obj("BossHome", [], position=[CX, 0, CZ], children=[boss()]),
        obj("Pillars", [], position=[CX, -4.5, CZ], children=[pillar(i) for i in range(6)]),
        obj("LandingTarget", [comp("Boss_Landing_Target", boss_obj=ref(BOSS))], position=[CX, 0.06, CZ], children=[
            line("Cross", [(-4, 0, 0), (4, 0, 0), (0, 0, 0), (0, 0, 4), (0, 0, -4)], "materials/boss_beam", 0.25,
                 (1, 1, 1, 0.5)),
            line("Ring", circle(4, 32), "materials/boss_beam", 0.2, (1, 1, 1, 0.5), loop=True)]),
        obj("DropPoint", [], position=[CX - 27, 0, CZ], children=[
            obj("FallingTovika", [], position=[0, 30, 0], children=[
                mesh("Body", "Capsule", "materials/play_ghost", pos=(0, 0.5, 0), scale=(0.5, 0.5, 0.5)),
                mesh("Head", "Sphere", "materials/play_ghost", pos=(0, 1.15, 0), scale=(0.45, 0.45, 0.45))]),
            obj("GlowingTovika", [], children=[
                mesh("Body", "Capsule", "materials/boss_glow", pos=(0, 0.5, 0), scale=(0.55, 0.55, 0.55)),
                mesh("Head", "Sphere", "materials/boss_glow", pos=(0, 1.2, 0), scale=(0.5, 0.5, 0.5))]),
            particles("Burst", (1, 1, 1, 1), 0, burst=120, looping=False, speed=9, size=0.4, life=1.2, active=False)]),
        particles("Emergence", (1, 0.2, 0.15, 1), 80, speed=7, size=0.7, life=2.0, pos=(CX, 0.2, CZ), active=True),
        obj("SkyCam", [comp("Camera", enabled=False, fieldOfView=70, depth=-10), comp("GlitchEffect", enabled=True)],
            position=[CX - 20, 2, CZ]),
        obj("SkyScreen", [comp("MeshFilter", mesh="Quad"),
                          comp("MeshRenderer", material="materials/boss_screen", castShadows=False)],
            position=[CX, 14, CZ + R + 6], rotation=[0, 0, 0], scale=[32, 18, 1]),
        obj("BossStarter", [comp("BoxCollider", size=[1, 4, 10]),
                            comp("Boss_Starter_Trigger", bossScript0=ref(BOSS),
                                 bossSpinArm1=ref(BOSS + "/WheelL"), bossSpinArm2=ref(BOSS + "/WheelR"),
                                 bossAgent=ref(BOSS), bossObj=ref(BOSS), particleSys=ref(ROOT + "/Emergence"),
                                 robotDance_audio_Start=ref(trig + "/FightMusic"),
                                 boss_level_wall_script=ref(ROOT + "/Fence"),
                                 monoliths=[ref(ROOT + "/Pillars/Pillar%d" % i) for i in range(6)],
                                 renderCamObj=ref(ROOT + "/SkyCam"), renderMat="materials/boss_sky",
                                 renderMat_glitchScript=ref(ROOT + "/SkyCam"), renderScreen=ref(ROOT + "/SkyScreen"),
                                 glowingTovika=ref(ROOT + "/DropPoint/GlowingTovika"),
                                 fallingTovika=ref(ROOT + "/DropPoint/FallingTovika"),
                                 fallingExplosionPS=ref(ROOT + "/DropPoint/Burst"),
                                 bossEmergeSound=ref(trig + "/Emerge"), ghostDropSound=ref(trig + "/Drop"),
                                 circleLines=ref(ROOT + "/CircleLines"))],
            position=[STARTER_X, 2, CZ], children=[
                mesh("Gate", "Cube", "materials/boss_lock", scale=(0.3, 0.2, 10), pos=(0, -1.9, 0), shadows=False),
                sound("FightMusic", "boss_music", loop=True, volume=0.7),
                sound("Emerge", "boss_emerge"), sound("Drop", "boss_ghost_drop")]),
        obj("Referee", [comp("Boss_Level_HackedChecker",
                             groundPattern=[ref(ROOT + "/GroundPattern/Pattern%d" % i) for i in range(6)],
                             monolith_scripts=[ref(ROOT + "/Pillars/Pillar%d" % i) for i in range(6)],
                             thisLR=ref(ROOT + "/OuterLine"), boss_script=ref(BOSS),
                             whiteSphere=ref(BOSS + "/WhiteSphere"), bossLandingTarget=ref(ROOT + "/LandingTarget"),
                             boss_agent=ref(BOSS), renderCam_glitchScript=ref(ROOT + "/SkyCam"),
                             circle_wall=ref(ROOT + "/CircleWallRoot/CircleWall"),
                             circle_wall_lock=ref(ROOT + "/CircleWallRoot/Lock"), endPath=ref(ROOT + "/EndPath"),
                             circleWallLock1=ref(ROOT + "/CircleWallRoot/LockBar"),
                             circleWallLock2=ref(ROOT + "/CircleWallRoot/LockBar/LockCap"),
                             circleWall_openMat="materials/boss_lock_open",
                             lockSpin_sound=ref(ROOT + "/Referee/LockSpin"),
                             explosion_sound=ref(ROOT + "/Referee/Explosion"), hackLoop=ref(ROOT + "/Referee/HackLoop"),
                             ambience_penta=ref(ROOT + "/Referee/AmbiencePenta"),
                             ambience_door=ref(ROOT + "/Referee/AmbienceDoor"),
                             bossBGM=ref(trig + "/FightMusic"))],
            children=[sound("LockSpin", "boss_lock_spin"), sound("Explosion", "boss_explosion"),
                      sound("HackLoop", "boss_hack_loop", loop=True, volume=0.6),
                      sound("AmbiencePenta", "ambience_a", loop=True, volume=0.5),
                      sound("AmbienceDoor", "ambience_b", loop=True, volume=0.4)]),
    ]


def scene():
    return {"objects": [
        obj(ROOT, [comp("Scene_activateObj", centerOffset=[CX, 0, CZ], levelRadius=75)],
            children=arena() + set_piece()),
    ]}


MATERIALS = {
    "boss_body": {"shader": "Standard", "color": [0.16, 0.17, 0.2, 1], "floats": {"_Glossiness": 0.6}},
    "boss_dark": {"shader": "Standard", "color": [0.06, 0.06, 0.07, 1], "floats": {"_Glossiness": 0.3}},
    "boss_glow": {"shader": "Standard", "color": [1, 0.15, 0.1, 1], "colors": {"_EmissionColor": [1.2, 0.1, 0.05, 1]}},
    "boss_white": {"shader": "Unlit/Color", "color": [1, 1, 1, 1]},
    "boss_glass": {"shader": "Standard", "color": [0.9, 0.9, 1, 1], "floats": {"_Glossiness": 0.9},
                   "colors": {"_EmissionColor": [0.25, 0, 0, 1]}},
    "boss_pillar": {"shader": "Standard", "color": [0.22, 0.23, 0.27, 1], "floats": {"_Glossiness": 0.5}},
    "boss_pillar_hacked": {"shader": "Standard", "color": [0.08, 0.3, 0.12, 1],
                           "colors": {"_EmissionColor": [0.05, 0.35, 0.1, 1]}},
    "boss_floor": {"shader": "Standard", "color": [0.11, 0.11, 0.13, 1], "floats": {"_Glossiness": 0.2}},
    "boss_wall": {"shader": "Standard", "color": [0.3, 0.3, 0.34, 1]},
    "boss_lock": {"shader": "Standard", "color": [0.6, 0.08, 0.05, 1], "colors": {"_EmissionColor": [0.5, 0.02, 0, 1]}},
    "boss_lock_open": {"shader": "Standard", "color": [0.1, 0.6, 0.2, 1], "colors": {"_EmissionColor": [0.05, 0.6, 0.1, 1]}},
    "boss_beam": {"shader": "Lines/Glow", "blend": "transparent", "color": [1, 1, 1, 1], "floats": {"_Glow": 1.5}},
    "boss_spark": {"shader": "Particles/Additive", "blend": "additive", "color": [1, 1, 1, 1]},
    "boss_sky": {"shader": "Unlit/Color", "color": [0.5, 0, 0, 1],
                 "colors": {"_Tint": [0.5, 0, 0, 1]}, "floats": {"_Exposure": 0, "_Rotation": 0}},
    "boss_screen": {"shader": "Unlit/Texture", "color": [1, 1, 1, 1]},
}


def main():
    for name, m in MATERIALS.items():
        with open(os.path.join(ASSETS, "materials", name + ".json"), "w") as f:
            json.dump(m, f, indent=1)
            f.write("\n")
    with open(os.path.join(ASSETS, "scenes", "split_28.json"), "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    # The build list: only this scene's entry gains its file.
    path = os.path.join(ASSETS, "build.json")
    text = open(path).read()
    old = '{"name": "split_28"}'
    if old in text:
        open(path, "w").write(text.replace(old, '{"name": "split_28", "file": "scenes/split_28.json"}'))
    # Checkpoint 28 stands inside the fence, before the starter.
    fault = checkpoint_fault(CHECKPOINT_X)
    if fault:
        raise SystemExit("make_boss_arena: " + fault)
    combine = os.path.join(ASSETS, "scenes", "CombineTest.json")
    d = json.load(open(combine))
    for o in d["objects"]:
        if o["name"] == "CheckpointSys":
            for c in o["children"]:
                if c["name"] == "Checkpoint_28":
                    c["position"] = [CHECKPOINT_X, 0.3, CZ]
    with open(combine, "w") as f:
        json.dump(d, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
