#!/usr/bin/env python3
"""Draws the program's icon, a ledger page with a quill on a teal tile, from one list of shapes:
as an SVG file and as PNG files at the usual hicolor sizes.

Run once when the icon changes; the files are kept in app/data/icons and installed with the
program.
"""
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_images", os.path.join(HERE, "make-images.py"))
_images = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_images)
png = _images.png

NAME = "quillora"
# The drawing's own units: a 256 x 256 square.
UNITS = 256
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
SAMPLES = 4


class RoundRect:
    def __init__(self, x, y, w, h, r, fill, opacity=1.0):
        self.x, self.y, self.w, self.h, self.r = x, y, w, h, r
        self.fill, self.opacity = fill, opacity

    def bounds(self):
        return self.x, self.y, self.x + self.w, self.y + self.h

    def spans(self, y):
        if y < self.y or y >= self.y + self.h:
            return []
        inset = 0.0
        if y < self.y + self.r:
            dy = self.y + self.r - y
            inset = self.r - math.sqrt(max(0.0, self.r * self.r - dy * dy))
        elif y > self.y + self.h - self.r:
            dy = y - (self.y + self.h - self.r)
            inset = self.r - math.sqrt(max(0.0, self.r * self.r - dy * dy))
        return [(self.x + inset, self.x + self.w - inset)]

    def svg(self):
        return (f'<rect x="{self.x:g}" y="{self.y:g}" width="{self.w:g}" height="{self.h:g}" rx="{self.r:g}" '
                f'{fill_attributes(self.fill, self.opacity)}/>')


