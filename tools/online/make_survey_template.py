#!/usr/bin/env python3
"""Writes assets/templates/surveyStation.json: the survey of an info station as the terminal
overlay's tab 1 shows it (placed under its "SurveySection"): an introduction with a begin
button, then the question, two answer buttons, the share bar with both shares, and a status line.
Laid out for the overlay's 818 by 460 canvas, filling a 390 by 340 window at the parent's centre.

Run from anywhere: python3 tools/online/make_survey_template.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from scene_json import call, comp, obj, rect, ref  # noqa: E402

OUT = os.path.join(HERE, "..", "..", "assets", "templates", "surveyStation.json")
CYAN = [0.55, 1, 0.9, 1]
DIM = [0.55, 1, 0.9, 0.6]
PANEL = [0.02, 0.12, 0.13, 1]
BUTTON = [0.05, 0.28, 0.3, 0.95]
BAR_BACK = [0.9, 0.45, 0.2, 0.9]  # answer 2's share shows where the bar is not
BAR = [0.35, 0.95, 0.85, 1]


def text(name, s, pos, size, font, color=CYAN, align=4):
    return obj(name, [rect(pos, size), comp("Text", text=s, fontSize=font, alignment=align, color=color,
                                            raycastTarget=False, font="DejaVu Sans Mono")])


def button(name, label_name, label, pos, size, calls):
    return obj(name, [rect(pos, size), comp("Image", color=BUTTON), comp("Button", onClick=calls)],
               [obj(label_name, [rect(stretch=True),
                                 comp("Text", text=label, fontSize=15, alignment=4, color=[1, 1, 1, 1],
                                      raycastTarget=False, font="DejaVu Sans Mono")])])


def survey():
    intro = obj("Intro", [rect((0, 0), (380, 330))], [
        obj("Panel", [rect(stretch=True), comp("Image", color=PANEL)]),
        text("Header", "EMPLOYEE SURVEY", (0, 120), (350, 30), 20),
        text("Body", "THE COMMUNITY IS ASKED\nONE QUESTION AT EVERY STATION.\n\n"
                     "ANSWER IT TO EARN\nONE UPGRADE POINT AND SEE\nHOW THE OTHERS CHOSE.",
             (0, 20), (350, 140), 14, DIM),
        button("Begin", "Label", "BEGIN SURVEY", (0, -100), (220, 40), [call(".", "Survey_Questions", "ShowSurvey")]),
    ])
    content = obj("Content", [rect((0, 0), (380, 330))], [
        obj("Panel", [rect(stretch=True), comp("Image", color=PANEL)]),
        text("Question", "LOADING QUESTION...", (0, 110), (350, 80), 16),
        button("Answer1", "Text", "--", (0, 40), (320, 40), [call(".", "Survey_Questions", "Answer_Button_Press", 1)]),
        button("Answer2", "Text", "--", (0, -10), (320, 40), [call(".", "Survey_Questions", "Answer_Button_Press", 2)]),
        obj("BarBack", [rect((0, -65), (320, 16)), comp("Image", color=BAR_BACK, raycastTarget=False)]),
        obj("Bar", [rect((0, -65), (320, 16)),
                    comp("Image", color=BAR, type=3, fillMethod=0, fillOrigin=0, fillAmount=0.5, raycastTarget=False)]),
        text("Percent1", "", (-130, -92), (80, 24), 16, BAR, 3),
        text("Percent2", "", (130, -92), (80, 24), 16, BAR_BACK, 5),
    ])
    status = text("Status", "", (0, -140), (360, 24), 11, DIM)
    fields = {
        "q_ui": ref("./Content/Question"), "a1_ui": ref("./Content/Answer1/Text"), "a2_ui": ref("./Content/Answer2/Text"),
        "a1_percent_text": ref("./Content/Percent1"), "a2_percent_text": ref("./Content/Percent2"),
        "onlineStatus_text": ref("./Status"), "survey_percent_image": ref("./Content/Bar"),
        "a1_button": ref("./Content/Answer1"), "a2_button": ref("./Content/Answer2"),
        "intro_msg_group": ref("./Intro"), "survey_content_group": ref("./Content"),
    }
    # The group hides the survey until the overlay's survey tab opens (over the grid it stays hidden).
    return obj("surveyStation", [rect(stretch=True), comp("CanvasGroup"), comp("Survey_Questions", **fields)],
               [intro, content, status])


def main():
    with open(OUT, "w") as f:
        json.dump(survey(), f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
