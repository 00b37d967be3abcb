#!/usr/bin/env python3
"""The mirror puzzle placements: a good puzzle builds its pieces wired to one another and to the
gate; a puzzle that cannot be played as placed is refused, saying where."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sections  # noqa: E402

# The beam runs south from l to the mirror on b, which sends it west into the wall; turned, b
# sends it east onto the target t.
GRID = ["###############",
        "#...E.......X..",
        "#...E..l....X..",
        "#.C.E.......X..",
        "#...E.......X..",
        "#...E.......X..",
        "#...#..b.t..#",
        "#...#.......#",
        "#############"]
PUZZLE = ["laser l 180", "mirror b 135", "target t"]


def source(grid=GRID, lines=PUZZLE):
    return "section 9\norigin 100 10\ngrid\n%s\nend\n%s\n" % ("\n".join(grid), "\n".join(lines))


def swap(grid, col, row, ch):
    out = list(grid)
    out[row] = out[row][:col] + ch + out[row][col + 1:]
    return out


def parse(text):
    s = make_sections.parse("t.sec", text)
    return s, make_sections.validate(s)


class MirrorPuzzle(unittest.TestCase):
    def test_a_playable_puzzle_builds_its_pieces_wired_together(self):
        s, facts = parse(source(lines=["laser l 180", "mirror b 135", "mirror r 45", "target t"],
                                grid=swap(GRID, 7, 1, "r")))
        root = make_sections.build(s, facts)["objects"][2]
        puzzle = next(c for c in root["children"] if c["name"] == "Puzzle_9")
        source_, b, r, target = puzzle["children"]
        self.assertEqual((source_["template"], source_["position"]), ("laserSource", [107.0, 0.7, 8.0]))
        self.assertEqual(source_["overrides"][0]["fields"],
                         {"rayAngle": 180, "laser_out_script": {"ref": "Scene_9/Puzzle_9/LaserTarget"}})
        self.assertEqual((b["name"], b["template"], r["template"]), ("MirrorStand_b", "mirrorStand135", "mirrorStand"))
        self.assertNotIn("rotation", b)
        for stand in (b, r):
            refs = [o["fields"] for o in stand["overrides"]]
            self.assertEqual(refs, [{"laser_orig_script": {"ref": "Scene_9/Puzzle_9/LaserSource"}},
                                    {"laserOrig_script": {"ref": "Scene_9/Puzzle_9/LaserSource"}}])
        self.assertEqual(target["overrides"][0]["fields"], {"level_end": {"ref": "Scene_9/Zone_9/Exit/ExitGate"}})

    def test_with_terminals_the_target_only_disarms(self):
        s, facts = parse(source(grid=swap(GRID, 10, 7, "T"), lines=PUZZLE[:2] + ["target t disarm"]))
        puzzle = next(c for c in make_sections.build(s, facts)["objects"][2]["children"] if c["name"] == "Puzzle_9")
        self.assertEqual(puzzle["children"][-1]["overrides"][0]["fields"],
                         {"level_end": {"ref": "Scene_9/Zone_9/ZoneEntry"}})

    def test_an_unplayable_puzzle_is_refused_saying_where(self):
        cases = [
            ("no target", GRID, PUZZLE[:2], "needs its laser, at least one mirror and its target", "line 14"),
            ("mirror off the toggle", GRID, ["laser l 180", "mirror b 90", "target t"], "45 or 135", "line 15"),
            ("laser off the grid's axes", GRID, ["laser l 45", "mirror b 135", "target t"], "quarter turn",
             "line 14"),
            ("solved before any turn", GRID, ["laser l 180", "mirror b 45", "target t"], "before any mirror",
             "line 16"),
            ("no turn solves it", swap(swap(GRID, 9, 6, "."), 9, 7, "t"), PUZZLE, "no turn of the mirrors",
             "line 16"),
            ("into the exit door", GRID, ["laser l 90", "mirror b 135", "target t"],
             "crosses the exit door at row 3, column 13", "line 14"),
            ("out of the walls", swap(GRID, 7, 0, " "), ["laser l 0", "mirror b 135", "target t"], "leaves the walls",
             "line 14"),
            ("terminals lock the gate", swap(GRID, 10, 7, "T"), PUZZLE, "mark it 'disarm'", "line 16"),
            ("disarm without terminals", GRID, PUZZLE[:2] + ["target t disarm"], "shut for good", "line 16"),
            ("one press turns two", swap(GRID, 9, 7, "m"), PUZZLE + ["mirror m 45"], "'b' and 'm'", "line 15"),
            ("nobody reaches the mirror", swap(swap(swap(swap(GRID, 6, 6, "#"), 8, 6, "#"), 7, 7, "#"), 7, 5, "#"),
             PUZZLE, "nobody can turn it", "line 15"),
        ]
        for name, grid, lines, words, where in cases:
            with self.subTest(name):
                with self.assertRaises(make_sections.SourceError) as e:
                    parse(source(grid, lines))
                self.assertIn(words, str(e.exception))
                self.assertIn(where, str(e.exception))


if __name__ == "__main__":
    unittest.main()
