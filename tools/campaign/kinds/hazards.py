"""The moving hazards of the sections:
  obstacle NAME a ns|ew SPAN SECONDS LENGTH
                                 a rotating obstacle whose track is centred on spot a: a block
                                 (1.2 wide, 1.3 tall, LENGTH long) sliding north-south or east-west
                                 SPAN units either side of the spot, SECONDS one way. It stands on
                                 the wall layer, so it stops beams and sight; it rises as the
                                 avatar comes near from the west and sinks once the avatar's x has
                                 passed its own.
  wires NAME a ns|ew             a wire group (three wires, eight long, 1.2 apart) centred on spot a,
                                 its wires running north-south (closing a way east) or east-west
                                 (closing a way south). Its ends must meet walls: a fence with a
                                 way round it holds nobody.
  centrifuge a WIRES             the centrifuge on spot a, spun by the section's wire group WIRES;
                                 the one centrifuge the rewind follows, so no two stand in sections
                                 that are loaded together (within two sections of each other).
Hazards stand under the section root, in "Hazards_N" (never switched off with the distance, so
their clocks run on), so the section relocks its wires when the player leaves it."""
import os

NAME = "hazards"
ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets"))
BLOCK = (1.2, 1.3)  # the obstacle's width across its track and its height
WIRE_HALF = 4  # half the length of a wire
WIRE_GAP = 1.2  # between the group's three wires
ARM_REACH = 2  # the centrifuge's arms reach this many cells round its spot


def _parsed(s):
    return s.extra.setdefault(NAME, {"obstacles": [], "wires": [], "centrifuges": []})


def parse_obstacle(s, words, where):
    if len(words) != 7 or words[3] not in ("ns", "ew"):
        s.fail("%s: an obstacle needs a name, a spot, ns or ew, its span, its seconds one way and its length" % where)
    try:
        span, seconds, length = float(words[4]), float(words[5]), float(words[6])
    except ValueError:
        s.fail("%s: the obstacle's span, seconds and length are numbers" % where)
    if span <= 0 or seconds <= 0 or length <= 0:
        s.fail("%s: the obstacle's span, seconds and length must be above 0" % where)
    _parsed(s)["obstacles"].append((words[1], words[2], words[3], span, seconds, length))


def parse_wires(s, words, where):
    if len(words) != 4 or words[3] not in ("ns", "ew"):
        s.fail("%s: wires need a name, a spot and ns or ew (which way the wires run)" % where)
    if any(w[0] == words[1] for w in _parsed(s)["wires"]):
        s.fail("%s: two wire groups named %s" % (where, words[1]))
    _parsed(s)["wires"].append((words[1], words[2], words[3]))


def parse_centrifuge(s, words, where):
    if len(words) != 3:
        s.fail("%s: a centrifuge needs a spot and the name of its wire group" % where)
    if _parsed(s)["centrifuges"]:
        s.fail("%s: one centrifuge a section" % where)
    _parsed(s)["centrifuges"].append((words[1], words[2]))


WORDS = {"obstacle": parse_obstacle, "wires": parse_wires, "centrifuge": parse_centrifuge}


def _walkable(s, c, r):
    return s.cell(c, r) in ".CEXabcdefghijklmnopqrstuvwxyz"


def wire_cells(s, spot, way):
    """The cells under the fence and the two cells its middle wire's ends must meet."""
    c, r = s.spot(spot)
    along = range(-(WIRE_HALF - 1), WIRE_HALF)
    if way == "ns":
        under = [(c + k, r + j) for k in (-1, 0, 1) for j in along]
        ends = [(c, r - WIRE_HALF), (c, r + WIRE_HALF)]
    else:
        under = [(c + j, r + k) for k in (-1, 0, 1) for j in along]
        ends = [(c - WIRE_HALF, r), (c + WIRE_HALF, r)]
    return under, ends


