#!/usr/bin/env python3
"""A reference server for the game's online pieces, on 127.0.0.1 only (standard library).

It speaks what the game asks of its score server ("/php/?..."): post a time (checks the six
fields, the hash, the closing word and the time's form: two decimals at most, no trailing zeros;
keeps times per level, answers the level's top five), rank, top five, change
log and delete; and what it asks of the maker's server: the survey list and counts, a picture
carrying a name and a country, messages and posted words, "debug.html"; and a small picture
search page for the text-art panel.

  tools/servers/reference_server.py --port 0 --state /tmp/srv.json
prints "listening on http://127.0.0.1:PORT" and serves until stopped. The state file (times,
survey counts, posted words) survives restarts when given.
"""
import argparse
import hashlib
import json
import math
import os
import random
import struct
import sys
import threading
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

CHANGE_LOG = ("CHANGE LOG\n"
              "1.0  the score server opens: times per level, top five and ranks\n"
              "0.9  the survey stations ask the community\n"
              "0.8  pictures from other players stand in the streets")

SURVEY = [  # number, question, answer 1, answer 2
    (5, "WOULD YOU TRADE YOUR MEMORIES FOR SAFETY?", "YES", "NO"),
    (6, "SHOULD THE ROBOTS BE SWITCHED OFF AT NIGHT?", "ALWAYS", "NEVER"),
    (7, "IS A CITY WITHOUT NOISE A BETTER CITY?", "QUIETER IS BETTER", "NOISE IS LIFE"),
    (8, "WOULD YOU OPEN A DOOR YOU WERE TOLD TO KEEP SHUT?", "OPEN IT", "KEEP IT SHUT"),
]

MESSAGES = ["KEEP GOING. THE CITY IS WATCHING, BUT SO ARE WE.",
            "EVERY DOOR YOU OPEN MAKES THE NEXT ONE EASIER.",
            "YOU ARE NOT THE ONLY ONE WHO REMEMBERS."]


def png(width, height, pixel):
    """A PNG of RGBA pixels; pixel(x, y) with y counted from the bottom row."""
    rows = b""
    for row in range(height):
        y = height - 1 - row
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


GREEN, BLACK, WHITE = (0, 255, 0, 255), (0, 0, 0, 255), (255, 255, 255, 255)


def player_picture(name, country, size=256, seed=0):
    """A picture that carries name (row 0 from column 1) and country (column 0, bits upward)."""
    code = (ord(country[0].upper()) - 65) * 26 + (ord(country[1].upper()) - 65)
    bits = bin(code)[2:]
    rnd = random.Random(seed)
    hue = [rnd.randrange(60, 200) for _ in range(3)]

    def pixel(x, y):
        if x == 0:
            if y < len(bits):
                return BLACK if bits[y] == "1" else GREEN
            if y == len(bits):
                return WHITE
            return (40, 40, 60, 255)
        if y == 0:
            i = x - 1
            if i < len(name):
                return (ord(name[i]) & 0xFF, 30, 30, 255)
            if i == len(name):
                return GREEN
        # A round face on a coloured ground: enough to see it is a picture.
        cx, cy = size / 2, size / 2
        d = math.hypot(x - cx, y - cy)
        if d < size * 0.3:
            eye = any(math.hypot(x - (cx + dx), y - (cy + size * 0.07)) < size * 0.04 for dx in (-size * 0.1, size * 0.1))
            mouth = abs(y - (cy - size * 0.12)) < size * 0.02 and abs(x - cx) < size * 0.12
            return (20, 20, 20, 255) if eye or mouth else (240, 220, 190, 255)
        return (hue[0], hue[1], hue[2], 255)

    return png(size, size, pixel)


def search_picture(i, width=160):
    """A landscape picture for the search page: soft waves, a little different each time."""
    height = 90 + 20 * (i % 2)

    def pixel(x, y):
        v = int(127 + 127 * math.sin((x + i * 17) / 9.0) * math.cos((y - i * 11) / 13.0))
        return (v, (v + i * 40) % 256, 255 - v, 255)
    return png(width, height, pixel)


class State:
    def __init__(self, path, word, key):
        self.path, self.word, self.key = path, word, key
        self.lock = threading.Lock()
        self.times = {}    # level -> list of [seconds, name, platform, client]
        self.last = {}     # (client, level) -> seconds of the client's last post
        self.counts = {str(q[0]): [0, 0] for q in SURVEY}
        self.words = []
        if path and os.path.exists(path):
            try:
                with open(path) as f:
                    data = json.load(f)
                self.times = data.get("times", {})
                self.counts.update(data.get("counts", {}))
                self.words = data.get("words", [])
            except (OSError, ValueError) as e:
                print("state file unreadable, starting empty:", e, file=sys.stderr)

    def save(self):
        if not self.path:
            return
        tmp = self.path + ".tmp"
        with open(tmp, "w") as f:
            json.dump({"times": self.times, "counts": self.counts, "words": self.words}, f)
        os.replace(tmp, self.path)

    def top_five(self, level):
        best = {}
        for secs, name, plat, _ in self.times.get(str(level), []):
            if name not in best or secs < best[name][0]:
                best[name] = (secs, plat)
        rows = sorted(best.items(), key=lambda kv: kv[1][0])[:5]
        return "~".join("%s~%s~%s~~" % (fmt(secs), name, plat) for name, (secs, plat) in rows)

    def rank(self, level, client):
        mine = self.last.get((client, str(level)))
        if mine is None:
            return "UNRANKED"
        better = {n for s, n, _, _ in self.times.get(str(level), []) if s < mine}
        return str(len(better) + 1)


