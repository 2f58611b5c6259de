#!/usr/bin/env python3
"""Draws the application's own images by name (plain gradients and shapes) as PNG files.

Run once when an image is added or changed; the PNG files are kept in the repository and
compiled into the platform library's resources.
"""
import os
import struct
import sys
import zlib


def png(path, width, height, pixel):
    """Writes an RGBA image whose pixel (x, y) is pixel(x, y) -> (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def vertical_gradient(top, bottom, line=None):
    def pixel(x, y, h):
        if line is not None and y == h - 1:
            return line + (255,)
        return mix(top, bottom, y / max(1, h - 1)) + (255,)
    return pixel


def horizontal_gradient(left, right, line=None):
    def pixel(x, y, w):
        if line is not None and x == w - 1:
            return line + (255,)
        return mix(left, right, x / max(1, w - 1)) + (255,)
    return pixel


def triangle(points, colour):
    """Inside the triangle, anti-aliased by 4 x 4 samples."""
    (ax, ay), (bx, by), (cx, cy) = points

    def side(px, py, x1, y1, x2, y2):
        return (px - x2) * (y1 - y2) - (x1 - x2) * (py - y2)

    def inside(px, py):
        d1 = side(px, py, ax, ay, bx, by)
        d2 = side(px, py, bx, by, cx, cy)
        d3 = side(px, py, cx, cy, ax, ay)
        negative = d1 < 0 or d2 < 0 or d3 < 0
        positive = d1 > 0 or d2 > 0 or d3 > 0
        return not (negative and positive)

    def pixel(x, y):
        hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
        return colour + (round(255 * hits / 16),)
    return pixel


def card(size, body, edge, stripe):
    """A rounded card filling the square, with a band across its upper part."""
    radius = size / 8

    def inside(x, y):
        cx = min(max(x, radius), size - radius)
        cy = min(max(y, radius), size - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2

    def pixel(x, y):
        hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
        if hits == 0:
            return (0, 0, 0, 0)
        border = not all(inside(x + 0.5 + dx, y + 0.5 + dy) for dx in (-1.5, 1.5) for dy in (-1.5, 1.5))
        colour = edge if border else stripe if size * 0.25 <= y < size * 0.4 else body
        return colour + (round(255 * hits / 16),)
    return pixel


def folder_icon(size, body, edge):
    """A folder: a tab on the upper left above the body."""
    def pixel(x, y):
        in_tab = 3 <= x < size * 0.45 and 5 <= y < 9
        in_body = 1 <= x < size - 1 and 8 <= y < size - 4
        if not (in_tab or in_body):
            return (0, 0, 0, 0)
        border = x in (1, size - 2) or y in (8, size - 5) or (in_tab and (y == 5 or x == 3))
        return (edge if border else body) + (255,)
    return pixel


def main(folder):
    os.makedirs(folder, exist_ok=True)
    light, mid, dark, line = (246, 246, 246), (222, 222, 222), (176, 176, 176), (160, 160, 160)
    blue_top, blue_bottom, blue_line = (200, 218, 244), (146, 178, 228), (96, 130, 190)
    size = 20
    column = vertical_gradient(light, mid, line)
    hilited_column = vertical_gradient(blue_top, blue_bottom, blue_line)
    row = horizontal_gradient(light, mid, line)
    hilited_row = horizontal_gradient(blue_top, blue_bottom, blue_line)
    corner = vertical_gradient(mid, dark, line)
    png(os.path.join(folder, "table_column_header_bkg.png"), 4, size, lambda x, y: column(x, y, size))
    png(os.path.join(folder, "table_hilited_column_header_bkg.png"), 4, size, lambda x, y: hilited_column(x, y, size))
    png(os.path.join(folder, "table_row_header_bkg.png"), size * 4, 4, lambda x, y: row(x, y, size * 4))
    png(os.path.join(folder, "table_hilited_row_header_bkg.png"), size * 4, 4, lambda x, y: hilited_row(x, y, size * 4))
    png(os.path.join(folder, "table_topleft_header_bkg.png"), size, size, lambda x, y: corner(x, y, size))
    grey = (90, 90, 90)
    png(os.path.join(folder, "list_disclosure_closed.png"), 12, 12, triangle(((3, 1.5), (10, 6), (3, 10.5)), grey))
    png(os.path.join(folder, "list_disclosure_open.png"), 12, 12, triangle(((1.5, 3), (10.5, 3), (6, 10)), grey))
    icon = 32
    png(os.path.join(folder, "docView_compte.png"), icon, icon,
        card(icon, (236, 242, 250), (70, 110, 170), (120, 160, 215)))
    png(os.path.join(folder, "docView_groupe.png"), icon, icon, folder_icon(icon, (246, 214, 120), (190, 140, 40)))
    # The strip at the bottom of a window and the background of a view's toolbar.
    png(os.path.join(folder, "window_bottom.png"), 4, 22, lambda x, y: vertical_gradient((236, 236, 236), (206, 206, 206))(x, y, 22))
    png(os.path.join(folder, "viewtoolbar_background.png"), 4, 30,
        lambda x, y: vertical_gradient((242, 242, 242), (214, 214, 214), (170, 170, 170))(x, y, 30))
    # The top-of-view segmented control: a dark bar, a lighter pushed segment with its arrow.
    bar_top, bar_bottom, pushed_top, pushed_bottom = (104, 112, 124), (76, 84, 96), (140, 152, 170), (108, 120, 140)
    height = 24
    png(os.path.join(folder, "topOfViewSegmentedControl_back.png"), 4, height,
        lambda x, y: vertical_gradient(bar_top, bar_bottom)(x, y, height))
    png(os.path.join(folder, "topOfViewSegmentedControl_pushed.png"), 4, height,
        lambda x, y: vertical_gradient(pushed_top, pushed_bottom)(x, y, height))
    edge = (60, 66, 76, 255)
    png(os.path.join(folder, "topOfViewSegmentedControl_left.png"), 2, height,
        lambda x, y: edge if x == 0 else vertical_gradient(bar_top, bar_bottom)(x, y, height))
    png(os.path.join(folder, "topOfViewSegmentedControl_right.png"), 2, height,
        lambda x, y: edge if x == 1 else vertical_gradient(bar_top, bar_bottom)(x, y, height))
    arrow = triangle(((3, height / 2 - 4), (9, height / 2), (3, height / 2 + 4)), (255, 255, 255))
    png(os.path.join(folder, "topOfViewSegmentedControl_pushedarrow.png"), 14, height,
        lambda x, y: arrow(x, y) if arrow(x, y)[3] > 0 else vertical_gradient(pushed_top, pushed_bottom)(x, y, height))
    # The assistants' background: a light band down the left beside a near-white page.
    def assistant(x, y):
        if x < 150:
            return mix((226, 236, 248), (196, 214, 238), y / 419) + (255,)
        if x == 150:
            return (200, 208, 220, 255)
        return mix((252, 252, 252), (240, 242, 245), y / 419) + (255,)
    png(os.path.join(folder, "assistant_background.png"), 600, 420, assistant)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "platform", "graphics", "images"))