class Polygon:
    def __init__(self, points, fill, opacity=1.0):
        self.points, self.fill, self.opacity = points, fill, opacity

    def bounds(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return min(xs), min(ys), max(xs), max(ys)

    def spans(self, y):
        """Even-odd crossings of the horizontal line at y."""
        crossings = []
        n = len(self.points)
        for i in range(n):
            (x1, y1), (x2, y2) = self.points[i], self.points[(i + 1) % n]
            if (y1 <= y < y2) or (y2 <= y < y1):
                crossings.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
        crossings.sort()
        return [(crossings[i], crossings[i + 1]) for i in range(0, len(crossings) - 1, 2)]

    def svg(self):
        points = " ".join(f"{x:.2f},{y:.2f}" for x, y in self.points)
        return f'<polygon points="{points}" {fill_attributes(self.fill, self.opacity)}/>'


def capsule(a, b, width, fill):
    """A stroke from a to b with round ends, as a polygon."""
    (ax, ay), (bx, by) = a, b
    angle = math.atan2(by - ay, bx - ax)
    r = width / 2
    points = []
    for k in range(9):
        t = angle + math.pi / 2 + math.pi * k / 8
        points.append((ax + r * math.cos(t), ay + r * math.sin(t)))
    for k in range(9):
        t = angle - math.pi / 2 + math.pi * k / 8
        points.append((bx + r * math.cos(t), by + r * math.sin(t)))
    return Polygon(points, fill)


def feather(base, tip, width, fill):
    """A leaf-shaped vane along the spine from base to tip, widest past its middle."""
    (bx, by), (tx, ty) = base, tip
    length = math.hypot(tx - bx, ty - by)
    ux, uy = (tx - bx) / length, (ty - by) / length
    nx, ny = -uy, ux
    steps = 24
    left, right = [], []
    for k in range(steps + 1):
        t = k / steps
        half = width / 2 * math.sin(math.pi * t ** 0.75)
        cx, cy = bx + ux * length * t, by + uy * length * t
        # The vane leans a little: its right side is narrower, as a real feather's is.
        left.append((cx + nx * half, cy + ny * half))
        right.append((cx - nx * half * 0.62, cy - ny * half * 0.62))
    return Polygon(left + right[::-1], fill)


def fill_attributes(fill, opacity):
    text = f'fill="url(#{fill[0]})"' if isinstance(fill, tuple) and isinstance(fill[0], str) else \
        f'fill="{hex_colour(fill)}"'
    return text + (f' fill-opacity="{opacity:g}"' if opacity < 1.0 else "")


def hex_colour(colour):
    return "#%02x%02x%02x" % colour


# The tile's fill: a vertical gradient (name, top, bottom, y0, y1).
TILE = ("tile", (36, 128, 138), (16, 78, 90), 8, 248)
PAGE = (252, 249, 240)
RULE = (150, 182, 190)
MARGIN = (214, 110, 96)
VANE = (240, 178, 62)
VANE_DARK = (178, 112, 24)
NIB = (52, 52, 60)


def shapes():
    drawn = [
        RoundRect(8, 8, 240, 240, 52, TILE),
        RoundRect(58, 50, 132, 168, 12, (0, 0, 0), 0.22),
        RoundRect(52, 42, 132, 168, 12, PAGE),
        capsule((82, 60), (82, 192), 4, MARGIN),
    ]
    for y in range(78, 196, 22):
        drawn.append(capsule((94, y), (166, y), 5, RULE))
    drawn += [
        capsule((84, 210), (112, 176), 6, NIB),
        Polygon([(76, 222), (86, 204), (94, 212)], NIB),
        feather((104, 186), (222, 34), 58, VANE),
        capsule((108, 181), (214, 44), 4, VANE_DARK),
    ]
    return drawn


def colour_at(fill, y):
    if isinstance(fill, tuple) and isinstance(fill[0], str):
        _, top, bottom, y0, y1 = fill
        return _images.mix(top, bottom, min(1.0, max(0.0, (y - y0) / (y1 - y0))))
    return fill


def render(size):
    scale = UNITS / size
    canvas = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for shape in shapes():
        x0, y0, x1, y1 = shape.bounds()
        top, bottom = max(0, int(y0 / scale)), min(size - 1, int(y1 / scale) + 1)
        for py in range(top, bottom + 1):
            counts = [0] * size
            for j in range(SAMPLES):
                y = (py + (j + 0.5) / SAMPLES) * scale
                for a, b in shape.spans(y):
                    first = max(0, math.ceil(a / scale * SAMPLES - 0.5))
                    last = min(size * SAMPLES, math.ceil(b / scale * SAMPLES - 0.5))
                    for k in range(first, last):
                        counts[k // SAMPLES] += 1
            colour = colour_at(shape.fill, (py + 0.5) * scale)
            row = canvas[py]
            for px, hits in enumerate(counts):
                if hits == 0:
                    continue
                alpha = shape.opacity * hits / (SAMPLES * SAMPLES)
                r, g, b, a = row[px]
                out = alpha + a * (1 - alpha)
                row[px] = tuple((colour[i] * alpha + (r, g, b)[i] * a * (1 - alpha)) / out for i in range(3)) + (out,)
    return canvas


def write_png(path, size):
    canvas = render(size)
    png(path, size, size, lambda x, y: tuple(round(v) for v in canvas[y][x][:3]) + (round(canvas[y][x][3] * 255),))


def write_svg(path):
    name, top, bottom, y0, y1 = TILE
    lines = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{UNITS}" height="{UNITS}" viewBox="0 0 {UNITS} {UNITS}">',
        f'  <defs><linearGradient id="{name}" gradientUnits="userSpaceOnUse" x1="0" y1="{y0}" x2="0" y2="{y1}">'
        f'<stop offset="0" stop-color="{hex_colour(top)}"/><stop offset="1" stop-color="{hex_colour(bottom)}"/>'
        f'</linearGradient></defs>',
    ]
    lines += ["  " + shape.svg() for shape in shapes()]
    lines.append("</svg>")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def main(folder):
    scalable = os.path.join(folder, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    write_svg(os.path.join(scalable, NAME + ".svg"))
    for size in SIZES:
        apps = os.path.join(folder, f"{size}x{size}", "apps")
        os.makedirs(apps, exist_ok=True)
        write_png(os.path.join(apps, NAME + ".png"), size)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "app", "data", "icons", "hicolor"))
