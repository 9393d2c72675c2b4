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


def scaled(n, draw16):
    """A 16-pixel drawing enlarged to n pixels (every pixel an n/16 block)."""
    small = draw16()
    if n == 16:
        return small
    img = canvas(n)
    for y in range(n):
        for x in range(n):
            img[y][x] = small[y * 16 // n][x * 16 // n]
    return img


def plus(colour):
    return rect(rect(canvas(16), colour, 7, 2, 9, 14), colour, 2, 7, 14, 9)


def arrow(colour, up):
    img = canvas(16)
    for y in range(2, 14):
        half = (y - 2) // 2 if up else (13 - y) // 2
        for x in range(8 - half - 1, 8 + half + 1):
            img[y][x] = colour
    return img


def sideways(img):
    return [list(row) for row in zip(*img)]


def server(colour):
    img = rect(canvas(16), DARK, 3, 1, 13, 15)
    for y0 in (2, 6, 10):
        rect(img, colour, 4, y0, 12, y0 + 3)
        rect(img, GREEN, 10, y0 + 1, 11, y0 + 2)
    return img


def link(colour):
    img = rect(canvas(16), colour, 1, 6, 7, 10)
    rect(img, WHITE, 2, 7, 6, 9)
    rect(img, colour, 9, 6, 15, 10)
    rect(img, WHITE, 10, 7, 14, 9)
    return rect(img, colour, 5, 7, 11, 9)


def network(colour):
    img = rect(canvas(16), DARK, 1, 3, 15, 10)
    rect(img, colour, 2, 4, 14, 9)
    rect(img, DARK, 7, 10, 9, 13)
    return rect(img, DARK, 3, 13, 13, 15)


def command(colour, strokes):
    """A command's state: a lamp of the state's colour with the state's sign
    drawn in white strokes (segments on a 48-pixel grid, 6 pixels wide), large
    enough to read at a glance."""
    img = circle(canvas(48), colour, 0.48)
    for y in range(48):
        for x in range(48):
            for (x0, y0), (x1, y1) in strokes:
                dx, dy = x1 - x0, y1 - y0
                t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
                if (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= 9:
                    img[y][x] = WHITE
                    break
    return img


# The white signs of the command states.
SIGN_NONE = [((14, 24), (34, 24))]                                   # a dash: never run
SIGN_READY = [((13, 25), (20, 32)), ((20, 32), (35, 16))]            # a tick
SIGN_ERRORS = [((15, 15), (33, 33)), ((33, 15), (15, 33))]           # a cross
SIGN_RUNNING = [((18, 14), (18, 34)), ((18, 14), (33, 24)), ((18, 34), (33, 24)),
                ((21, 19), (21, 29)), ((24, 21), (24, 27)), ((27, 22), (27, 26))]  # a play sign
SIGN_PAUSED = [((19, 14), (19, 34)), ((29, 14), (29, 34))]           # two bars
SIGN_PENDING = [((24, 12), (24, 25)), ((24, 25), (33, 25))]          # a clock's hands
SIGN_WARNING = [((24, 11), (24, 27)), ((24, 35), (24, 35))]          # an exclamation mark


def question(colour):
    img = circle(canvas(16), colour)
    rect(img, WHITE, 6, 3, 10, 5)
    rect(img, WHITE, 9, 5, 11, 8)
    rect(img, WHITE, 7, 8, 9, 10)
    return rect(img, WHITE, 7, 11, 9, 13)


def gear(colour):
    img = circle(canvas(16), colour, 0.4)
    for x0, y0 in ((7, 0), (7, 13), (0, 7), (13, 7)):
        rect(img, colour, x0, y0, x0 + 3, y0 + 3)
    return circle(img, WHITE, 0.15)


def tasks(colour):
    img = canvas(16)
    for y0 in (2, 7, 12):
        rect(img, colour, 1, y0, 4, y0 + 3)
        rect(img, DARK, 6, y0 + 1, 15, y0 + 2)
    return img


def chart(colour):
    return rect(bars(colour), DARK, 0, 15, 16, 16)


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
    "file_16px.png": lambda: page(BLUE),
    "dir_16px.png": lambda: folder(BLUE),
    "action_folder_16px.png": lambda: folder(ORANGE),
    "import_16px.png": lambda: page(GREEN),
    "find_text_16px.png": lambda: page(PURPLE, BLUE),
    # the kinds of the rule editors
    "find_name_16px.png": lambda: rect(page(None), BLUE, 5, 4, 11, 6),
    "extension_16px.png": lambda: page(None, ORANGE),
    "file_all_16px.png": lambda: rect(page(BLUE, BLUE), GREEN, 9, 1, 14, 6),
    "name_16px.png": lambda: rect(page(None), BLUE, 5, 4, 11, 6),
    "find_bin_16px.png": lambda: page(DARK, ORANGE),
    "length_16px.png": lambda: rect(rect(canvas(16), TEAL, 1, 7, 15, 9), TEAL, 1, 4, 3, 12),
    "depth_16px.png": lambda: rect(rect(rect(canvas(16), TEAL, 2, 2, 6, 5), TEAL, 6, 7, 10, 10), TEAL, 10, 12, 14, 15),
    "next_16px.png": lambda: triangle(canvas(16), BLUE),
    "gau_16px.png": lambda: arrow(BLUE, True),
    "profile_16px.png": lambda: rect(rect(canvas(16), PURPLE, 2, 2, 14, 14), WHITE, 4, 5, 12, 7),
    "search_16px.png": lambda: rect(circle(canvas(16), GREEN, 0.3), GREEN, 10, 10, 15, 15),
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
    # the client's shell: states, tray, commands
    "idle_16px.png": lambda: circle(canvas(16), GREY),
    "led_blue_16px.png": lambda: circle(canvas(16), BLUE, 0.3),
    "led_orange_16px.png": lambda: circle(canvas(16), ORANGE, 0.3),
    "tray_idle_16px.png": lambda: rect(harbrook(16), GREY, 10, 10, 16, 16),
    "tray_warning_16px.png": lambda: rect(harbrook(16), ORANGE, 10, 10, 16, 16),
    "tray_error_16px.png": lambda: rect(harbrook(16), RED, 10, 10, 16, 16),
    "harbrook_64px.png": lambda: harbrook(64),
    "command_48px.png": lambda: command(GREY, SIGN_NONE),
    "command_ready_48px.png": lambda: command(GREEN, SIGN_READY),
    "command_errors_48px.png": lambda: command(RED, SIGN_ERRORS),
    "command_running_48px.png": lambda: command(BLUE, SIGN_RUNNING),
    "command_paused_48px.png": lambda: command(GREY, SIGN_PAUSED),
    "command_pending_48px.png": lambda: command(YELLOW, SIGN_PENDING),
    "command_warning_48px.png": lambda: command(ORANGE, SIGN_WARNING),
    "file_ready_16px.png": lambda: page(GREEN, GREEN),
    "file_delete_16px.png": lambda: cross(page(None), RED),
    "file_move_16px.png": lambda: triangle(page(None), BLUE),
    # menus and buttons
    "add_16px.png": lambda: plus(GREEN),
    "plus_16px.png": lambda: plus(GREEN),
    "minus_16px.png": lambda: rect(canvas(16), GREY, 2, 7, 14, 9),
    "move_up_16px.png": lambda: arrow(BLUE, True),
    "move_down_16px.png": lambda: arrow(BLUE, False),
    "play_16px.png": lambda: triangle(canvas(16), GREEN),
    "pause_16px.png": lambda: rect(rect(canvas(16), BLUE, 3, 3, 7, 13), BLUE, 9, 3, 13, 13),
    "stop_16px.png": lambda: rect(canvas(16), RED, 3, 3, 13, 13),
    "ok_16px.png": lambda: mark(circle(canvas(16), GREEN), WHITE),
    "next_16px.png": lambda: triangle(canvas(16), BLUE),
    "clear_16px.png": lambda: cross(circle(canvas(16), GREY), WHITE),
    "priority_low_16px.png": lambda: arrow(GREEN, False),
    "priority_normal_16px.png": lambda: rect(canvas(16), BLUE, 2, 6, 14, 10),
    "priority_high_16px.png": lambda: arrow(RED, True),
    "signatures_16px.png": lambda: rect(page(PURPLE), GREEN, 6, 3, 10, 7),
    "action_16px.png": lambda: triangle(canvas(16), ORANGE),
    "chart_16px.png": lambda: chart(BLUE),
    "database_16px.png": lambda: rect(circle(canvas(16), TEAL, 0.3), TEAL, 3, 5, 13, 14),
    "layouts_16px.png": lambda: rect(rect(canvas(16), GREY, 1, 1, 15, 15), WHITE, 6, 2, 14, 14),
    "error_log_16px.png": lambda: rect(page(None), RED, 5, 4, 11, 6),
    "advanced_options_16px.png": lambda: gear(GREY),
    "disk_smart_16px.png": lambda: mark(disk(GREY), GREEN),
    "web_16px.png": lambda: rect(rect(circle(canvas(16), BLUE), WHITE, 1, 7, 15, 8), WHITE, 7, 1, 8, 15),
    "display_16px.png": lambda: rect(rect(canvas(16), DARK, 1, 2, 15, 12), BLUE, 2, 3, 14, 11),
    "link_16px.png": lambda: link(BLUE),
    "menu_down_12px.png": lambda: arrow(DARK, False),
    "disk_activity_16px.png": lambda: bars(ORANGE),
    "disk_iops_16px.png": lambda: bars(PURPLE),
    "disk_transfer_16px.png": lambda: bars(TEAL),
    "pjobs_active_14px.png": lambda: circle(circle(canvas(16), GREEN), WHITE, 0.35),
    "sync_16px.png": lambda: rect(arrow(GREEN, True), GREEN, 2, 13, 14, 15),
    "synchronize_16px.png": lambda: rect(arrow(BLUE, True), BLUE, 2, 13, 14, 15),
    "rtsync_16px.png": lambda: rect(arrow(ORANGE, True), ORANGE, 2, 13, 14, 15),
    "scopy_16px.png": lambda: rect(page(TEAL, TEAL), ORANGE, 9, 1, 14, 6),
    "ssync_16px.png": lambda: rect(page(BLUE, BLUE), ORANGE, 9, 1, 14, 6),
    "search_files_16px.png": lambda: rect(circle(canvas(16), BLUE, 0.3), BLUE, 10, 10, 15, 15),
    "analyze_16px.png": lambda: disk(BLUE),
    "classify_16px.png": lambda: folder(GREEN),
    "attributes_16px.png": lambda: page(PURPLE, PURPLE),
    "organize_16px.png": lambda: folder(ORANGE),
    "monitor_16px.png": lambda: rect(rect(canvas(16), DARK, 1, 2, 15, 12), GREEN, 2, 3, 14, 11),
    "fim_16px.png": lambda: rect(circle(canvas(16), ORANGE, 0.3), ORANGE, 3, 8, 13, 15),
    "gzip_file_16px.png": lambda: rect(page(GREY), DARK, 7, 2, 9, 14),
    "gzip_folder_16px.png": lambda: rect(folder(YELLOW), DARK, 7, 5, 9, 14),
    # the operation dialogs: page lists of the options dialogs
    "options_32px.png": lambda: scaled(32, lambda: rect(rect(canvas(16), GREY, 2, 3, 14, 5), GREY, 2, 10, 14, 12)),
    "advanced_options_32px.png": lambda: scaled(32, lambda: gear(GREY)),
    "exclude_32px.png": lambda: scaled(32, lambda: cross(folder(YELLOW), RED)),
    "select.png": lambda: scaled(32, lambda: mark(rect(canvas(16), BLUE, 1, 1, 15, 15), WHITE)),
    "action.png": lambda: scaled(32, lambda: triangle(canvas(16), ORANGE)),
    "time_before_16px.png": lambda: rect(circle(circle(canvas(16), DARK), WHITE, 0.35), DARK, 4, 7, 8, 9),
    "hard_link_16px.png": lambda: link(DARK),
    "gzip_move_16px.png": lambda: triangle(rect(page(GREY), DARK, 7, 2, 9, 14), BLUE),
    "show_more.png": lambda: arrow(BLUE, False),
    "menu_down_16px.png": lambda: arrow(DARK, False),
    "email_16px.png": lambda: rect(rect(canvas(16), BLUE, 1, 3, 15, 13), WHITE, 2, 4, 14, 6),
    "bar_16px.png": lambda: rect(rect(canvas(16), DARK, 1, 2, 15, 14), GREEN, 3, 5, 7, 7),
    "app_16px.png": lambda: rect(rect(canvas(16), TEAL, 2, 2, 14, 14), WHITE, 4, 4, 12, 6),
    "status_idle_16px.png": lambda: circle(canvas(16), GREY, 0.35),
    "led_orange_16px.png": lambda: circle(canvas(16), ORANGE, 0.3),
    # the toolbar: large (layout 0) and small sets
    "connect_16px.png": lambda: link(GREEN),
    "connect_32px.png": lambda: scaled(32, lambda: link(GREEN)),
    "connect_48px.png": lambda: scaled(48, lambda: link(GREEN)),
    "server_16px.png": lambda: server(GREY),
    "server_32px.png": lambda: scaled(32, lambda: server(GREY)),
    "network_drive_16px.png": lambda: network(BLUE),
    "network_drive_32px.png": lambda: scaled(32, lambda: network(BLUE)),
    "add_dir.png": lambda: scaled(32, lambda: plus(GREEN)),
    "add_dir_16px.png": lambda: plus(GREEN),
    "del_dir.png": lambda: scaled(32, lambda: cross(canvas(16), RED)),
    "del_dir_16px.png": lambda: cross(canvas(16), RED),
    "profiles_16px.png": lambda: triangle(circle(canvas(16), PURPLE), WHITE),
    "profiles_32px.png": lambda: scaled(32, lambda: triangle(circle(canvas(16), PURPLE), WHITE)),
    "reports_16px.png": lambda: chart(GREEN),
    "reports_32px.png": lambda: scaled(32, lambda: chart(GREEN)),
    "pjobs_32px.png": lambda: scaled(32, lambda: circle(circle(canvas(16), DARK), WHITE, 0.35)),
    "tasks.png": lambda: scaled(32, lambda: tasks(BLUE)),
    "tasks_16px.png": lambda: tasks(BLUE),
    "options.png": lambda: scaled(32, lambda: gear(GREY)),
    "help_16px.png": lambda: question(BLUE),
    "help_32px.png": lambda: scaled(32, lambda: question(BLUE)),
    # the result windows: toolbars, set rows, actions
    "play.png": lambda: scaled(32, lambda: triangle(canvas(16), GREEN)),
    "floppy_disk.png": lambda: scaled(32, lambda: rect(rect(canvas(16), BLUE, 1, 1, 15, 15), WHITE, 4, 2, 12, 7)),
    "profile_32px.png": lambda: scaled(32, lambda: rect(page(BLUE), BLUE, 5, 4, 11, 6)),
    "close.png": lambda: scaled(32, lambda: cross(canvas(16), RED)),
    "search_files.png": lambda: scaled(32, lambda: rect(circle(canvas(16), BLUE, 0.3), BLUE, 10, 10, 15, 15)),
    "chart_32px.png": lambda: scaled(32, lambda: chart(BLUE)),
    "database_32px.png": lambda: scaled(32, lambda: rect(circle(canvas(16), TEAL, 0.3), TEAL, 3, 5, 13, 14)),
    "dupset_16px.png": lambda: rect(rect(page(GREY), DARK, 0, 0, 2, 10), WHITE, 0, 0, 1, 9),
    "dupset_sel_16px.png": lambda: mark(rect(rect(page(GREY), DARK, 0, 0, 2, 10), WHITE, 0, 0, 1, 9), GREEN),
    "lock_16px.png": lambda: rect(circle(canvas(16), ORANGE, 0.3), ORANGE, 3, 8, 13, 15),
    "arrow_down_16px.png": lambda: arrow(BLUE, False),
    "arrow_up_16px.png": lambda: arrow(BLUE, True),
    "year_16px.png": lambda: rect(rect(canvas(16), BLUE, 2, 2, 14, 14), WHITE, 3, 6, 13, 13),
    "file_diff_16px.png": lambda: rect(page(ORANGE), DARK, 5, 4, 11, 5),
    "file_compare_32px.png": lambda: scaled(32, lambda: rect(page(ORANGE), DARK, 5, 4, 11, 5)),
    "exclude_16px.png": lambda: cross(folder(YELLOW), RED),
    "system_16px.png": lambda: rect(rect(canvas(16), DARK, 1, 2, 15, 12), BLUE, 2, 3, 14, 11),
    "folder_up_16px.png": lambda: arrow(ORANGE, True),
    "go_up.png": lambda: scaled(32, lambda: arrow(ORANGE, True)),
    "top_files_16px.png": lambda: bars(ORANGE),
    "top_dirs_16px.png": lambda: rect(folder(YELLOW), ORANGE, 9, 8, 14, 13),
    "history_16px.png": lambda: rect(circle(circle(canvas(16), BLUE), WHITE, 0.35), BLUE, 7, 4, 9, 8),
    "reset_16px.png": lambda: cross(rect(canvas(16), GREY, 1, 1, 15, 15), WHITE),
    "gar_16px.png": lambda: sideways(arrow(GREEN, False)),
    "gal_16px.png": lambda: sideways(arrow(BLUE, True)),
    "folder_sp_16px.png": lambda: rect(folder(YELLOW), GREEN, 10, 9, 15, 14),
    "gzip_copy_16px.png": lambda: rect(rect(page(GREY), DARK, 7, 2, 9, 14), GREEN, 10, 10, 15, 15),
    "link_up_16px.png": lambda: arrow(BLUE, True),
    "link_down_16px.png": lambda: arrow(BLUE, False),
    # Program options pages and the file tools.
    "email_32px.png": lambda: scaled(32, lambda: triangle(rect(canvas(16), ORANGE, 1, 3, 15, 13), WHITE, False)),
    "keyboard_16px.png": lambda: rect(rect(canvas(16), DARK, 1, 4, 15, 12), WHITE, 3, 6, 13, 10),
    "keyboard_32px.png": lambda: scaled(32, lambda: rect(rect(canvas(16), DARK, 1, 4, 15, 12), WHITE, 3, 6, 13, 10)),
    "display_32px.png": lambda: scaled(32, lambda: rect(rect(canvas(16), DARK, 1, 2, 15, 12), BLUE, 2, 3, 14, 11)),
    "proxy_32px.png": lambda: scaled(32, lambda: network(PURPLE)),
    "user_32px.png": lambda: scaled(32, lambda: rect(circle(canvas(16), BLUE, 0.2), BLUE, 3, 10, 13, 15)),
    "add_blue_16px.png": lambda: plus(BLUE),
    "move_up2_16px.png": lambda: arrow(BLUE, True),
    "move_down2_16px.png": lambda: arrow(BLUE, False),
    "move_to_start_16px.png": lambda: rect(arrow(GREY, True), GREY, 2, 1, 14, 3),
    "move_to_end_16px.png": lambda: rect(arrow(GREY, False), GREY, 2, 13, 14, 15),
    "seek_16px.png": lambda: rect(circle(canvas(16), BLUE, 0.3), WHITE, 7, 4, 9, 12),
    "status_idle_16px.png": lambda: circle(canvas(16), GREY),
    "attr_16px.png": lambda: rect(page(None), BLUE, 5, 5, 11, 7),
    "home_16px.png": lambda: rect(triangle(canvas(16), ORANGE), ORANGE, 4, 8, 12, 15),
    "cdrom_disk_16px.png": lambda: circle(circle(canvas(16), GREY), WHITE, 0.15),
    "disk_space_16px.png": lambda: bars(TEAL),
    "find_length_16px.png": lambda: rect(rect(canvas(16), DARK, 1, 7, 15, 9), DARK, 1, 4, 3, 12),
    # the change reports: rising and falling arrows by how much, no change,
    # and what went missing
    "bau_16px.png": lambda: arrow(BLUE, True),
    "yau_16px.png": lambda: arrow(ORANGE, True),
    "rau_16px.png": lambda: arrow(RED, True),
    "gad_16px.png": lambda: arrow(GREEN, False),
    "yad_16px.png": lambda: arrow(ORANGE, False),
    "rad_16px.png": lambda: arrow(RED, False),
    "bad_16px.png": lambda: arrow(BLUE, False),
    "grnc_16px.png": lambda: rect(canvas(16), GREEN, 3, 6, 13, 10),
    "no_dir_16px.png": lambda: cross(folder(YELLOW), RED),
    "no_file_16px.png": lambda: cross(page(None), RED),
    "copy_16px.png": lambda: rect(rect(page(None), DARK, 0, 4, 9, 15), WHITE, 1, 5, 8, 14),
    "filter_16px.png": lambda: triangle(canvas(16), BLUE, False),
    "pdf_16px.png": lambda: page(RED, RED),
    # the slide show and the change monitor window
    "bal_16px.png": lambda: sideways(arrow(BLUE, True)),
    "blue_right_16px.png": lambda: sideways(arrow(BLUE, False)),
    "reset.png": lambda: scaled(32, lambda: cross(rect(canvas(16), GREY, 1, 1, 15, 15), WHITE)),
    "slides_32px.png": lambda: scaled(32, lambda: rect(rect(canvas(16), DARK, 1, 2, 15, 13), BLUE, 2, 3, 14, 12)),
    "history_32px.png": lambda: scaled(32, lambda: rect(circle(circle(canvas(16), BLUE), WHITE, 0.35), BLUE, 7, 4, 9, 8)),
    "hide.png": lambda: scaled(32, lambda: rect(rect(canvas(16), GREY, 1, 2, 15, 14), WHITE, 3, 10, 13, 12)),
    "perf_16px.png": lambda: bars(GREEN),
    # the result windows' file operations
    "file_copy.png": lambda: scaled(32, lambda: page(TEAL, TEAL)),
    "file_move.png": lambda: scaled(32, lambda: triangle(page(None), BLUE)),
    "file_delete.png": lambda: scaled(32, lambda: cross(page(None), RED)),
    "analyze.png": lambda: scaled(32, lambda: disk(BLUE)),
    "classify.png": lambda: scaled(32, lambda: folder(GREEN)),
    "duplicates.png": lambda: scaled(32, lambda: rect(rect(page(BLUE), DARK, 0, 0, 2, 10), WHITE, 0, 0, 1, 9)),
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
