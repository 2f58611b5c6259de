#!/usr/bin/env python3
"""Draws the application's own images by name (plain gradients and shapes) as PNG files.

Run once when an image is added or changed; the PNG files are kept in the repository and
compiled into the platform library's resources.
"""
import math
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


# ---- Small icons painted from shapes, each anti-aliased by 4 x 4 samples --------------------------

def in_polygon(points):
    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % len(points)]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def in_rect(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom


def in_circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def in_line(x1, y1, x2, y2, width):
    """A thick segment with round ends."""
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy or 1.0

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        px, py = x1 + t * dx, y1 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def in_arc(cx, cy, radius, width, start, end):
    """A thick circular arc between two angles in degrees (0 at three o'clock, clockwise)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - radius) > width / 2:
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return start <= angle <= end if start <= end else angle >= start or angle <= end
    return inside


def either(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def but_not(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def icon(size, layers):
    """layers: (shape, colour) painted in order over a transparent square."""
    def pixel(x, y):
        r = g = b = a = 0.0
        for shape, colour in layers:
            hits = sum(shape(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
            if hits == 0:
                continue
            alpha = hits / 16
            r = colour[0] * alpha + r * (1 - alpha)
            g = colour[1] * alpha + g * (1 - alpha)
            b = colour[2] * alpha + b * (1 - alpha)
            a = alpha + a * (1 - alpha)
        if a == 0:
            return (0, 0, 0, 0)
        return (round(r / a if a < 1 else r), round(g / a if a < 1 else g), round(b / a if a < 1 else b), round(255 * a))
    return pixel


def printer_layers(grey, light, dark, lamp):
    """A printer, 16 points: its paper in and out, its lamp."""
    return [(in_rect(4, 1.5, 12, 7), grey), (in_rect(5, 2.5, 11, 7), light),
            (in_rect(1.5, 6, 14.5, 12), dark), (in_rect(4, 10, 12, 15), grey), (in_rect(5, 11, 11, 14.5), light),
            (in_circle(12.5, 8, 0.8), lamp)]


def draw_icons(folder):
    """The main window's toolbar, the display tree's and the web toolbar's images."""
    blue, dark, grey, light = (52, 96, 160), (60, 66, 76), (120, 126, 136), (250, 250, 250)
    green, orange, red, yellow = (60, 150, 80), (220, 130, 40), (190, 60, 50), (245, 205, 80)

    def save(name, size, layers):
        png(os.path.join(folder, name), size, size, icon(size, layers))

    # Toolbar of the main window, 24 points.
    save("mainwindow_back.png", 24, [(in_polygon([(15, 4), (15, 20), (5, 12)]), dark)])
    save("mainwindow_forward.png", 24, [(in_polygon([(9, 4), (9, 20), (19, 12)]), dark)])
    save("mainwindow_sidebar.png", 24, [
        (in_rect(3, 5, 21, 19), dark), (in_rect(4.5, 6.5, 19.5, 17.5), light), (in_rect(4.5, 6.5, 9.5, 17.5), grey)])
    # The toolbars' small navigation and web buttons, 16 points.
    save("vtb_nav_previous.png", 16, [(in_polygon([(10.5, 3), (10.5, 13), (4, 8)]), dark)])
    save("vtb_nav_next.png", 16, [(in_polygon([(5.5, 3), (5.5, 13), (12, 8)]), dark)])
    save("vtb_web_home.png", 16, [
        (in_polygon([(8, 2), (15, 8.5), (13, 8.5), (13, 14), (3, 14), (3, 8.5), (1, 8.5)]), dark),
        (in_rect(6.5, 10, 9.5, 14), light)])
    save("vtb_web_reload.png", 16, [
        (in_arc(8, 8, 5, 2, 300, 240), dark), (in_polygon([(10, 1.5), (14.5, 4), (10, 6.5)]), dark)])
    save("vtb_web_stop.png", 16, [(in_line(4, 4, 12, 12, 2.2), red), (in_line(12, 4, 4, 12, 2.2), red)])
    # The filter sheet's buttons and the tables' fitting button, 16 points.
    save("vtb_add.png", 16, [(in_rect(7, 3, 9, 13), dark), (in_rect(3, 7, 13, 9), dark)])
    save("vtb_remove.png", 16, [(in_rect(3, 7, 13, 9), dark)])
    save("vtb_edit.png", 16, [
        (in_line(4.5, 11.5, 12, 4, 2.8), orange), (in_polygon([(2, 14), (2.8, 10.6), (5.4, 13.2)]), dark)])
    save("vtb_arrow_up.png", 16, [(in_polygon([(8, 2), (14, 9), (2, 9)]), dark), (in_rect(6, 8.5, 10, 14), dark)])
    save("vtb_arrow_down.png", 16, [(in_polygon([(8, 14), (14, 7), (2, 7)]), dark), (in_rect(6, 2, 10, 7.5), dark)])
    save("vtb_table_default_presentation.png", 16, [
        (in_rect(1.5, 2.5, 14.5, 13.5), grey), (in_rect(2.5, 3.5, 13.5, 12.5), light), (in_rect(2.5, 3.5, 13.5, 6), blue),
        (in_rect(1.5, 8.5, 14.5, 9.5), grey), (in_rect(7.5, 2.5, 8.5, 13.5), grey)])
    # The invoices' and third parties' toolbars: an envelope, a page, a new page, a client's
    # pages and a printer, 16 points.
    save("vtb_mail.png", 16, [
        (in_rect(1.5, 3.5, 14.5, 12.5), dark), (in_rect(2.5, 4.5, 13.5, 11.5), light),
        (in_line(2.5, 4.5, 8, 9, 1.2), dark), (in_line(8, 9, 13.5, 4.5, 1.2), dark)])
    sheet = [(in_polygon([(3, 1.5), (10, 1.5), (13, 4.5), (13, 14.5), (3, 14.5)]), dark),
             (in_polygon([(4, 2.5), (9.5, 2.5), (12, 5), (12, 13.5), (4, 13.5)]), light)]
    save("vtb_document.png", 16, sheet + [(in_rect(5.5, y, 10.5, y + 1), grey) for y in (6, 8.5, 11)])
    save("vtb_newFacture.png", 16, sheet + [(in_rect(5.5, 6, 10.5, 7), grey),
                                            (in_rect(9.5, 8.5, 11.5, 15.5), green), (in_rect(7, 11, 14, 13), green)])
    save("vtb_factures_client.png", 16, [
        (in_rect(5, 1.5, 14.5, 11.5), grey), (in_rect(6, 2.5, 13.5, 10.5), light),
        (in_circle(5.5, 9.5, 2.6), blue), (in_polygon([(1, 15.5), (10, 15.5), (8.5, 12.5), (2.5, 12.5)]), blue)])
    save("vtb_print.png", 16, [
        (in_rect(4.5, 1.5, 11.5, 6), dark), (in_rect(5.5, 2.5, 10.5, 6), light),
        (in_rect(1.5, 6, 14.5, 12), dark), (in_rect(4.5, 10, 11.5, 15), dark), (in_rect(5.5, 11, 10.5, 14), light),
        (in_rect(11.5, 7.5, 13, 8.5), green)])
    # The documents sidebar's welcome item.
    save("docView_accueil.png", 32, [
        (in_polygon([(16, 4), (29, 16), (25, 16), (25, 28), (7, 28), (7, 16), (3, 16)]), blue),
        (in_rect(13, 19, 19, 28), light)])
    # The display tree, 16 points.
    page = in_rect(3, 1.5, 13, 14.5)
    page_inside = in_rect(4, 2.5, 12, 13.5)
    save("displayView_liste_op.png", 16, [(page, grey), (page_inside, light)] +
         [(in_rect(5, y, 11, y + 1.2), blue) for y in (4.5, 7, 9.5, 12)])
    save("displayView_tresorerie.png", 16, [
        (in_rect(1.5, 2, 2.5, 14.5), grey), (in_rect(1.5, 13.5, 15, 14.5), grey),
        (in_line(3, 11, 6.5, 7, 1.6), green), (in_line(6.5, 7, 9.5, 9.5, 1.6), green),
        (in_line(9.5, 9.5, 14, 3.5, 1.6), green)])
    save("displayView_web.png", 16, [
        (in_circle(8, 8, 6.5), blue), (in_circle(8, 8, 5.3), (220, 232, 248)),
        (in_rect(7.4, 1.5, 8.6, 14.5), blue), (in_rect(1.5, 7.4, 14.5, 8.6), blue),
        (in_ring(8, 8, 3.3, 2.3), blue)])
    save("displayView_releveInternet.png", 16, [
        (page, grey), (page_inside, light), (in_rect(5, 4, 11, 5), grey), (in_rect(5, 6.5, 9, 7.5), grey),
        (in_circle(11.5, 11.5, 4), blue), (in_circle(11.5, 11.5, 3), (220, 232, 248)),
        (in_rect(11, 8, 12, 15), blue), (in_rect(8, 11, 15, 12), blue)])
    save("displayView_releves.png", 16, [
        (in_rect(5, 1, 15, 12), grey), (in_rect(6, 2, 14, 11), light),
        (in_rect(2, 4, 12, 15), grey), (in_rect(3, 5, 11, 14), light),
        (in_rect(4.5, 7, 9.5, 8), blue), (in_rect(4.5, 9.5, 9.5, 10.5), blue)])
    save("displayView_filtres.png", 16, [(in_polygon([(1.5, 2.5), (14.5, 2.5), (9.5, 8.5), (9.5, 14), (6.5, 12.5),
                                                     (6.5, 8.5)]), blue)])
    save("displayView_notes.png", 16, [
        (in_polygon([(2, 2), (14, 2), (14, 10), (10, 14), (2, 14)]), (200, 160, 40)),
        (in_polygon([(3, 3), (13, 3), (13, 9.5), (9.5, 13), (3, 13)]), yellow),
        (in_polygon([(10, 14), (10, 10), (14, 10)]), (220, 180, 60)),
        (in_rect(4.5, 5, 11.5, 6), (150, 120, 40)), (in_rect(4.5, 7.5, 10, 8.5), (150, 120, 40))])
    save("displayView_detail.png", 16, [
        (in_ring(6.5, 6.5, 5, 3.6), dark), (in_circle(6.5, 6.5, 3.6), (220, 232, 248)),
        (in_line(10, 10, 14.5, 14.5, 2.4), dark)])
    save("displayView_portefeuille.png", 16, [
        (but_not(in_rect(5.5, 2.5, 10.5, 5.5), in_rect(6.8, 3.7, 9.2, 5.5)), (120, 80, 40)),
        (in_rect(1.5, 5, 14.5, 14), (150, 100, 50)), (in_rect(1.5, 8.5, 14.5, 9.5), (110, 70, 35)),
        (in_rect(7, 8, 9, 10.5), yellow)])
    save("displayView_resources.png", 16, [
        (in_circle(8, 8, 6.8), grey), (in_circle(8, 8, 4.2), light), (in_circle(8, 8, 2.2), grey)] +
         [(in_line(8 + 5.5 * math.cos(math.radians(a)), 8 + 5.5 * math.sin(math.radians(a)),
                   8 + 7.5 * math.cos(math.radians(a)), 8 + 7.5 * math.sin(math.radians(a)), 2.4), grey)
          for a in range(0, 360, 45)])
    save("displayView_echeancier.png", 16, [
        (in_rect(1.5, 3, 14.5, 14.5), grey), (in_rect(2.5, 6, 13.5, 13.5), light), (in_rect(1.5, 3, 14.5, 6), red),
        (in_rect(4, 1.5, 5.5, 4.5), dark), (in_rect(10.5, 1.5, 12, 4.5), dark)] +
         [(in_rect(x, y, x + 2, y + 2), grey) for x in (4, 7, 10) for y in (7.5, 10.5)])
    save("displayView_impression.png", 16, printer_layers(grey, light, dark, green))
    # A detail's note and attachment marks, 12 points.
    save("smallpicture_note.png", 12, [
        (in_polygon([(1.5, 1.5), (10.5, 1.5), (10.5, 7.5), (7.5, 10.5), (1.5, 10.5)]), (200, 160, 40)),
        (in_polygon([(2.5, 2.5), (9.5, 2.5), (9.5, 7), (7, 9.5), (2.5, 9.5)]), yellow),
        (in_rect(3.5, 4, 8.5, 5), (150, 120, 40)), (in_rect(3.5, 6, 7, 7), (150, 120, 40))])
    save("smallpicture_pj.png", 12, [
        (but_not(in_rect(3, 1, 9, 11), in_rect(4.3, 2.3, 7.7, 9.7)), dark),
        (in_rect(5.4, 3.5, 6.6, 8.5), dark)])
    # The note and attachment columns' header pictures, 16 points.
    save("header_note.png", 16, [
        (in_polygon([(2.5, 2.5), (13.5, 2.5), (13.5, 10), (10, 13.5), (2.5, 13.5)]), (200, 160, 40)),
        (in_polygon([(3.5, 3.5), (12.5, 3.5), (12.5, 9.5), (9.5, 12.5), (3.5, 12.5)]), yellow),
        (in_rect(5, 5.5, 11, 6.7), (150, 120, 40)), (in_rect(5, 8.3, 9.5, 9.5), (150, 120, 40))])
    save("header_pj.png", 16, [
        (but_not(in_rect(4.5, 1.5, 11.5, 14.5), in_rect(6, 3, 10, 13)), dark), (in_rect(7.3, 4.5, 8.7, 11), dark)])
    # The operation list's toolbar, 16 points; a pull-down's picture carries its small arrow.
    def save_with_arrow(name, layers):
        arrow = (in_polygon([(18, 7), (23, 7), (20.5, 10)]), dark)
        png(os.path.join(folder, name), 24, 16, icon(24, layers + [arrow]))

    save_with_arrow("vtb_montrer_arrow.png", [(in_ring(6.5, 6.5, 5, 3.4), dark), (in_line(10, 10, 14.5, 14.5, 2.2), dark)])
    save_with_arrow("vtb_colors_arrow.png", [
        (in_circle(5, 5, 3.2), red), (in_circle(11, 5, 3.2), green), (in_circle(8, 10.5, 3.2), blue)])
    save_with_arrow("vtb_newOp_arrow.png", [(in_rect(6.8, 2, 9.2, 14), green), (in_rect(2, 6.8, 14, 9.2), green)])
    save_with_arrow("vtb_newSousOp_arrow.png", [
        (in_rect(1.5, 2, 9, 3.6), grey), (in_rect(4, 6, 9, 7.6), grey), (in_rect(4, 10, 9, 11.6), grey),
        (in_rect(11.2, 6.5, 13, 14), green), (in_rect(8.3, 9.4, 15.9, 11.2), green)])
    save_with_arrow("vtb_smallNote_arrow.png", [
        (in_polygon([(2, 2), (14, 2), (14, 10), (10, 14), (2, 14)]), (200, 160, 40)),
        (in_polygon([(3, 3), (13, 3), (13, 9.5), (9.5, 13), (3, 13)]), yellow),
        (in_rect(4.5, 5, 11.5, 6.2), (150, 120, 40)), (in_rect(4.5, 8, 9.5, 9.2), (150, 120, 40))])
    save_with_arrow("vtb_enclosure_arrow.png", [
        (but_not(in_rect(4, 1, 12, 15), in_rect(5.6, 2.6, 10.4, 13.4)), dark), (in_rect(7.3, 4, 8.7, 11), dark)])
    save_with_arrow("vtb_action_arrow.png", [
        (in_ring(8, 8, 6.5, 2.5), grey), (in_rect(7, 0.5, 9, 15.5), grey), (in_rect(0.5, 7, 15.5, 9), grey),
        (in_circle(8, 8, 2.5), light)])
    save_with_arrow("vtb_sort_arrow.png", [
        (in_rect(1.5, 2.5, 9.5, 4), dark), (in_rect(1.5, 7, 7.5, 8.5), dark), (in_rect(1.5, 11.5, 5.5, 13), dark),
        (in_rect(11.3, 2, 12.9, 11), blue), (in_polygon([(8.6, 10), (15.6, 10), (12.1, 14.5)]), blue)])
    save("vtb_pointer.png", 16, [(in_line(2.5, 8.5, 6.5, 12.5, 2.4), green), (in_line(6.5, 12.5, 13.5, 3.5, 2.4), green)])
    save("vtb_list_default_columns.png", 16, [
        (in_rect(1.5, 2.5, 14.5, 13.5), grey), (in_rect(2.5, 5.5, 13.5, 12.5), light),
        (in_rect(6, 5.5, 7, 12.5), grey), (in_rect(10, 5.5, 11, 12.5), grey)])
    # The list panes' toolbar, 16 points.
    save("vtb_delete.png", 16, [
        (in_rect(3, 4, 13, 5.5), dark), (in_rect(6.5, 2, 9.5, 4), dark),
        (but_not(in_polygon([(4, 6), (12, 6), (11, 14.5), (5, 14.5)]), in_polygon([(5.3, 7), (10.7, 7), (10, 13.5),
                                                                                 (6, 13.5)])), dark),
        (in_rect(7.4, 8, 8.6, 12.5), dark)])
    save("vtb_sort_alpha.png", 16, [
        (in_line(1.5, 7, 3.5, 1.5, 1.2), dark), (in_line(3.5, 1.5, 5.5, 7, 1.2), dark), (in_rect(2.3, 4.6, 4.7, 5.6), dark),
        (in_rect(1.5, 9, 5.5, 10), dark), (in_line(5.2, 9.5, 1.8, 14.5, 1.2), dark), (in_rect(1.5, 14, 5.5, 15), dark),
        (in_rect(10.5, 2, 12, 12), blue), (in_polygon([(8, 11), (14.5, 11), (11.25, 15)]), blue)])
    save("vtb_repair.png", 16, [
        (in_line(3, 13, 10, 6, 2.6), grey), (but_not(in_circle(11, 5, 3.6), in_circle(12.4, 3.6, 1.9)), grey)])
    save("vtb_update_devises.png", 16, [
        (in_arc(8, 8, 6, 1.6, 200, 340), green), (in_polygon([(12.5, 2), (15, 6.5), (10.5, 6)]), green),
        (in_arc(8, 8, 6, 1.6, 20, 160), green), (in_polygon([(3.5, 14), (1, 9.5), (5.5, 10)]), green),
        (in_circle(8, 8, 2.6), yellow)])
    # The accounts list's toolbar, 16 points: an account file joining the list, the shop's invoices.
    save("vtb_comptes_add.png", 16, [
        (in_polygon([(2, 1.5), (9.5, 1.5), (12.5, 4.5), (12.5, 14.5), (2, 14.5)]), grey),
        (in_polygon([(3, 2.5), (9, 2.5), (11.5, 5), (11.5, 13.5), (3, 13.5)]), light),
        (in_rect(4.5, 6, 9.5, 7), blue), (in_rect(4.5, 8.5, 8, 9.5), blue),
        (in_rect(11, 8.5, 13, 15.5), green), (in_rect(8.5, 11, 15.5, 13), green)])
    save("vtb_quobi.png", 16, [
        (in_polygon([(1, 3), (3.5, 3), (5, 10.5), (13, 10.5), (14.5, 5), (4.2, 5)]), dark),
        (in_polygon([(5, 6.3), (13, 6.3), (12.2, 9.2), (5.6, 9.2)]), yellow),
        (in_circle(6, 13, 1.5), dark), (in_circle(12, 13, 1.5), dark)])
    # The notes pane's toolbar, 16 points.
    save("vtb_label.png", 16, [
        (but_not(in_polygon([(1.5, 4), (10, 4), (14.5, 8), (10, 12), (1.5, 12)]), in_circle(10, 8, 1.3)), dark)])
    save("vtb_calendar.png", 16, [
        (in_rect(2, 3, 14, 14.5), dark), (in_rect(3, 6.5, 13, 13.5), light), (in_rect(4.5, 1.5, 6, 4.5), dark),
        (in_rect(10, 1.5, 11.5, 4.5), dark), (in_rect(4.5, 8, 6.5, 10), red), (in_rect(9.5, 10.5, 11.5, 12.5), grey)])
    save("vtb_clock.png", 16, [
        (in_ring(8, 8, 6.8, 5.4), dark), (in_line(8, 8, 8, 4, 1.4), dark), (in_line(8, 8, 11, 9.5, 1.4), dark)])
    # The detail pane's toolbar, 16 points.
    save("vtb_detail_selection.png", 16, [
        (in_polygon([(1.5, 2.5), (14.5, 2.5), (9.5, 8.5), (9.5, 14), (6.5, 12.5), (6.5, 8.5)]), dark)])
    save("vtb_detail_newWindow.png", 16, [
        (in_rect(1.5, 3.5, 12.5, 13.5), dark), (in_rect(2.5, 6, 11.5, 12.5), light),
        (in_rect(11, 1, 12.5, 7), green), (in_rect(9, 3.2, 14.5, 4.8), green)])
    # The bank site pane's toolbar, 16 points.
    save("vtb_remember.png", 16, [(in_polygon([(4, 1.5), (12, 1.5), (12, 14.5), (8, 11), (4, 14.5)]), blue)])
    save("vtb_web_login.png", 16, [
        (in_ring(5, 8, 3.8, 1.6), dark), (in_rect(8.5, 7, 15, 9), dark), (in_rect(12, 9, 13.5, 12), dark)])
    save("vtb_web_solde.png", 16, [
        (in_rect(1.5, 3.5, 14.5, 12.5), green), (in_rect(2.5, 4.5, 13.5, 11.5), light), (in_circle(8, 8, 2.4), green)])
    save("vtb_web_increase.png", 16, [
        (in_line(2, 14, 6, 2, 1.6), dark), (in_line(6, 2, 10, 14, 1.6), dark), (in_rect(3.5, 9, 8.5, 10.5), dark),
        (in_rect(12.2, 2, 13.8, 8), dark), (in_rect(10, 4.2, 16, 5.8), dark)])
    save("vtb_web_decrease.png", 16, [
        (in_line(3, 14, 6, 5, 1.4), dark), (in_line(6, 5, 9, 14, 1.4), dark), (in_rect(4, 10.5, 8, 11.8), dark),
        (in_rect(10, 4.2, 16, 5.8), dark)])
    save("vtb_web_browser.png", 16, [
        (in_ring(8, 8, 6.5, 5), blue), (in_rect(1.5, 7.3, 14.5, 8.7), blue), (in_rect(7.3, 1.5, 8.7, 14.5), blue)])
    # The internet reconciliation pane's toolbar, 16 points.
    save("vtb_search.png", 16, [(in_ring(6.5, 6.5, 5, 3.4), dark), (in_line(10, 10, 14.5, 14.5, 2.2), dark)])
    save("vtb_search_next.png", 16, [
        (in_ring(5.5, 5.5, 4.3, 2.9), dark), (in_line(8.5, 8.5, 11.5, 11.5, 2), dark),
        (in_polygon([(11, 9), (15.5, 12.5), (11, 16)]), green)])
    save("vtb_search_no.png", 16, [
        (in_ring(6.5, 6.5, 5, 3.4), grey), (in_line(10, 10, 14.5, 14.5, 2.2), grey), (in_line(2, 14, 14, 2, 1.8), red)])
    save("vtb_consultation_encours.png", 16, [
        (in_rect(1, 3.5, 15, 12.5), blue), (in_rect(1, 5.5, 15, 7.5), dark), (in_rect(3, 9.5, 8, 10.8), light)])
    save("vtb_pointage_encours.png", 16, [
        (in_rect(1, 2.5, 13, 10), blue), (in_rect(1, 4, 13, 5.6), dark),
        (in_line(7.5, 12, 10, 14.5, 2), green), (in_line(10, 14.5, 15, 8.5, 2), green)])
    save("vtb_download_releve.png", 16, [
        (in_rect(6.8, 1.5, 9.2, 9), blue), (in_polygon([(3.5, 7.5), (12.5, 7.5), (8, 12.5)]), blue),
        (in_rect(2, 13, 14, 14.8), dark)])
    # The forecast pane's zoom segments, 16 points: arrows apart to widen or enlarge, together to narrow or reduce.
    save("vtb_zoom_hor_up.png", 16, [
        (in_rect(3, 7.2, 13, 8.8), dark), (in_polygon([(0.5, 8), (4.5, 4), (4.5, 12)]), dark),
        (in_polygon([(15.5, 8), (11.5, 4), (11.5, 12)]), dark)])
    save("vtb_zoom_hor_down.png", 16, [
        (in_rect(0.5, 7.2, 4, 8.8), dark), (in_rect(12, 7.2, 15.5, 8.8), dark),
        (in_polygon([(7.5, 8), (3.5, 4), (3.5, 12)]), dark), (in_polygon([(8.5, 8), (12.5, 4), (12.5, 12)]), dark)])
    save("vtb_zoom_vert_up.png", 16, [
        (in_rect(7.2, 3, 8.8, 13), dark), (in_polygon([(8, 0.5), (4, 4.5), (12, 4.5)]), dark),
        (in_polygon([(8, 15.5), (4, 11.5), (12, 11.5)]), dark)])
    save("vtb_zoom_vert_down.png", 16, [
        (in_rect(7.2, 0.5, 8.8, 4), dark), (in_rect(7.2, 12, 8.8, 15.5), dark),
        (in_polygon([(8, 7.5), (4, 3.5), (12, 3.5)]), dark), (in_polygon([(8, 8.5), (4, 12.5), (12, 12.5)]), dark)])
    # The statements pane's PDF pull-down: a page with its lines.
    save("vtb_releve_arrow.png", 16, [
        (in_rect(2.5, 1, 12.5, 15), dark), (in_rect(3.5, 2, 11.5, 14), light),
        (in_rect(5, 4.5, 10, 5.5), grey), (in_rect(5, 7.5, 10, 8.5), grey), (in_rect(5, 10.5, 10, 11.5), grey)])
    save("displayView_quobi.png", 16, [
        (in_polygon([(2.5, 5), (13.5, 5), (12.5, 14.5), (3.5, 14.5)]), orange),
        (in_arc(8, 5, 3, 1.4, 180, 360), orange)])


def draw_group_lists(folder):
    """The group's accounts list (its heading band and lock) and the schedule's line icons."""
    def save(name, size, layers):
        png(os.path.join(folder, name), size, size, icon(size, layers))

    green, red, orange, white, dark = (46, 140, 70), (190, 50, 45), (230, 140, 30), (255, 255, 255), (70, 76, 86)
    save("icon_echeancier_montantPos.png", 16, [
        (in_circle(8, 8, 6.5), green), (in_rect(4.5, 7.2, 11.5, 8.8), white), (in_rect(7.2, 4.5, 8.8, 11.5), white)])
    save("icon_echeancier_montantNeg.png", 16, [(in_circle(8, 8, 6.5), red), (in_rect(4.5, 7.2, 11.5, 8.8), white)])
    save("icon_echeancier_alert.png", 16, [
        (in_polygon([(8, 1.5), (15, 14.5), (1, 14.5)]), orange),
        (in_rect(7.2, 5.5, 8.8, 10.5), white), (in_rect(7.2, 11.8, 8.8, 13.2), white)])
    save("icon_echeancier_seilPos.png", 16, [
        (in_rect(1.5, 12.5, 14.5, 14), dark), (in_polygon([(8, 2), (13, 8), (10, 8), (10, 11.5), (6, 11.5), (6, 8), (3, 8)]), green)])
    save("icon_echeancier_seilNeg.png", 16, [
        (in_rect(1.5, 2, 14.5, 3.5), dark), (in_polygon([(8, 14), (13, 8), (10, 8), (10, 4.5), (6, 4.5), (6, 8), (3, 8)]), red)])
    save("smallpicture_lock.png", 12, [
        (but_not(in_arc(6, 5, 3.2, 1.3, 180, 360), in_rect(0, 5, 12, 12)), dark), (in_rect(2, 5, 10, 11), dark)])
    height = 18
    for look, top, bottom, edge in (("light", (236, 240, 246), (212, 220, 232), (170, 180, 196)),):
        band = vertical_gradient(top, bottom, edge)
        png(os.path.join(folder, "list_group_bkg_%s_center.png" % look), 4, height, lambda x, y: band(x, y, height))
        png(os.path.join(folder, "list_group_bkg_%s_left.png" % look), 4, height,
            lambda x, y: edge + (255,) if x == 0 else band(x, y, height))
        png(os.path.join(folder, "list_group_bkg_%s_right.png" % look), 4, height,
            lambda x, y: edge + (255,) if x == 3 else band(x, y, height))


def draw_invoice_marks(folder):
    """The invoice list's cells and column title: settled, unpaid, part paid, printed document."""
    dark, light = (60, 66, 76), (250, 250, 250)
    green, orange, red = (60, 150, 80), (220, 130, 40), (190, 60, 50)

    def save(name, size, layers):
        png(os.path.join(folder, name), size, size, icon(size, layers))

    save("smallpicture_solde.png", 12, [(in_circle(6, 6, 5), green),
                                        (in_line(3.5, 6.2, 5.3, 8.2, 1.3), light), (in_line(5.3, 8.2, 8.8, 4, 1.3), light)])
    save("smallpicture_passolde.png", 12, [(in_circle(6, 6, 5), red), (in_rect(3, 5.3, 9, 6.7), light)])
    save("smallpicture_acompte.png", 12, [(in_ring(6, 6, 5, 3.8), orange),
                                          (in_polygon([(6, 1.5), (6, 6), (10.5, 6), (10.5, 3.5), (8.5, 1.5)]), orange)])
    page = [(in_polygon([(2.5, 1), (7.5, 1), (10, 3.5), (10, 11), (2.5, 11)]), dark),
            (in_polygon([(3.5, 2), (7, 2), (9, 4), (9, 10), (3.5, 10)]), light),
            (in_rect(4.5, 5, 8, 5.8), dark), (in_rect(4.5, 7, 8, 7.8), dark)]
    save("smallpicture_doc.png", 12, page)
    save("header_doc.png", 16, [(in_polygon([(3.5, 1.5), (10, 1.5), (13, 4.5), (13, 14.5), (3.5, 14.5)]), dark),
                                (in_polygon([(4.5, 2.5), (9.5, 2.5), (12, 5), (12, 13.5), (4.5, 13.5)]), light),
                                (in_rect(6, 7, 10.5, 8), dark), (in_rect(6, 9.5, 10.5, 10.5), dark)])


def draw_cash_flow(folder):
    """The group cash flow's panel (a band behind a rounded frame in nine parts) and its rule."""
    height = 40
    png(os.path.join(folder, "slidingPanel_back.png"), 4, height,
        lambda x, y: vertical_gradient((214, 218, 224), (190, 196, 204), (150, 156, 166))(x, y, height))
    corner, edge, inside = 8, (136, 146, 162), (250, 251, 253)

    def frame(x, y, w, h):
        """A pixel of a rounded frame w x h seen whole, anti-aliased at its corners."""
        cx = min(max(x + 0.5, corner), w - corner)
        cy = min(max(y + 0.5, corner), h - corner)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        if d > corner:
            return (0, 0, 0, 0)
        if d > corner - 1.2:
            return edge + (255,)
        return mix(inside, (236, 239, 244), y / max(1, h - 1)) + (255,)
    whole = 3 * corner
    parts = {"tl": (0, 0), "t": (1, 0), "tr": (2, 0), "l": (0, 1), "c": (1, 1), "r": (2, 1),
             "bl": (0, 2), "b": (1, 2), "br": (2, 2)}
    for suffix, (col, row) in parts.items():
        png(os.path.join(folder, "slidingPanel_%s.png" % suffix), corner, corner,
            lambda x, y, c=col, r=row: frame(c * corner + x, r * corner + y, whole, whole))
    width = 76
    png(os.path.join(folder, "picture_treso_rule_bkg.png"), width, 4,
        lambda x, y: horizontal_gradient((246, 246, 246), (226, 228, 232), (170, 174, 180))(x, y, width))


def draw_artist_synthesis(folder):
    """The artist-author synthesis page's two pictures (984 x 489): the months' table with its
    heading band, the year tabs (the year shown raised), the link's button and the two panels below.
    The texts on them are drawn by the page, which knows the years."""
    width, height = 984, 489
    frame, band, rule, panel = (150, 160, 175), (226, 232, 242), (218, 222, 230), (248, 250, 253)
    raised, lowered, link, link_edge = (226, 232, 242), (200, 204, 212), (234, 242, 252), (120, 150, 200)

    def boxed(x, y, left, top, right, bottom, fill, edge):
        if not (left <= x <= right and top <= y <= bottom):
            return None
        if x in (left, right) or y in (top, bottom):
            return edge
        return fill

    def picture(raised_left):
        def pixel(x, y):
            # The tabs: N-1 on the left, N on the right; the raised one joins the table's band.
            for index, (left, right) in enumerate(((770, 865), (868, 963))):
                up = (index == 0) == raised_left
                top = 42 if up else 48
                if left <= x <= right and top <= y <= 76:
                    if x in (left, right) or y == top:
                        return frame + (255,)
                    return (raised if up else lowered) + (255,)
            table = boxed(x, y, 30, 76, 965, 250, None, frame)
            if table is not None:
                return table + (255,)
            if 30 < x < 965 and 76 < y < 250:
                if y == 98:
                    return frame + (255,)
                if x == 890 and y > 76:
                    return frame + (255,)
                if 146 <= x < 890 and (x - 146) % 62 == 0:
                    return rule + (255,)
                return (band if y < 98 else (255, 255, 255)) + (255,)
            for left, top, right, bottom, fill, edge in ((767, 288, 967, 310, link, link_edge),
                                                         (30, 316, 475, 480, panel, frame),
                                                         (525, 316, 965, 480, panel, frame)):
                inside = boxed(x, y, left, top, right, bottom, fill, edge)
                if inside is not None:
                    return inside + (255,)
            return (255, 255, 255, 255)
        return pixel

    png(os.path.join(folder, "auteur_synthese_N.png"), width, height, picture(False))
    png(os.path.join(folder, "auteur_synthese_N_1.png"), width, height, picture(True))


def draw_print_preview(folder):
    """The print preview's toolbar, 16 points: page setup, print, settings, the page moves, the zooms."""
    blue, dark, grey, light = (52, 96, 160), (60, 66, 76), (120, 126, 136), (250, 250, 250)

    def save(name, layers):
        png(os.path.join(folder, name), 16, 16, icon(16, layers))

    sheet = [(in_rect(3, 1.5, 13, 14.5), grey), (in_rect(4, 2.5, 12, 13.5), light)]
    save("vtb_pagesetup.png", sheet + [(in_rect(5.5, 4, 10.5, 5), blue), (in_rect(5.5, 6.5, 10.5, 7.5), blue),
                                       (in_rect(1, 7.3, 15, 8.7), dark), (in_polygon([(0.5, 8), (3, 5.5), (3, 10.5)]), dark),
                                       (in_polygon([(15.5, 8), (13, 5.5), (13, 10.5)]), dark)])
    save("vtb_print.png", printer_layers(grey, light, dark, (60, 150, 80)))
    save("vtb_settings.png", [
        (in_circle(8, 8, 5.2), grey), (in_circle(8, 8, 2.2), light)] +
        [(in_line(8 + 4 * math.cos(math.radians(a)), 8 + 4 * math.sin(math.radians(a)),
                  8 + 7 * math.cos(math.radians(a)), 8 + 7 * math.sin(math.radians(a)), 2.4), grey)
         for a in range(0, 360, 45)])
    save("vtb_page_first.png", [(in_rect(3, 3, 5, 13), dark), (in_polygon([(13, 3), (13, 13), (6, 8)]), dark)])
    save("vtb_page_previous.png", [(in_polygon([(11, 3), (11, 13), (4.5, 8)]), dark)])
    save("vtb_page_next.png", [(in_polygon([(5, 3), (5, 13), (11.5, 8)]), dark)])
    save("vtb_page_last.png", [(in_rect(11, 3, 13, 13), dark), (in_polygon([(3, 3), (3, 13), (10, 8)]), dark)])
    lens = [(in_ring(6.5, 6.5, 5, 3.6), dark), (in_circle(6.5, 6.5, 3.6), (220, 232, 248)),
            (in_line(10, 10, 14.5, 14.5, 2.4), dark), (in_rect(4.3, 6, 8.7, 7), blue)]
    save("vtb_zoom_in.png", lens + [(in_rect(6, 4.3, 7, 8.7), blue)])
    save("vtb_zoom_out.png", lens)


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
    draw_invoice_marks(folder)
    draw_icons(folder)
    draw_group_lists(folder)
    draw_cash_flow(folder)
    draw_artist_synthesis(folder)
    draw_print_preview(folder)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "platform", "graphics", "images"))
