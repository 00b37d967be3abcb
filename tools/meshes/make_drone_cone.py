#!/usr/bin/env python3
"""Writes the drone's vision cone: an open cone with its tip at the origin, opening downward
(8 high, radius 3.95 at the floor, the ring Drone_CircleViz draws), as assets/meshes/droneCone.json."""
import json
import math
import os

SEGMENTS = 32
HEIGHT = 8.0
RADIUS = 3.95


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "meshes", "droneCone.json")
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
