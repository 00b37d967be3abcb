"""`folder a`, `coin a`, `gem a`: a data-file folder, a plus-coin or a gem on spot a. The parents
number their folders and coins in scene order and save each under its number, so the pick-ups of
every section stand in the base scene under one "Pickups" object, in section order (the first
zone's three first): numbers, and so saved keys, run through the whole campaign instead of
starting again at 1 in each streamed section. Each pick-up has its own caption beside it.

The captions lie flat on the floor, 8 x 1.6 units north of their pick-up: the tool refuses two
captions that overlap (on one floor, what overlaps on the floor overlaps on screen) and a caption
that a wall or a door stands on or hides from the default camera, naming the pick-ups."""
import json
import os
import sys

_tools = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(_tools, "zones"))
sys.path.insert(0, _tools)
import camera_view  # noqa: E402
import make_zone  # noqa: E402

NAME = "pickups"
BASE = "Pickups"
# The first zone's pick-ups (that zone is laid by tools/zones/make_zone.py, its walls by hand):
# the folder south of the way in, the coin north-east past the pillars, the gem beside the folder.
FIRST_ZONE = [("folder", (21.5, 0.3)), ("coin", (37.0, 5.2)), ("gem", (26.0, 0.3))]
FIRST_ZONE_SCENE = os.path.join(_tools, "..", "assets", "scenes", "split_1.json")
CAPTION_OFFSET = 2.2
CAPTION_SIZE = (8.0, 1.6)  # the canvas (400 x 80) at scale 0.02
CAPTIONED = ("folder", "coin")


def parse(s, words, where):
    if len(words) != 2:
        s.fail("%s: a %s needs one spot" % (where, words[0]))
    s.extra.setdefault(NAME, []).append((words[0], words[1]))


WORDS = {"folder": parse, "coin": parse, "gem": parse}


def check(s, seen):
    for kind, a in s.extra.get(NAME, []):
        if s.spot(a) not in seen:
            s.fail("the %s's spot '%s' lies on no floor the checkpoint reaches" % (kind, a))


def caption_rect(x, z):
    w, d = CAPTION_SIZE
    return (x - w / 2, z + CAPTION_OFFSET - d / 2, x + w / 2, z + CAPTION_OFFSET + d / 2)


def grid_walls(s):
    """The footprints of a source's wall and door cells."""
    out = []
    for c, r in s.cells("#EX"):
        x, z = s.world(c, r)
        out.append((x - 0.5, z - 0.5, x + 0.5, z + 0.5))
    return out


# Where a caption may stand from its pick-up (dx, dz of its centre), nearest the usual place (2.2
# north of it) first: within four units either way along x and from 3 north to 3 south.
CAPTION_PLACES = sorted(((dx, dz / 10) for dx in range(-4, 5) for dz in range(30, -31, -4)),
                        key=lambda p: (abs(p[0]) + abs(p[1] - CAPTION_OFFSET), -p[1], abs(p[0])))


def caption_rect(x, z, place=(0, CAPTION_OFFSET)):
    w, d = CAPTION_SIZE
    cx, cz = x + place[0], z + place[1]
    return (cx - w / 2, cz - d / 2, cx + w / 2, cz + d / 2)


def place_captions(placed):
    """placed: (label, kind, (x, z), wall footprints of its section). Gives each captioned pick-up
    the first place of CAPTION_PLACES where no wall or door stands on or hides its caption and it
    overlaps no caption placed before; raises ValueError naming the pick-up that has none."""
    taken, out = [], {}
    for i, (label, kind, (x, z), walls) in enumerate(placed):
        if kind not in CAPTIONED:
            continue
        for place in CAPTION_PLACES:
            rect = caption_rect(x, z, place)
            if not any(camera_view.hidden_by(w, rect) for w in walls) and \
                    not any(camera_view.rects_overlap(rect, t) for _, t in taken):
                break
        else:
            rect = caption_rect(x, z)
            wall = next((w for w in walls if camera_view.hidden_by(w, rect)), None)
            if wall:
                raise ValueError("the caption of %s lies under a wall or door at x %g..%g, z %g..%g wherever "
                                 "it stands beside it" % (label, wall[0], wall[2], wall[1], wall[3]))
            other = next(t for t, r in taken if camera_view.rects_overlap(rect, r))
            raise ValueError("the captions of %s and %s overlap wherever they stand" % (other, label))
        taken.append((label, rect))
        out[i] = place
    return out


def caption(name, x, z, place):
    return {"name": name, "position": [round(x + place[0], 3), 0.05, round(z + place[1], 3)], "rotation": [90, 0, 0], "scale": [0.02, 0.02, 0.02],
            "components": [{"type": "Canvas", "fields": {"renderMode": 2}},
                           {"type": "RectTransform", "fields": {"sizeDelta": [400, 80]}}],
            "children": [{"name": "Text", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Text", "fields": {"text": "", "fontSize": 34, "alignment": 4, "color": [1, 1, 1, 1],
                                            "raycastTarget": False}}]}]}


