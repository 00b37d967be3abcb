#!/usr/bin/env python3
"""The generators refuse content a player could not read or reach, naming it: a zone result panel
outside the view of a player who has just left, pick-up captions on top of each other or under a
wall, a hand-laid info station off its section's floor, a section that leaves its station
unplaced, and the boss arena's last checkpoint outside its fence.
Run: python3 tools/campaign/test_content_places.py (the test suite runs it)."""
import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..")
for sub in ("", "zones", "story", "boss"):
    sys.path.insert(0, os.path.join(TOOLS, sub))
sys.path.insert(0, HERE)
import make_boss_arena  # noqa: E402
import make_sections  # noqa: E402
import make_stations  # noqa: E402
import make_zone  # noqa: E402
from kinds import pickups, stations  # noqa: E402

ROOM = [(0, -1, 30, 9)]  # one floor
WALLS = [(10, 3, 12, 5)]  # a pillar standing in it


class ZoneResult(unittest.TestCase):
    def test_an_unturned_exit_door_shows_its_result_to_the_player_past_it(self):
        make_zone.check_result_panel("Zone_1", (45.25, 3.55, 4))
        zone = make_zone.zone("Scene_1")
        door = zone["children"][0]["children"][0]["children"][2]
        self.assertEqual(door["name"], "ExitDoor")
        self.assertNotIn("rotation", door)

    def test_a_turned_exit_door_is_refused_naming_the_zone(self):
        for yaw in (180, 90, -90):
            with self.assertRaises(make_zone.ZoneError) as e:
                make_zone.zone("Scene_7", "Zone_7", entry_x=207, exit_x=229, exit_yaw=yaw)
            self.assertIn("Zone_7", str(e.exception))


class Captions(unittest.TestCase):
    def test_captions_close_together_move_apart_and_off_the_walls(self):
        placed = [("folder", "folder", (17.5, 0.6), WALLS), ("coin", "coin", (19.3, 0.6), WALLS),
                  ("gem", "gem", (21.0, 0.6), WALLS), ("coin2", "coin", (11, 0.8), WALLS)]
        places = pickups.place_captions(placed)
        self.assertEqual(sorted(places), [0, 1, 3], "the gem has no caption")
        self.assertEqual(places[0], (0, pickups.CAPTION_OFFSET), "the first keeps its usual place")
        rects = {i: pickups.caption_rect(*placed[i][2], places[i]) for i in places}
        for i in rects:
            for j in rects:
                if i < j:
                    self.assertFalse(pickups.camera_view.rects_overlap(rects[i], rects[j]), (i, j))
            for w in WALLS:
                self.assertFalse(pickups.camera_view.hidden_by(w, rects[i]), i)

    def test_a_caption_with_no_clear_place_is_refused_naming_its_pickup(self):
        boxed = [(-20, -20, 20, -0.5), (-20, 0.5, 20, 20)]  # a corridor one unit wide
        with self.assertRaises(ValueError) as e:
            pickups.place_captions([("split_9.sec's folder on 'g'", "folder", (0, 0), boxed)])
        self.assertIn("split_9.sec's folder on 'g'", str(e.exception))
        self.assertIn("under a wall", str(e.exception))

    def test_a_wall_hides_the_floor_behind_it_from_the_camera(self):
        wall = (0, 0, 1, 1)
        self.assertTrue(pickups.camera_view.hidden_by(wall, (1.5, 1.5, 2, 2)), "just past it to the north-east")
        self.assertFalse(pickups.camera_view.hidden_by(wall, (-3, -3, -0.5, -0.5)), "before it")


class Stations(unittest.TestCase):
    def scene(self):
        floors = [{"name": "F", "tag": "Plane", "position": [15, -0.1, 4],
                   "components": [{"type": "BoxCollider", "fields": {"size": [30, 0.2, 10]}}]}]
        walls = [{"name": "W", "tag": "Wall", "position": [11, 0.75, 4],
                  "components": [{"type": "BoxCollider", "fields": {"size": [2, 1.5, 2]}}]}]
        return {"objects": floors + walls}

    def test_a_station_off_the_floor_or_against_a_wall_is_named(self):
        self.assertEqual(make_stations.misplaced(1, [20, 0, 4], self.scene()), "")
        self.assertIn("stands on no floor", make_stations.misplaced(1, [20, 0, -3], self.scene()))
        self.assertIn("within 1 of a wall", make_stations.misplaced(1, [12.5, 0, 4], self.scene()))

    def test_the_hand_laid_stations_stand_on_their_sections(self):
        for i, place in make_stations.HAND_LAID.items():
            with open(os.path.join(make_stations.ASSETS, "scenes", "split_%d.json" % i)) as f:
                self.assertEqual(make_stations.misplaced(i, place, json.load(f)), "", i)

    def test_a_section_with_a_station_must_place_it(self):
        s = make_sections.parse("t.sec", "section 6\norigin 100 10\ngrid\n#####\n#.C.#\n#####\nend\n")
        combine = {"objects": [{"name": "Stations", "children": [{"name": "InfoTerminal (6)"}]}]}
        with self.assertRaises(make_sections.SourceError) as e:
            stations.combine(combine, [(s, {})])
        self.assertIn("no station", str(e.exception))


class BossCheckpoint(unittest.TestCase):
    def test_the_last_checkpoint_stands_between_the_fence_and_the_starter(self):
        self.assertEqual(make_boss_arena.checkpoint_fault(make_boss_arena.CHECKPOINT_X), "")
        self.assertIn("not inside the fence", make_boss_arena.checkpoint_fault(1615))
        self.assertIn("reaches the starter", make_boss_arena.checkpoint_fault(1634.2))


if __name__ == "__main__":
    unittest.main()
