#!/usr/bin/env python3
"""Lays out the HUD canvas "UI" of the level scenes (Level_1, CombineTest) and writes the additive
settings scene (assets/scenes/Settings.json).

The HUD keeps the pieces the level already had and puts every child at a fixed place: child 17 is
the white cover of the boss ending, child 21 the avatar's rewind slider. Level 1 also gets its
tutorial corner (picture trigger, 3D marker with a flip-book, three ability pickups).

Run from anywhere after editing: python3 tools/hud/make_hud.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scene_json import call, comp, obj, rect, ref  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCENES = os.path.join(ROOT, "assets", "scenes")

WHITE = [1, 1, 1, 1]
ACCENT = [0.95, 0.62, 0.18, 1]
PANEL = [0.05, 0.06, 0.09, 0.9]
BUTTON = [0.14, 0.16, 0.22, 0.95]
H = "HUD/"


def text(name, s, pos=(0, 0), size=(400, 50), font=28, color=WHITE, align=4, anchor=(0.5, 0.5), extra=None, **kw):
    return obj(name, [rect(pos, size, anchor), comp("Text", text=s, fontSize=font, alignment=align, color=color,
                                                     raycastTarget=False)] + (extra or []), **kw)


def image(name, pos=(0, 0), size=(100, 100), color=WHITE, sprite=None, anchor=(0.5, 0.5), extra=None, children=None,
          stretch=False, **kw):
    f = {"color": color}
    if sprite:
        f["sprite"] = sprite
    return obj(name, [rect(pos, size, anchor, stretch=stretch), comp("Image", **f)] + (extra or []), children, **kw)


def button(name, label, pos, calls, size=(220, 52), anchor=(0.5, 0.5), font=24, extra=None, children=None, tag=None,
           color=BUTTON, sprite=None, **kw):
    img = {"color": color}
    if sprite:
        img["sprite"] = sprite
    comps = [rect(pos, size, anchor), comp("Image", **img), comp("Button", onClick=calls)] + (extra or [])
    kids = []
    if label:
        kids.append(obj("Label", [rect(stretch=True), comp("Text", text=label, fontSize=font, alignment=4, color=WHITE,
                                                          raycastTarget=False)]))
    o = obj(name, comps, kids + (children or []), **kw)
    if tag:
        o["tag"] = tag
    return o


def hud_button(name, sprite, pos, calls, label=None, extra=None, anchor=(1, 1), color=(1, 1, 1, 0.9), **kw):
    """A round gameplay button of the HUD (tag "Button": taps on it never move the avatar)."""
    return button(name, label, pos, calls, size=(84, 84), anchor=anchor, sprite=sprite, color=list(color),
                  extra=[comp("Gameplay_UI_script")] + (extra or []), tag="Button", font=16, **kw)


def slider(name, pos, size, lo, hi, value, extra=None, anchor=(0.5, 0.5), children=None, parent=H, **kw):
    p = parent + name + "/"
    return obj(name, [rect(pos, size, anchor),
                      comp("Slider", minValue=lo, maxValue=hi, value=value, fillRect=ref(p + "Fill Area/Fill"),
                           handleRect=ref(p + "Handle Slide Area/Handle"), targetGraphic=ref(p + "Handle Slide Area/Handle"))]
               + (extra or []), [
        obj("Background", [comp("RectTransform", anchorMin=[0, 0.5], anchorMax=[1, 0.5], sizeDelta=[0, 10]),
                           comp("Image", color=[1, 1, 1, 0.25])]),
        obj("Fill Area", [comp("RectTransform", anchorMin=[0, 0.5], anchorMax=[1, 0.5], sizeDelta=[-20, 10])], [
            obj("Fill", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], sizeDelta=[0, 0]),
                         comp("Image", color=ACCENT)])]),
        obj("Handle Slide Area", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-20, 0])], [
            obj("Handle", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], sizeDelta=[24, 0]),
                           comp("Image", color=WHITE)])]),
    ] + (children or []), **kw)


def pad_frame(name, pos, size, anchor=(0.5, 0.5)):
    """The outline behind a control that a game pad's highlight tints (the control keeps its face)."""
    return obj(name + "Frame", [rect(pos, (size[0] + 16, size[1] + 14), anchor),
                                comp("Image", color=[1, 1, 1, 0], sprite="sprites/hud/frame", type=1, border=[6, 6, 6, 6],
                                     fillCenter=False, raycastTarget=False)])


