"""`station a`: the section's info station (child N of "Stations" in the base scene, named
"InfoTerminal (N)") stands on spot a; a dream station's clock (child "Clock (N)" of
"DreamClocks") stands four units west of it, on the way there. A section that has a
station places it: one left out would stand where tools/story/make_stations.py first put it, off
any floor."""

NAME = "stations"


def parse(s, words, where):
    if len(words) != 2:
        s.fail("%s: a station needs one spot" % where)
    if NAME in s.extra:
        s.fail("%s: one station a section" % where)
    s.extra[NAME] = words[1]


WORDS = {"station": parse}


def check(s, seen):
    if NAME in s.extra and s.spot(s.extra[NAME]) not in seen:
        s.fail("the station's spot '%s' lies on no floor the checkpoint reaches" % s.extra[NAME])


def combine(combine, made):
    by_name = {o["name"]: o for o in combine["objects"]}
    stations = {c["name"]: c for c in by_name.get("Stations", {}).get("children", [])}
    for s, _ in made:
        station = stations.get("InfoTerminal (%d)" % s.number)
        if NAME not in s.extra:
            if station:
                s.fail("no station: the section's info station is placed with 'station a'")
            continue
        x, z = s.world(*s.spot(s.extra[NAME]))
        if station:
            station["position"] = [x, 0, z]
        for child in by_name.get("DreamClocks", {}).get("children", []):
            if child["name"] == "Clock (%d)" % s.number:
                child["position"] = [x - 4, 0.9, z]
