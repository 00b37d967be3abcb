"""What the campaign's default camera sees, for the generators' checks: the rig of CombineTest
(orthographic size 8 at 1280 x 720, turned 45 degrees and pitched 37.84 down, centred on the avatar
from the offset (-13.5, 15, -13.5)) and how far a 1.5-unit wall hides the floor behind it.

screen(avatar, point) gives a world point's place on screen in world units from the centre
(right, up); in_view says whether it lies within the frame."""
import math

PITCH, YAW = 37.8413, 45.0
OFFSET = (-13.5, 15.0, -13.5)
HALF_HEIGHT = 8.0
HALF_WIDTH = HALF_HEIGHT * 1280 / 720
WALL_HEIGHT = 1.5

_p, _y = math.radians(PITCH), math.radians(YAW)
RIGHT = (math.cos(_y), 0.0, -math.sin(_y))
UP = (math.sin(_y) * math.sin(_p), math.cos(_p), math.cos(_y) * math.sin(_p))
FORWARD = (math.sin(_y) * math.cos(_p), -math.sin(_p), math.cos(_y) * math.cos(_p))
# Along the view a wall's top edge lands this far past its foot, in +x and in +z alike.
HIDDEN_BEHIND = WALL_HEIGHT / math.sin(_p) * FORWARD[0]


def screen(avatar, point):
    d = [point[i] - avatar[i] for i in range(3)]
    return (sum(d[i] * RIGHT[i] for i in range(3)), sum(d[i] * UP[i] for i in range(3)))


def in_view(avatar, point, margin=0.0):
    r, u = screen(avatar, point)
    return abs(r) <= HALF_WIDTH - margin and abs(u) <= HALF_HEIGHT - margin


def rects_overlap(a, b):
    """Floor rectangles (x0, z0, x1, z1): flat texts on one floor overlap on screen exactly when
    they overlap on the floor (the view maps the floor plane one to one)."""
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def hidden_by(wall, rect):
    """Whether a wall (its footprint x0, z0, x1, z1) stands on or in front of a flat floor text."""
    x0, z0, x1, z1 = wall
    return rects_overlap((x0, z0, x1 + HIDDEN_BEHIND, z1 + HIDDEN_BEHIND), rect)


def scene_boxes(scene):
    """Footprints (x0, z0, x1, z1) of a scene's solid boxes, with their parents' offsets and
    scales: (floors, standing) where floors are the walkable ones (tag "Plane") and standing the
    ones that rise above the floor (walls, crates, door leaves)."""
    floors, standing = [], []

    def walk(o, pos, scl):
        lp, ls = o.get("position", [0, 0, 0]), o.get("scale", [1, 1, 1])
        wp = [pos[i] + lp[i] * scl[i] for i in range(3)]
        ws = [scl[i] * ls[i] for i in range(3)]
        turned = abs(o.get("rotation", [0, 0, 0])[1]) % 180 == 90
        for c in o.get("components", []):
            f = c.get("fields", {})
            if c["type"] != "BoxCollider" or f.get("isTrigger"):
                continue
            size = [abs(f.get("size", [1, 1, 1])[i] * ws[i]) for i in range(3)]
            centre = [wp[i] + f.get("center", [0, 0, 0])[i] * ws[i] for i in range(3)]
            if turned:
                size[0], size[2] = size[2], size[0]
            box = (centre[0] - size[0] / 2, centre[2] - size[2] / 2, centre[0] + size[0] / 2, centre[2] + size[2] / 2)
            if o.get("tag") == "Plane":
                floors.append(box)
            elif centre[1] + size[1] / 2 > 0.1:
                standing.append(box)
        for ch in o.get("children", []):
            walk(ch, wp, ws)

    for o in scene["objects"]:
        walk(o, [0, 0, 0], [1, 1, 1])
    return floors, standing