def check_row(prefix, label, y):
    return [text(prefix + "Label", label, (-60, y), (300, 36), 22, align=3),
            image(prefix + "Check", (140, y), (30, 30), WHITE, "Checkmarks/uncheck")]


def pause_panel():
    P = H + "PausePanel/"
    kids = [
        image("Backdrop", size=(620, 520), color=PANEL),
        text("Title", "LEVEL", (0, 215), (500, 50), 36, ACCENT),
        text("Paused", "PAUSED", (0, 172), (500, 36), 22, [1, 1, 1, 0.6]),
        text("RecordLabel", "BEST", (-150, 125), (200, 36), 22),
        text("Record", "0.00", (-150, 92), (200, 40), 30),
        text("ParLabel", "PAR", (150, 125), (200, 36), 22),
        text("Par", "UNDER", (150, 92), (240, 40), 26),
        *check_row("Escaped", "ESCAPED", 40),
        *check_row("Undetected", "UNDETECTED", 2),
        *check_row("Under", "UNDER PAR", -36),
        *check_row("Hard", "HARD MODE", -74),
        image("PowerSlowmo", (-90, -125), (48, 48), WHITE, "sprites/menu/power_slowmo"),
        image("PowerDecoy", (0, -125), (48, 48), WHITE, "sprites/menu/power_decoy"),
        image("PowerRewind", (90, -125), (48, 48), WHITE, "sprites/menu/power_rewind"),
        *[pad_frame(n, (x, -205), (180, 52)) for n, x in (("Resume", -195), ("Restart", 0), ("MainMenu", 195))],
        button("Resume", "RESUME", (-195, -205), [call("HUD", "UI_script", "PressPause")], size=(180, 52)),
        button("Restart", "RESTART", (0, -205), [call("HUD", "UI_script", "RestartLevel")], size=(180, 52)),
        button("MainMenu", "MAIN MENU", (195, -205), [call("HUD", "UI_script", "PressMainMenu")], size=(180, 52)),
    ]
    return obj("PausePanel", [rect(stretch=True), comp("Image", color=[0, 0, 0, 0.35]),
                              comp("PausePanel_script", levelTitleText=ref(P + "Title"), recordText=ref(P + "Record"),
                                   parText=ref(P + "Par"), escapedCheck=ref(P + "EscapedCheck"),
                                   undetectedCheck=ref(P + "UndetectedCheck"), underParCheck=ref(P + "UnderCheck"),
                                   hardModeCheck=ref(P + "HardCheck"), achieved_sprite="Checkmarks/check",
                                   notAchieved_sprite="Checkmarks/uncheck", slowmoPower=ref(P + "PowerSlowmo"),
                                   decoyPower=ref(P + "PowerDecoy"), rewindPower=ref(P + "PowerRewind")),
                              comp("Controller_buttons_script",
                                   buttons_obj=[ref(P + "Resume"), ref(P + "Restart"), ref(P + "MainMenu")],
                                   highlight_obj=[ref(P + n + "Frame") for n in ("Resume", "Restart", "MainMenu")])],
               kids, active=False)


def end_panel():
    rows = []
    for i in range(5):
        rows.append(text("Name%d" % i, "", (60, 40 - i * 30), (200, 30), 20, align=3))
        rows.append(text("Score%d" % i, "", (250, 40 - i * 30), (140, 30), 20, align=5))
    kids = [
        image("Backdrop", size=(860, 520), color=PANEL),
        text("Level", "LEVEL", (0, 215), (500, 50), 36, ACCENT),
        text("Grade", "", (-250, 95), (220, 150), 120, ACCENT),
        text("TimeLabel", "TIME", (-250, -20), (300, 30), 20, [1, 1, 1, 0.6]),
        text("Time", "", (-250, -52), (320, 40), 30),
        text("Evasions", "", (-250, -100), (320, 36), 24),
        text("BestLabel", "BEST", (-250, -140), (300, 30), 20, [1, 1, 1, 0.6]),
        text("PersonalBest", "", (-250, -172), (320, 40), 28),
        text("TopLabel", "TOP FIVE", (150, 110), (300, 36), 24),
        text("Rank", "", (150, 75), (360, 30), 20, [1, 1, 1, 0.7]),
        *rows,
        image("Wifi", (370, 215), (40, 40), WHITE, "sprites/menu/wifi_on"),
        button("Restart", "RESTART", (-230, -215), [call("HUD", "UI_script", "RestartLevel")], size=(200, 52)),
        button("MainMenu", "MAIN MENU", (0, -215), [call("HUD", "UI_script", "PressMainMenu")], size=(200, 52)),
        button("Next", "NEXT", (230, -215), [call("HUD", "UI_script", "NextLevel")], size=(200, 52)),
    ]
    return obj("EndPanel", [rect(stretch=True), comp("Image", color=[0, 0, 0, 0.45])], kids, active=False)


