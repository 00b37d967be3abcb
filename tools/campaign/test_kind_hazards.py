#!/usr/bin/env python3
"""The hazards kind (obstacle, wires, centrifuge) on small sources: a good one builds what the
game reads, each bad placement is refused saying where.
Run: python3 -m unittest discover -s tools/campaign -p 'test_*.py' (the test suite runs it)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sections  # noqa: E402
from kinds import hazards  # noqa: E402

# A wall on column 13 with a gap of seven rows (rows 4..10) that the wires close; the block slides
# along row 5 east of them, the centrifuge stands in the south-west.
def rows():
    out = ["#" * 24]
    for r in range(1, 14):
        row = list("#" + "." * 22 + "#")
        if r in (1, 2, 10, 11, 12, 13):
            row[12] = "#"
        if 5 <= r <= 9:
            row[5] = "E"
            row[23] = "X"
            row += [".", "."]
        out.append("".join(row))
    out.append("#" * 24)
    put = {(2, 7): "C", (3, 10): "T", (18, 4): "o", (12, 6): "w", (8, 11): "c"}
    grid = [list(r) for r in out]
    for (c, r), ch in put.items():
        grid[r][c] = ch
    return ["".join(r) for r in grid]


GRID = "section %d\norigin 100 10\ngrid\n" + "\n".join(rows()) + "\nend\n"


def text(lines, number=9, grid=GRID):
    return grid % number + "\n".join(lines) + "\n"


GOOD = ["obstacle Block o ew 3 6 4", "wires Fence w ns", "centrifuge c Fence"]


def parse(lines, number=9, grid=GRID):
    return make_sections.parse("t.sec", text(lines, number, grid))


def walls(rows, *cells):
    """The grid with '#' put on the given (column, row) cells."""
    out = [list(r) for r in rows]
    for c, r in cells:
        out[r][c] = "#"
    return ["".join(r) for r in out]


class Placements(unittest.TestCase):
    def test_a_good_source_builds_the_hazards_under_the_section(self):
        s = parse(GOOD)
        scene = make_sections.build(s, make_sections.validate(s))
        root = scene["objects"][2]
        group = next(c for c in root["children"] if c["name"] == "Hazards_9")
        track, fence, machine = group["children"]
        # The track turns east-west and scales the script's 25 units down to the span; the block
        # undoes the scale so it keeps its length, on the wall layer so it stops beams.
        self.assertEqual(track["rotation"], [0, 90, 0])
        self.assertAlmostEqual(track["scale"][2] * 25, 3)
        block = track["children"][0]
        self.assertEqual(block["layer"], 13)
        self.assertAlmostEqual(block["scale"][2] * track["scale"][2], 4)
        self.assertEqual(block["components"][0]["fields"]["timeIncrementDivider"], 3)
        # Wires running north-south, centred on their spot (the template's wires lie 0..2.4 along z).
        self.assertEqual((fence["template"], fence["name"], fence["rotation"]), ("wireGroup", "Fence", [0, 90, 0]))
        self.assertEqual(fence["position"], [112 - 1.2, 0, 4])
        ref = machine["overrides"][0]["fields"]["wireParent_Obj"]["ref"]
        self.assertEqual(ref, "Scene_9/Hazards_9/Fence")

    def test_bad_placements_are_refused_saying_where(self):
        rows10 = rows()
        cases = [
            ("block slides into a wall", GOOD, walls(rows10, (20, 4)), "obstacle Block slides onto row 5, column 21"),
            ("wires over a wall", GOOD, walls(rows10, (13, 4)), "wires Fence stand over row 5, column 14"),
            ("a way round the wires", GOOD, [r[:12] + "." + r[13:] if i == 10 else r for i, r in enumerate(rows10)],
             "leave a way round them at row 11, column 13"),
            ("arms against a wall", GOOD, walls(rows10, (10, 10)), "arms would strike the wall at row 11, column 11"),
            ("unknown wire group", ["wires Fence w ns", "centrifuge c Other"], rows10, "wire group Other"),
            ("two centrifuges", ["wires Fence w ns", "centrifuge c Fence", "centrifuge c Fence"], rows10,
             "line %d: one centrifuge a section" % (len(rows10) + 7)),
            ("obstacle without its length", ["obstacle Block o ew 3 6"], rows10,
             "line %d: an obstacle needs" % (len(rows10) + 5)),
            ("wires without their way", ["wires Fence w"], rows10, "line %d: wires need" % (len(rows10) + 5)),
        ]
        for name, lines, grid_rows, words in cases:
            with self.subTest(name):
                grid = GRID.split("grid\n")[0] + "grid\n" + "\n".join(grid_rows) + "\nend\n"
                with self.assertRaises(make_sections.SourceError) as e:
                    make_sections.validate(parse(lines, grid=grid))
                self.assertIn(words, str(e.exception))
                self.assertTrue(str(e.exception).startswith("t.sec: "))

    def test_centrifuges_loaded_together_are_refused(self):
        # Sections two apart are loaded together from the checkpoint between them; three apart never.
        # (No scene on disk holds a centrifuge near sections 60 to 65.)
        a, b, c = parse(GOOD, 60), parse(GOOD, 62), parse(GOOD, 65)
        made = [(s, make_sections.validate(s)) for s in (a, b, c)]
        with self.assertRaises(make_sections.SourceError) as e:
            hazards.combine({"objects": []}, made)
        self.assertIn("split_62", str(e.exception))
        hazards.combine({"objects": []}, [made[0], made[2]])
        # A hand-laid neighbour counts too: split_3 has its own centrifuge.
        near = parse(GOOD, 5)
        with self.assertRaises(make_sections.SourceError) as e:
            hazards.combine({"objects": []}, [(near, make_sections.validate(near))])
        self.assertIn("split_3", str(e.exception))

if __name__ == "__main__":
    unittest.main()
