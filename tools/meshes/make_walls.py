#!/usr/bin/env python3
"""Makes the two level wall models, "levelWall2" (an L of two walls) and "levelWall3" (one long
wall), each with two door holes, as mesh files the engine loads.

A mesh keeps one vertex per face corner. The wall script welds those corners back into distinct
positions in order of first appearance and moves the twelve positions framing each hole (the two
door edges at the floor, the lintel and the wall's top, on both faces) with its door. Its index
tables name those positions, so the vertex list opens with one corner of every distinct position
in exactly the order the tables expect; the other corners follow.

    python3 tools/meshes/make_walls.py [--out assets/meshes]
"""
import argparse
import json
import os

HEIGHT = 3.0        # wall top
DOOR_TOP = 2.2      # lintel
DOOR_HALF = 1.0     # half the door's width
THICK = 0.25        # half the wall's thickness

# The distinct-position indices of each hole frame, as the wall script has them.
FRAMES = {
    "levelWall2": ([8, 9, 10, 11, 15, 26, 53, 55, 56, 60, 62, 63],
                   [38, 39, 40, 41, 42, 43, 45, 46, 50, 51, 58, 61]),
    "levelWall3": ([8, 9, 10, 11, 15, 26, 49, 57, 59, 60, 62, 63],
                   [19, 20, 21, 28, 29, 31, 32, 33, 46, 50, 51, 52]),
}


def r(v):
    return round(v, 4)


class Builder:
    def __init__(self):
        self.corners = []   # (position, normal, uv)
        self.tris = []

    def quad(self, a, b, c, d, normal):
        """A flat quad a-b-c-d, wound so that its front faces along `normal`."""
        base = len(self.corners)
        for p in (a, b, c, d):
            p = tuple(r(x) for x in p)
            # Planar texture coordinates across the face.
            u = p[0] + p[2] if abs(normal[1]) < 0.5 else p[0]
            v = p[1] if abs(normal[1]) < 0.5 else p[2]
            self.corners.append((p, normal, (r(u / 4), r(v / 4))))
        ia, ib, ic, id_ = base, base + 1, base + 2, base + 3
        # Front faces: cross(b - a, c - a) points out of the face.
        pa, pb, pc = (self.corners[i][0] for i in (ia, ib, ic))
        e1 = [pb[i] - pa[i] for i in range(3)]
        e2 = [pc[i] - pa[i] for i in range(3)]
        cr = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        if sum(cr[i] * normal[i] for i in range(3)) < 0:
            self.tris += [ia, ic, ib, ia, id_, ic]
        else:
            self.tris += [ia, ib, ic, ia, ic, id_]


def wall(b, origin, along, across, length, doors, splits, start_cap=True):
    """A straight wall from `origin` along the unit vector `along` for `length`, `across` its
    thickness direction. `doors` are door centres and `splits` extra column stations, both as
    distances along the wall."""
    cols = sorted({0.0, length, *splits, *[c - DOOR_HALF for c in doors], *[c + DOOR_HALF for c in doors]})
    rows = [0.0, DOOR_TOP, HEIGHT]
    holes = {(c - DOOR_HALF, c + DOOR_HALF) for c in doors}

    def at(s, y, side):
        return tuple(origin[i] + along[i] * s + across[i] * side * THICK + (y if i == 1 else 0) for i in range(3))

    for side in (-1, 1):
        n = tuple(across[i] * side for i in range(3))
        for s0, s1 in zip(cols, cols[1:]):
            for y0, y1 in zip(rows, rows[1:]):
                if (s0, s1) in holes and y0 == 0.0:
                    continue
                b.quad(at(s0, y0, side), at(s1, y0, side), at(s1, y1, side), at(s0, y1, side), n)
    up = (0.0, 1.0, 0.0)
    for s0, s1 in zip(cols, cols[1:]):
        b.quad(at(s0, HEIGHT, -1), at(s1, HEIGHT, -1), at(s1, HEIGHT, 1), at(s0, HEIGHT, 1), up)
    ends = [(length, 1)] + ([(0.0, -1)] if start_cap else [])
    for s, sign in ends:
        n = tuple(along[i] * sign for i in range(3))
        for y0, y1 in zip(rows, rows[1:]):
            b.quad(at(s, y0, -1), at(s, y0, 1), at(s, y1, 1), at(s, y1, -1), n)
    for c in doors:
        s0, s1 = c - DOOR_HALF, c + DOOR_HALF
        # Jambs face into the hole; the lintel faces down.
        b.quad(at(s0, 0, -1), at(s0, 0, 1), at(s0, DOOR_TOP, 1), at(s0, DOOR_TOP, -1), along)
        b.quad(at(s1, 0, -1), at(s1, 0, 1), at(s1, DOOR_TOP, 1), at(s1, DOOR_TOP, -1), tuple(-x for x in along))
        b.quad(at(s0, DOOR_TOP, -1), at(s1, DOOR_TOP, -1), at(s1, DOOR_TOP, 1), at(s0, DOOR_TOP, 1), (0.0, -1.0, 0.0))