def debug_buttons():
    D = [("Zoom", "ZOOM", "PressZoom"), ("Split", "SPLIT VIEW", "PressVR"), ("Restart", "RESTART", "RestartLevel")]
    return obj("DebugButtons", [rect((120, 260), (200, 200), (0, 0))],
               [button(n, label, (0, 60 - 60 * i), [call("HUD", "UI_script", m)], size=(190, 48), font=20)
                for i, (n, label, m) in enumerate(D)], active=False)


def hud_children(old):
    """The HUD's children in their fixed order; `old` holds the level's existing pieces by name."""
    kids = [
        old["RewindButton"],                                                    # 0
        old["RecallMeterNum"],                                                  # 1
        hud_button("PauseButton", "sprites/hud/pause", (-60, -60),              # 2
                   [call("HUD", "UI_script", "PressPause")], extra=[comp("PauseButtonColor")]),
        old["RecallSlider2"],                                                   # 3
        old["Stopwatch"],                                                       # 4
        old["HackButton"],                                                      # 5
        hud_button("SoundButton", "sprites/hud/sound_on", (-60, -160),          # 6
                   [call("HUD", "UI_script", "PressSoundButton")]),
        hud_button("HushtimeButton", "sprites/menu/power_slowmo", (-88, 130), [], anchor=(1, 0)),   # 7
        hud_button("DecoyButton", "sprites/menu/power_decoy", (-200, 130), [], anchor=(1, 0)),       # 8
        button("LeaderboardButton", "SCORES", (-160, -60), [], size=(110, 44), anchor=(1, 1), font=18,  # 9
               active=False),
        # DEBUG and CLEAN are developer aids: hidden until the debug switch shows them.
        button("DebugToggle", "DEBUG", (60, 110), [call("HUD", "UI_script", "DebugToggle")], size=(100, 36),  # 10
               anchor=(0, 0), font=16, color=[1, 1, 1, 0.12], active=False),
        debug_buttons(),                                                        # 11
        obj("SeenHint", [rect((0, 305), (600, 60)), comp("Tutorial_UI_script")], [   # 12
            text("Text", "YOU HAVE BEEN SEEN - KEEP MOVING", (0, 0), (600, 50), 26, [1, 0.35, 0.3, 1])]),
        slider("ZoomSlider", (0, 50), (420, 34), 6, 14, 8, anchor=(0.5, 0),     # 13
               extra=[comp("CamControlSlider"), comp("GenericSliderScript")],
               children=[text("Value", "", (280, 0), (100, 30), 20), text("Caption", "ZOOM", (-280, 0), (100, 30), 20),
                         text("Min", "", (-200, -28), (60, 24), 16), text("Max", "", (200, -28), (60, 24), 16)],
               active=False),
        hud_button("ZoomButton", None, (-60, -260), [call("HUD", "UI_script", "PressZoom")], label="ZOOM",
                   color=BUTTON),  # 14
        pause_panel(),                                                          # 15
        end_panel(),                                                            # 16
        image("EndWhite", stretch=True, color=[1, 1, 1, 0], active=False),      # 17
        image("StartBlack", stretch=True, color=[0, 0, 0, 1], extra=[comp("FadeImage_canvas")]),  # 18
        text("KeyHints", "ESC  PAUSE", (90, 24), (180, 30), 18, [1, 1, 1, 0.5], anchor=(0, 0),   # 19
             extra=[comp("pc_buttonGraphics")]),
        button("CleanScreen", "CLEAN", (60, 64), [call(H + "CleanScreen", "pc_recording_mode", "CleanUI_Button")],  # 20
               size=(100, 36), anchor=(0, 0), font=16, color=[1, 1, 1, 0.12],
               extra=[comp("pc_recording_mode", hide_img_comps=[ref(H + p) for p in (
                   "PauseButton", "SoundButton", "HushtimeButton", "DecoyButton", "ZoomButton", "DebugToggle",
                   "CleanScreen")], recallTextComp=ref(H + "RecallMeterNum"),
                   slider0=ref(H + "RecallSlider"), slider1=ref(H + "RecallSlider2")), comp("pc_buttonGraphics")],
               active=False),
        old["RecallSlider"],                                                    # 21
    ]
    return kids