def folder(n, x, z, place):
    path = "%s/DataFiles/fileFolder_%d" % (BASE, n)
    cap = "%s/DataFiles/FolderCaption_%d" % (BASE, n)
    return [{"name": "fileFolder_%d" % n, "position": [x, 0.6, z],
             "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.2, 1.2, 1.2]}},
                            {"type": "fileFolder_script", "fields": {
                                "boxCol": {"ref": path}, "children": [{"ref": path + "/Folder"}],
                                "sr_obj": {"ref": path + "/Glow"},
                                "canvasObj": {"ref": cap}, "canvas_text": {"ref": cap + "/Text"}}}],
             "children": [
                 # The parts shrink to scale i: each keeps scale 1 and carries its shape below.
                 {"name": "Folder", "children": [
                     make_zone.mesh("Body", "Cube", "materials/menu_glow_amber", scale=(0.7, 0.12, 0.5), rot=(0, 0, 20)),
                     make_zone.mesh("Tab", "Cube", "materials/menu_glow_amber", pos=(-0.2, 0.15, 0.1), rot=(0, 0, 20),
                                    scale=(0.25, 0.08, 0.18))]},
                 make_zone.mesh("Glow", "Quad", "materials/menu_glow_cyan", pos=(0, -0.55, 0), rot=(90, 0, 0),
                                scale=(1.2, 1.2, 1.2))]},
            caption("FolderCaption_%d" % n, x, z, place)]


def coin(n, x, z, place):
    cap = "%s/PlusCoins/CoinCaption_%d" % (BASE, n)
    return [{"name": "PlusCoin_%d" % n, "position": [x, 0.7, z],
             "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.2, 1.4, 1.2]}},
                            {"type": "PlusCoinScript", "fields": {"canvasObj": {"ref": cap}}}],
             "children": [
                 {"name": "Coin", "children": [
                     make_zone.mesh("Disc", "Cylinder", "materials/menu_glow_green", rot=(90, 0, 0),
                                    scale=(0.8, 0.08, 0.8)),
                     make_zone.mesh("Plus", "Cube", "materials/menu_glow_amber", pos=(0, 0, -0.1), scale=(0.5, 0.12, 0.1)),
                     make_zone.mesh("PlusBar", "Cube", "materials/menu_glow_amber", pos=(0, 0, -0.1),
                                    scale=(0.12, 0.5, 0.1))]},
                 {"name": "Spacer"},
                 make_zone.mesh("Glow", "Quad", "materials/menu_glow_cyan", pos=(0, -0.65, 0), rot=(90, 0, 0),
                                scale=(1.2, 1.2, 1.2))]},
            caption("CoinCaption_%d" % n, x, z, place)]


def gem(n, x, z, place=None):
    return [{"name": "Gem_%d" % n, "position": [x, 0.6, z],
             "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 1.2, 1]}},
                            {"type": "gemScript", "fields": {"gemSound": {"ref": BASE + "/Gems/GemSound"},
                                                             "gemUI_textComp": {"ref": "HUD/GemCounter"}}}],
             "children": [make_zone.mesh("Stone", "Cube", "materials/menu_glow_cyan", rot=(45, 0, 45),
                                         scale=(0.45, 0.45, 0.45))]}]


def combine(combine, made):
    with open(FIRST_ZONE_SCENE) as f:
        first_walls = camera_view.scene_boxes(json.load(f))[1]
    placed = [("the first zone's %s" % kind, kind, at, first_walls) for kind, at in FIRST_ZONE]
    # A caption near a section's end may reach its neighbour's walls: every section's count.
    walls = [w for s, _ in made for w in grid_walls(s)]
    # By section number: the sources come in file-name order, where split_10 sorts before split_9.
    for s, _ in sorted(made, key=lambda m: m[0].number):
        for kind, a in s.extra.get(NAME, []):
            x, z = s.world(*s.spot(a))
            near = [w for w in walls if w[0] < x + 8 and w[2] > x - 8 and w[1] < z + 6 and w[3] > z - 6]
            placed.append(("%s's %s on '%s'" % (s.name, kind, a), kind, (x, z), near))
    places = place_captions(placed)
    lists = {"folder": [], "coin": [], "gem": []}
    counts = {"folder": 0, "coin": 0, "gem": 0}
    makers = {"folder": folder, "coin": coin, "gem": gem}
    for i, (_, kind, (x, z), _) in enumerate(placed):
        counts[kind] += 1
        lists[kind] += makers[kind](counts[kind], x, z, places.get(i))
    sound = {"name": "GemSound", "components": [
        {"type": "AudioSource", "fields": {"clip": "sounds/file_collected", "playOnAwake": False, "pitch": 1.5}}]}
    obj = {"name": BASE, "children": [
        {"name": "DataFiles", "components": [{"type": "fileFolder_parent"}], "children": lists["folder"]},
        {"name": "PlusCoins", "components": [{"type": "PlusCoinParent"}], "children": lists["coin"]},
        {"name": "Gems", "children": lists["gem"] + [sound]}]}
    objects = combine["objects"]
    for i, o in enumerate(objects):
        if o["name"] == BASE:
            objects[i] = obj
            return
    objects.append(obj)
