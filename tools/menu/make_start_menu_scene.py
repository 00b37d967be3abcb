#!/usr/bin/env python3
"""Writes assets/scenes/startMenu.json, the start menu: the title page high above, the lower
stations far apart (camera positions of StartMenu_Cam), their pages as screen canvases, the
campaign loader, the level selection with its panel, the side panel, the quit box and the splash.

Run from anywhere: python3 tools/menu/make_start_menu_scene.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scene_json import call, comp, obj, rect, ref, show, unavailable  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")

ACCENT = [0.95, 0.62, 0.18, 1]
WHITE = [1, 1, 1, 1]
DIM = [1, 1, 1, 0.6]
PANEL = [0.05, 0.06, 0.09, 0.88]
BUTTON = [0.14, 0.16, 0.22, 0.95]


def text(name, s, pos=(0, 0), size=(400, 50), font=28, color=WHITE, align=4, extra=None, row=None, **kw):
    comps = [rect(pos, size, **kw), comp("Text", text=s, fontSize=font, alignment=align, color=color, raycastTarget=False)]
    if row is not None:
        comps.append(comp("UI_text_localization", manualNumberRow=row))
    comps += extra or []
    return obj(name, comps)


def image(name, pos=(0, 0), size=(100, 100), color=WHITE, sprite=None, extra=None, children=None, stretch=False, **kw):
    f = {"color": color}
    if sprite:
        f["sprite"] = sprite
    comps = [rect(pos, size, stretch=stretch, **kw), comp("Image", **f)] + (extra or [])
    return obj(name, comps, children)


def button(name, label, pos, calls, size=(260, 56), row=None, font=26, extra=None, label_extra=None, children=None,
           color=BUTTON):
    comps = [rect(pos, size), comp("Image", color=color), comp("Button", onClick=calls)] + (extra or [])
    lab = [rect(stretch=True), comp("Text", text=label, fontSize=font, alignment=4, color=WHITE, raycastTarget=False)]
    if row is not None:
        lab.append(comp("UI_text_localization", manualNumberRow=row))
    lab += label_extra or []
    return obj(name, comps, [obj("Label", lab)] + (children or []))


def locked_button(name, label, pos, calls, row, size=(260, 56), font=26):
    """A button that stays greyed until the game is completed: its localizer needs the text and the
    button on one object, so the backdrop is a sibling drawn first."""
    back = image(name + "Back", pos, size, BUTTON)
    btn = obj(name, [rect(pos, size), comp("Text", text=label, fontSize=font, alignment=4, color=WHITE),
                     comp("Button", onClick=calls), comp("UI_text_localization", manualNumberRow=row, unlockables=True)])
    return [back, btn]


def canvas(name, order, children, extra=None, active=True):
    comps = [comp("Canvas", sortingOrder=order),
             comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720], matchWidthOrHeight=0.5)] + (extra or [])
    o = obj(name, comps, children)
    if not active:
        o["active"] = False
    return o


def prim(name, mesh, pos, scale, material, rot=None, children=None, extra=None):
    o = obj(name, [comp("MeshFilter", mesh=mesh), comp("MeshRenderer", material=material)] + (extra or []), children,
            position=list(pos), scale=list(scale))
    if rot:
        o["rotation"] = list(rot)
    return o


def station(name, at, hue):
    """A lit room in front of a lower station: floor, back wall with a glowing band, pillars. Its page's
    header names it: a sign on the wall would only peek out above the page."""
    x, y, z = at
    return obj(name, children=[
        prim("Floor", "Plane", (x, y - 3, z + 10), (3, 1, 3), "materials/menu_floor"),
        prim("Wall", "Cube", (x, y + 2, z + 24), (40, 14, 0.5), "materials/menu_wall"),
        prim("Band", "Cube", (x, y + 4.5, z + 23.6), (34, 0.25, 0.1), hue),
        prim("PillarL", "Cube", (x - 9, y, z + 16), (0.8, 6, 0.8), "materials/menu_wall"),
        prim("PillarR", "Cube", (x + 9, y, z + 16), (0.8, 6, 0.8), "materials/menu_wall"),
        prim("LampL", "Sphere", (x - 9, y + 3.4, z + 16), (0.6, 0.6, 0.6), hue),
        prim("LampR", "Sphere", (x + 9, y + 3.4, z + 16), (0.6, 0.6, 0.6), hue),
    ])


def encouraging_figure(at):
    """A figure of the main character standing at the more-info station with its (hidden) speech
    box: the pictures of other players would show there. Key C fetches one and reads its country."""
    speech = obj("SpeechCanvas", [comp("RectTransform", sizeDelta=[300, 220]),
                                  comp("Canvas", renderMode=2), comp("CanvasScaler")], [
        obj("SpeechBox", [rect((0, 0), (300, 220)), comp("Image", color=[1, 1, 1, 0])]),
        obj("Picture", [rect((0, 25), (128, 128)), comp("Image", color=[1, 1, 1, 0])]),
        obj("Flag", [rect((110, 90), (5, 3.3)), comp("Image", color=[1, 1, 1, 0])], scale=[6, 6, 1]),
        obj("Message", [rect((0, -80), (280, 40)),
                        comp("Text", text="", fontSize=22, alignment=4, color=[0, 0, 0, 0], supportRichText=False)]),
    ], position=[0, 3.6, 0], scale=[0.01, 0.01, 0.01])
    fig = "EncouragingFigure"
    return obj(fig, [comp("CountryCodes"),
                     comp("Encouraging_Tovika", canvas_obj=ref(fig + "/SpeechCanvas"),
                          speechBox=ref(fig + "/SpeechCanvas/SpeechBox"),
                          imageBox_in_speechBox=ref(fig + "/SpeechCanvas/Picture"),
                          flag_image=ref(fig + "/SpeechCanvas/Flag"), message=ref(fig + "/SpeechCanvas/Message")),
                     comp("Tovika_Image_From_Server", url="tovika_image_fetch.php?random=3")], [
        prim("Body", "Capsule", (0, 1, 0), (0.7, 0.8, 0.55), "materials/menu_glow_cyan"),
        prim("Head", "Sphere", (0, 2.15, 0), (0.75, 0.75, 0.75), "materials/menu_glow_cyan"),
        prim("Visor", "Cube", (0, 2.2, 0.36), (0.5, 0.12, 0.1), "materials/menu_glow_amber"),
        speech,
    ], position=list(at), rotation=[0, 200, 0], scale=[1.6, 1.6, 1.6])


def back_to_start(page):
    # Every lower page returns to the loader at the start station.
    return [call("Main Camera", "StartMenu_Cam", "MoveToStart", False), show(page, False),
            show("LoaderCanvas/LoaderPage", True)]


def open_page(cam_method, page, arg=None):
    return [call("Main Camera", "StartMenu_Cam", cam_method, arg), show(page, True), show("LoaderCanvas/LoaderPage", False)]


# ----------------------------------------------------------------- the world

camera = obj("Main Camera", [
    comp("Camera", fieldOfView=60, nearClip=0.3, farClip=3000, clearFlags="SolidColor",
         backgroundColor=[0.03, 0.035, 0.05, 1]),
    comp("AudioListener"),
    comp("StartMenu_Cam", transA0=ref("Main Camera/TransA0"), transA1=ref("Main Camera/TransA1"),
         transB0=ref("Main Camera/TransB0"), transB1=ref("Main Camera/TransB1"), flicker_audio=ref("Main Camera/Flicker"),
         infostation_Button_obj=[ref("LoaderCanvas/LoaderPage")]),
    comp("BloomEffect", threshold=0.55, intensity=1, lensFlareIntensity=0),
    comp("ColorCurvesEffect", saturation=1),
    comp("GrayscaleEffect", enabled=False, effectAmount=0.7),
    comp("NoiseAndScratchesEffect", enabled=False),
    comp("GlitchEffect"),
    comp("AsciiEffect", enabled=False, cellSize=8, blend=1),
], [obj(n, [comp("AudioSource", clip=c, playOnAwake=False, volume=0.5)])
    for n, c in (("TransA0", "sounds/ui_click"), ("TransA1", "sounds/robot_beep_1"), ("TransB0", "sounds/robot_beep_2"),
                 ("TransB1", "sounds/ui_back"), ("Flicker", "sounds/typing"))],
    tag="MainCamera", position=[0, 20, 0])

title_room = obj("TitleRoom", children=[
    prim("Floor", "Plane", (0, 16.4, 14), (4, 1, 4), "materials/menu_floor"),
    prim("Wall", "Cube", (0, 22, 30), (60, 16, 0.5), "materials/menu_wall"),
    prim("BandHigh", "Cube", (0, 26, 29.6), (50, 0.3, 0.1), "materials/menu_glow_amber"),
    prim("BandLow", "Cube", (0, 17.5, 29.6), (50, 0.15, 0.1), "materials/menu_glow_cyan"),
])

# The robot's arms turn about their shoulders: each arm is a pivot with the limb hanging below it.
robot = obj("TitleBot", [comp("IntroScreen_bot", armL=ref("TitleBot/ShoulderL"), armR=ref("TitleBot/ShoulderR"),
                               mainCanvas=ref("MainCanvas/Page"))], [
    prim("Body", "Capsule", (0, 0, 0), (0.32, 0.32, 0.32), "materials/robot_body"),
    prim("Head", "Sphere", (0, 0.36, 0), (0.26, 0.26, 0.26), "materials/robot_dark"),
    prim("Visor", "Cube", (0, 0.38, -0.11), (0.2, 0.06, 0.06), "materials/robot_eye"),
    obj("ShoulderL", children=[prim("Arm", "Cube", (0, -0.14, 0), (0.06, 0.3, 0.06), "materials/robot_dark")],
        position=[-0.2, 0.12, 0]),
    obj("ShoulderR", children=[prim("Arm", "Cube", (0, -0.14, 0), (0.06, 0.3, 0.06), "materials/robot_dark")],
        position=[0.2, 0.12, 0]),
], position=[1.3, 19.3, 2.4], rotation=[0, 240.65, 0])

walker = obj("Walker", [comp("introscreen_character", startScreenPos=[-2.2, 18.75, 4.5], offScreenPos=[-9, 18.75, 4.5],
                             startScreenAngles=[0, 150, 0], offScreenAngles=[0, 270, 0], mainCanvas=ref("MainCanvas/Page"))], [
    prim("Body", "Cube", (0, 0.35, 0), (0.35, 0.35, 0.35), "materials/play_avatar_normal"),
    prim("Eye", "Sphere", (0, 0.42, -0.17), (0.1, 0.1, 0.05), "materials/robot_eye"),
], position=[-9, 18.75, 4.5])

world = [
    obj("Menu", [
        comp("startMenu_script",
             StorySelectorCanvas=ref("StorySelectorCanvas"), SetNameCanvas=ref("SetNameCanvas"),
             LoaderCanvas=ref("LoaderCanvas"), mainCanvas_objects=[ref("MainCanvas/Page")],
             levelLoaderCanvas_objects=[ref("LoaderCanvas/LoaderPage")],
             leaderboardButton=ref("MainCanvas/Page/Leaderboard"), diff_text_obj=ref("MainCanvas/Page/Difficulty/Label"),
             infoButton_rect=ref("MainCanvas/Page/Info"), panelObj=ref("MainCanvas/Page/SidePanel"),
             unlockable_features_buttons=[ref("MainCanvas/Page/Levels"), ref("MainCanvas/Page/Endless")]),
        comp("SocialScript"),
    ]),
    camera,
    obj("Times", [comp("Times")], tag="Times"),
    # The music lives across scenes: the loading scene fades it for what comes next, and a level's
    # own music object gives way to it.
    obj("BGM", [comp("AudioSource", clip="sounds/music_bed_a", loop=True, volume=0.3), comp("AudioDestroySetting"),
                comp("BGM_Manager")], tag="BGM"),
    obj("Light", [comp("Light", type="Directional", intensity=1.1, color=[1, 0.95, 0.9]), comp("Introscreen_dirLight")],
        rotation=[50, 30, 0]),
    obj("Lighting", [comp("SceneLighting", ambientSky=[0.3, 0.32, 0.4], ambientGround=[0.1, 0.1, 0.12])]),
    title_room, robot, walker,
    station("Station_Start", (0, -550, 0), "materials/menu_glow_amber"),
    station("Station_Tutorial", (-1500, -550, 0), "materials/menu_glow_cyan"),
    station("Station_MoreInfo", (1500, -550, 0), "materials/menu_glow_cyan"),
    encouraging_figure((1504.5, -553, 9)),
    station("Station_Files", (800, -550, 0), "materials/menu_glow_green"),
    station("Station_FileContent", (-2800, -550, 780), "materials/menu_glow_green"),
    station("Station_Area", (0, -550, -800), "materials/menu_glow_red"),
    station("Station_BelowArea", (0, -550, 1600), "materials/menu_glow_red"),
    station("Station_Extras", (0, -550, 800), "materials/menu_glow_amber"),
    obj("Roadblock", [comp("BoxCollider", size=[1, 1, 1]), comp("Orvandel_roadblock")], [
        prim("Block", "Cube", (0, 0, 0), (1, 1, 1), "materials/menu_glow_red")], position=[3, -552.5, -788],
        scale=[4, 1, 0.6]),
]

# ----------------------------------------------------------------- the title page

tapes = [button("Tape%d" % t, "LOCKED", (-105 + 105 * (t - 1), 10), [], size=(95, 52), font=20,
                extra=[comp("collectible_script", tapeNumber=t)]) for t in (1, 2, 3)]
for t in tapes:
    t["tag"] = "TapeButton"

# The panel slides in under its tab at the right edge; shown, it stays clear of the tab and of the
# buttons beside it, so the tab closes it again from the same place.
side_panel = image("SidePanel", (465, -250), (330, 190), PANEL, anchor=(1, 0.5), pivot=(1, 0.5), children=[
    text("Caption", "TAPES", (0, 65), (300, 40), 24, ACCENT, row=42),
    *tapes,
    button("Erase", "ERASE MEMORY", (0, -55), [call("Menu", "startMenu_script", "EraseMemory")], size=(300, 44),
           row=30, font=20, color=[0.45, 0.1, 0.1, 0.95]),
])

col = -110
page = obj("Page", [rect(stretch=True)], [
    text("Title", "THE QUIVERN", (0, 230), (1100, 130), 96, ACCENT,
         extra=[comp("title_script", titleString="text/title_lines")]),
    text("Subtitle", "A STEALTH GAME", (0, 150), (600, 40), 24, DIM),
    button("Campaign", "CAMPAIGN", (col, 40), [call("Menu", "startMenu_script", "PressLoaderButton")], row=1),
    button("Continue", "CONTINUE", (col, -25), [call("Main Camera", "StartMenu_Cam", "Play_StraightToGame")], row=14),
    *locked_button("Levels", "LEVEL SELECT", (col, -90), [call("Menu", "startMenu_script", "PressPlayButton")], 10),
    *locked_button("Endless", "ENDLESS MODE", (col, -155), [call("Menu", "startMenu_script", "InfiniteLevel")], 11),
    button("Difficulty", "NORMAL", (col + 290, 40), [call("Menu", "startMenu_script", "SwitchDifficulty")],
           size=(200, 56)),
    button("Editor", "LEVEL EDITOR", (col + 290, -25), [call("Menu", "startMenu_script", "EditLevel")], size=(200, 56),
           row=12, font=20),
    button("Leaderboard", "LEADERBOARD", (col + 290, -90), [], size=(200, 56), row=36, font=20),
    button("Info", "NAME", (col + 290, -155), [show("SetNameCanvas", True)], size=(200, 56), row=27, font=22),
    side_panel,
    button("PanelTab", "TAPES", (-60, -130), [call("Menu", "startMenu_script", "MoveMenuPanel")], size=(110, 40),
           font=20, row=42, extra=[]),
    image("Conveyor", (0, 18), (1280, 36), WHITE, "conveyor_loop/0", anchor=(0.5, 0), pivot=(0.5, 0.5),
          extra=[comp("image_loop", frame_time=0.15)]),
])
# The tab sits at the right edge.
next(c for c in page["children"] if c["name"] == "PanelTab")["components"][0] = rect((-60, -130), (110, 40), anchor=(1, 0.5))

main_canvas = canvas("MainCanvas", 1, [page])

# ----------------------------------------------------------------- the campaign loader (start station)

slider = obj("Slider", [
    rect((0, -150), (700, 30)),
    comp("Slider", minValue=1, maxValue=36, wholeNumbers=True, value=1,
         fillRect=ref("LoaderCanvas/LoaderPage/Slider/Fill Area/Fill"),
         handleRect=ref("LoaderCanvas/LoaderPage/Slider/Handle Slide Area/Handle"),
         targetGraphic=ref("LoaderCanvas/LoaderPage/Slider/Handle Slide Area/Handle")),
], [
    image("Background", color=[1, 1, 1, 0.15], stretch=True),
    obj("Fill Area", [rect(stretch=True)], [image("Fill", color=[0.95, 0.62, 0.18, 0.7], stretch=True)]),
    obj("Handle Slide Area", [rect(stretch=True)], [image("Handle", (0, 0), (26, 44), WHITE)]),
])
checks = []
for i, (n, label, row) in enumerate((("Escaped", "ESCAPED", 88), ("Undetected", "UNDETECTED", 87),
                                      ("Hacking", "PERFECT HACKING", 86))):
    checks.append(image(n + "Check", (180, 60 - 42 * i), (32, 32), WHITE, "Checkmarks/uncheck"))
    checks.append(text(n + "Label", label, (330, 60 - 42 * i), (260, 36), 20, DIM, align=3, row=row))

# Child 0 is the orange face with its caption; a checkpoint not reached hides it, and the button's
# own picture, a lock plate, shows instead.
play_button = obj("PlayButton", [
    rect((0, -215), (240, 60)), comp("Image", color=WHITE, sprite="sprites/menu/locked", preserveAspect=True),
    comp("Button", onClick=[call("LoaderCanvas/LoaderPage/PlayButton", "StartMenu_loader_script", "StartLevel")],
         targetGraphic=ref("LoaderCanvas/LoaderPage/PlayButton/Face")),
    comp("StartMenu_loader_script", slider=ref("LoaderCanvas/LoaderPage/Slider"), loaderType=2)], [
    obj("Face", [rect(stretch=True), comp("Image", color=[0.85, 0.5, 0.12, 1], raycastTarget=False)], [
        obj("Label", [rect(stretch=True), comp("Text", text="PLAY", fontSize=26, alignment=4, color=WHITE,
                                                raycastTarget=False), comp("UI_text_localization", manualNumberRow=1)])]),
])

go_to = lambda name, label, pos, method, page_, arg=None, row=None: button(
    name, label, pos, open_page(method, page_, arg), size=(190, 48), font=20, row=row)

loader_page = obj("LoaderPage", [rect(stretch=True)], [
    image("Backdrop", (0, -10), (1000, 500), PANEL),
    text("Header", "CHECKPOINT", (0, 200), (600, 50), 34, ACCENT, row=41),
    text("ZoneTime", "--:--:--", (300, 115), (460, 40), 26, WHITE, align=3,
         extra=[comp("StartMenu_Time", levelNumText=ref("LoaderCanvas/LoaderPage/CheckpointNum"),
                     escaped_img=ref("LoaderCanvas/LoaderPage/EscapedCheck"),
                     undetected_img=ref("LoaderCanvas/LoaderPage/UndetectedCheck"),
                     hacking_img=ref("LoaderCanvas/LoaderPage/HackingCheck"))]),
    text("CheckpointNum", "0", (-200, 150), (200, 60), 44, WHITE,
         extra=[comp("StartMenu_loader_script", slider=ref("LoaderCanvas/LoaderPage/Slider"), loaderType=0)]),
    image("Screenshot", (-200, 20), (320, 180), WHITE,
          extra=[comp("StartMenu_loader_script", slider=ref("LoaderCanvas/LoaderPage/Slider"), loaderType=1,
                      locked_level_img="sprites/menu/locked")]),
    slider,
    play_button,
    *checks,
    button("Back", "BACK", (-400, -215), [call("Menu", "startMenu_script", "BackToStart"),
                                          call("Main Camera", "StartMenu_Cam", "MoveToStart", True)],
           size=(160, 50), row=8, font=22),
    obj("PadSupport", [rect(), comp("LoaderControllerSupport", sliderComp=ref("LoaderCanvas/LoaderPage/Slider"),
                                    playButton_buttonComp=ref("LoaderCanvas/LoaderPage/PlayButton"),
                                    backButton_buttonComp=ref("LoaderCanvas/LoaderPage/Back"))]),
    go_to("ToTutorial", "CONTROLS", (-480, 290), "MoveToTutorial", "TutorialCanvas/Page", row=94),
    go_to("ToMoreInfo", "MORE INFO", (-280, 290), "MoveToMoreInfo", "MoreInfoCanvas/Page"),
    button("ToFiles", "DATA FILES", (-80, 290), [call("Main Camera", "StartMenu_Cam", "MoveToFiles")], size=(190, 48),
           font=20, row=13),
    go_to("ToArea", "AREA", (120, 290), "MoveToArea", "AreaCanvas/Page"),
    go_to("ToExtras", "EXTRAS", (320, 290), "MoveToExtraMenus", "ExtrasCanvas/Page", True),
], active=False)
loader_canvas = canvas("LoaderCanvas", 2, [loader_page])

# ----------------------------------------------------------------- the level selection and its panel

marks = []
for i, (n, label) in enumerate((("Escape", "ESCAPED"), ("Undetected", "UNDETECTED"), ("LessThan", "UNDER PAR"),
                                 ("Hard", "HARD MODE"))):
    marks.append(image(n + "Mark", (-400, 40 - 40 * i), (30, 30), WHITE, "Checkmarks/uncheck"))
    marks.append(text(n + "Caption", label, (-270, 40 - 40 * i), (220, 34), 20, DIM, align=3))
powers = [image(p.capitalize(), (-400 + 70 * i, -140), (48, 48), WHITE, "sprites/menu/power_" + p)
          for i, p in enumerate(("slowmo", "decoy", "rewind"))]
rows = []
for i in range(5):
    rows.append(text("Name%d" % i, "----------", (120, 70 - 36 * i), (240, 34), 22, [1, 1, 1, 0.66], align=3))
    rows.append(text("Score%d" % i, "----------", (350, 70 - 36 * i), (180, 34), 22, [1, 1, 1, 0.66], align=5))
P = "StorySelectorCanvas/LevelPanelHolder/LevelPanel/"
level_panel = image("LevelPanel", (0, 85), (1000, 400), [0.04, 0.05, 0.08, 0.96], extra=[
    comp("LevelPanel_script", levelTitleObj=ref(P + "Title"), personalRecordObj=ref(P + "Record"),
         rankTextObj=ref(P + "Rank"), wifiImageObj=ref(P + "Wifi"), wifiOnSprite="sprites/menu/wifi_on",
         wifiOffSprite="sprites/menu/wifi_off", names=[ref(P + "Name%d" % i) for i in range(5)],
         scores=[ref(P + "Score%d" % i) for i in range(5)], storySelectorCanvas=ref("StorySelectorCanvas"),
         leaderboardButtonObj=ref(P + "Leaderboard"), leaderboard_shadow_Obj=ref(P + "LeaderboardShadow")),
    comp("Achievements", timeString_file="text/level_times", escape_check=ref(P + "EscapeMark"),
         undetected_check=ref(P + "UndetectedMark"), less_than_check=ref(P + "LessThanMark"),
         hardMode_check=ref(P + "HardMark"), less_than_text_obj=ref(P + "Par"), achieved_sprite="Checkmarks/check",
         notAchieved_sprite="Checkmarks/uncheck", slowmo=ref(P + "Slowmo"), decoy=ref(P + "Decoy"),
         rewind=ref(P + "Rewind")),
], children=[
    text("Title", "LEVEL 1", (0, 170), (500, 60), 44, ACCENT),
    text("BestLabel", "BEST", (-340, 110), (280, 30), 20, DIM, align=3, row=37),
    text("Record", "---", (-90, 110), (200, 34), 26, WHITE, align=3),
    text("Par", "UNDER 100.00", (-330, 75), (300, 30), 20, DIM, align=3),
    *marks, *powers,
    text("RankLabel", "RANK", (120, 120), (120, 30), 20, DIM, align=3, row=39),
    text("Rank", "---", (260, 120), (160, 34), 26, WHITE, align=3),
    image("Wifi", (430, 120), (36, 36), WHITE, "sprites/menu/wifi_off"),
    *rows,
    button("Prev", "<", (-460, 170), [call(P[:-1], "LevelPanel_script", "ChangeLevel", "prev")], size=(60, 56), font=32),
    button("Next", ">", (460, 170), [call(P[:-1], "LevelPanel_script", "ChangeLevel", "next")], size=(60, 56), font=32),
    button("Close", "X", (460, -170), [call(P[:-1], "LevelPanel_script", "HidePanel")], size=(60, 56), font=28),
    button("Play", "PLAY", (0, -170), [call(P[:-1], "LevelPanel_script", "PlayLevel")], size=(240, 56), row=66,
           color=[0.85, 0.5, 0.12, 1]),
    button("Leaderboard", "LEADERBOARD", (250, -170), [], size=(200, 50), font=18, row=36),
    image("LeaderboardShadow", (250, -176), (200, 50), [0, 0, 0, 0.4]),
])

level_button = obj("1", [rect((0, 0), (150, 150)), comp("Image", color=[0.14, 0.16, 0.22, 0.95]), comp("Button"),
                         comp("StoryLevelButtons", levelPanel=ref(P[:-1]), escape_check=ref(
                             "StorySelectorCanvas/LevelScroll/Viewport/Content/1/Escape"),
                             undetected_check=ref("StorySelectorCanvas/LevelScroll/Viewport/Content/1/Undetected"),
                             less_than_check=ref("StorySelectorCanvas/LevelScroll/Viewport/Content/1/LessThan"),
                             hardmode_check=ref("StorySelectorCanvas/LevelScroll/Viewport/Content/1/Hard"),
                             timeString_file="text/level_times")], [
    obj("Label", [rect((0, 15), (150, 80)), comp("Text", text="1", fontSize=39, alignment=4, color=WHITE,
                                                    raycastTarget=False)]),
    *[image(n, (-45 + 30 * i, -50), (24, 24), [1, 1, 1, 0.3], "Checkmarks/check")
      for i, n in enumerate(("Escape", "Undetected", "LessThan", "Hard"))],
])

with open(os.path.join(ASSETS, "build.json")) as f:
    scene_count = len(json.load(f)["scenes"])
# Button n stands at 200 (n - 1) - 90 (scenes - 2) in the content; the content starts with button 1 centred.
content_x = 90 * (scene_count - 2)

selector = canvas("StorySelectorCanvas", 3, [
    image("Backdrop", color=[0.02, 0.025, 0.04, 0.93], stretch=True),
    text("Header", "LEVEL SELECT", (0, 320), (600, 50), 34, ACCENT, row=10),
    button("Back", "BACK", (-540, 320), [show("StorySelectorCanvas", False),
                                         call("Menu", "startMenu_script", "BackToStart")], size=(160, 50), row=8, font=22),
    obj("LevelScroll", [rect((0, -150), (1280, 420)), comp("Image", color=[0, 0, 0, 0]),
                        comp("ScrollRect", content=ref("StorySelectorCanvas/LevelScroll/Viewport/Content"),
                             viewport=ref("StorySelectorCanvas/LevelScroll/Viewport"), horizontal=True, vertical=False,
                             movementType=0, inertia=True)], [
        obj("Viewport", [rect(stretch=True), comp("RectMask2D")], [
            obj("Content", [rect((content_x, 200), (0, 0)), comp("ScrollScript")], [level_button]),
        ]),
    ]),
    obj("LevelPanelHolder", [rect(stretch=True), comp("levelLoader")], [level_panel]),
], extra=[comp("SocialScript")], active=False)

# ----------------------------------------------------------------- station pages

tutorial = canvas("TutorialCanvas", 2, [obj("Page", [rect(stretch=True), comp("StartMenu_Tutorial_Parent")], [
    image("Backdrop", (0, 0), (760, 420), PANEL, extra=[comp("RectMask2D")], children=[
        # A chapter's words keep inside the 520 between the two buttons, so none of the other
        # chapter shows at the window's edge (660 away) and no button covers them.
        obj("Chapters", [rect((0, 0), (760, 420)),
                         comp("ChapterSlider", ch1NavButton=ref("TutorialCanvas/Page/Backdrop/Ch1Next"),
                              ch2NavButton_1=ref("TutorialCanvas/Page/Backdrop/Ch2Prev"))], [
            text("Ch1Title", "CONTROLS", (0, 160), (520, 50), 34, ACCENT, row=94),
            text("Ch1Body", "TAP OR CLICK THE FLOOR TO WALK.\nARROWS OR A PAD STICK STEER.\nSTAY CLOSE TO A ROBOT OR A\nTERMINAL TO HACK IT.",
                 (0, -10), (520, 240), 24, WHITE),
            text("Ch2Title", "REWIND", (660, 160), (520, 50), 34, ACCENT, row=23),
            text("Ch2Body", "WHEN THE METER IS FULL, PRESS\nREWIND. TIME STOPS: DRAG THE\nTWO SLIDERS TO TAKE YOU AND\nTHE WORLD BACK.",
                 (660, -10), (520, 240), 24, WHITE),
        ]),
        # The chapter buttons stand on the fixed page, over the sliding strip.
        button("Ch1Next", ">", (310, 0), [call("TutorialCanvas/Page/Backdrop/Chapters", "ChapterSlider", "SkipToChapter", 2)],
               size=(60, 60), font=32),
        button("Ch2Prev", "<", (-310, 0), [call("TutorialCanvas/Page/Backdrop/Chapters", "ChapterSlider", "SkipToChapter", 1)],
               size=(60, 60), font=32),
    ]),
    button("Back", "BACK", (0, -270), back_to_start("TutorialCanvas/Page"), size=(200, 50), row=8),
], active=False)])

more_info = canvas("MoreInfoCanvas", 2, [obj("Page", [rect(stretch=True)], [
    image("Backdrop", (0, 0), (700, 440), PANEL),
    text("Header", "MORE INFO", (0, 170), (500, 50), 34, ACCENT),
    obj("Credits", [rect(), comp("StarMenu_Credits")]),
    button("Homepage", "HOMEPAGE", (-150, 70), [call("MoreInfoCanvas/Page/Credits", "StarMenu_Credits", "OpenHomepage")],
           extra=[comp("MenuLinkButton", link="homepage")]),
    button("Photos", "PHOTOS", (150, 70), [call("MoreInfoCanvas/Page/Credits", "StarMenu_Credits", "OpenInstagram")],
           extra=[comp("MenuLinkButton", link="instagram")]),
    button("Support", "SUPPORT", (0, 0), [], row=47,
           extra=[comp("Support_Button"), comp("MenuLinkButton", link="supportMail")]),
    text("Message", "", (0, -80), (640, 40), 22, DIM,
         extra=[comp("DesktopMobileMessage", mobileMsg="TAP THE FLOOR TO WALK",
                     desktopMsg="CLICK THE FLOOR OR USE THE ARROW KEYS")]),
    text("Version", "", (0, -130), (300, 30), 18, DIM,
         extra=[comp("alphaVersionText", textComp=ref("MoreInfoCanvas/Page/Version"))]),
    button("Back", "BACK", (0, -270), back_to_start("MoreInfoCanvas/Page"), size=(200, 50), row=8),
    # The score server's change log and the picture search shown as text art, either side.
    image("ChangeLogBack", (-490, 0), (280, 440), PANEL),
    text("ChangeLogHeader", "CHANGE LOG", (-490, 195), (260, 30), 20, ACCENT),
    text("ChangeLog", "", (-490, -15), (260, 380), 13, DIM, align=0, extra=[comp("ChangeLogScript")]),
    image("WebArtBack", (490, 0), (280, 440), PANEL),
    obj("WebArt", [rect((490, 0), (280, 440)),
                   comp("WebToAscii", imgComp=ref("MoreInfoCanvas/Page/WebArt/Picture"),
                        textComp=ref("MoreInfoCanvas/Page/WebArt/Art"))], [
        obj("Picture", [rect((0, 150), (300, 150)), comp("Image", enabled=False, color=WHITE, raycastTarget=False)],
            scale=[0.45, 0.45, 1]),
        obj("Art", [rect((0, -70), (270, 290)),
                    comp("Text", text="", font="DejaVu Sans Mono", fontSize=4, lineSpacing=1.1, alignment=1,
                         color=ACCENT, raycastTarget=False, supportRichText=False, horizontalOverflow=1)]),
    ]),
], active=False)])

# Below the area the same place offers the way back up, so the lower station is no dead end.
AP = "AreaCanvas/Page/"
back_up = button("Up", "BACK UP", (0, -200), [call("Main Camera", "StartMenu_Cam", "MoveToArea"), show(AP + "Up", False),
                                               show(AP + "Below", True)], size=(220, 50))
back_up["active"] = False
area = canvas("AreaCanvas", 2, [obj("Page", [rect(stretch=True)], [
    text("Header", "AREA", (0, 300), (500, 50), 34, ACCENT),
    button("Below", "GO BELOW", (0, -200), [call("Main Camera", "StartMenu_Cam", "MoveToBelowArea"),
                                            show(AP + "Below", False), show(AP + "Up", True)], size=(220, 50)),
    back_up,
    button("Back", "BACK", (0, -270), back_to_start("AreaCanvas/Page") + [show(AP + "Below", True), show(AP + "Up", False)],
           size=(200, 50), row=8),
], active=False)])

E = "ExtrasCanvas/Page/"
SP = E + "SettingsPanel/"
DP = E + "DebugPieces/"


def icon_button(name, sprite, pos, calls, label, extra=None):
    return button(name, "", pos, calls, size=(200, 48), font=18, extra=extra, children=[
        image("Icon", (-70, 0), (36, 36), WHITE, sprite),
        text("Caption", label, (25, 0), (140, 40), 18, WHITE, align=3)])


def small_slider(path, name, pos, lo, hi):
    p = path + name + "/"
    return obj(name, [rect(pos, (200, 24)),
                      comp("Slider", minValue=lo, maxValue=hi, value=lo, fillRect=ref(p + "Fill Area/Fill"),
                           handleRect=ref(p + "Handle Slide Area/Handle"), targetGraphic=ref(p + "Handle Slide Area/Handle"))], [
        image("Background", color=[1, 1, 1, 0.15], stretch=True),
        obj("Fill Area", [rect(stretch=True)], [image("Fill", color=ACCENT, stretch=True)]),
        obj("Handle Slide Area", [rect(stretch=True)], [image("Handle", (0, 0), (16, 28), WHITE)]),
    ])


# The quick settings beside the extras: name, sound, music, controls, slow motion, graphics.
settings_panel = obj("SettingsPanel", [rect((-510, 0), (240, 560)), comp("Image", color=PANEL),
                                       comp("MainSettingScript", NameObj=ref(SP + "Name"), InputFieldObj=ref(SP + "NameField"),
                                            joystickSprite="sprites/hud/stick", tapSprite="sprites/hud/tap",
                                            BGM_Sprite="sprites/hud/music_on", BGM_Mute_Sprite="sprites/hud/music_off",
                                            joystickButton=ref(SP + "Control/Icon"),
                                            BatteryFullImg=ref(SP + "Graphics/Full"), BatteryLowImg=ref(SP + "Graphics/Low"),
                                            slowmo_speed=ref(SP + "SlowMo/Slow"), normal_speed=ref(SP + "SlowMo/Normal"),
                                            music_Img_comp=ref(SP + "Music/Icon"),
                                            audioSprite="sprites/hud/sound_on", audioMuteSprite="sprites/hud/sound_off",
                                            soundButtonImg=ref(SP + "Sound/Icon"),
                                            soundOn=[1, 1, 1, 1], soundOff=[1, 1, 1, 0.3])], [
    text("Header", "QUICK SETTINGS", (0, 250), (230, 36), 20, ACCENT),
    text("Name", "", (0, 205), (220, 36), 24),
    button("EditName", "EDIT NAME", (0, 165), [call(E + "SettingsPanel", "MainSettingScript", "ToggleInputField")],
           size=(200, 40), font=18),
    obj("NameField", [rect((0, 120), (200, 40)), comp("Image", color=[1, 1, 1, 0.12]),
                      comp("InputField", textComponent=ref(SP + "NameField/Text"), characterLimit=12)], [
        obj("Text", [rect(stretch=True), comp("Text", text="", fontSize=22, alignment=4, color=WHITE, raycastTarget=False)]),
    ], active=False),
    icon_button("Sound", "sprites/hud/sound_on", (0, 70), [call(E + "SettingsPanel", "MainSettingScript", "PressSoundButton")],
                "SOUND"),
    icon_button("Music", "sprites/hud/music_on", (0, 15), [call(E + "SettingsPanel", "MainSettingScript", "PressBGM")],
                "MUSIC"),
    icon_button("Control", "sprites/hud/tap", (0, -40), [call(E + "SettingsPanel", "MainSettingScript", "JoyStick")],
                "CONTROLS"),
    button("SlowMo", "", (0, -95), [call(E + "SettingsPanel", "MainSettingScript", "SlowMo")], size=(200, 48), children=[
        image("Slow", (-70, 0), (34, 34), WHITE, "sprites/hud/speed_slow"),
        image("Normal", (-30, 0), (34, 34), WHITE, "sprites/hud/speed_normal"),
        text("Caption", "AUTO SLOW", (48, 0), (100, 40), 16, WHITE, align=3)]),
    button("Graphics", "", (0, -150), [call(E + "SettingsPanel", "MainSettingScript", "SetLowPowerMode")], size=(200, 48),
           children=[image("Full", (-70, 0), (34, 34), WHITE, "sprites/hud/battery_full"),
                     image("Low", (-30, 0), (34, 34), WHITE, "sprites/hud/battery_low"),
                     text("Caption", "POWER", (48, 0), (100, 40), 16, WHITE, align=3)]),
    button("MoreSettings", "MORE", (-52, -205), [call(E + "SettingsPanel", "MainSettingScript", "Setting_Scene_Load")],
           size=(96, 40), font=16),
    button("Skills", "SKILLS", (52, -205), [call(E + "SettingsPanel", "MainSettingScript", "LoadAdditive_SkillsScene")],
           size=(96, 40), font=16, extra=[comp("ButtonHover", circle=ref(SP + "Skills/Hover"))],
           children=[image("Hover", size=(120, 60), color=[1, 1, 1, 0], sprite="sprites/hud/hover_circle")]),
    button("DeleteData", "DELETE DATA", (0, -252), [call(E + "SettingsPanel", "MainSettingScript", "DeleteLocalData")],
           size=(200, 40), font=16, color=[0.35, 0.1, 0.1, 0.95]),
])

# Developer aids: hidden unless the maker's page says so (buttons), Shift is held (sliders) or the
# bloom panel is opened.
debug_rows = [("DeleteSaves", "DELETE SAVES"), ("Give40", "40 POINTS"), ("UnlockAll", "UNLOCK ALL"),
              ("Physics", "PHY: LO")]
debug_pieces = obj("DebugPieces", [rect((510, 0), (240, 560)),
                                   comp("Debug_Setting_Buttons",
                                        debugButtons=[ref(DP + n) for n, _ in debug_rows] + [ref(DP + "BloomOpen")],
                                        physicsText=ref(DP + "Physics/Label")),
                                   comp("Debug_SkillButton", skill_button_rect=ref(DP + "SkillMenu"),
                                        data_button_rect=ref(DP + "BloomOpen"))], [
    *[button(n, label, (0, 240 - 50 * i), [call(E + "DebugPieces", "Debug_Setting_Buttons",
                                                  {"DeleteSaves": "DeleteSaves", "Give40": "Give40Points",
                                                   "UnlockAll": "UnlockAllLevels", "Physics": "Set_PhysicsSetting"}[n])],
             size=(200, 42), font=18) | {"active": False} for i, (n, label) in enumerate(debug_rows)],
    button("SkillMenu", "SKILL MENU", (0, 20), [call(E + "DebugPieces", "Debug_SkillButton", "EnableSkillsOption")],
           size=(200, 42), font=18) | {"active": False},
    button("BloomOpen", "BLOOM", (84, -40), [call(E + "DebugPieces/Bloom", "Bloom_debug", "Enable_Settings")],
           size=(60, 36), font=14, color=[1, 1, 1, 0.08]) | {"active": False},
    obj("Sliders", [rect((0, -80), (240, 200)),
                    comp("DebugSlider", slider1=ref(DP + "Sliders/Patrol"), slider2=ref(DP + "Sliders/Chase"),
                         slider3=ref(DP + "Sliders/Hack"), text1=ref(DP + "Sliders/PatrolText"),
                         text2=ref(DP + "Sliders/ChaseText"), text3=ref(DP + "Sliders/HackText"),
                         introScreenbot=ref("TitleBot"))], [
        small_slider(DP + "Sliders/", "Patrol", (0, 60), 0, 3),
        text("PatrolText", "", (0, 85), (200, 24), 16),
        small_slider(DP + "Sliders/", "Chase", (0, 0), 0, 6),
        text("ChaseText", "", (0, 25), (200, 24), 16),
        small_slider(DP + "Sliders/", "Hack", (0, -60), 0, 30),
        text("HackText", "", (0, -35), (200, 24), 16),
    ]),
    obj("Bloom", [rect((0, -40), (240, 420)), comp("Image", color=PANEL),
                  comp("Bloom_debug", bloomScript=ref("Main Camera"), colorCorrection_comp=ref("Main Camera"),
                       slider1=ref(DP + "Bloom/Threshold"), slider2=ref(DP + "Bloom/Intensity"),
                       slider3=ref(DP + "Bloom/BlurSize"), slider4=ref(DP + "Bloom/Iterations"),
                       colorCorrectionSlider=ref(DP + "Bloom/Saturation"), values=ref(DP + "Bloom/Values"),
                       disableButton_comp=ref(DP + "Bloom/Toggle"), hideUI_button_comp=ref(DP + "Bloom/Hide"))], [
        small_slider(DP + "Bloom/", "Threshold", (0, 180), 0, 1.5),
        small_slider(DP + "Bloom/", "Intensity", (0, 145), 0, 3),
        small_slider(DP + "Bloom/", "BlurSize", (0, 110), 0, 5),
        small_slider(DP + "Bloom/", "Iterations", (0, 75), 1, 4),
        small_slider(DP + "Bloom/", "Saturation", (0, 40), 0, 2),
        text("Values", "", (0, -60), (220, 150), 16, WHITE, align=0),
        button("Toggle", "BLOOM ON/OFF", (-55, -175), [], size=(110, 36), font=13),
        button("ColorToggle", "COLOUR", (55, -175), [call(DP + "Bloom", "Bloom_debug", "Toggle_ColorCorrection")],
               size=(100, 36), font=13),
        button("Hide", "X", (100, 190), [], size=(30, 30), font=14),
    ], active=False),
])

extras = canvas("ExtrasCanvas", 2, [obj("Page", [rect(stretch=True)], [
    settings_panel,
    debug_pieces,
    image("Backdrop", (0, 0), (760, 460), PANEL),
    text("Header", "EXTRAS", (0, 190), (500, 50), 34, ACCENT),
    button("Settings", "SETTINGS", (-150, 110), [call("Main Camera", "StartMenu_Cam", "SettingsScene")], row=2),
    # The drawing screen is not part of the game: its build entry has no scene.
    unavailable(button("Drawing", "DRAW", (150, 110), [call("Main Camera", "StartMenu_Cam", "DrawingTestScene")],
                       row=84)),
    button("Rubik", "CUBE DREAM", (-150, 40), [call("Menu", "startMenu_script", "Load_Rubik")]),
    button("Ending", "ENDING", (150, 40), [call("Menu", "startMenu_script", "Load_Ending")]),
    button("SideScene", "SIDE WALK", (-150, -30), [], extra=[comp("SkarbolterLoaderButton")]),
    button("Tutorial", "TUTORIAL VIDEO", (150, -30), [call("Menu", "startMenu_script", "OpenTutorialVideo")], font=20,
           extra=[comp("MenuLinkButton", link="tutorialVideo")]),
    button("Demo", "DEMO RESET", (-150, -100), [], extra=[comp("DemoReset", text=ref(E + "Demo/Label"), button=ref(E + "Demo"))]),
    button("Reset", "CHECKPOINT 0", (150, -100), [call("Main Camera", "StartMenu_Cam", "ResetToDemo")], font=20),
    button("QuitButton", "CLOSE", (0, -190), [call("Main Camera", "StartMenu_Cam", "MoveToExtraMenus", False),
                                              show("ExtrasCanvas/Page", False), show("LoaderCanvas/LoaderPage", True)],
           size=(200, 50)),
], active=False)])

name_canvas = canvas("SetNameCanvas", 4, [
    image("Backdrop", (0, 0), (600, 260), PANEL),
    text("Prompt", "ENTER YOUR NAME", (0, 80), (500, 40), 26, ACCENT, row=28),
    obj("NameField", [rect((0, 10), (400, 56)), comp("Image", color=[1, 1, 1, 0.12]),
                      comp("InputField", textComponent=ref("SetNameCanvas/NameField/Text"), characterLimit=12)], [
        obj("Text", [rect(stretch=True), comp("Text", text="", fontSize=28, alignment=4, color=WHITE, raycastTarget=False)]),
    ]),
    button("Next", "NEXT", (0, -80), [], size=(200, 50), row=None),
    # NEXT only shows once a name is typed: the box always has its way out.
    button("Close", "X", (270, 100), [show("SetNameCanvas", False)], size=(44, 44), font=24),
], extra=[comp("SetNameCanvas_script", NextButton=ref("SetNameCanvas/Next"), storyCanvas_Obj=ref("MainCanvas/Page"),
               InputFieldDisplayText_obj=ref("SetNameCanvas/NameField"))], active=False)

exit_canvas = canvas("ExitCanvas", 50, [
    image("Backdrop", color=[0, 0, 0, 0.75], stretch=True),
    obj("Box", [rect((0, 0), (520, 220)), comp("Image", color=PANEL)], [
        text("Question", "QUIT THE GAME?", (0, 50), (480, 50), 32, WHITE, row=31),
        button("Yes", "YES", (-110, -50), [call("ExitCanvas", "StartMenu_ExitScreen", "QuitApp")], size=(180, 54), row=32),
        button("No", "NO", (110, -50), [call("ExitCanvas", "StartMenu_ExitScreen", "ExitScreenToggle")], size=(180, 54), row=33),
    ], active=False),
], extra=[comp("StartMenu_ExitScreen", exit_imgComp=ref("ExitCanvas/Backdrop"), children=[ref("ExitCanvas/Box")],
               ExtraMenus_QuitButton=ref("ExtrasCanvas/Page/QuitButton"))])
exit_canvas["children"][0]["components"][1]["enabled"] = False

S = "SplashCanvas/Splash/"
splash = canvas("SplashCanvas", 100, [
    obj("Splash", [rect(stretch=True), comp("Image", color=[0, 0, 0, 1]), comp("Button", transition=0)], [
        image("Wheel", (0, 20), (120, 120), WHITE, "sprites/menu/wheel"),
        *[image("Dot%d" % i, (-80 + 40 * i, -90), (18, 18), WHITE, "sprites/menu/dot") for i in range(5)],
        text("Name", "TOVIKA", (0, 160), (600, 60), 40, [1, 1, 1, 0.85]),
    ]),
], extra=[comp("Orvandel_startmenu", splashHide=ref("SplashCanvas/Splash"), splashBG=ref("SplashCanvas/Splash"),
               splashWheel=ref(S + "Wheel"), loadingWheel=ref(S + "Wheel"), splashName=ref(S + "Name"), dots=[ref(S + "Dot%d" % i) for i in range(5)],
               splashbutton=ref("SplashCanvas/Splash"))])

# ----------------------------------------------------------------- the file-content station

# The story-file browser on a board in the file-content room: the files on the left, the chosen
# one on the right; a choice glides the camera here, back returns to the file station.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "story"))
from story_ui import browser_fields, file_buttons, file_content  # noqa: E402

FB = "FileContentBoard"
file_board = obj(FB, [comp("Canvas", renderMode=2), rect((0, 0), (800, 400))], [
    obj("Files", [rect((-200, 0), (390, 340)), comp("Image", color=PANEL),
                  comp("Data_infoTerminal", **browser_fields(FB + "/Files", FB + "/Content", menu_cam="Main Camera"))],
        file_buttons(FB + "/Files")),
    obj("Content", [rect((200, 0), (390, 340)), comp("Image", color=PANEL)],
        file_content(FB + "/Content", FB + "/Files", [call("Main Camera", "StartMenu_Cam", "MoveToFiles")])),
], position=[-2800, -548, 794], scale=[0.025, 0.025, 0.025])

scene = {"objects": world + [main_canvas, loader_canvas, selector, tutorial, more_info, area, extras, name_canvas,
                             exit_canvas, splash, file_board]}
with open(os.path.join(ASSETS, "scenes", "startMenu.json"), "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
