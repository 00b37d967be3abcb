#!/usr/bin/env python3
"""The drones' placement kind: a good drone line builds its drone and patrol points, bad ones are
refused saying where. Run: python3 tools/campaign/test_kind_drones.py (the test suite runs it)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sections  # noqa: E402
from test_make_sections import source  # noqa: E402  (the small source's section and origin lines)

# Room between the doors for the drones' spots p and q (b lies beside the exit).
GRID = source("""############
#...E.....X..
#.C.E.p...X..
#T..E...q.X..
#...E....bX..
#.a.E.....X..
############
""")


def check(text):
    s = make_sections.parse("t.sec", text)
    return s, make_sections.validate(s)


class Drones(unittest.TestCase):
    def test_a_drone_patrols_its_points_at_height_and_is_switched_with_the_section(self):
        s, facts = check(GRID + "robot R a b\ndrone D1 p q b up\ndrone D2 q p\n")
        root = make_sections.build(s, facts)["objects"][2]
        group = root["children"][-1]
        self.assertEqual(group["name"], "Enemies_drones_9")
        by_name = {o["name"]: o for o in group["children"]}
        d1 = by_name["D1"]
        self.assertEqual(d1["template"], "drone")
        self.assertEqual(d1["position"], [106.0, 8, 8.0])
        fields = d1["overrides"][0]["fields"]
        self.assertEqual([r["ref"] for r in fields["moveTarget"]],
                         ["Scene_9/Enemies_drones_9/D1_p", "Scene_9/Enemies_drones_9/D1_q",
                          "Scene_9/Enemies_drones_9/D1_b"])
        self.assertTrue(fields["moveTargetNumInc"])
        self.assertNotIn("moveTargetNumInc", by_name["D2"]["overrides"][0]["fields"])
        self.assertEqual(by_name["D1_q"]["position"], [108.0, 8, 7.0])
        # Each drone's points are its own, even where two drones share a spot.
        self.assertIn("D2_q", by_name)

    def test_bad_drones_are_refused_saying_where(self):
        cases = [
            ("one spot", "robot R a b\ndrone D p\n", "at least two patrol spots", "line 13"),
            ("not a spot", "robot R a b\ndrone D p Q\n", "'Q' is not a spot letter", "line 13"),
            ("same name twice", "robot R a b\ndrone D p q\ndrone D q p\n", "a second drone named D", "line 14"),
            ("spot west of the entry", "robot R a b\ndrone D p a\n", "outside the stretch between the doors",
             "row 6, column 3"),
            ("no robot to call", "drone D p q\n", "section has none of its own", "drone D"),
        ]
        for name, lines, words, where in cases:
            with self.subTest(name):
                with self.assertRaises(make_sections.SourceError) as e:
                    check(GRID + lines)
                self.assertIn(words, str(e.exception))
                self.assertIn(where, str(e.exception))


if __name__ == "__main__":
    unittest.main()
