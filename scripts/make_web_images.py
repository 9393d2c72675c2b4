#!/usr/bin/env python3
"""Draws the web interface's icons (data/web/*.png, *.gif, favicon.ico).

Plain shapes in flat colours, written with the standard library only (PNG
through zlib, GIF with an uncompressed LZW stream). Run it again after
changing a shape: python3 scripts/make_web_images.py data/web
"""
import math
import os
import struct
import sys
import zlib

TRANSPARENT = (0, 0, 0, 0)


def png(width, height, pixels):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def gif(width, height, pixels):
    palette = [TRANSPARENT]
    index = []
    for row in pixels:
        for p in row:
            key = p if p[3] >= 128 else TRANSPARENT
            if key not in palette:
                palette.append(key)
            index.append(palette.index(key))
    bits = max(3, math.ceil(math.log2(max(len(palette), 2))))
    size = 1 << bits
    table = b"".join(bytes(p[:3]) for p in palette) + b"\x00\x00\x00" * (size - len(palette))
    clear, end = 1 << bits, (1 << bits) + 1
    width_bits = bits + 1
    codes = []
    run = size - 3  # codes a clear allows before the decoder widens its codes
    for start in range(0, len(index), run):
        codes.append(clear)
        codes.extend(index[start:start + run])
    codes.append(end)
    stream, acc, nbits = bytearray(), 0, 0
    for code in codes:
        acc |= code << nbits
        nbits += width_bits
        while nbits >= 8:
            stream.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
    if nbits:
        stream.append(acc & 0xFF)
    blocks = b"".join(bytes([len(stream[i:i + 255])]) + bytes(stream[i:i + 255]) for i in range(0, len(stream), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | (bits - 1), 0, 0) + table +
            b"\x21\xf9\x04\x01\x00\x00\x00\x00" + b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) +
            bytes([bits]) + blocks + b"\x00\x3b")


def canvas(size):
    return [[TRANSPARENT] * size for _ in range(size)]


def circle(img, colour, radius_part=0.45):
    n = len(img)
    c = (n - 1) / 2
    for y in range(n):
        for x in range(n):
            if (x - c) ** 2 + (y - c) ** 2 <= (n * radius_part) ** 2:
                img[y][x] = colour
    return img


def rect(img, colour, x0, y0, x1, y1):
    for y in range(y0, y1):
        for x in range(x0, x1):
            img[y][x] = colour
    return img


def triangle(img, colour, pointing_right=True):
    n = len(img)
    for y in range(n):
        for x in range(n):
            if pointing_right:
                inside = x >= n * 0.2 and abs(y - (n - 1) / 2) <= (n * 0.85 - x) * 0.6 and x <= n * 0.85
            else:
                inside = y >= n * 0.15 and abs(x - (n - 1) / 2) <= (y - n * 0.15) * 0.6 and y <= n * 0.9
            if inside:
                img[y][x] = colour
    return img


def cross(img, colour):
    n = len(img)
    for y in range(n):
        for x in range(n):
            if 2 <= x < n - 2 and (abs(x - y) <= 1 or abs(x - (n - 1 - y)) <= 1):
                img[y][x] = colour
    return img


def mark(img, colour):
    """A light tick inside a circle."""
    n = len(img)
    for x in range(int(n * 0.25), int(n * 0.75)):
        y = int(n * 0.55 + (x - n * 0.25)) if x < n * 0.42 else int(n * 0.72 - (x - n * 0.42) * 1.1)
        for dy in (0, 1):
            if 0 <= y + dy < n:
                img[y + dy][x] = colour
    return img


RED, GREEN, BLUE, GREY = (204, 51, 51, 255), (51, 153, 68, 255), (51, 102, 204, 255), (150, 150, 150, 255)
YELLOW, ORANGE, PURPLE, WHITE = (230, 190, 40, 255), (235, 140, 30, 255), (130, 80, 170, 255), (255, 255, 255, 255)


