"""`drone NAME a b ... [up]`: a flying guard patrolling back and forth over the spots a, b, ...
(at least two), hovering at the drones' height; it starts somewhere between its first two spots
and with `up` walks its list upward first. A drone glides after the avatar only between its
scene's two zone doors and never kills: it calls the nearest free robot. So its spots must lie
between the section's doors, and a section with drones needs a robot of its own, or the call
would go to a neighbouring section's robot (or nowhere).

The drones stand in a group whose name holds "Enemies", so the section switches them on and off
with the player's distance like its robots; their patrol points stand beside them."""

NAME = "drones"
HEIGHT = 8  # the cone under the body reaches the floor from here
SPOTS = set("abcdefghijklmnopqrstuvwxyz")


def parse(s, words, where):
    args = words[1:]
    up = bool(args) and args[-1] == "up"
    if up:
        args = args[:-1]
    if len(args) < 3:
        s.fail("%s: a drone needs a name and at least two patrol spots" % where)
    name, spots = args[0], args[1:]
    for a in spots:
        if a not in SPOTS:
            s.fail("%s: drone %s's patrol spot '%s' is not a spot letter" % (where, name, a))
    if any(d[0] == name for d in s.extra.get(NAME, [])):
        s.fail("%s: a second drone named %s" % (where, name))
    s.extra.setdefault(NAME, []).append((name, spots, up))


WORDS = {"drone": parse}


def door_column(s, ch):
    cols = {c for c, _ in s.cells(ch)}
    return min(cols) if cols else None


def check(s, seen):
    drones = s.extra.get(NAME, [])
    if not drones:
        return
    entry, exit_ = door_column(s, "E"), door_column(s, "X")
    for name, spots, _ in drones:
        for a in spots:
            c, r = s.spot(a)
            if entry is not None and exit_ is not None and not entry < c < exit_:
                s.fail("drone %s's spot '%s' (row %d, column %d) lies outside the stretch between the doors "
                       "(columns %d to %d): the drone guards only its zone" % (name, a, r + 1, c + 1, entry + 1,
                                                                                 exit_ + 1))
    if not s.robots:
        s.fail("drone %s calls the nearest robot, and the section has none of its own" % drones[0][0])


def point_name(drone, a):
    return "%s_%s" % (drone, a)


def children(s, facts):
    drones = s.extra.get(NAME, [])
    if not drones:
        return []
    group = "Enemies_drones_%d" % s.number
    root = "Scene_%d" % s.number
    out = []
    for name, spots, up in drones:
        x, z = s.world(*s.spot(spots[0]))
        fields = {"moveTarget": [{"ref": "%s/%s/%s" % (root, group, point_name(name, a))} for a in spots]}
        if up:
            fields["moveTargetNumInc"] = True
        out.append({"name": name, "template": "drone", "position": [x, HEIGHT, z],
                    "overrides": [{"path": "", "type": "drone_enemy", "fields": fields}]})
        for a in dict.fromkeys(spots):
            px, pz = s.world(*s.spot(a))
            out.append({"name": point_name(name, a), "position": [px, HEIGHT, pz]})
    return [{"name": group, "children": out}]
