#!/usr/bin/env python3
"""The section tool's checks on small sources: a good one passes, each fault is refused with the
place it lies. Run: python3 tools/campaign/test_make_sections.py (the test suite runs it)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sections  # noqa: E402

GOOD = """section 9
origin 100 10
grid
##########
#...E..X..
#.C.E..X..
#T..E..X..
#...E.bX..
#.a.E..X..
##########
end
robot R a b
"""


def source(grid):
    return GOOD.split("grid\n")[0] + "grid\n" + grid + "end\n"


class Checks(unittest.TestCase):
    def check(self, text):
        make_sections.validate(make_sections.parse("t.sec", text))

    def test_a_good_source_passes_and_builds_its_zone(self):
        s = make_sections.parse("t.sec", GOOD)
        facts = make_sections.validate(s)
        self.assertEqual(facts["checkpoint"], (102.0, 8.0))
        self.assertEqual((facts["entry"], facts["exit"]), ((104.0, 7.0), (107.0, 7.0)))
        scene = make_sections.build(s, facts)
        root = scene["objects"][2]
        self.assertEqual(root["name"], "Scene_9")
        self.assertEqual([c["name"] for c in root["children"]], ["Zone_9", "securityTerminal_0", "Enemies_9"])
        # Deterministic: the same source gives the same text.
        self.assertEqual(make_sections.dump(scene), make_sections.dump(make_sections.build(s, facts)))

    def test_faults_are_refused_saying_where(self):
        wide = "." * 90
        cases = [
            ("unreachable checkpoint", ["###########", "#...E.#.X..", "#.C.E.#.X..", "#...E.#.X..",
                                        "#...E.#.X..", "#...E.#.X..", "###########"], "cannot reach the exit", "row 3, column 3"),
            ("terminal walled in", ["###########", "#....E..X..", "#.C..E..X..", "#.#..E..X..",
                                    "##T#.E..X..", "#.#..E..X..", "###########"], "off the navigation mesh", "row 5, column 3"),
            ("door across +x", ["##########", "#.EEEEEX..", "#.C....X..", "#......X..", "#......X..",
                                "#......X..", "##########"], "not a column of five", "row 2, column 3"),
            ("exit west of entry", ["##########", "#...X..E..", "#.C.X..E..", "#...X..E..", "#...X..E..",
                                    "#...X..E..", "##########"], "west of the entry door", "column 5"),
            ("outside the radius", ["##########", "#...E..X.." + wide, "#.C.E..X..", "#...E..X..", "#...E..X..",
                                    "#...E..X..", "##########"], "activation radius", "row 1, column 1"),
        ]
        for name, rows, words, where in cases:
            with self.subTest(name):
                with self.assertRaises(make_sections.SourceError) as e:
                    self.check(source("\n".join(rows) + "\n"))
                self.assertIn(words, str(e.exception))
                self.assertIn(where, str(e.exception))
                self.assertTrue(str(e.exception).startswith("t.sec: "))


if __name__ == "__main__":
    unittest.main()
