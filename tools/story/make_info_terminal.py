#!/usr/bin/env python3
"""Writes assets/scenes/InfoTerminal.json, the terminal overlay: the top-row tabs (data, upgrade,
survey) and the exit as the root's children 1 to 4, the grid mini-game as it stood in the scene
(kept from the present file), and a window onto one wide sliding panel with the survey, upgrade,
data (story-file browser) and doodle sections; the overlay's own camera with its listener, the
start-up sound and the three switching sounds.

Run from anywhere: python3 tools/story/make_info_terminal.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scene_json import unavailable  # noqa: E402
from story_ui import (BUTTON, DIM, GREEN, PANEL, WHITE, browser_fields, call, comp, file_buttons,  # noqa: E402
                      file_content, label, obj, panel, push, rect, ref)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCENE = os.path.join(ROOT, "assets", "scenes", "InfoTerminal.json")
R = "InfoTerminal"
PANEL_PATH = R + "/Window/MovingPart"
FILES = PANEL_PATH + "/DataSection/Files"
CONTENT = PANEL_PATH + "/FileContent"
WINDOW = (390, 340)
# The grid's pieces stay as they were laid out.
GRID_PIECES = ["Title", "Instructions", "InstructionHint", "InstructionGraphics", "TimerBlock", "TimerText",
               "StaticCanvasMinigame", "Board"]


def tab(name, caption, pos, num, icon):
    """A top-row tab: background, icon, caption and the grid's lock, locked until the grid opens."""
    return obj(name, [rect(pos, (118, 38), anchor=(0.5, 1)), comp("Image", color=BUTTON),
                      comp("Button", interactable=False, onClick=[call(R, "InfoStation_Canvas_script",
                                                                         "Top_Row_Section_Button", num)])], [
        obj("Icon", [rect((-40, 0), (20, 20)), comp("Image", color=WHITE, sprite=icon, raycastTarget=False)]),
        dict(label("Text", caption, (10, 0), (80, 30), 13, [0.5, 0.5, 0.5, 1]), active=False),
        obj("Lock", [rect((40, 0), (10, 12)), comp("Image", color=[0.9, 0.3, 0.25, 1], raycastTarget=False,
                                                   sprite="sprites/grid/lock")]),
    ])


def sections():
    w, h = WINDOW
    # The survey station (assets/templates/surveyStation.json, tools/online/make_survey_template.py).
    survey = obj("SurveySection", [rect((0, 0), WINDOW)], [{"template": "surveyStation"}])
    upgrade = panel("UpgradeSection", (800, 0), WINDOW, PANEL, children=[
        label("Heading", "UPGRADES", (0, 120), (w - 40, 40), 22, GREEN),
        label("Body", "SPEND SURVEY POINTS ON HACKING, REWIND AND REFLEX.", (0, 50), (w - 60, 80), 14, DIM),
        push("Skills", "SKILLS", (0, -60), [call(PANEL_PATH + "/UpgradeSection/Skills", "MainSettingScript",
                                                  "LoadAdditive_SkillsScene")], size=(180, 44), font=18,
             extra=[comp("MainSettingScript")]),
    ])
    data = panel("DataSection", (2000, -59), WINDOW, PANEL, children=[
        obj("Files", [rect((0, -10), (w, h - 40)),
                      comp("Data_infoTerminal", **browser_fields(FILES, CONTENT, overlay=R))],
            file_buttons(FILES) + [label("Heading", "DATA FILES", (0, 130), (w - 40, 30), 18, GREEN)]),
    ])
    content = panel("FileContent", (2000, -859), WINDOW, PANEL,
                    children=file_content(CONTENT, FILES, [call(FILES, "Data_infoTerminal", "BackButton")], WINDOW))
    doodles = panel("DoodleSection", (2400, 0), WINDOW, PANEL, children=[
        label("Heading", "DOODLES", (0, 120), (w - 40, 40), 22, GREEN),
        # The drawing screen is not part of the game: its build entry has no scene.
        unavailable(push("Draw", "DRAW", (-80, -20), [call(R, "InfoStation_Canvas_script", "LoadDoodle")], size=(140, 50),
                         font=18)),
        push("Gallery", "GALLERY", (80, -20), [call(R, "InfoStation_Canvas_script", "Load_LocalDoodles")],
             size=(140, 50), font=18),
    ])
    return [survey, upgrade, data, content, doodles]


