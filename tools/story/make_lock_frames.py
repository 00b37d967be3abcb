#!/usr/bin/env python3
"""Writes the text-art lock that a locked story file shows: frames separated by '<', a padlock
whose shackle lifts, rattles and drops while a scan line runs down its body.

    python3 tools/story/make_lock_frames.py [--out assets/text/lock_ascii.txt]
"""
import argparse
import os

BODY = [
    "  ##################  ",
    "  ##              ##  ",
    "  ##     ####     ##  ",
    "  ##    ######    ##  ",
    "  ##     ####     ##  ",
    "  ##      ##      ##  ",
    "  ##      ##      ##  ",
    "  ##              ##  ",
    "  ##################  ",
]


def shackle(lift, shift):
    pad = " " * (4 + shift)
    top = [pad + "  ##########  ", pad + " ###      ### ", pad + " ##        ## "]
    legs = [pad + " ##        ## "] * (2 + lift)
    return [line.ljust(24) for line in top + legs]


def frame(lift, shift, scan):
    body = list(BODY)
    if 0 <= scan < len(body):
        body[scan] = "  ##" + "-" * 14 + "##  "
    lines = shackle(lift, shift) + body
    pad = 7 - lift  # the picture keeps its height while the shackle lifts
    return "\n".join([" " * 24] * max(0, pad) + lines + ["", "      L O C K E D      "])


def frames():
    out = []
    for scan in range(len(BODY)):
        out.append(frame(0, 0, scan))
    for lift in (1, 2, 2, 1):
        out.append(frame(lift, 0, -1))
    for shift in (1, -1, 1, 0):
        out.append(frame(0, shift, -1))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "text",
                                                   "lock_ascii.txt"))
    args = ap.parse_args()
    with open(args.out, "w") as f:
        f.write("<".join(frames()))


if __name__ == "__main__":
    main()
