"""The laser-mirror puzzle of a section:
  laser a YAW          the laser source on spot a, its beam leaving along YAW degrees (0 is +z,
                       90 is +x: a quarter of a turn, so the beam runs along the grid)
  mirror a 45|135      a mirror on its stand on spot a, at that yaw (45 sends a beam coming
                       along +x on along -z, 135 along +z); the player turns it a quarter
  target a [disarm]    the target on spot a. It opens the zone's gate, which then has no
                       terminals; with "disarm" the terminals lock the gate and reaching the
                       target only makes the beam harmless for good

The tool traces the beam over the grid for every way the mirrors can stand and refuses a puzzle
that no turn solves, one solved before any turn, a beam that leaves the walls (it would reach on
into the neighbouring sections), crosses a door or the checkpoint, and stands so close that one
press of the turn button would turn two mirrors. The pieces are the templates laserSource,
mirrorStand (or mirrorStand135) and laserTarget (tools/hazards/make_hazards.py)."""
import itertools

NAME = "mirrors"
STANDS = {45: "mirrorStand", 135: "mirrorStand135"}  # a stand template by its mirror's starting yaw
TURN_RANGE = 2.5  # how near a stand the player must be for its button
GROUP = "Puzzle_%d"
# Grid steps (column, row) of a beam: rows run south, so +z is row - 1.
STEPS = {0: (0, -1), 90: (1, 0), 180: (0, 1), 270: (-1, 0)}
# Where a mirror sends a beam, by its yaw modulo 180 and the beam's step.
BOUNCE = {45: {(1, 0): (0, 1), (-1, 0): (0, -1), (0, -1): (-1, 0), (0, 1): (1, 0)},
          135: {(1, 0): (0, -1), (-1, 0): (0, 1), (0, -1): (1, 0), (0, 1): (-1, 0)}}


def _state(s):
    return s.extra.setdefault(NAME, {"laser": None, "mirrors": [], "target": None})


def _number(s, word, where, what):
    try:
        return float(word)
    except ValueError:
        s.fail("%s: %s '%s' is not a number" % (where, what, word))


def parse_laser(s, words, where):
    st = _state(s)
    if len(words) != 3:
        s.fail("%s: a laser needs a spot and a yaw" % where)
    if st["laser"]:
        s.fail("%s: one laser a section" % where)
    yaw = _number(s, words[2], where, "the laser's yaw")
    if yaw % 90 != 0:
        s.fail("%s: the laser's yaw %g is not a quarter turn: its beam must run along the grid" % (where, yaw))
    st["laser"] = (words[1], int(yaw) % 360, where)


def parse_mirror(s, words, where):
    if len(words) != 3:
        s.fail("%s: a mirror needs a spot and a yaw" % where)
    yaw = _number(s, words[2], where, "the mirror's yaw")
    if yaw not in (45, 135):
        s.fail("%s: a mirror stands at 45 or 135, not %g: a turn toggles between the two" % (where, yaw))
    _state(s)["mirrors"].append((words[1], int(yaw), where))


def parse_target(s, words, where):
    st = _state(s)
    if len(words) not in (2, 3) or (len(words) == 3 and words[2] != "disarm"):
        s.fail("%s: a target needs a spot, and 'disarm' when the terminals lock the gate" % where)
    if st["target"]:
        s.fail("%s: one target a section" % where)
    st["target"] = (words[1], len(words) == 3, where)


WORDS = {"laser": parse_laser, "mirror": parse_mirror, "target": parse_target}


def trace(s, turned):
    """The beam over the grid with the mirrors of `turned` (their letters) turned a quarter.
    Returns (cells it crosses in order, how it ends: "target", "wall", "out" or "loop")."""
    st = s.extra[NAME]
    laser, yaw, _ = st["laser"]
    mirrors = {s.spot(a): (y + 90 if a in turned else y) % 180 for a, y, _ in st["mirrors"]}
    target = s.spot(st["target"][0])
    cell, step = s.spot(laser), STEPS[yaw]
    crates = {s.spot(a) for a in s.crates}
    width = max(len(r) for r in s.rows)
    path, seen, bounced = [], set(), False
    while True:
        cell = (cell[0] + step[0], cell[1] + step[1])
        if (cell, step) in seen:
            return path, "loop"
        seen.add((cell, step))
        if cell == target:
            # The source's own segment only kills: a mirror's beam reaches the target.
            return path, "target" if bounced else "wall"
        if not (0 <= cell[1] < len(s.rows) and 0 <= cell[0] < width):
            return path, "out"
        if s.cell(*cell) in "#T" or cell in crates:
            return path, "wall"
        path.append(cell)
        if cell in mirrors:
            step = BOUNCE[mirrors[cell]][step]
            bounced = True