def main():
    with open(SCENE) as f:
        old = json.load(f)
    kept = {c["name"]: c for c in old["objects"][0]["children"] if c["name"] in GRID_PIECES}
    board = kept["Board"]
    grid = board["components"][1]["fields"]
    tabs = [R + "/SurveyButton", R + "/DataButton", R + "/SkillButton"]
    grid["top_buttons"] = [ref(t) for t in tabs]
    grid["lockIcons"] = [ref(t + "/Lock") for t in tabs]
    grid["top_button_texts"] = [ref(t + "/Text") for t in tabs]

    root_children = [
        panel("Backdrop", color=[0.01, 0.04, 0.05, 0.55], stretch=True),
        tab("DataButton", "DATA", (0, -52), 2, "sprites/grid/goal"),
        tab("SkillButton", "UPGRADE", (130, -52), 3, "sprites/grid/player"),
        tab("SurveyButton", "SURVEY", (-130, -52), 1, "sprites/grid/player_smile"),
        push("ExitButton", "X", (370, -30), [call(R, "InfoStation_Canvas_script", "Exit")], size=(44, 40), font=20,
             anchor=(0.5, 1)),
    ] + [kept[n] for n in GRID_PIECES] + [
        # Over an info station or the menu the data section's background covers the grid's pieces:
        # opaque, and from the texts at either side down past the warp arrows two cells under the
        # smallest board, so none of them shows through or beside it. Both start off: the overlay
        # switches them on unless a terminal's grid is played.
        obj("DataBackground", [rect((0, -50), (720, 420)), comp("Image", enabled=False, color=[0.01, 0.04, 0.05, 1])]),
        obj("Window", [rect((0, -20), WINDOW), comp("Mask", enabled=False)], [
            obj("MovingPart", [rect((0, 0), (10, 10))], sections()),
        ]),
        obj("InfoStationCamera", [comp("Camera", clearFlags="DepthOnly", cullingMask=0, depth=5),
                                  comp("AudioListener")]),
        obj("StartUpSound", [comp("AudioSource", playOnAwake=False, clip="sounds/overlay_startup", volume=0.8)]),
        obj("SwitchSounds", children=[
            obj("Switch%d" % i, [comp("AudioSource", playOnAwake=False, clip="sounds/overlay_switch_%d" % i,
                                      volume=0.7)]) for i in range(3)]),
    ]
    fields = dict(
        survey_button_img=ref(tabs[0]), data_button_img=ref(tabs[1]), person_button_img=ref(tabs[2]),
        survey_icon_img=ref(tabs[0] + "/Icon"), data_icon_img=ref(tabs[1] + "/Icon"),
        person_icon_img=ref(tabs[2] + "/Icon"), survey_button_text=ref(tabs[0] + "/Text"),
        data_button_text=ref(tabs[1] + "/Text"), upgrade_button_text=ref(tabs[2] + "/Text"),
        infoStationCamera=ref(R + "/InfoStationCamera"), movingPart_rect=ref(PANEL_PATH),
        startUp_sound=ref(R + "/StartUpSound"),
        categorySwitchingSounds=[ref(R + "/SwitchSounds/Switch%d" % i) for i in range(3)],
        dataUIMask_comp=ref(R + "/Window"), dataUIImg_comp=ref(R + "/DataBackground"))
    root = dict(old["objects"][0])
    root["components"] = [c for c in root["components"] if c["type"] != "InfoStation_Canvas_script"] + [
        comp("InfoStation_Canvas_script", **fields)]
    root["children"] = root_children
    with open(SCENE, "w") as f:
        json.dump({"objects": [root]}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
