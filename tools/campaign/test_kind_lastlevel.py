#!/usr/bin/env python3
"""The last ordinary level's unhackable turret: it stands where the turret looks for its
grandparent "Scene18", inside a group the section switches, and a bad placement is refused
saying where. Also the pick-ups' numbers, which must follow the sections and not their file
names. Run: python3 tools/campaign/test_kind_lastlevel.py (the test suite runs it)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sections  # noqa: E402
from kinds import pickups  # noqa: E402

GRID = """grid
##########
#...E..X..
#.C.E..X..
#...E.tX..
#...E..X..
#...E..X..
##########
end
"""


def section(number, extra, x=100):
    return make_sections.parse("t.sec", "section %d\norigin %d 10\n%s%s" % (number, x, GRID, extra))


class LastTurret(unittest.TestCase):
    def test_its_grandparent_is_scene18_inside_a_switched_group(self):
        s = section(27, "lastturret Turret_last t 180\n")
        root = make_sections.build(s, make_sections.validate(s))["objects"][2]
        group = next(c for c in root["children"] if c["name"].startswith("turrets"))
        self.assertIn("turret", group["name"])  # the section switches its children by this word
        scene18 = group["children"][0]
        self.assertEqual(scene18["name"], "Scene18")
        mount = scene18["children"][0]
        self.assertEqual((mount["position"], mount["rotation"]), ([106.0, 0, 7.0], [0, 180.0, 0]))
        self.assertEqual(mount["children"], [{"template": "turret", "name": "Turret_last"}])

    def test_bad_placements_are_refused_saying_where(self):
        cases = [
            ("another section", 26, "lastturret T t 180\n", "belongs in section 27", "line 12"),
            ("no facing", 27, "lastturret T t\n", "needs a name, a spot and a facing", "line 12"),
            ("facing not a number", 27, "lastturret T t south\n", "'south' is not a number", "line 12"),
            ("no such spot", 27, "lastturret T q 0\n", "spot 'q'", "0 cells"),
        ]
        for name, number, line, words, where in cases:
            with self.subTest(name):
                with self.assertRaises(make_sections.SourceError) as e:
                    make_sections.validate(section(number, line))
                self.assertIn(words, str(e.exception))
                self.assertIn(where, str(e.exception))


# A zone wide enough for a folder's caption (8 units) between its doors.
WIDE = """grid
####################
#...E...........X..
#.C.E...........X..
#...E.....t.....X..
#...E...........X..
#...E...........X..
####################
end
"""


class PickupNumbers(unittest.TestCase):
    def test_folders_are_numbered_in_section_order_whatever_the_file_order(self):
        made = []
        for number in (10, 9):  # the order the file names sort in: split_10 before split_9
            s = make_sections.parse("t.sec", "section %d\norigin %d 10\n%sfolder t\n" % (number, 20 * number, WIDE))
            made.append((s, make_sections.validate(s)))
        combine = {"objects": []}
        pickups.combine(combine, made)
        files = combine["objects"][0]["children"][0]["children"]
        folders = [o for o in files if o["name"].startswith("fileFolder_")]
        # After the first zone's folder: section 9's (spot t at x 190), then section 10's (x 210).
        self.assertEqual([o["name"] for o in folders], ["fileFolder_1", "fileFolder_2", "fileFolder_3"])
        self.assertEqual([o["position"][0] for o in folders[1:]], [190.0, 210.0])


if __name__ == "__main__":
    unittest.main()