def frame_positions(b, door_point):
    """The twelve distinct positions framing the hole whose door stands at `door_point`."""
    out = []
    for p, _, _ in b.corners:
        flat = (p[0] - door_point[0], p[2] - door_point[2])
        if p not in out and abs(abs(flat[0]) + abs(flat[1]) - DOOR_HALF - THICK) < 1e-6 and \
                max(abs(flat[0]), abs(flat[1])) == DOOR_HALF:
            out.append(p)
    return out


def ordered(b, frames, door_points):
    """The vertex list opening with one corner of each distinct position in table order."""
    distinct = []
    for p, _, _ in b.corners:
        if p not in distinct:
            distinct.append(p)
    assert len(distinct) >= 64, len(distinct)
    slot = {}
    for table, door in zip(frames, door_points):
        ring = frame_positions(b, door)
        assert len(ring) == 12, (door, len(ring))
        for index, p in zip(table, ring):
            slot[p] = index
    free = [i for i in range(len(distinct)) if i not in slot.values()]
    for p in distinct:
        if p not in slot:
            slot[p] = free.pop(0)
    order = sorted(slot, key=lambda p: slot[p])
    first = {}
    for i, (p, _, _) in enumerate(b.corners):
        first.setdefault(p, i)
    lead = [first[p] for p in order]
    rest = [i for i in range(len(b.corners)) if i not in set(lead)]
    new_of = {old: new for new, old in enumerate(lead + rest)}
    corners = [b.corners[i] for i in lead + rest]
    tris = [new_of[i] for i in b.tris]
    return corners, tris


def level_wall2():
    b = Builder()
    wall(b, (-THICK, 0, 0), (1, 0, 0), (0, 0, 1), 26 + THICK, [13 + THICK], [6 + THICK, 20 + THICK])
    # The second wall runs from the first one's face, so it needs no cap there.
    wall(b, (0, 0, -THICK), (0, 0, -1), (1, 0, 0), 26 - THICK, [13 - THICK], [6 - THICK, 20 - THICK],
         start_cap=False)
    return b, [(13, 0, 0), (0, 0, -13)]


def level_wall3():
    b = Builder()
    wall(b, (-26, 0, 0), (1, 0, 0), (0, 0, 1), 52, [39, 13], [6, 20, 26, 32, 46])
    return b, [(13, 0, 0), (-13, 0, 0)]


def write(path, name, b, doors):
    corners, tris = ordered(b, FRAMES[name], doors)
    data = {
        "vertices": [list(p) for p, _, _ in corners],
        "normals": [list(n) for _, n, _ in corners],
        "uv": [list(uv) for _, _, uv in corners],
        "triangles": tris,
    }
    with open(path, "w") as f:
        f.write("{\n")
        for i, key in enumerate(data):
            f.write(' "%s": %s%s\n' % (key, json.dumps(data[key], separators=(",", ":")), "," if i < 3 else ""))
        f.write("}\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "meshes"))
    out = ap.parse_args().out
    os.makedirs(out, exist_ok=True)
    for name, make in (("levelWall2", level_wall2), ("levelWall3", level_wall3)):
        b, doors = make()
        write(os.path.join(out, name + ".json"), name, b, doors)


if __name__ == "__main__":
    main()