def check(s, seen):
    st = s.extra.get(NAME)
    if not st:
        return
    where = (st["laser"] or st["target"] or st["mirrors"][0])[-1]
    if not st["laser"] or not st["target"] or not st["mirrors"]:
        s.fail("%s: a mirror puzzle needs its laser, at least one mirror and its target" % where)
    terminals = bool(s.cells("T"))
    target, disarm, twhere = st["target"]
    if terminals and not disarm:
        s.fail("%s: the section's terminals lock its gate, so the target cannot open it: mark it 'disarm'" % twhere)
    if disarm and not terminals:
        s.fail("%s: a target that only disarms leaves a gate without terminals shut for good" % twhere)
    letters = [a for a, _, _ in st["mirrors"]]
    if len(set(letters)) != len(letters):
        s.fail("%s: two mirrors on one spot" % st["mirrors"][0][2])
    for a, _, mwhere in st["mirrors"]:
        c, r = s.spot(a)
        if not any(n in seen for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1))):
            s.fail("%s: the mirror on spot '%s' has no floor the checkpoint reaches beside it: nobody can turn it"
                   % (mwhere, a))
    for (a, _, w), (b, _, _) in itertools.combinations(st["mirrors"], 2):
        (ca, ra), (cb, rb) = s.spot(a), s.spot(b)
        if ((ca - cb) ** 2 + (ra - rb) ** 2) ** 0.5 < 2 * TURN_RANGE:
            s.fail("%s: the mirrors on '%s' and '%s' stand within %g of each other: one press would turn both"
                   % (w, a, b, 2 * TURN_RANGE))
    solutions = 0
    for k in range(len(letters) + 1):
        for turned in itertools.combinations(letters, k):
            path, end = trace(s, set(turned))
            shown = "with %s turned" % ", ".join("'%s'" % t for t in turned) if turned else "before any turn"
            for c, r in path:
                if s.cell(c, r) in "CEX":
                    s.fail("%s: %s the beam crosses the %s at row %d, column %d"
                           % (st["laser"][2], shown, {"C": "checkpoint", "E": "entry door", "X": "exit door"}[
                               s.cell(c, r)], r + 1, c + 1))
            if end in ("out", "loop"):
                s.fail("%s: %s the beam %s" % (st["laser"][2], shown,
                                               "leaves the walls: it would reach on into the next sections"
                                               if end == "out" else "runs round in a loop"))
            if end == "target":
                if not turned:
                    s.fail("%s: the beam reaches the target before any mirror is turned" % twhere)
                solutions += 1
    if not solutions:
        s.fail("%s: no turn of the mirrors brings the beam to the target" % twhere)


def _at(s, a, y):
    x, z = s.world(*s.spot(a))
    return [x, y, z]


def children(s, facts):
    st = s.extra.get(NAME)
    if not st:
        return []
    n = s.number
    group = "Scene_%d/%s" % (n, GROUP % n)
    source_ref = {"ref": group + "/LaserSource"}
    laser, yaw, _ = st["laser"]
    pieces = [{"template": "laserSource", "position": _at(s, laser, 0.7), "overrides": [
        {"type": "LaserOrig", "fields": {"rayAngle": yaw, "laser_out_script": {"ref": group + "/LaserTarget"}}}]}]
    for a, y, _ in st["mirrors"]:
        pieces.append({"template": STANDS[y], "name": "MirrorStand_" + a, "position": _at(s, a, 0), "overrides": [
            {"type": "Reflector_Tripod", "fields": {"laser_orig_script": source_ref}},
            {"path": "Mirror", "type": "Reflector", "fields": {"laserOrig_script": source_ref}}]})
    target, disarm, _ = st["target"]
    tx, _, tz = _at(s, target, 0)
    if disarm:
        # The terminals are the gate's locks. The target still needs a gate to set open: the
        # zone's entry, which stands open from the start, so reaching the target only disarms.
        gate = "Scene_%d/Zone_%d/ZoneEntry" % (n, n)
        line = [[tx, 0.9, tz], [tx, 0.9, tz]]
    else:
        gate = "Scene_%d/Zone_%d/Exit/ExitGate" % (n, n)
        gx, gz = facts["exit"]
        lock = [gx - 0.6, 0.9, gz + 2.3]
        line = [[tx, 0.9, tz], [lock[0] - 1.5, 0.9, tz], [lock[0] - 1.5, 0.9, lock[2]], lock]
    pieces.append({"template": "laserTarget", "position": [tx, 0.7, tz], "overrides": [
        {"type": "Laser_out", "fields": {"level_end": {"ref": gate}}},
        {"path": "LockLine", "type": "LineRenderer", "fields": {"positions": line}}]})
    return [{"name": GROUP % n, "children": pieces}]
