"""`folder a`, `coin a`, `gem a`: a data-file folder, a plus-coin or a gem on spot a. The parents
number their folders and coins in scene order and save each under its number, so the pick-ups of
every section stand in the base scene under one "Pickups" object, in section order (the first
zone's three first): numbers, and so saved keys, run through the whole campaign instead of
starting again at 1 in each streamed section. Each pick-up has its own caption beside it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "zones"))
import make_zone  # noqa: E402

NAME = "pickups"
BASE = "Pickups"
# The first zone's row of pick-ups, on its landing (that zone is laid by tools/zones/make_zone.py).
FIRST_ZONE = [("folder", (17.5, 0.6)), ("coin", (19.3, 0.6)), ("gem", (21.0, 0.6))]


def parse(s, words, where):
    if len(words) != 2:
        s.fail("%s: a %s needs one spot" % (where, words[0]))
    s.extra.setdefault(NAME, []).append((words[0], words[1]))


WORDS = {"folder": parse, "coin": parse, "gem": parse}


def check(s, seen):
    for kind, a in s.extra.get(NAME, []):
        if s.spot(a) not in seen:
            s.fail("the %s's spot '%s' lies on no floor the checkpoint reaches" % (kind, a))


def caption(name, x, z):
    return {"name": name, "position": [x, 0.05, z + 2.2], "rotation": [90, 0, 0], "scale": [0.02, 0.02, 0.02],
            "components": [{"type": "Canvas", "fields": {"renderMode": 2}},
                           {"type": "RectTransform", "fields": {"sizeDelta": [400, 80]}}],
            "children": [{"name": "Text", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Text", "fields": {"text": "", "fontSize": 34, "alignment": 4, "color": [1, 1, 1, 1],
                                            "raycastTarget": False}}]}]}


def folder(n, x, z):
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
            caption("FolderCaption_%d" % n, x, z)]


def coin(n, x, z):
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
            caption("CoinCaption_%d" % n, x, z)]


def gem(n, x, z):
    return [{"name": "Gem_%d" % n, "position": [x, 0.6, z],
             "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 1.2, 1]}},
                            {"type": "gemScript", "fields": {"gemSound": {"ref": BASE + "/Gems/GemSound"},
                                                             "gemUI_textComp": {"ref": "HUD/GemCounter"}}}],
             "children": [make_zone.mesh("Stone", "Cube", "materials/menu_glow_cyan", rot=(45, 0, 45),
                                         scale=(0.45, 0.45, 0.45))]}]


def combine(combine, made):
    placed = list(FIRST_ZONE)
    # By section number: the sources come in file-name order, where split_10 sorts before split_9.
    for s, _ in sorted(made, key=lambda m: m[0].number):
        placed += [(kind, s.world(*s.spot(a))) for kind, a in s.extra.get(NAME, [])]
    lists = {"folder": [], "coin": [], "gem": []}
    counts = {"folder": 0, "coin": 0, "gem": 0}
    makers = {"folder": folder, "coin": coin, "gem": gem}
    for kind, (x, z) in placed:
        counts[kind] += 1
        lists[kind] += makers[kind](counts[kind], x, z)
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
