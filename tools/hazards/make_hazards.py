#!/usr/bin/env python3
"""Writes the hazard templates (turret, wire group, centrifuge, mirror puzzle pieces with a
mirror's stand in both its starting yaws), their materials and the two test sections split_3
(turrets, rotating obstacle, wires, centrifuge) and split_4 (the mirror puzzle that opens its
zone gate).

    python3 tools/hazards/make_hazards.py
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
A = os.path.join(ROOT, "assets")


def write(rel, data):
    path = os.path.join(A, rel)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print(rel)


def comp(t, **fields):
    c = {"type": t}
    if fields:
        c["fields"] = fields
    return c


def mesh(name, shape, mat, pos=None, scale=None, rot=None, shadows=True, children=None):
    o = {"name": name, "components": [comp("MeshFilter", mesh=shape), comp("MeshRenderer", material=mat, castShadows=shadows)]}
    if pos is not None:
        o["position"] = pos
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    if children:
        o["children"] = children
    return o


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if pos is not None:
        o["position"] = pos
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def sound(name, clip, loop=False, volume=0.6):
    return obj(name, comps=[comp("AudioSource", clip=clip, loop=loop, playOnAwake=False, volume=volume)])


MATERIALS = {
    "hazard_metal": {"shader": "Standard", "color": [0.3, 0.32, 0.36, 1], "floats": {"_Glossiness": 0.5}},
    "hazard_dark": {"shader": "Standard", "color": [0.12, 0.12, 0.14, 1], "floats": {"_Glossiness": 0.2}},
    "hazard_warning": {"shader": "Standard", "color": [0.85, 0.62, 0.1, 1], "floats": {"_Glossiness": 0.3}},
    "hazard_lens": {"shader": "Unlit/Color", "color": [1.0, 0.15, 0.1, 1]},
    "hazard_beam": {"shader": "Lines/Glow", "blend": "transparent", "color": [1, 1, 1, 1], "floats": {"_Glow": 1.5}},
    "hazard_wire": {"shader": "Standard", "color": [0.45, 0.28, 0.16, 1], "floats": {"_Glossiness": 0.6}},
    "hazard_wire_lit": {"shader": "Unlit/Color", "color": [0.75, 0.95, 1.0, 1]},
    "hazard_glass": {"shader": "Standard", "blend": "transparent", "color": [0.6, 0.85, 1.0, 0.25], "floats": {"_Glossiness": 0.9}},
    "hazard_mirror": {"shader": "Standard", "color": [0.85, 0.9, 0.95, 1], "floats": {"_Glossiness": 0.95, "_Metallic": 0.8}},
    "hazard_lock_red": {"shader": "Lines/Default", "blend": "transparent", "color": [1.0, 0.2, 0.15, 1]},
    "hazard_lock_green": {"shader": "Lines/Glow", "blend": "additive", "color": [0.3, 1.0, 0.4, 1], "floats": {"_Glow": 1.6}},
    "hazard_gate": {"shader": "Standard", "color": [0.5, 0.15, 0.12, 1], "floats": {"_Glossiness": 0.3}},
}


def turret():
    return obj("Turret", tag="Turret", comps=[
        comp("LineRenderer", useWorldSpace=False, positions=[[0, 1.15, 100], [0, 1.15, 0.9]], startWidth=0.07,
             endWidth=0.07, castShadows=False, material="materials/hazard_beam"),
        comp("turret_collision", navCubeCollider={"ref": "./NavCube"}, hackLR={"ref": "./HackCircle"},
             hackSprite_obj={"ref": "./HackDisc"}, hackLines_comp={"ref": "./HackLines"},
             hack_asource={"ref": "./Sounds/Hacking"}, hacked_asource={"ref": "./Sounds/Hacked"}),
    ], children=[
        mesh("Base", "Cylinder", "materials/hazard_warning", [0, 0.1, 0], [1.0, 0.1, 1.0]),
        mesh("Post", "Cylinder", "materials/hazard_metal", [0, 0.55, 0], [0.35, 0.4, 0.35]),
        mesh("Head", "Cube", "materials/hazard_metal", [0, 1.15, 0], [0.7, 0.45, 0.8]),
        mesh("Barrel", "Cylinder", "materials/hazard_dark", [0, 1.15, 0.55], [0.16, 0.3, 0.16], [90, 0, 0]),
        mesh("Lens", "Sphere", "materials/hazard_lens", [0, 1.15, 0.86], [0.13, 0.13, 0.13], shadows=False),
        obj("NavCube", pos=[0, 0.7, 0], comps=[comp("BoxCollider", size=[1, 1.4, 1]), comp("MeshFilter", mesh="Cube"),
                                              comp("MeshRenderer", material="materials/hazard_dark")]),
        obj("HackCircle", comps=[comp("LineRenderer", useWorldSpace=False, startWidth=0.03, endWidth=0.03,
                                      castShadows=False, material="materials/robot_ring")]),
        obj("HackDisc", pos=[0, 0.04, 0], rot=[90, 0, 0], scale=[0.25, 0.25, 1], children=[
            obj("Disc", scale=[32, 32, 1], comps=[comp("SpriteRenderer", sprite="sprites/menu/dot",
                                                        material="materials/robot_disc", color=[1, 1, 1, 0],
                                                        castShadows=False)])]),
        obj("HackLines", comps=[comp("LineRenderer", useWorldSpace=True, startWidth=0.012, endWidth=0.012,
                                     castShadows=False, material="materials/terminal_hackline")]),
        obj("Sounds", children=[sound("Hacking", "sounds/turret_hacking", loop=True, volume=0.3),
                                sound("Hacked", "sounds/turret_hacked", volume=0.5)]),
    ])


def wire(name, z0, length, nodes, glass=False):
    # The wire's local x runs along its length; the body is a thin bar, the nodes solid boxes that
    # only take part during the surge.
    sx = length
    node_objs = []
    for k in range(nodes):
        x = -0.5 + (k + 0.5) / nodes
        box = comp("BoxCollider", size=[1.0 / nodes, 12, 8])
        box["enabled"] = False
        node_objs.append(obj("Node%d" % k, pos=[x, 0, 0], comps=[box, comp("WireChildren")]))
    fields = {"wireMatStandard": "materials/hazard_wire", "wireMatLitPub": "materials/hazard_wire_lit"}
    if glass:
        fields["glassObj"] = {"ref": "./%sGlass" % name}
        fields["changeGlassMat"] = True
    return obj(name, pos=[0, 0.6, z0], scale=[sx, 0.1, 0.1], comps=[
        comp("MeshFilter", mesh="Cube"), comp("MeshRenderer", material="materials/hazard_wire", castShadows=True),
        comp("LineRenderer", useWorldSpace=True, startWidth=0.01, endWidth=0.01, castShadows=False),
        comp("WireScript", **fields)], children=node_objs)


def wire_group():
    glass = obj("Wire1Glass", pos=[0, 1.5, 1.2], comps=[
        comp("MeshFilter", mesh="Cylinder"), comp("MeshRenderer", material="materials/hazard_glass", castShadows=False),
        comp("LineRenderer", useWorldSpace=False, startWidth=0.03, endWidth=0.03, castShadows=False,
             material="materials/LineMaterial_Glow")], scale=[0.6, 1.5, 0.6])
    w0 = wire("Wire0", 0.0, 8, 8)
    w1 = wire("Wire1", 1.2, 8, 8, glass=True)
    w1["components"][3]["fields"]["glassObj"] = {"ref": "./Wire1Glass"}
    return obj("WireGroup", tag="Wires_parent", comps=[
        comp("AudioSource", clip="sounds/wire_hum", loop=True, playOnAwake=False, volume=0.5),
        comp("WIres_parent")], children=[
        w0, w1, wire("Wire2", 2.4, 8, 8), glass,
        mesh("PostA", "Cube", "materials/hazard_dark", [-4.2, 0.7, 1.2], [0.3, 1.4, 3.0]),
        mesh("PostB", "Cube", "materials/hazard_dark", [4.2, 0.7, 1.2], [0.3, 1.4, 3.0]),
    ])


def centrifuge():
    arms = []
    for i, yaw in enumerate([0, 90, 180, 270]):
        arms.append(obj("ArmPivot%d" % i, pos=[0, 1.1, 0], rot=[0, yaw, 0], children=[
            mesh("Arm", "Cube", "materials/hazard_metal", [0, 0, -0.9], [0.12, 0.12, 1.8]),
            mesh("Pod", "Sphere", "materials/hazard_warning", [0, 0, -1.85], [0.45, 0.45, 0.45])]))
    sounds = [sound("Whoosh%d" % (i + 1), "sounds/centrifuge_spin", volume=0.3) for i in range(4)]
    sounds.append(sound("Spin", "sounds/centrifuge_spin", volume=0.6))
    return obj("Centrifuge", tag="Centrifuge", comps=[
        comp("Centrifuge_script", spinSpeedThresh=300, spinSpeedRatio=0.12,
             children=[{"ref": "./ArmPivot%d" % i} for i in range(4)],
             audioFiles=[{"ref": "./Sounds/" + s["name"]} for s in sounds])], children=[
        mesh("Plinth", "Cylinder", "materials/hazard_dark", [0, 0.15, 0], [1.2, 0.15, 1.2]),
        mesh("Hub", "Cylinder", "materials/hazard_metal", [0, 0.7, 0], [0.4, 0.5, 0.4]),
        *arms, obj("Sounds", children=sounds)])


def laser_source():
    return obj("LaserSource", comps=[
        comp("LineRenderer", useWorldSpace=True, positions=[[0, 0, 0], [0, 0, 0]], startWidth=0.08, endWidth=0.08,
             castShadows=False, material="materials/hazard_beam", startColor=[1, 0, 0, 1], endColor=[1, 0, 0, 1]),
        comp("LaserOrig", hack_circleLR={"ref": "./RangeCircle"}, hackCircleSprite_obj={"ref": "./Progress"})],
        children=[
            mesh("Emitter", "Cube", "materials/hazard_metal", [0, -0.2, 0], [0.8, 0.9, 0.8]),
            mesh("Lens", "Sphere", "materials/hazard_lens", [0, 0, 0], [0.3, 0.3, 0.3], shadows=False),
            obj("RangeCircle", comps=[comp("LineRenderer", useWorldSpace=False, startWidth=0.03, endWidth=0.03,
                                           castShadows=False, material="materials/robot_ring")]),
            obj("Progress", rot=[90, 0, 0], comps=[comp("SpriteRenderer", sprite="sprites/menu/dot",
                                                        material="materials/robot_disc", castShadows=False)])])


def mirror_stand(yaw):
    legs = [mesh("Leg%d" % i, "Cylinder", "materials/hazard_dark", [0.35 * x, 0.3, 0.35 * z], [0.07, 0.32, 0.07],
                 [12 * z, 0, -12 * x]) for i, (x, z) in enumerate([(1, 0), (-0.5, 0.87), (-0.5, -0.87)])]
    canvas = obj("ButtonCanvas", rot=[45, 45, 0], scale=[0.01, 0.01, 0.01], comps=[
        comp("Canvas", renderMode=2), comp("RectTransform", sizeDelta=[120, 120])], children=[
        obj("Frame", comps=[comp("RectTransform", sizeDelta=[120, 120]),
                            comp("Image", sprite="sprites/menu/white", raycastTarget=False)]),
        obj("Icon", comps=[comp("RectTransform", sizeDelta=[90, 90]),
                           comp("Image", sprite="sprites/menu/wheel", raycastTarget=False)])])
    mirror = obj("Mirror", pos=[0, 0.7, 0], rot=[0, yaw, 0], layer=9, comps=[
        comp("RigidBody", isKinematic=True, useGravity=False), comp("BoxCollider", size=[1.6, 1.0, 0.2]),
        comp("Reflector")], children=[
        mesh("Glass", "Cube", "materials/hazard_mirror", [0, 0, 0.05], [1.6, 1.0, 0.1]),
        mesh("Back", "Cube", "materials/hazard_warning", [0, 0, -0.05], [1.6, 1.0, 0.1]),
        mesh("Frame", "Cube", "materials/hazard_dark", [0, -0.56, 0], [1.7, 0.1, 0.16])])
    return obj("MirrorStand", comps=[
        comp("Reflector_Tripod", hack_circleLR={"ref": "./RangeCircle"}, hackCircleSprite_obj={"ref": "./Progress"},
             Reflector_child_script={"ref": "./Mirror"}, button_canvas={"ref": "./ButtonCanvas"})], children=[
        *legs, mirror,
        obj("RangeCircle", comps=[comp("LineRenderer", useWorldSpace=False, castShadows=False,
                                       material="materials/robot_ring")]),
        obj("Progress", pos=[0, 0.05, 0], rot=[90, 0, 0], comps=[
            comp("SpriteRenderer", sprite="sprites/menu/dot", material="materials/robot_disc", castShadows=False)]),
        canvas])


def laser_target():
    rings = []
    for i, yaw in enumerate([0, 120, 240]):
        rings.append(obj("RingPivot%d" % i, rot=[0, yaw, 0], children=[
            obj("Ring", pos=[0, 0, 1.0 + 0.5 * i], comps=[
                comp("LineRenderer", useWorldSpace=False, startWidth=0.04, endWidth=0.04, castShadows=False,
                     material="materials/robot_ring", startColor=[1, 0, 0, 0], endColor=[1, 0, 0, 0])])]))
    return obj("LaserTarget", layer=9, comps=[
        comp("RigidBody", isKinematic=True, useGravity=False), comp("BoxCollider", size=[0.9, 1.4, 0.9]),
        comp("Laser_out", lr_array=[{"ref": "./Rings/RingPivot%d/Ring" % i} for i in range(3)],
             lineToLock={"ref": "./LockLine"}, green_glow_mat="materials/hazard_lock_green")], children=[
        mesh("Pillar", "Cylinder", "materials/hazard_dark", [0, -0.35, 0], [0.7, 0.35, 0.7]),
        mesh("Core", "Sphere", "materials/hazard_lens", [0, 0.25, 0], [0.5, 0.5, 0.5], shadows=False),
        obj("Rings", children=rings),
        obj("LockLine", comps=[comp("LineRenderer", useWorldSpace=True, startWidth=0.06, endWidth=0.06,
                                    castShadows=False, material="materials/hazard_lock_red")])])


def floors(x0, n, alt):
    out = []
    for i in range(n):
        out.append(obj("Floor%d" % i, tag="Plane", layer=8, pos=[x0 + 10 * i, -0.1, 4],
                       comps=[comp("BoxCollider", size=[10, 0.2, 10])],
                       children=[mesh("Tile", "Plane", "materials/play_floor_alt" if (i + alt) % 2 else "materials/play_floor",
                                      [0, 0.1, 0], [1, 1, 1], shadows=False)]))
    return obj("Floors", children=out)


def wall(name, centre, size):
    return obj(name, tag="Wall", layer=13, pos=centre, comps=[comp("BoxCollider", size=size)],
               children=[mesh("Block", "Cube", "materials/play_wall", None, size)])


def split_3():
    # Along the corridor: a sweeping turret, a centrifuge with its wire group, a static turret
    # guarding a gap, the rotating obstacle and the wires themselves.
    section = obj("Scene_3", comps=[comp("Scene_activateObj", centerOffset=[90, 0, 4])], children=[
        obj("Turrets", children=[
            obj("TurretNorth", pos=[84, 0, 8.2], rot=[0, 180, 0], children=[{"template": "turret", "name": "Turret"}]),
            obj("TurretSouth", pos=[93, 0, -0.2], children=[{"template": "turret", "name": "Turret_static"}]),
        ]),
        obj("ObstacleTrack", pos=[97, 0, 4], scale=[1, 1, 0.16], children=[
            obj("RotatingObstacle", pos=[0, -2, 0], scale=[1.2, 1.3, 1.2 / 0.16], comps=[
                comp("RotatingObstacle_script", timeIncrementDivider=2.5), comp("BoxCollider", size=[1, 1, 1])],
                children=[mesh("Block", "Cube", "materials/hazard_warning", None, [1, 1, 1])])]),
        {"template": "wireGroup", "position": [101.5, 0, 4], "rotation": [0, 90, 0]},
        {"template": "centrifuge", "position": [88.5, 0, 6.3],
             "overrides": [{"type": "Centrifuge_script", "fields": {"wireParent_Obj": {"ref": "Scene_3/WireGroup"}}}]},
    ])
    return {"objects": [
        floors(80, 3, 1),
        obj("Walls", children=[wall("WallSouth", [90, 0.75, -1.25], [30, 1.5, 0.5]),
                               wall("WallNorth", [90, 0.75, 9.25], [30, 1.5, 0.5])]),
        section]}


def split_4():
    # The beam leaves the source along +x; the first mirror stands turned already and throws it
    # north across the way, the second sends it west into the baffle. The beam fences the hall:
    # turning the second mirror sends it on to the target, which opens the gate and makes the
    # beam harmless (turning the first clears the way, but the gate stays shut).
    source = {"template": "laserSource", "position": [108, 0.7, 1], "overrides": [
        {"type": "LaserOrig", "fields": {"rayAngle": 90, "laser_out_script": {"ref": "Scene_4/Puzzle/LaserTarget"}}}]}
    m1 = {"template": "mirrorStand135", "name": "MirrorStandA", "position": [116, 0, 1]}
    m2 = {"template": "mirrorStand", "name": "MirrorStandB", "position": [116, 0, 7]}
    for m in (m1, m2):
        m["overrides"] = [
            {"type": "Reflector_Tripod", "fields": {"laser_orig_script": {"ref": "Scene_4/Puzzle/LaserSource"}}},
            {"path": "Mirror", "type": "Reflector", "fields": {"laserOrig_script": {"ref": "Scene_4/Puzzle/LaserSource"}}}]
    target = {"template": "laserTarget", "position": [128, 0.7, 7]}
    target["overrides"] = [{"type": "Laser_out", "fields": {"level_end": {"ref": "Scene_4/ZoneGate"}}},
                           {"path": "LockLine", "type": "LineRenderer",
                            "fields": {"positions": [[128, 0.9, 7], [131, 0.9, 7], [131, 0.9, 4], [133.4, 0.9, 4]]}}]
    gate = obj("ZoneGate", tag="Wall", layer=13, pos=[134, 0.75, 4], comps=[
        comp("BoxCollider", size=[0.8, 1.5, 4]),
        # Opened, the barrier turns green: the way through it is free.
        comp("LevelEnd_continuous", unlockMat="materials/hazard_lock_green",
             greenMats=[{"ref": "Scene_4/ZoneGate/Door"}]),
        # Shut, it cuts the walkers' mesh; the gate switches this off when it opens.
        comp("NavMeshObstacle", carving=True, size=[0.8, 1.5, 4])], children=[
        mesh("Door", "Cube", "materials/hazard_gate", None, [0.8, 1.5, 4]),
        mesh("Lock", "Cylinder", "materials/hazard_metal", [-0.5, 0.15, 0], [0.5, 0.2, 0.5], [0, 0, 90])])
    section = obj("Scene_4", comps=[comp("Scene_activateObj", centerOffset=[120, 0, 4])], children=[
        obj("Puzzle", children=[source, m1, m2, target]), gate])
    return {"objects": [
        floors(110, 3, 0),
        obj("Walls", children=[wall("WallSouth", [120, 0.75, -1.25], [30, 1.5, 0.5]),
                               wall("WallNorth", [120, 0.75, 9.25], [30, 1.5, 0.5]),
                               wall("Baffle", [110.5, 0.75, 7], [1.0, 1.5, 3.5]),
                               # The gate fills the middle of the east end; these close its sides.
                               wall("GateSideSouth", [134, 0.75, 0.375], [0.8, 1.5, 3.25]),
                               wall("GateSideNorth", [134, 0.75, 7.625], [0.8, 1.5, 3.25])]),
        section]}


def main():
    for name, m in MATERIALS.items():
        write("materials/%s.json" % name, m)
    write("templates/turret.json", turret())
    write("templates/wireGroup.json", wire_group())
    write("templates/centrifuge.json", centrifuge())
    write("templates/laserSource.json", laser_source())
    write("templates/mirrorStand.json", mirror_stand(45))
    # The other starting yaw of a mirror (a turn toggles between the two), its button still
    # facing the camera: turning a whole 45 stand would turn its button away.
    write("templates/mirrorStand135.json", mirror_stand(135))
    write("templates/laserTarget.json", laser_target())
    s3 = split_3()
    s4 = split_4()
    write("scenes/split_3.json", s3)
    write("scenes/split_4.json", s4)


if __name__ == "__main__":
    main()
