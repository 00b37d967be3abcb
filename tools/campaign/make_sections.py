#!/usr/bin/env python3
"""Writes the campaign sections kept as compact sources in tools/campaign/sections/*.sec into
assets/scenes/split_N.json, and moves each one's checkpoint in CombineTest to the cell the source
marks. One source per section is the one place to change it; `--check` fails when a committed
scene differs from what its source gives (the test suite runs it).

A source holds (blank lines and lines from "#!" on are ignored):
  section N            the section and checkpoint index; the section root is "Scene_N"
  origin X Z           world x of the grid's first column and world z of its first (north) row
  grid ... end         one character a 1 x 1 cell, columns along +x, rows going south (-z):
                         '#' wall   '.' floor   ' ' nothing (a neighbour's floor may lie there)
                         'C' the checkpoint   'E' entry door   'X' exit door (a column of 5)
                         'T' a security terminal   'a'..'z' named spots for the placements
  robot NAME a b ...   a patrolling robot starting on spot a, with patrol targets on the spots
  rider NAME a b ...   the same with a police officer on its back
  crate a              a wall block of 1 x 1 on spot a (already '#' in the grid works too)
  turret NAME a YAW    a turret on spot a facing YAW degrees (0 is +z, -90 is -x); a NAME holding
                       "static" never sweeps
  quiet                the section's terminals do not call the nearest robot while being hacked
  zonelabel DZ         the zone's name stands DZ north of the entry door's middle (2 unless
                       given), where no wall hides it from the camera
  Further words come from the placement kinds in tools/campaign/kinds/ (one module each; see
  kinds/__init__.py for what a kind provides).

Checks, each naming the source and the row/column (or the spot) at fault: the exit must be
reachable on foot from the checkpoint through the entry door; each terminal must stand beside
walkable floor the checkpoint reaches (the navigation mesh is baked from the floors); doors are
columns of five cells (their passage runs along +x) with the entry west of the exit; every cell
lies within the 45-unit activation radius of the section centre.

`--pictures` draws the start menu's level pictures from the sections instead (tools/campaign/pictures.py).

Run from anywhere: python3 tools/campaign/make_sections.py [--check | --pictures [--build DIR]]"""
import collections
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "zones"))
import make_zone  # noqa: E402  (the gate and the two doors, laid out as the doors read them)
sys.path.insert(0, HERE)
import kinds  # noqa: E402  (drones, hazards, stations, pick-ups: each kind its own module)

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
SOURCES = os.path.join(HERE, "sections")
LEVEL_RADIUS = 45.0
WALK = set(".CEXabcdefghijklmnopqrstuvwxyz")


class SourceError(Exception):
    pass


class Section:
    def __init__(self, name):
        self.name = name
        self.number = None
        self.origin = None
        self.rows = []
        self.robots = []  # (kind, name, [spots])
        self.crates = []
        self.quiet = False
        self.label_dz = 2.0
        self.turrets = []  # (name, spot, yaw)
        self.extra = {}  # a placement kind's parsed lines, by kind module name

    def fail(self, msg):
        raise SourceError("%s: %s" % (self.name, msg))

    def world(self, col, row):
        return (self.origin[0] + col, self.origin[1] - row)

    def cell(self, col, row):
        if 0 <= row < len(self.rows) and 0 <= col < len(self.rows[row]):
            return self.rows[row][col]
        return " "

    def cells(self, chars):
        return [(c, r) for r, line in enumerate(self.rows) for c, ch in enumerate(line) if ch in chars]

    def spot(self, letter):
        found = self.cells(letter)
        if len(found) != 1:
            self.fail("spot '%s' is on %d cells, not one" % (letter, len(found)))
        return found[0]


