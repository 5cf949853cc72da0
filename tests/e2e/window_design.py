#!/usr/bin/env python3
"""Prints the window's design, as Unit1.ui gives it, as shell assignments
for the end-to-end tests: the designed outer geometry, the caption, the
hint, and the places of the controls below the text area.

Usage: window_design.py UNIT1-UI
"""

import shlex
import sys
import xml.etree.ElementTree as ElementTree


def main():
    design = ElementTree.parse(sys.argv[1])
    widgets = {widget.get("name"): widget for widget in design.iter("widget")}

    def rect(widget, name="geometry"):
        found = widgets[widget].find(f"property[@name='{name}']/rect")
        return {field: int(found.find(field).text) for field in ("x", "y", "width", "height")}

    def text(widget, name):
        return widgets[widget].find(f"property[@name='{name}']/string").text

    frame = rect("TForm1", "designedFrameGeometry")
    button = rect("Button")
    values = {
        "designed_outer_x": frame["x"],
        "designed_outer_y": frame["y"],
        "designed_outer_width": frame["width"],
        "designed_outer_height": frame["height"],
        "caption": text("TForm1", "windowTitle"),
        "hint_text": text("Memo", "plainText"),
        "button_left": button["x"],
        "button_width": button["width"],
        "button_height": button["height"],
        "eng_rus_left": rect("ENGRUS")["x"],
        "rus_eng_left": rect("RUSENG")["x"],
        "all_left": rect("All")["x"],
        "toggle_height": rect("ENGRUS")["height"],
    }
    for name, value in values.items():
        print(f"{name}={shlex.quote(str(value))}")


main()
