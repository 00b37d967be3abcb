#!/usr/bin/env python3
"""Gives the fast bloom of the level cameras (the campaign's and every camera copied from the first
level's) the values a dream's return fades back to: threshold 0.28, intensity 1.25. The bloom draws
those as a faint ring round the brightest lines (engine/render/ImageEffects.h), so a level looks
the same before a dream and after it.

Only the two numbers change; everything else in the scenes stays as it is. The start menu keeps
its own bloom.

Run from anywhere: python3 tools/story/make_level_bloom.py [--check]
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCENES = os.path.join(ROOT, "assets", "scenes")
LEVEL_BLOOM = {"threshold": 0.28, "intensity": 1.25}
# Level_1 is where the others copy their camera from; their generators carry it on when re-run.
LEVELS = ["CombineTest", "Level_1", "CubeDream", "Editor", "Infinite", "Ending", "snowTest", "memory_chase",
          "memory_street"]


def cameras(objects):
    for o in objects:
        if o.get("tag") == "MainCamera":
            yield o
        yield from cameras(o.get("children", []))


def apply(scene):
    """The scene with its main camera's fast bloom set; the number of blooms it set."""
    n = 0
    for cam in cameras(scene["objects"]):
        for c in cam.get("components", []):
            if c.get("type") == "BloomEffect":
                c.setdefault("fields", {}).update(LEVEL_BLOOM)
                n += 1
    return n


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name in LEVELS:
        path = os.path.join(SCENES, name + ".json")
        text = open(path).read()
        scene = json.loads(text)
        if apply(scene) == 0:
            sys.exit("%s: no main camera with a fast bloom" % name)
        out = json.dumps(scene, indent=1) + ("\n" if text.endswith("\n") else "")
        if out == text:
            continue
        if check:
            stale.append(name)
        else:
            open(path, "w").write(out)
    if stale:
        sys.exit("level bloom out of date in: " + ", ".join(stale))


if __name__ == "__main__":
    main()