def parse(name, text):
    s = Section(name)
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i].split("#!")[0].rstrip()
        i += 1
        if not line.strip():
            continue
        words = line.split()
        where = "line %d" % i
        if words[0] == "section":
            s.number = int(words[1])
        elif words[0] == "origin":
            s.origin = (float(words[1]), float(words[2]))
        elif words[0] == "grid":
            while i < len(lines) and lines[i].rstrip() != "end":
                s.rows.append(lines[i].rstrip("\n"))
                i += 1
            if i == len(lines):
                s.fail("grid without its end line")
            i += 1
        elif words[0] in ("robot", "rider"):
            if len(words) < 4:
                s.fail("%s: a robot needs a name, its start and at least one more patrol spot" % where)
            s.robots.append((words[0], words[1], words[2:]))
        elif words[0] == "turret":
            if len(words) != 4:
                s.fail("%s: a turret needs a name, a spot and a facing" % where)
            s.turrets.append((words[1], words[2], float(words[3])))
        elif words[0] == "quiet":
            s.quiet = True
        elif words[0] == "zonelabel":
            if len(words) != 2:
                s.fail("%s: zonelabel needs one distance" % where)
            s.label_dz = float(words[1])
        elif words[0] == "crate":
            s.crates.append(words[1])
        elif words[0] in kinds.WORDS:
            kinds.WORDS[words[0]](s, words, where)
        else:
            s.fail("%s: unknown word '%s'" % (where, words[0]))
    if s.number is None or s.origin is None or not s.rows:
        s.fail("needs its section, origin and grid lines")
    return s


def door_columns(s, ch, label):
    found = s.cells(ch)
    if not found:
        s.fail("no %s door ('%s')" % (label, ch))
    cols = sorted({c for c, _ in found})
    rows = sorted(r for _, r in found)
    if len(cols) != 1 or len(rows) != 5 or rows != list(range(rows[0], rows[0] + 5)):
        s.fail("the %s door at row %d, column %d is not a column of five cells: a door's passage runs along +x"
               % (label, rows[0] + 1, cols[0] + 1))
    col, mid = cols[0], rows[2]
    for r in rows:
        if s.cell(col - 1, r) not in WALK or s.cell(col + 1, r) not in WALK:
            s.fail("the %s door at row %d, column %d has no floor west and east of it: its passage must run along +x"
                   % (label, r + 1, col + 1))
    return col, mid


