#!/usr/bin/env python3
"""Writes the drone's vision cone: an open cone with its tip at the origin, opening downward
(8 high, radius 3.95 at the floor, the ring Drone_CircleViz draws), as assets/meshes/droneCone.json,
and the trigger that sees with the same shape (the closed cone, a convex mesh) onto the "Cone"
object of the drone template (assets/templates/drone.json): what the cone shows is what it sees."""
import json
import math
import os

SEGMENTS = 32
HEIGHT = 8.0
RADIUS = 3.95
# The cone hangs tilted this far from straight down, so the body's turn sweeps it round the floor;
# its rim then lands about 1.7 off the drone's ring and reaches about 5.6 from below the drone.
TILT = 12.0


ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def sight_collider():
    """The closed cone: the tip, the floor ring and the triangles of its sides and base."""
    verts = [[0.0, 0.0, 0.0]]
    for i in range(SEGMENTS):
        a = 2 * math.pi * i / SEGMENTS
        verts.append([round(math.cos(a) * RADIUS, 5), -HEIGHT, round(math.sin(a) * RADIUS, 5)])
    tris = []
    for i in range(SEGMENTS):
        j = (i + 1) % SEGMENTS
        tris += [0, 1 + j, 1 + i]
        if 0 < i < SEGMENTS - 1:
            tris += [1, 1 + i, 1 + j]
    return {"type": "MeshCollider", "fields": {"isTrigger": True, "convex": True, "vertices": verts,
                                               "triangles": tris}}


def write_template():
    path = os.path.join(ASSETS, "templates", "drone.json")
    with open(path) as f:
        drone = json.load(f)
    cone = next(c for c in drone["children"] if c["name"] == "Cone")
    cone["rotation"] = [TILT, 0, 0]
    kept = [c for c in cone["components"] if c["type"] not in ("CapsuleCollider", "MeshCollider")]
    at = next(i for i, c in enumerate(kept) if c["type"] == "Enemy_Collider")
    cone["components"] = kept[:at] + [sight_collider()] + kept[at:]
    with open(path, "w") as f:
        json.dump(drone, f, indent=1)
        f.write("\n")


def main():
    write_template()
    out = os.path.join(ASSETS, "meshes", "droneCone.json")
    verts, normals, uv, tris = [], [], [], []
    slope = RADIUS / HEIGHT
    for i in range(SEGMENTS + 1):
        a = 2 * math.pi * i / SEGMENTS
        c, s = math.cos(a), math.sin(a)
        n = [c, slope, s]
        ln = math.sqrt(sum(x * x for x in n))
        n = [round(x / ln, 5) for x in n]
        verts += [[0.0, 0.0, 0.0], [round(c * RADIUS, 5), -HEIGHT, round(s * RADIUS, 5)]]
        normals += [n, n]
        uv += [[i / SEGMENTS, 1.0], [i / SEGMENTS, 0.0]]
    for i in range(SEGMENTS):
        tip, base, nbase = 2 * i, 2 * i + 1, 2 * i + 3
        tris += [tip, nbase, base]
    data = {"vertices": verts, "normals": normals, "uv": uv, "triangles": tris}
    with open(out, "w") as f:
        f.write("{\n")
        for i, key in enumerate(data):
            f.write(' "%s": %s%s\n' % (key, json.dumps(data[key], separators=(",", ":")), "," if i < 3 else ""))
        f.write("}\n")


if __name__ == "__main__":
    main()
