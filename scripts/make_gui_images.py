#!/usr/bin/env python3
"""Draws the desktop client's images (data/gui/images/*.png) and writes the
resource list data/gui/images.qrc that puts them under ":/images/".

The same plain shapes in flat colours as the web interface's icons (their
drawing helpers are shared from make_web_images.py). Run it again after
changing a shape: python3 scripts/make_gui_images.py data/gui
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_web_images import (BLUE, GREEN, GREY, ORANGE, PURPLE, RED, WHITE, YELLOW,  # noqa: E402
                             canvas, circle, cross, harbrook, mark, png, rect, triangle)

DARK = (60, 60, 60, 255)
TEAL = (30, 150, 140, 255)


def page(colour, band=None):
    """A sheet of paper with a coloured band: the file-type images."""
    img = rect(canvas(16), DARK, 3, 1, 13, 15)
    rect(img, WHITE, 4, 2, 12, 14)
    if band:
        rect(img, band, 4, 9, 12, 13)
    return img


def folder(colour):
    img = rect(canvas(16), colour, 1, 4, 7, 6)
    return rect(img, colour, 1, 5, 15, 14)


def disk(colour):
    img = rect(canvas(16), DARK, 1, 5, 15, 12)
    rect(img, colour, 2, 6, 14, 11)
    return rect(img, GREEN, 11, 8, 13, 10)


def bars(colour):
    img = canvas(16)
    for i, h in enumerate((6, 10, 13)):
        rect(img, colour, 2 + i * 5, 15 - h, 5 + i * 5, 15)
    return img


IMAGES = {
    # product
    "harbrook_16px.png": lambda: harbrook(16),
    "harbrook_32px.png": lambda: harbrook(32),
    # states and messages
    "error_16px.png": lambda: cross(circle(canvas(16), RED), WHITE),
    "errors_16px.png": lambda: cross(rect(canvas(16), RED, 1, 1, 15, 15), WHITE),
    "ready_16px.png": lambda: mark(circle(canvas(16), GREEN), WHITE),
    "warning_16px.png": lambda: triangle(canvas(16), ORANGE, False),
    "ask_16px.png": lambda: circle(canvas(16), PURPLE),
    "filter_all_16px.png": lambda: triangle(canvas(16), BLUE, False),
    # buttons
    "floppy_disk_16px.png": lambda: rect(rect(canvas(16), BLUE, 1, 1, 15, 15), WHITE, 4, 2, 12, 7),
    "print_16px.png": lambda: rect(rect(canvas(16), GREY, 1, 6, 15, 12), WHITE, 4, 2, 12, 7),
    "dup_files_16px.png": lambda: rect(rect(page(BLUE), DARK, 0, 0, 2, 10), WHITE, 0, 0, 1, 9),
    "close_16px.png": lambda: cross(canvas(16), RED),
    "image_16px.png": lambda: rect(rect(canvas(16), BLUE, 1, 2, 15, 14), GREEN, 2, 9, 14, 13),
    "preview_16px.png": lambda: triangle(canvas(16), GREEN),
    "pause.png": lambda: rect(rect(canvas(16), BLUE, 3, 3, 7, 13), BLUE, 9, 3, 13, 13),
    "stop.png": lambda: rect(canvas(16), RED, 3, 3, 13, 13),
    "options_16px.png": lambda: rect(rect(canvas(16), GREY, 2, 3, 14, 5), GREY, 2, 10, 14, 12),
    # report and image formats
    "file_html_16px.png": lambda: page(ORANGE),
    "file_pdf_16px.png": lambda: page(RED),
    "file_excel_16px.png": lambda: page(GREEN),
    "file_text_16px.png": lambda: page(GREY),
    "file_json_16px.png": lambda: page(PURPLE),
    "file_csv_16px.png": lambda: page(TEAL),
    "file_xml_16px.png": lambda: page(YELLOW),
    "file_jpg_16px.png": lambda: page(BLUE),
    "file_png_16px.png": lambda: page(BLUE, GREEN),
    # status rows of the engines
    "file_attr_16px.png": lambda: page(None),
    "file_action_16px.png": lambda: page(ORANGE, ORANGE),
    "file_process_16px.png": lambda: page(GREEN, GREEN),
    "file_sync_16px.png": lambda: page(BLUE, BLUE),
    "file_copy_16px.png": lambda: page(TEAL, TEAL),
    "file_sig_16px.png": lambda: page(PURPLE, PURPLE),
    "file_pending_16px.png": lambda: page(YELLOW, YELLOW),
    "file_minus_16px.png": lambda: page(RED, RED),
    "file_inf_16px.png": lambda: page(GREY, GREY),
    "file_idle_16px.png": lambda: page(GREY, WHITE),
    "hard_disk_16px.png": lambda: disk(GREY),
    "hard_disk_idle_16px.png": lambda: disk(WHITE),
    "ram_disk_16px.png": lambda: disk(GREEN),
    "folder_16px.png": lambda: folder(YELLOW),
    "time_16px.png": lambda: circle(circle(canvas(16), DARK), WHITE, 0.35),
    "date_16px.png": lambda: rect(rect(canvas(16), RED, 2, 2, 14, 14), WHITE, 3, 6, 13, 13),
    "plugin_16px.png": lambda: rect(rect(canvas(16), TEAL, 3, 5, 13, 14), TEAL, 5, 1, 11, 5),
    "lock_center_16px.png": lambda: rect(circle(canvas(16), ORANGE, 0.3), ORANGE, 3, 8, 13, 15),
    "video_16px.png": lambda: triangle(rect(canvas(16), DARK, 1, 2, 15, 14), WHITE),
    "music_16px.png": lambda: circle(rect(canvas(16), PURPLE, 9, 2, 11, 12), PURPLE, 0.2),
    "user_16px.png": lambda: rect(circle(canvas(16), BLUE, 0.2), BLUE, 3, 10, 13, 15),
    "size_16px.png": lambda: bars(BLUE),
    "select_16px.png": lambda: mark(rect(canvas(16), BLUE, 1, 1, 15, 15), WHITE),
    "performance_16px.png": lambda: bars(GREEN),
    "duplicates_16px.png": lambda: rect(rect(page(BLUE), DARK, 0, 0, 2, 10), WHITE, 0, 0, 1, 9),
}


def main(directory):
    images = os.path.join(directory, "images")
    os.makedirs(images, exist_ok=True)
    for name, draw in IMAGES.items():
        img = draw()
        with open(os.path.join(images, name), "wb") as out:
            out.write(png(len(img), len(img), img))
    with open(os.path.join(directory, "images.qrc"), "w") as out:
        out.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/images\">\n")
        for name in sorted(IMAGES):
            out.write(f"  <file alias=\"{name}\">images/{name}</file>\n")
        out.write("</qresource>\n</RCC>\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/gui")