def hud_fields(narrative):
    E = H + "EndPanel/"
    return dict(
        isNarrativeLevel=narrative,
        endPanel=ref(H + "EndPanel"), pausePanel=ref(H + "PausePanel"), startBlack=ref(H + "StartBlack"),
        gradeText=ref(E + "Grade"), timeText=ref(E + "Time"), evasionText=ref(E + "Evasions"),
        personalBestText=ref(E + "PersonalBest"), levelText=ref(E + "Level"), rankTextObj=ref(E + "Rank"),
        names=[ref(E + "Name%d" % i) for i in range(5)], scores=[ref(E + "Score%d" % i) for i in range(5)],
        wifiImageObj=ref(E + "Wifi"), wifiOnSprite="sprites/menu/wifi_on", wifiOffSprite="sprites/menu/wifi_off",
        PauseButton=ref(H + "PauseButton"), soundButton=ref(H + "SoundButton"),
        leaderboardObj=ref(H + "LeaderboardButton"), audioSprite="sprites/hud/sound_on",
        audioMuteSprite="sprites/hud/sound_off", HushtimeButton=ref(H + "HushtimeButton"),
        RewindButon=ref(H + "RewindButton"), orthosizeSlider=ref(H + "ZoomSlider"), debugToggle=ref(H + "DebugToggle"),
        DebugButtonsFolder=ref(H + "DebugButtons"), RewindButtonTransform=ref(H + "RewindButton"))


def tutorial_corner():
    """Level 1's teaching corner: pickups that give the powers back, a marker that explains the walk
    with a flip-book, and a picture behind the terminal that shows the rewind."""
    M = H + "MarkerPanel/"
    hud = [
        obj("TutorialCanvas", [rect(stretch=True)], [
            image("Frame", stretch=True, color=[0, 0, 0, 0]),
            image("Picture", (0, 20), (640, 360), [1, 1, 1, 0], "sprites/hud/tuto_rewind"),
            text("Caption", "REWIND: TIME STOPS, DRAG THE SLIDERS TO GO BACK", (0, -190), (900, 40), 24),
            button("Close", "GOT IT", (0, -250), [call("TutorialCorner/TutorialTrigger", "tutorial_image_script", "ExitTutorialMenu")],
                   size=(200, 52)),
            # Points down at the rewind button; a tablet's layout moves it.
            image("Arrow", (-88, 360), (60, 60), ACCENT, "sprites/grid/chevron", anchor=(1, 0),
                  extra=[comp("TutorialArrow")]),
        ], active=False),
        obj("MarkerPanel", [rect((0, -180), (520, 230), (0.5, 1)), comp("Image", color=PANEL),
                            comp("TutoArea_RenderCam", text=ref(M + "Waiting"), image=ref(M + "FlipBook"))], [
            text("Waiting", "...", (-130, 10), (200, 112), 28),
            image("FlipBook", (-130, 10), (200, 112), WHITE, "sprites/hud/flip_0", active=False,
                  extra=[comp("Image_loop_tutorial", loop=["sprites/hud/flip_%d" % i for i in range(4)], frame_time=0.25,
                              exitIcon_textComp=ref(M + "Exit"))]),
            text("Words", "TAP THE FLOOR TO WALK THERE. REACH THE PYRAMID.", (120, 10), (260, 150), 22, align=4),
            text("Exit", "-", (235, 90), (40, 40), 28, ACCENT),
        ], active=False),
    ]
    world = [
        obj("TutorialCorner", children=[
            obj("TutorialTrigger", [comp("BoxCollider", isTrigger=True, size=[1, 2, 10]),
                                    comp("tutorial_image_script", canvas_obj=ref(H + "TutorialCanvas"),
                                         tut_img_comp=ref(H + "TutorialCanvas/Picture"),
                                         frame_img_comp=ref(H + "TutorialCanvas/Frame"), rewind=True)],
                position=[6.5, 1, 0]),
            obj("Marker", [comp("BoxCollider", isTrigger=True, size=[3, 2, 3]), comp("tuto_3d_item",
                                                                                     tuto_UI_obj=ref(H + "MarkerPanel"))],
                [obj("Gem", [comp("MeshFilter", mesh="Cube"), comp("MeshRenderer", material="materials/menu_glow_amber")],
                     scale=[0.35, 0.35, 0.35], rotation=[45, 0, 45])],
                position=[-2.5, 0.9, 2.5]),
            *[obj("Pickup_" + n, [comp("BoxCollider", size=[0.6, 0.6, 0.6]), comp("TutorialAbility", _prefType=t),
                                  comp("MeshFilter", mesh="Sphere"), comp("MeshRenderer", material=m)],
                  position=list(p), scale=[0.6, 0.6, 0.6])
              for n, t, m, p in (("Slowmo", 0, "materials/menu_glow_amber", (-3.5, 0.3, -3.5)),
                                 ("Decoy", 1, "materials/menu_glow_amber", (-1.5, 0.3, -3.5)),
                                 ("Rewind", 2, "materials/menu_glow_amber", (4, 0.3, 0)))],
        ]),
    ]
    # Fresh from the menu the corner teaches; once the prologue has handed over to play it stays away.
    world.append(obj("TutorialSwitch", [comp("Tutorial_Level_script", StartFolder=ref("TutorialCorner"),
                                             PlayableFolder=ref("PlayableFolder"))]))
    world.append(obj("PlayableFolder"))
    # The marker's panel first, so that a tutorial picture draws over it.
    return hud[::-1], world