def validate(s):
    """Raises SourceError naming the first fault; returns the layout facts the scene is built from."""
    entry_col, entry_row = door_columns(s, "E", "entry")
    exit_col, exit_row = door_columns(s, "X", "exit")
    if exit_col <= entry_col:
        s.fail("the exit door (column %d) lies west of the entry door (column %d): the zones run along +x"
               % (exit_col + 1, entry_col + 1))
    if entry_row != exit_row:
        s.fail("the entry door (row %d) and the exit door (row %d) must share their middle row"
               % (entry_row + 1, exit_row + 1))
    cps = s.cells("C")
    if len(cps) != 1:
        s.fail("%d checkpoint cells ('C'), not one" % len(cps))
    crates = {s.spot(a) for a in s.crates}
    # Reachability over walkable cells, four ways.
    start = cps[0]
    seen = {start}
    todo = collections.deque([start])
    while todo:
        c, r = todo.popleft()
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = (c + dc, r + dr)
            if n not in seen and s.cell(*n) in WALK and n not in crates:
                seen.add(n)
                todo.append(n)
    beyond = (exit_col + 1, exit_row)
    if beyond not in seen:
        s.fail("the checkpoint at row %d, column %d cannot reach the exit door at column %d"
               % (start[1] + 1, start[0] + 1, exit_col + 1))
    for c, r in s.cells("T"):
        near = [(c + dc, r + dr) for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1))]
        if not any(n in seen for n in near):
            s.fail("the terminal at row %d, column %d is off the navigation mesh: no floor the checkpoint reaches beside it"
                   % (r + 1, c + 1))
    for kind, name, spots in s.robots:
        for a in spots:
            if s.spot(a) not in seen:
                s.fail("robot %s's spot '%s' lies on no floor the checkpoint reaches" % (name, a))
    for name, a, _ in s.turrets:
        if s.spot(a) not in seen:
            s.fail("turret %s's spot '%s' lies on no floor the checkpoint reaches" % (name, a))
    for kind in kinds.MODULES:
        if hasattr(kind, "check"):
            kind.check(s, seen)
    used = s.cells("#.CEXT" + "abcdefghijklmnopqrstuvwxyz")
    xs = [s.world(c, r)[0] for c, r in used]
    zs = [s.world(c, r)[1] for c, r in used]
    centre = ((min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2)
    for c, r in used:
        x, z = s.world(c, r)
        if math.hypot(x - centre[0], z - centre[1]) >= LEVEL_RADIUS - 1:
            s.fail("the cell at row %d, column %d lies %.1f from the section centre: outside the %g-unit activation radius"
                   % (r + 1, c + 1, math.hypot(x - centre[0], z - centre[1]), LEVEL_RADIUS))
    return {"entry": s.world(entry_col, entry_row), "exit": s.world(exit_col, exit_row), "centre": centre,
            "checkpoint": s.world(*start), "crates": crates}


def runs(s, chars):
    """Horizontal runs of cells in `chars` as (first col, last col, row)."""
    out = []
    for r, line in enumerate(s.rows):
        c = 0
        while c < len(line):
            if line[c] in chars:
                c0 = c
                while c + 1 < len(line) and line[c + 1] in chars:
                    c += 1
                out.append((c0, c, r))
            c += 1
    return out


def box(name, pos, size, mat, tag, layer):
    return {"name": name, "tag": tag, "layer": layer, "position": [round(v, 3) for v in pos],
            "components": [{"type": "BoxCollider", "fields": {"size": size}}],
            "children": [{"name": "Block", "scale": size, "components": [
                {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                {"type": "MeshRenderer", "fields": {"material": mat, "castShadows": tag == "Wall"}}]}]}


def build(s, facts):
    root = "Scene_%d" % s.number
    floors = []
    for k, (c0, c1, r) in enumerate(runs(s, WALK | {"T", "#"})):
        x0, z = s.world(c0, r)
        x1, _ = s.world(c1, r)
        floors.append({"name": "Floor%d" % k, "tag": "Plane", "layer": 8, "position": [(x0 + x1) / 2, -0.1, z],
                       "components": [{"type": "BoxCollider", "fields": {"size": [x1 - x0 + 1, 0.2, 1]}}],
                       "children": [{"name": "Tile", "position": [0, 0.1, 0], "scale": [(x1 - x0 + 1) / 10, 1, 0.1],
                                     "components": [{"type": "MeshFilter", "fields": {"mesh": "Plane"}},
                                                    {"type": "MeshRenderer", "fields": {
                                                        "material": "materials/play_floor", "castShadows": False}}]}]})
    walls = []
    for k, (c0, c1, r) in enumerate(runs(s, {"#"})):
        x0, z = s.world(c0, r)
        x1, _ = s.world(c1, r)
        walls.append(box("Wall%d" % k, ((x0 + x1) / 2, 0.75, z), [x1 - x0 + 1, 1.5, 1], "materials/play_wall", "Wall", 13))
    crates = [box("Crate%d" % k, (s.world(*cell)[0], 0.75, s.world(*cell)[1]), [1, 1.5, 1], "materials/play_wall",
                  "Wall", 13) for k, cell in enumerate(sorted(facts["crates"]))]
    (ex, ez), (xx, _) = facts["entry"], facts["exit"]
    try:
        zone = make_zone.zone(root, "Zone_%d" % s.number, entry_x=ex, exit_x=xx, z=ez, number=s.number,
                              carve_exit=True, label_dz=s.label_dz)
    except make_zone.ZoneError as e:
        s.fail(str(e))
    children = [zone]
    for k, (c, r) in enumerate(s.cells("T")):
        x, z = s.world(c, r)
        terminal = {"name": "securityTerminal_%d" % k, "template": "securityTerminal", "position": [x, 0, z]}
        if s.quiet:
            terminal["overrides"] = [{"path": "", "type": "SecurityTerminal", "fields": {"notifyNearBotEnabled": False}}]
        children.append(terminal)
    enemies = []
    for kind, name, spots in s.robots:
        start = s.world(*s.spot(spots[0]))
        robot = {"name": "Robot", "template": "securityRobot", "position": [start[0], 0, start[1]]}
        if kind == "rider":
            robot["children"] = [{"name": "Rider", "template": "policeRider", "position": [0, 0.75, 0]}]
        targets = [{"name": "Spot_" + a, "tag": "EnemyTarget",
                    "position": [s.world(*s.spot(a))[0], 0, s.world(*s.spot(a))[1]]} for a in spots]
        enemies.append({"name": name, "children": [robot] + targets})
    if enemies:
        children.append({"name": "Enemies_%d" % s.number, "children": enemies})
    if s.turrets:
        # The group's name holds "turret", so the section switches them with the player's distance.
        children.append({"name": "turrets_%d" % s.number, "children": [
            {"name": name + "_mount", "position": [s.world(*s.spot(a))[0], 0, s.world(*s.spot(a))[1]],
             "rotation": [0, yaw, 0], "children": [{"template": "turret", "name": name}]}
            for name, a, yaw in s.turrets]})
    if crates:
        children.append({"name": "Furnitures_%d" % s.number, "children": crates})
    extra_objects = []
    for kind in kinds.MODULES:
        if hasattr(kind, "children"):
            children += kind.children(s, facts)
        if hasattr(kind, "objects"):
            extra_objects += kind.objects(s, facts)
    cx, cz = facts["centre"]
    return {"objects": [
        {"name": "Floors", "children": floors},
        {"name": "Walls", "children": walls},
        {"name": root, "components": [{"type": "Scene_activateObj", "fields": {"centerOffset": [cx, 0, cz]}}],
         "children": children}] + extra_objects}


def dump(data):
    return json.dumps(data, indent=1) + "\n"


def sources():
    out = []
    for f in sorted(os.listdir(SOURCES)):
        if f.endswith(".sec"):
            with open(os.path.join(SOURCES, f)) as fh:
                out.append(parse(f, fh.read()))
    return out


def generate(s):
    facts = validate(s)
    return dump(build(s, facts)), facts


def place_checkpoints(combine, placed):
    """CombineTest with each generated section's checkpoint on its 'C' cell (nothing else changes)."""
    for o in combine["objects"]:
        if o["name"] == "CheckpointSys":
            for n, (x, z) in placed.items():
                o["children"][n]["position"] = [x, 0.3, z]
    return combine


def main(argv):
    if "--pictures" in argv:
        import pictures
        return pictures.main(argv)
    check = "--check" in argv
    try:
        made = [(s, *generate(s)) for s in sources()]
    except SourceError as e:
        print("make_sections: " + str(e), file=sys.stderr)
        return 1
    stale = []
    for s, text, facts in made:
        path = os.path.join(ASSETS, "scenes", "split_%d.json" % s.number)
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
            if not check:
                open(path, "w").write(text)
    combine_path = os.path.join(ASSETS, "scenes", "CombineTest.json")
    combine_text = open(combine_path).read()
    combine = place_checkpoints(json.loads(combine_text), {s.number: f["checkpoint"] for s, _, f in made})
    try:
        for kind in kinds.MODULES:
            if hasattr(kind, "combine"):
                kind.combine(combine, [(s, f) for s, _, f in made])
    except (SourceError, ValueError) as e:
        print("make_sections: " + str(e), file=sys.stderr)
        return 1
    new_combine = json.dumps(combine, indent=1) + ("\n" if combine_text.endswith("\n") else "")
    if json.loads(new_combine) != json.loads(combine_text):
        stale.append(combine_path)
        if not check:
            open(combine_path, "w").write(new_combine)
    # The build list keeps one entry a line; only the entries of the generated sections change.
    build_path = os.path.join(ASSETS, "build.json")
    build_text = open(build_path).read()
    lines = build_text.split("\n")
    for s, _, _ in made:
        name = "split_%d" % s.number
        for i, line in enumerate(lines):
            if '"name": "%s"' % name in line:
                tail = "," if line.rstrip().endswith(",") else ""
                lines[i] = '    {"name": "%s", "file": "scenes/%s.json"}%s' % (name, name, tail)
    if "\n".join(lines) != build_text:
        stale.append(build_path)
        if not check:
            open(build_path, "w").write("\n".join(lines))
    if check and stale:
        print("make_sections: out of date with their sources (run tools/campaign/make_sections.py): " +
              ", ".join(os.path.relpath(p, ASSETS) for p in stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
