"""`lastturret NAME a YAW`: the turret of the last ordinary level, which cannot be hacked. The
turret knows it by its grandparent's name, "Scene18", so it stands as
turrets_last_N/Scene18/NAME_mount/NAME (the group's name holds "turret", so the section still
switches it with the player's distance). It sweeps unless NAME holds "static". Only the last
ordinary section (27, the one before the boss arena) may have one."""

NAME = "lastlevel"
LAST_SECTION = 27
GRANDPARENT = "Scene18"


def parse(s, words, where):
    if len(words) != 4:
        s.fail("%s: a last-level turret needs a name, a spot and a facing" % where)
    try:
        yaw = float(words[3])
    except ValueError:
        s.fail("%s: the facing '%s' is not a number of degrees" % (where, words[3]))
    s.extra.setdefault(NAME, []).append((words[1], words[2], yaw, where))


WORDS = {"lastturret": parse}


def check(s, seen):
    for name, a, _, where in s.extra.get(NAME, []):
        if s.number != LAST_SECTION:
            s.fail("%s: the unhackable turret %s belongs in section %d, the last ordinary level, not %d"
                   % (where, name, LAST_SECTION, s.number))
        if s.spot(a) not in seen:
            s.fail("the unhackable turret %s's spot '%s' lies on no floor the checkpoint reaches" % (name, a))


def children(s, facts):
    placed = s.extra.get(NAME, [])
    if not placed:
        return []
    mounts = []
    for name, a, yaw, _ in placed:
        x, z = s.world(*s.spot(a))
        mounts.append({"name": name + "_mount", "position": [x, 0, z], "rotation": [0, yaw, 0],
                       "children": [{"template": "turret", "name": name}]})
    return [{"name": "turrets_last_%d" % s.number, "children": [{"name": GRANDPARENT, "children": mounts}]}]