def upgrade_level(path, tutorial):
    with open(path) as f:
        scene = json.load(f)
    objs = scene["objects"]
    hud = next(o for o in objs if o.get("name") == "HUD")
    old = {c["name"]: c for c in hud.get("children", [])}
    if tutorial:
        # The rewind button waits, invisible, for the tutorial picture to show it.
        rb = old["RewindButton"]
        next(c for c in rb["components"] if c["type"] == "Image")["enabled"] = False
        next(c for c in rb["children"][0]["components"] if c["type"] == "Image")["enabled"] = False
    kids = hud_children(old)
    known = {k["name"] for k in kids}
    extra_hud, extra_world = tutorial_corner() if tutorial else ([], [])
    known |= {k["name"] for k in extra_hud}
    # Pieces others added to the HUD stay, after ours and in their order.
    hud["children"] = kids + extra_hud + [c for c in hud.get("children", []) if c["name"] not in known]
    hud["components"] = [c for c in hud["components"] if c["type"] != "Debug_Setting_Buttons"] + [
        comp("Debug_Setting_Buttons", debugButtons=[ref(H + "DebugToggle"), ref(H + "CleanScreen")])]
    for c in hud["components"]:
        if c["type"] == "UI_script":
            # The campaign's goal leads on to its next section; the zone doors keep its records.
            # Fields others set on the HUD stay.
            c["fields"] = {**c.get("fields", {}), **hud_fields(narrative=not tutorial)}

    cam = next(o for o in objs if o.get("tag") == "MainCamera")
    if not any(c["type"] == "BlurEffect" for c in cam["components"]):
        cam["components"].append(comp("BlurEffect", enabled=False, iterations=3, blurSpread=0.6))
    for name, tag, kind in (("Times", "Times", "Times"), ("Utility", "Utility", "Utility")):
        if not any(o.get("name") == name for o in objs):
            objs.append(obj(name, [comp(kind)], tag=tag))
    # Ours replace themselves where they stand; new ones go last.
    at = {o.get("name"): i for i, o in enumerate(objs)}
    for o in extra_world:
        if o["name"] in at:
            objs[at[o["name"]]] = o
        else:
            objs.append(o)
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


# The additive settings scene (build index 45).
S = "SettingsCanvas/Panel/"
PAD_ORDER = ("SoundSwitch", "MusicSwitch", "GraphicsSwitch", "AutoSwitch", "GraphicsButton", "ControlButton", "Close")