def check(s, seen):
    p = s.extra.get(NAME)
    if not p:
        return
    for name, a, way, span, _, length in p["obstacles"]:
        if s.spot(a) not in seen:
            s.fail("obstacle %s's spot '%s' lies on no floor the checkpoint reaches" % (name, a))
        c, r = s.spot(a)
        reach = int(round(span + length / 2 - 0.5))
        for j in range(-reach, reach + 1):
            cc, rr = (c, r + j) if way == "ns" else (c + j, r)
            if not _walkable(s, cc, rr):
                s.fail("obstacle %s slides onto row %d, column %d, which is not floor" % (name, rr + 1, cc + 1))
    names = [w[0] for w in p["wires"]]
    for name, a, way in p["wires"]:
        if s.spot(a) not in seen:
            s.fail("wires %s's spot '%s' lies on no floor the checkpoint reaches" % (name, a))
        under, ends = wire_cells(s, a, way)
        for c, r in under:
            if not _walkable(s, c, r):
                s.fail("wires %s stand over row %d, column %d, which is not floor" % (name, r + 1, c + 1))
        for c, r in ends:
            if _walkable(s, c, r):
                s.fail("wires %s leave a way round them at row %d, column %d: their ends must meet walls"
                       % (name, r + 1, c + 1))
    for a, wires in p["centrifuges"]:
        if wires not in names:
            s.fail("the centrifuge names the wire group %s, which the section does not have" % wires)
        if s.spot(a) not in seen:
            s.fail("the centrifuge's spot '%s' lies on no floor the checkpoint reaches" % a)
        c, r = s.spot(a)
        for dc in range(-ARM_REACH, ARM_REACH + 1):
            for dr in range(-ARM_REACH, ARM_REACH + 1):
                if s.cell(c + dc, r + dr) == "#":
                    s.fail("the centrifuge's arms would strike the wall at row %d, column %d" % (r + dr + 1, c + dc + 1))


def obstacle(s, name, a, way, span, seconds, length):
    x, z = s.world(*s.spot(a))
    # The script slides its block 25 local units either side along its track's z: the track's z
    # scale makes that the span, and the block's own scale undoes it. An east-west track is
    # turned so its z runs along +x.
    k = span / 25.0
    return {"name": name + "_track", "position": [x, 0, z], "rotation": [0, 0 if way == "ns" else 90, 0],
            "scale": [1, 1, round(k, 6)], "children": [
        {"name": name, "layer": 13, "position": [0, -2, 0],
         "scale": [BLOCK[0], BLOCK[1], round(length / k, 6)],
         "components": [{"type": "RotatingObstacle_script", "fields": {"timeIncrementDivider": seconds / 2}},
                        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}],
         "children": [{"name": "Block", "components": [
             {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
             {"type": "MeshRenderer", "fields": {"material": "materials/hazard_warning"}}]}]}]}


def wires(s, name, a, way):
    x, z = s.world(*s.spot(a))
    # The template lays its wires along local x, 0, 1.2 and 2.4 along local z: centred on the
    # spot, turned so they run the way the source says.
    if way == "ns":
        pos, yaw = [x - WIRE_GAP, 0, z], 90
    else:
        pos, yaw = [x, 0, z + WIRE_GAP], 180
    return {"template": "wireGroup", "name": name, "position": pos, "rotation": [0, yaw, 0]}


def centrifuge(s, root, a, group):
    x, z = s.world(*s.spot(a))
    return {"template": "centrifuge", "position": [x, 0, z],
            "overrides": [{"type": "Centrifuge_script",
                           "fields": {"wireParent_Obj": {"ref": "%s/Hazards_%d/%s" % (root, s.number, group)}}}],
            # A machine the avatar walks round and sight stops at.
            "children": [{"name": "Footprint", "tag": "Wall", "layer": 13, "position": [0, 0.75, 0],
                          "components": [{"type": "BoxCollider", "fields": {"size": [1.6, 1.5, 1.6]}}]}]}


def children(s, facts):
    p = s.extra.get(NAME)
    if not p:
        return []
    root = "Scene_%d" % s.number
    kids = [obstacle(s, *o) for o in p["obstacles"]]
    kids += [wires(s, *w) for w in p["wires"]]
    kids += [centrifuge(s, root, *c) for c in p["centrifuges"]]
    return [{"name": "Hazards_%d" % s.number, "children": kids}]


def _scene_has_centrifuge(n):
    path = os.path.join(ASSETS, "scenes", "split_%d.json" % n)
    if not os.path.exists(path):
        return False
    with open(path) as f:
        text = f.read()
    return '"template": "centrifuge"' in text or '"tag": "Centrifuge"' in text


def combine(combine, made):
    # Only one centrifuge is rewound at a time: two in sections loaded together would leave one
    # spinning through every rewind.
    numbers = {s.number: s for s, _ in made}
    for s, _ in made:
        if not s.extra.get(NAME, {}).get("centrifuges"):
            continue
        for m in range(s.number - 2, s.number + 3):
            if m == s.number:
                continue
            other = numbers.get(m)
            has = bool(other.extra.get(NAME, {}).get("centrifuges")) if other else _scene_has_centrifuge(m)
            if has:
                s.fail("the centrifuge shares the loaded sections with split_%d's: keep centrifuges three sections apart"
                       % m)