def fmt(secs):
    return ("%.2f" % secs).rstrip("0").rstrip(".")


def expected_hash(time_text, level, platform):
    # floor(t) times the level in single precision, floored: what the game signs.
    t = struct.unpack("f", struct.pack("f", float(time_text)))[0]
    v = struct.unpack("f", struct.pack("f", math.floor(t) * float(level)))[0]
    return hashlib.md5((str(math.floor(v)) + platform).encode("utf-8")).hexdigest()


class Handler(BaseHTTPRequestHandler):
    server_version = "reference"

    def log_message(self, fmt_, *args):  # queries carry the fixed word: log only the path
        sys.stderr.write("%s %s\n" % (self.command, urlsplit(self.path).path))

    def reply(self, body, status=200, kind="text/plain; charset=utf-8"):
        data = body.encode("utf-8") if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        u = urlsplit(self.path)
        q = {k: v[0] for k, v in parse_qs(u.query, keep_blank_values=True).items()}
        st = self.server.state
        client = self.client_address[0]
        path = u.path.rstrip("/")
        try:
            if path == "/php":
                return self.score_server(q, st, client)
            if path == "/survey.php":
                return self.survey(q, st)
            if path == "/tovika_image_fetch.php":
                name, country = random.choice([("MIRA", "de"), ("OSKAR", "se"), ("JUN", "jp"), ("AMARA", "ng")])
                return self.reply(player_picture(name, country, seed=len(name)), kind="image/png")
            if path == "/encouragement.php":
                if q.get("gimme") != st.key:
                    return self.reply("unknown game", 403)
                return self.reply(random.choice(MESSAGES + [w for w in st.words[-5:]]))
            if path == "/debug.html":
                return self.reply("<html><body>debug=0</body></html>", kind="text/html")
            if path == "/search":
                port = self.server.server_address[1]
                lines = ["<html><body>"]
                for i in range(6):
                    lines.append('<div data-url="http://127.0.0.1:%d/pictures/%d.png" class="media">' % (port, i))
                lines.append("</body></html>")
                return self.reply("\n".join(lines), kind="text/html")
            if path.startswith("/pictures/") and path.endswith(".png"):
                i = int(path[len("/pictures/"):-4])
                return self.reply(search_picture(i), kind="image/png")
        except (ValueError, KeyError, IndexError):
            return self.reply("bad request", 400)
        self.reply("no such page", 404)

    def do_POST(self):
        u = urlsplit(self.path)
        if u.path != "/encouragement.php":
            return self.reply("no such page", 404)
        n = min(int(self.headers.get("Content-Length") or 0), 65536)
        form = {k: v[0] for k, v in parse_qs(self.rfile.read(n).decode("utf-8", "replace")).items()}
        st = self.server.state
        with st.lock:
            st.words.append(form.get("words", "")[:500])
            st.save()
        self.reply("thank you")

    def score_server(self, q, st, client):
        with st.lock:
            if "input" in q:
                fields = q["input"].split("~")
                if len(fields) != 6:
                    return self.reply("bad post", 400)
                secs, name, level, plat, digest, word = fields
                if word != st.word or digest != expected_hash(secs, level, plat):
                    return self.reply("refused", 403)
                value = float(secs)
                if not (0 < value < 1e7) or not name.strip():
                    return self.reply("bad post", 400)
                if secs != fmt(value):  # rounded to two decimals, in its shortest form
                    return self.reply("bad time", 400)
                st.times.setdefault(str(int(level)), []).append([value, name[:24], plat[:16], client])
                prev = st.last.get((client, str(int(level))))
                st.last[(client, str(int(level)))] = value if prev is None else min(prev, value)
                st.save()
                return self.reply(st.top_five(int(level)))
            if q.get("rank") == "yes":
                return self.reply(st.rank(int(q.get("ranklevel", "0")), client))
            if "level" in q:
                return self.reply(st.top_five(int(q["level"])))
            if q.get("info") == "yes":
                return self.reply(CHANGE_LOG)
            if "deleteDevice" in q:
                for level in st.times:
                    st.times[level] = [t for t in st.times[level] if t[3] != client]
                st.last = {k: v for k, v in st.last.items() if k[0] != client}
                st.save()
                return self.reply("deleted")
        return self.reply("unknown request", 400)

    def survey(self, q, st):
        if q.get("fetch") == "1":
            return self.reply("-".join("%d:%s:%s:%s" % s for s in SURVEY) + "-")
        num = str(int(q["question_num"]))
        with st.lock:
            if num not in st.counts:
                return self.reply("unknown question", 404)
            if "choice_num" in q:
                c = int(q["choice_num"])
                if c not in (1, 2):
                    return self.reply("bad choice", 400)
                st.counts[num][c - 1] += 1
                st.save()
            c1, c2 = st.counts[num]
        return self.reply("%d:%d" % (c1, c2))


def settings_values():
    try:
        with open(os.path.join(ROOT, "assets", "settings.json")) as f:
            v = json.load(f).get("values", {})
        return v.get("scoreWord", ""), v.get("encouragementKey", "")
    except (OSError, ValueError):
        return "", ""


def main():
    word, key = settings_values()
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--state", default="", help="file that keeps times, counts and words")
    ap.add_argument("--word", default=word, help="the closing word a post must carry")
    ap.add_argument("--key", default=key, help="the value a message request must carry")
    a = ap.parse_args()
    srv = ThreadingHTTPServer(("127.0.0.1", a.port), Handler)
    srv.state = State(a.state, a.word, a.key)
    print("listening on http://127.0.0.1:%d" % srv.server_address[1], flush=True)
    try:
        srv.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