def harbrook(n):
    img = rect(canvas(n), BLUE, 0, 0, n, n)
    t = max(1, n // 8)
    rect(img, WHITE, n // 4, n // 5, n // 4 + t, n - n // 5)
    rect(img, WHITE, n - n // 4 - t, n // 5, n - n // 4, n - n // 5)
    rect(img, WHITE, n // 4, n // 2 - t // 2, n - n // 4, n // 2 - t // 2 + t)
    return img


ICONS = {
    "error_16px.png": lambda: cross(circle(canvas(16), RED), WHITE),
    "ready_16px.png": lambda: mark(circle(canvas(16), GREEN), WHITE),
    "idle_16px.png": lambda: circle(canvas(16), GREY),
    "active_16px.gif": lambda: circle(canvas(16), BLUE),
    "pending_16px.png": lambda: circle(canvas(16), YELLOW),
    "warning_16px.png": lambda: triangle(canvas(16), ORANGE, False),
    "ask_16px.png": lambda: circle(canvas(16), PURPLE),
    "start_16px.png": lambda: triangle(canvas(16), GREEN),
    "stop_16px.png": lambda: rect(canvas(16), RED, 3, 3, 13, 13),
    "options_16px.png": lambda: rect(rect(canvas(16), GREY, 2, 3, 14, 5), GREY, 2, 10, 14, 12),
    "delete_16px.png": lambda: cross(canvas(16), RED),
    "active_64px.gif": lambda: circle(canvas(64), BLUE),
    "pending_64px.gif": lambda: circle(canvas(64), YELLOW),
    "harbrook_64px.png": lambda: harbrook(64),
    "harbrook_16px.png": lambda: harbrook(16),
    "periodic_jobs_16px.png": lambda: circle(canvas(16), ORANGE),
    "console_16px.png": lambda: rect(canvas(16), GREY, 1, 3, 15, 13),
    "actions_16px.png": lambda: rect(canvas(16), BLUE, 2, 2, 14, 14),
    "login_16px.png": lambda: circle(canvas(16), BLUE, 0.3),
    "ports_16px.png": lambda: rect(canvas(16), GREEN, 2, 5, 14, 11),
    "email_16px.png": lambda: rect(canvas(16), ORANGE, 1, 4, 15, 12),
    "database_16px.png": lambda: rect(canvas(16), PURPLE, 3, 2, 13, 14),
    "bullet_16px.png": lambda: circle(canvas(16), BLUE, 0.2),
    "job_active.gif": lambda: circle(canvas(48), BLUE),
    "job_completed.png": lambda: mark(circle(canvas(48), GREEN), WHITE),
    "folder_16px.png": lambda: rect(rect(canvas(16), ORANGE, 1, 4, 15, 14), ORANGE, 1, 2, 7, 4),
    "file_16px.png": lambda: rect(rect(canvas(16), GREY, 3, 1, 13, 15), WHITE, 5, 3, 11, 13),
    "plugin_16px.png": lambda: rect(rect(canvas(16), PURPLE, 2, 5, 14, 14), PURPLE, 6, 1, 10, 5),
    "save_16px.png": lambda: rect(rect(canvas(16), BLUE, 1, 1, 15, 15), WHITE, 4, 2, 12, 7),
    "details_16px.png": lambda: rect(rect(rect(canvas(16), GREY, 2, 2, 14, 4), GREY, 2, 7, 14, 9), GREY, 2, 12, 14, 14),
    "dupset_16px.png": lambda: rect(rect(canvas(16), GREY, 1, 1, 10, 10), GREY, 6, 6, 15, 15),
    "dupset_sel_16px.png": lambda: rect(rect(canvas(16), RED, 1, 1, 10, 10), RED, 6, 6, 15, 15),
    "dupfile_16px.png": lambda: rect(rect(canvas(16), GREY, 3, 1, 13, 15), BLUE, 5, 5, 11, 11),
    "lock_16px.png": lambda: rect(circle(canvas(16), YELLOW, 0.3), YELLOW, 3, 8, 13, 15),
    # The kinds of file-matching rules.
    "name_16px.png": lambda: rect(rect(canvas(16), BLUE, 2, 3, 14, 5), BLUE, 2, 7, 10, 9),
    "extension_16px.png": lambda: rect(rect(canvas(16), GREY, 3, 1, 13, 15), BLUE, 3, 10, 13, 15),
    "size_16px.png": lambda: rect(rect(rect(canvas(16), GREEN, 1, 10, 5, 15), GREEN, 6, 6, 10, 15), GREEN, 11, 2, 15, 15),
    "attr_16px.png": lambda: rect(rect(canvas(16), ORANGE, 2, 2, 7, 7), ORANGE, 9, 9, 14, 14),
    "user_16px.png": lambda: rect(circle(canvas(16), BLUE, 0.22), BLUE, 3, 10, 13, 15),
    "time_16px.png": lambda: rect(rect(circle(canvas(16), ORANGE), WHITE, 7, 3, 9, 9), WHITE, 7, 7, 12, 9),
    "date_16px.png": lambda: rect(rect(canvas(16), RED, 1, 2, 15, 15), WHITE, 3, 6, 13, 13),
    "text_16px.png": lambda: rect(rect(rect(canvas(16), GREY, 1, 2, 15, 4), GREY, 1, 7, 15, 9), GREY, 1, 12, 10, 14),
    "bin_16px.png": lambda: rect(rect(canvas(16), PURPLE, 2, 2, 6, 14), PURPLE, 9, 2, 14, 14),
    "image_16px.png": lambda: triangle(rect(canvas(16), BLUE, 1, 2, 15, 14), GREEN, False),
    "profiles_16px.png": lambda: rect(rect(canvas(16), GREY, 1, 1, 10, 10), BLUE, 6, 6, 15, 15),
}


def main(directory):
    os.makedirs(directory, exist_ok=True)
    for name, draw in ICONS.items():
        img = draw()
        data = gif(len(img), len(img), img) if name.endswith(".gif") else png(len(img), len(img), img)
        with open(os.path.join(directory, name), "wb") as out:
            out.write(data)
    icon = png(16, 16, harbrook(16))
    with open(os.path.join(directory, "favicon.ico"), "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, len(icon), 22) + icon)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/web")
