"""UI pieces of the story screens (the terminal overlay and the story-file browser), as the scene
loader reads them. The browser is built here once and placed in two scenes: on the overlay's data
tab and at the start menu's file-content station."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scene_json import call, comp, obj, rect, ref  # noqa: E402,F401

GREEN = [0.45, 1, 0.7, 1]
WHITE = [1, 1, 1, 1]
DIM = [0.75, 0.95, 0.85, 1]
PANEL = [0.02, 0.09, 0.08, 0.97]
BUTTON = [0.08, 0.3, 0.22, 1]
MONO = "DejaVu Sans Mono"


def label(name, s, pos=(0, 0), size=(200, 30), font=14, color=WHITE, align=4, extra=None, **kw):
    return obj(name, [rect(pos, size, **kw), comp("Text", text=s, fontSize=font, alignment=align, color=color,
                                                 raycastTarget=False)] + (extra or []))


def panel(name, pos=(0, 0), size=(100, 100), color=PANEL, children=None, extra=None, sprite=None, **kw):
    f = {"color": color}
    if sprite:
        f["sprite"] = sprite
    return obj(name, [rect(pos, size, **kw), comp("Image", **f)] + (extra or []), children)


def push(name, caption, pos, calls, size=(120, 36), font=14, color=BUTTON, children=None, extra=None, **kw):
    return obj(name, [rect(pos, size, **kw), comp("Image", color=color), comp("Button", onClick=calls)] + (extra or []),
               [label("Text", caption, size=size, font=font)] + (children or []))


def slider(path, name, pos, size):
    p = path + "/" + name + "/"
    return obj(name, [rect(pos, size),
                      comp("Slider", minValue=0, maxValue=1, value=0, fillRect=ref(p + "Fill Area/Fill"),
                           handleRect=ref(p + "Handle Slide Area/Handle"),
                           targetGraphic=ref(p + "Handle Slide Area/Handle")),
                      comp("Data_audio_slider", slider=ref(path + "/" + name), asource=ref(path + "/LogSource"))], [
        panel("Background", color=[1, 1, 1, 0.15], stretch=True),
        obj("Fill Area", [rect(stretch=True)], [panel("Fill", color=GREEN, stretch=True)]),
        obj("Handle Slide Area", [rect(stretch=True)], [panel("Handle", (0, 0), (12, size[1] + 8), WHITE)]),
    ])


def file_buttons(path):
    """The twenty file buttons, five to a row; each name ends with its index in parentheses."""
    out = []
    for i in range(20):
        x, y = -140 + 70 * (i % 5), 75 - 52 * (i // 5)
        out.append(push("File (%d)" % i, "-", (x, y), [call(path, "Data_infoTerminal", "DataButtonPress")],
                        size=(60, 42), font=18))
    return out


def file_content(path, files, back_calls, size=(390, 340)):
    """The content view: number, back, previous and next, the log caption and seek bar, the story
    text in a scroll view and the flip-book picture."""
    w, h = size
    top = h / 2
    return [
        push("Back", "<<", (-w / 2 + 34, top - 22), back_calls, size=(56, 30)),
        label("FileLabel", "FILE", (-40, top - 22), (60, 30), 14, DIM, align=5),
        label("Number", "1", (0, top - 22), (40, 30), 20, GREEN),
        push("Prev", "<", (60, top - 22), [call(files, "Data_infoTerminal", "SwitchText", "prev")], size=(40, 30)),
        push("Next", ">", (110, top - 22), [call(files, "Data_infoTerminal", "SwitchText", "next")], size=(40, 30)),
        label("LogCaption", "AUDIO LOG", (0, top - 58), (w - 30, 24), 13, DIM),
        slider(path, "Seek", (0, top - 80), (w - 60, 10)),
        obj("Scroll", [rect((0, -40), (w - 20, h - 120)), comp("Image", color=[0, 0, 0, 0.35]), comp("Mask"),
                       comp("ScrollRect", content=ref(path + "/Scroll/Content"), viewport=ref(path + "/Scroll"),
                            horizontal=False, vertical=True)], [
            obj("Content", [rect((0, 0), (w - 20, 640), anchor=(0.5, 1), pivot=(0.5, 1))], [
                obj("Story", [rect((0, -8), (w - 44, 620), anchor=(0.5, 1), pivot=(0.5, 1)),
                              comp("Text", text="", fontSize=15, alignment=0, color=WHITE, raycastTarget=False)]),
            ]),
        ]),
        obj("Picture", [rect((0, -40), (220, 220)), comp("Image", enabled=False, color=WHITE, raycastTarget=False)]),
        obj("LogSource", [comp("AudioSource", playOnAwake=False)]),
        obj("ClickSource", [comp("AudioSource", playOnAwake=False, clip="sounds/ui_click", volume=0.6)]),
    ]


def browser_fields(path, content, overlay=None, menu_cam=None):
    f = dict(
        story_uiText=ref(content + "/Scroll/Content/Story"), textRect=ref(content + "/Scroll/Content/Story"),
        ContentRect=ref(content + "/Scroll/Content"), regFont="Arial", regFontSize=15, asciiFont=MONO, asciiFontSize=8,
        imageComp=ref(content + "/Picture"), fileNumber_text=ref(content + "/Number"),
        prevButton=ref(content + "/Prev"), nextButton=ref(content + "/Next"),
        log_data_button_text=ref(content + "/LogCaption"), nextPrevButtonSound=ref(content + "/ClickSource"),
        log_asource=ref(content + "/LogSource"), lock_ascii_textFile="text/lock_ascii")
    if overlay:
        f["infoStation_script"] = ref(overlay)
    if menu_cam:
        f["startMenu_Cam_script"] = ref(menu_cam)
    return f
