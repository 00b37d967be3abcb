"""The start menu's level pictures from the campaign itself: picture N ("level_images/N") is section
N - 1 seen from above, drawn offscreen by the game (app/section_picture.cpp, built as
tovika_section_picture). Sections the build list does not hold yet keep the picture they have;
pictures 30..36 have no section and come from tools/menu/make_menu_images.py.

Run through the section tool: python3 tools/campaign/make_sections.py --pictures [--build DIR]
(DIR is the CMake build folder, "build" beside the sources unless told)."""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
SECTIONS = range(0, 29)  # split_0 .. split_28; picture N is section N - 1


def present_sections():
    """The sections whose build-list entry names a scene file that exists."""
    with open(os.path.join(ASSETS, "build.json")) as f:
        entries = json.load(f)["scenes"]
    files = {e["name"]: e.get("file") for e in entries}
    return [n for n in SECTIONS
            if files.get("split_%d" % n) and os.path.exists(os.path.join(ASSETS, files["split_%d" % n]))]


def main(argv):
    build = os.path.join(ROOT, "build")
    if "--build" in argv:
        build = argv[argv.index("--build") + 1]
    program = os.path.join(build, "tovika_section_picture")
    if not os.path.exists(program):
        print("make_sections: %s is missing: build it first (ninja -C %s tovika_section_picture)" % (program, build),
              file=sys.stderr)
        return 1
    sections = present_sections()
    missing = [n for n in SECTIONS if n not in sections]
    if missing:
        print("make_sections: no scene yet for sections %s: their pictures stay as they are" %
              ", ".join(map(str, missing)))
    out = os.path.join(ASSETS, "level_images")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        env["SDL_VIDEODRIVER"] = "offscreen"
    run = subprocess.run([program, "--out", out] + [str(n) for n in sections], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    written = [line for line in run.stdout.splitlines() if line.endswith(".png")]
    print("make_sections: %d level pictures written" % len(written))
    if run.returncode != 0:
        print(run.stderr.strip().splitlines()[-1] if run.stderr.strip() else "make_sections: picture tool failed",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