def switch(name, label, kind, y):
    """A sliding switch: child 0 the track, 1 the caption, 2 the knob."""
    return obj(name, [rect((120, y), (120, 44)), comp("Image", color=[1, 1, 1, 0.01]), comp("Button", transition=0),
                      comp("ToggleUI_script", thisSettingType=kind), comp("ButtonHover", circle=ref(S + name + "/Hover"))], [
        image("Track", size=(120, 44), color=[1, 1, 1, 0.18]),
        text("Caption", label, (-260, 0), (300, 40), 24, align=3),
        image("Knob", (-40, 0), (40, 40), ACCENT, "sprites/hud/knob"),
        image("Hover", size=(150, 70), color=[1, 1, 1, 0], sprite="sprites/hud/hover_circle"),
    ])


def settings_scene():
    rows = [("SoundSwitch", "SOUND", 1), ("MusicSwitch", "MUSIC", 2), ("GraphicsSwitch", "HIGH GRAPHICS", 3),
            ("AutoSwitch", "AUTO HACK", 0)]
    # A switch's row runs from its caption to its track.
    frames = [pad_frame(n, (-55, 175 - 62 * i), (470, 44)) for i, (n, _, _) in enumerate(rows)] + [
        pad_frame("GraphicsButton", (-150, -85), (260, 52)), pad_frame("ControlButton", (150, -85), (260, 52)),
        pad_frame("Close", (0, -255), (200, 50))]
    panel = [
        image("Backdrop", size=(720, 600), color=PANEL),
        text("Header", "SETTINGS", (0, 255), (500, 50), 36, ACCENT),
        *frames,
        *[switch(n, label, k, 175 - 62 * i) for i, (n, label, k) in enumerate(rows)],
        button("GraphicsButton", "GFX: HIGH", (-150, -85), [], size=(260, 52), extra=[comp("Graphics_Setting")]),
        button("ControlButton", None, (150, -85), [], size=(260, 52), extra=[comp("joystick_tap_setting")], children=[
            text("Label", "TAP TO MOVE", (20, 0), (200, 40), 20),
            image("StickIcon", (-105, 0), (36, 36), WHITE, "sprites/hud/stick"),
            image("TapIcon", (-105, 0), (36, 36), WHITE, "sprites/hud/tap"),
        ]),
        button("HushtimeSwitch", None, (0, -150), [], size=(300, 44), extra=[comp("Hushtime_script")], children=[
            text("Text", "HUSHTIME MODE: OFF", (0, 0), (300, 40), 20)]),
        # Reports auto-hack, which stays on: a click shows it on again.
        button("AutoHackButton", None, (-270, 255), [], size=(160, 40), extra=[comp("AutoHackButton")], children=[
            text("Text", "AUTOHACK: TRUE", (0, 0), (160, 40), 16)]),
        slider("ZoomSlider", (0, -165), (420, 30), 6, 14, 8, parent=S,
               extra=[comp("CamControlSlider"), comp("GenericSliderScript")],
               children=[text("Value", "", (0, 30), (200, 30), 22),
                         text("Caption", "CAMERA ZOOM", (0, -32), (300, 30), 18, [1, 1, 1, 0.6]),
                         text("Min", "", (-245, 0), (60, 30), 20), text("Max", "", (245, 0), (60, 30), 20)]),
        button("Close", "CLOSE", (0, -255), [call("SettingsCanvas", "QuitScene", "SceneUnload")], size=(200, 50)),
        text("EscHint", "ESC", (150, -255), (80, 40), 18, [1, 1, 1, 0.5], extra=[comp("pc_buttonGraphics")]),
    ]
    canvas = obj("SettingsCanvas", [
        comp("Canvas", sortingOrder=60),
        comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720], matchWidthOrHeight=0.5),
        comp("QuitScene"),
        comp("iPhone_X_fix"),
        comp("BackButton", _Button=ref(S + "Close")),
        comp("Controller_buttons_script", buttons_obj=[ref(S + n) for n in PAD_ORDER],
             highlight_obj=[ref(S + n + "Frame") for n in PAD_ORDER]),
    ], [image("Dim", stretch=True, color=[0, 0, 0, 0.6]), obj("Panel", [rect(stretch=True)], panel)])
    with open(os.path.join(SCENES, "Settings.json"), "w") as f:
        json.dump({"objects": [canvas]}, f, indent=1)
        f.write("\n")


def main():
    upgrade_level(os.path.join(SCENES, "Level_1.json"), tutorial=True)
    upgrade_level(os.path.join(SCENES, "CombineTest.json"), tutorial=False)
    settings_scene()


if __name__ == "__main__":
    main()
