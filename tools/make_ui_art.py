#!/usr/bin/env python3
"""Draws the interface pictures of data/Images/UI/: the button sheets of the five button styles and
the message window's background, in the house look (gunmetal panels with a 2 px bevel, chamfered
corners with brass rivets, slate fields, Lantern-blue rules, ice-white marks; magenta is transparent).

Deterministic: the same script always writes the same bytes. Standard library only.

    python3 tools/make_ui_art.py [OUTPUT_FOLDER]      (default: data/Images/UI next to this tool)

Button sheets hold one column per image and four rows per state: normal, hovered (blue edge glow),
pressed (inset 1 px) and disabled (40 % desaturated, darker).
"""
import math
import os
import sys

from bmp24 import write_bmp24

MAGENTA = (255, 0, 255)
GUNMETAL = (43, 50, 59)
GUNMETAL_TOP = (60, 69, 80)
GUNMETAL_BOTTOM = (34, 40, 48)
BEVEL_LIGHT = (92, 104, 118)
BEVEL_DARK = (18, 22, 27)
OUTLINE = (9, 11, 14)
SLATE = (16, 22, 30)
LANTERN = (47, 111, 214)
LANTERN_GLOW = (110, 165, 255)
ICE = (230, 238, 247)
AMBER = (255, 198, 107)
RED = (224, 65, 58)
BRASS = (176, 141, 87)
BRASS_LIGHT = (226, 196, 138)
BRASS_DARK = (104, 80, 44)


class Picture:
    def __init__(self, width, height, fill=MAGENTA):
        self.width = width
        self.height = height
        self.px = [list(fill) for _ in range(width * height)]

    def get(self, x, y):
        return tuple(self.px[y * self.width + x])

    def put(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y * self.width + x] = list(color)

    def blend(self, x, y, color, amount):
        if amount <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        old = self.px[y * self.width + x]
        if amount >= 1 or tuple(old) == MAGENTA:
            self.px[y * self.width + x] = list(color)
            return
        self.px[y * self.width + x] = [round(o + (c - o) * amount) for o, c in zip(old, color)]

    def fill_rect(self, x0, y0, x1, y1, color):
        """Fills x0 <= x < x1, y0 <= y < y1."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.px[y * self.width + x] = list(color)

    def paste(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                self.put(ox + x, oy + y, other.get(x, y))

    def write_bmp(self, path):
        write_bmp24(path, self.width, self.height, lambda x, y: self.px[y * self.width + x])


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def desaturate(color, amount=0.4, darken=0.8):
    grey = 0.299 * color[0] + 0.587 * color[1] + 0.114 * color[2]
    return tuple(min(255, round((c + (grey - c) * amount) * darken)) for c in color)


# --- Shapes with 4 x 4 samples a pixel, blended over what is there ------------------------------

SAMPLES = [(i + 0.5) / 4 for i in range(4)]


def cover(pic, inside, color, box=None):
    x0, y0, x1, y1 = box or (0, 0, pic.width, pic.height)
    for y in range(max(0, int(y0)), min(pic.height, int(math.ceil(y1)))):
        for x in range(max(0, int(x0)), min(pic.width, int(math.ceil(x1)))):
            hits = sum(1 for sy in SAMPLES for sx in SAMPLES if inside(x + sx, y + sy))
            if hits:
                pic.blend(x, y, color, hits / 16)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


def stroke(pic, points, width, color, ox=0, oy=0):
    """A polyline of the given width with round joins, offset by (ox, oy)."""
    pts = [(x + ox, y + oy) for x, y in points]
    half = width / 2
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    box = (min(xs) - half - 1, min(ys) - half - 1, max(xs) + half + 1, max(ys) + half + 1)

    def inside(x, y):
        return any(segment_distance(x, y, *pts[i], *pts[i + 1]) <= half for i in range(len(pts) - 1))

    cover(pic, inside, color, box)


def disc(pic, cx, cy, r, color, inner=0.0):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        return inner <= d <= r

    cover(pic, inside, color, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))


def box_outline(pic, x0, y0, x1, y1, width, color):
    stroke(pic, [(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)], width, color)


# --- Panels ---------------------------------------------------------------------------------------


def chamfer_inside(x, y, w, h, c):
    """Whether pixel (x, y) lies in a w x h rectangle with its corners cut by c pixels."""
    if x < 0 or y < 0 or x >= w or y >= h:
        return False
    for cx, cy in ((x, y), (w - 1 - x, y), (x, h - 1 - y), (w - 1 - x, h - 1 - y)):
        if cx + cy < c:
            return False
    return True


def panel(w, h, corner, top=GUNMETAL_TOP, bottom=GUNMETAL_BOTTOM, light=BEVEL_LIGHT, dark=BEVEL_DARK,
          outline=OUTLINE, bevel=2):
    """A chamfered plate: dark outline, a bevel lit from the top left, a vertical gradient body."""
    pic = Picture(w, h)
    for y in range(h):
        body = mix(top, bottom, y / max(1, h - 1))
        for x in range(w):
            if not chamfer_inside(x, y, w, h, corner):
                continue
            # Distance inward from the edge, along the straight sides and the chamfers.
            depth = min(x, y, w - 1 - x, h - 1 - y,
                        *((cx + cy - corner) // 2 for cx, cy in
                          ((x, y), (w - 1 - x, y), (x, h - 1 - y), (w - 1 - x, h - 1 - y))))
            if depth == 0:
                pic.put(x, y, outline)
            elif depth <= bevel:
                pic.put(x, y, light if _lit(x, y, w, h) else dark)
            else:
                pic.put(x, y, body)
    return pic


def _lit(x, y, w, h):
    """The rim facing up or left catches the light."""
    return y * w + x * h < (w - 1 - x) * h + (h - 1 - y) * w


def rivet(pic, cx, cy, r=2.6):
    disc(pic, cx, cy, r + 0.9, OUTLINE)
    disc(pic, cx, cy, r, BRASS)
    disc(pic, cx - 0.7, cy - 0.7, r * 0.45, BRASS_LIGHT)


def hline(pic, x0, x1, y, color):
    pic.fill_rect(x0, y, x1, y + 1, color)


# --- Button states --------------------------------------------------------------------------------


def button_state(base_draw, w, h, state, corner):
    """Draws one cell: base_draw(pic, pressed) paints the face; state 0 normal, 1 hover, 2 pressed,
    3 disabled."""
    pressed = state == 2
    if pressed:
        pic = panel(w, h, corner, top=mix(GUNMETAL_BOTTOM, OUTLINE, 0.3), bottom=GUNMETAL,
                    light=BEVEL_DARK, dark=BEVEL_LIGHT)
    else:
        pic = panel(w, h, corner)
    base_draw(pic, pressed)
    if state == 1:
        # Blue edge glow: the outline and the rim take Lantern blue.
        for y in range(h):
            for x in range(w):
                if not chamfer_inside(x, y, w, h, corner):
                    continue
                edge = not all(chamfer_inside(x + dx, y + dy, w, h, corner)
                               for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                near = not all(chamfer_inside(x + dx, y + dy, w, h, corner)
                               for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2)))
                if edge:
                    pic.put(x, y, LANTERN)
                elif near:
                    pic.blend(x, y, LANTERN_GLOW, 0.55)
    if state == 3:
        for y in range(h):
            for x in range(w):
                c = pic.get(x, y)
                if c != MAGENTA:
                    pic.put(x, y, desaturate(c))
    return pic


def sheet(cell_w, cell_h, columns, draw_face, corner):
    out = Picture(cell_w * len(columns), cell_h * 4)
    for col, face in enumerate(columns):
        for state in range(4):
            cell = button_state(lambda pic, pressed, f=face: draw_face(pic, pressed, f), cell_w, cell_h, state,
                                corner)
            out.paste(cell, col * cell_w, state * cell_h)
    return out


# Plates of styles 1, 2 and 5: a plain plate, then accents (blue, amber, red) as end strips.
PLATE_ACCENTS = [None, LANTERN, AMBER, RED]


def plate_face(pic, pressed, accent):
    w, h = pic.width, pic.height
    off = 1 if pressed else 0
    # A fine groove along the top and bottom of the face.
    hline(pic, 8, w - 8, 4 + off, mix(GUNMETAL_TOP, BEVEL_LIGHT, 0.35))
    hline(pic, 8, w - 8, h - 5 + off, mix(GUNMETAL_BOTTOM, OUTLINE, 0.4))
    if accent:
        for x0 in (4, w - 7):
            pic.fill_rect(x0 + off, 7 + off, x0 + 3 + off, h - 7 + off, accent)


def tiny_face(pic, pressed, accent):
    if accent:
        off = 1 if pressed else 0
        hline(pic, 4 + off, pic.width - 4 + off, pic.height - 4 + off, accent)


# Arrow-sheet glyphs (style 3), drawn centred in a 29 x 30 cell.
def glyph_face(pic, pressed, glyph):
    off = 1 if pressed else 0
    cx, cy = pic.width / 2 + off, pic.height / 2 + off
    ice = ICE
    if glyph == "up":
        stroke(pic, [(cx - 7, cy + 3.5), (cx, cy - 3.5), (cx + 7, cy + 3.5)], 3.2, ice)
    elif glyph == "down":
        stroke(pic, [(cx - 7, cy - 3.5), (cx, cy + 3.5), (cx + 7, cy - 3.5)], 3.2, ice)
    elif glyph == "left":
        stroke(pic, [(cx + 3.5, cy - 7), (cx - 3.5, cy), (cx + 3.5, cy + 7)], 3.2, ice)
    elif glyph == "right":
        stroke(pic, [(cx - 3.5, cy - 7), (cx + 3.5, cy), (cx - 3.5, cy + 7)], 3.2, ice)
    elif glyph in ("check_on", "check_off"):
        pic.fill_rect(int(cx - 7), int(cy - 7), int(cx + 7), int(cy + 7), SLATE)
        box_outline(pic, cx - 7, cy - 7, cx + 7, cy + 7, 1.6, mix(ICE, GUNMETAL, 0.3))
        if glyph == "check_on":
            stroke(pic, [(cx - 4, cy), (cx - 1, cy + 3.5), (cx + 4.5, cy - 4)], 2.6, AMBER)
    elif glyph == "dot":
        disc(pic, cx, cy, 7, mix(ICE, GUNMETAL, 0.3), inner=5.6)
        disc(pic, cx, cy, 3.4, AMBER)
    elif glyph == "plus":
        stroke(pic, [(cx - 6.5, cy), (cx + 6.5, cy)], 3, ice)
        stroke(pic, [(cx, cy - 6.5), (cx, cy + 6.5)], 3, ice)
    elif glyph == "minus":
        stroke(pic, [(cx - 6.5, cy), (cx + 6.5, cy)], 3, ice)
    elif glyph == "cross":
        stroke(pic, [(cx - 5.5, cy - 5.5), (cx + 5.5, cy + 5.5)], 3, ice)
        stroke(pic, [(cx - 5.5, cy + 5.5), (cx + 5.5, cy - 5.5)], 3, ice)


ARROW_GLYPHS = ["up", "down", "check_on", "dot", "check_off", "left", "right", "plus", "minus", "cross"]


# Big round brass icon buttons (style 4): 43 x 50, the disc in the upper 43 x 43.
def icon_cell(state, icon):
    w, h = 43, 50
    pic = Picture(w, h)
    pressed = state == 2
    cx, cy, r = 21.5, 21.5, 19.5
    disc(pic, cx, cy + 1.5, r + 1.2, mix(OUTLINE, MAGENTA, 0.0))  # drop shadow, hard against magenta
    disc(pic, cx, cy, r + 1.0, OUTLINE)
    ring_light, ring_dark = (BRASS_LIGHT, BRASS_DARK) if not pressed else (BRASS_DARK, BRASS_LIGHT)
    # The brass ring, lit from the top left.
    def ring(x, y):
        d = math.hypot(x - cx, y - cy)
        return r - 3.2 <= d <= r

    for y in range(h):
        for x in range(w):
            hits = 0
            shade = 0.0
            for sy in SAMPLES:
                for sx in SAMPLES:
                    px, py = x + sx, y + sy
                    if ring(px, py):
                        hits += 1
                        shade += ((px - cx) + (py - cy)) / (2 * r) * 0.5 + 0.5
            if hits:
                t = shade / hits
                pic.blend(x, y, mix(ring_light, ring_dark, t), hits / 16)
    face_top, face_bottom = (GUNMETAL_TOP, GUNMETAL_BOTTOM) if not pressed else (GUNMETAL_BOTTOM, GUNMETAL)
    for y in range(h):
        for x in range(w):
            hits = sum(1 for sy in SAMPLES for sx in SAMPLES if math.hypot(x + sx - cx, y + sy - cy) < r - 3.2)
            if hits:
                pic.blend(x, y, mix(face_top, face_bottom, max(0, min(1, (y - 4) / 36))), hits / 16)
    off = 1 if pressed else 0
    draw_icon(pic, icon, cx + off, cy + off)
    if state == 1:
        disc(pic, cx, cy, r + 1.0, LANTERN, inner=r - 0.4)
        disc(pic, cx, cy, r - 0.4, LANTERN_GLOW, inner=r - 1.6)
    if state == 3:
        for y in range(h):
            for x in range(w):
                c = pic.get(x, y)
                if c != MAGENTA:
                    pic.put(x, y, desaturate(c))
    return pic


def badge(pic, x, y, mark):
    disc(pic, x, y, 5.4, OUTLINE)
    disc(pic, x, y, 4.6, AMBER)
    if mark == "!":
        stroke(pic, [(x, y - 2.6), (x, y + 0.6)], 1.6, OUTLINE)
        disc(pic, x, y + 2.6, 0.9, OUTLINE)
    else:
        stroke(pic, [(x - 2.6, y), (x + 2.6, y)], 1.6, OUTLINE)
        stroke(pic, [(x, y - 2.6), (x, y + 2.6)], 1.6, OUTLINE)


def draw_icon(pic, icon, cx, cy):
    ice = ICE
    if icon == "menu":
        for dy in (-5, 0, 5):
            stroke(pic, [(cx - 7, cy + dy), (cx + 7, cy + dy)], 2.4, ice)
    elif icon == "chart":
        stars = [(cx - 8, cy + 5), (cx - 2, cy - 6), (cx + 7, cy - 2), (cx + 3, cy + 7)]
        stroke(pic, stars + [stars[0]], 1.3, LANTERN_GLOW)
        for sx, sy in stars:
            disc(pic, sx, sy, 2.2, ice)
    elif icon == "system":
        def orbit(x, y):
            e = ((x - cx) / 10.5) ** 2 + ((y - cy) / 5.5) ** 2
            return 0.78 <= e <= 1.0
        cover(pic, orbit, LANTERN_GLOW, (cx - 12, cy - 7, cx + 12, cy + 7))
        disc(pic, cx, cy, 3.6, AMBER)
        disc(pic, cx + 9.2, cy - 2.6, 1.9, ice)
    elif icon in ("missions", "missions_new"):
        pic_box = (cx - 6.5, cy - 8.5, cx + 6.5, cy + 8.5)
        cover(pic, lambda x, y: pic_box[0] <= x <= pic_box[2] and pic_box[1] <= y <= pic_box[3], ice, pic_box)
        for dy in (-4.5, -1, 2.5, 6):
            stroke(pic, [(cx - 3.8, cy + dy), (cx + 3.8, cy + dy)], 1.1, SLATE)
        if icon == "missions_new":
            badge(pic, cx + 8, cy - 8, "!")
    elif icon == "inventory":
        box = (cx - 8, cy - 6, cx + 8, cy + 7)
        cover(pic, lambda x, y: box[0] <= x <= box[2] and box[1] <= y <= box[3], BRASS, box)
        box_outline(pic, box[0], box[1], box[2], box[3], 1.4, BRASS_DARK)
        stroke(pic, [(cx - 8, cy - 1.5), (cx + 8, cy - 1.5)], 1.4, BRASS_DARK)
        stroke(pic, [(cx - 2, cy - 1.5), (cx - 2, cy + 2), (cx + 2, cy + 2), (cx + 2, cy - 1.5)], 1.2, ice)
    elif icon in ("ship", "ship_points"):
        hull = [(cx, cy - 10), (cx + 7.5, cy + 7), (cx, cy + 3.5), (cx - 7.5, cy + 7)]

        def inside(x, y):
            # Point in the four-sided hull.
            n = len(hull)
            c = False
            j = n - 1
            for i in range(n):
                xi, yi = hull[i]
                xj, yj = hull[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c

        cover(pic, inside, ice, (cx - 9, cy - 11, cx + 9, cy + 9))
        disc(pic, cx, cy + 5.2, 1.4, LANTERN_GLOW)
        if icon == "ship_points":
            badge(pic, cx + 8, cy - 8, "+")


ICONS = ["menu", "chart", "system", "missions", "inventory", "ship", "missions_new", "ship_points"]


def dialog_base(w, h, title_band=True):
    """The frame every dialog background shares: a chamfered gunmetal plate, brass rivets near the
    corners, a slate title band under a Lantern-blue rule."""
    pic = panel(w, h, 12)
    for x, y in ((14, 6.5), (w - 15, 6.5), (14, h - 7.5), (w - 15, h - 7.5), (6.5, 14), (w - 7.5, 14),
                 (6.5, h - 15), (w - 7.5, h - 15)):
        rivet(pic, x, y)
    if title_band:
        pic.fill_rect(22, 16, w - 22, 46, SLATE)
        hline(pic, 22, w - 22, 46, LANTERN)
        hline(pic, 22, w - 22, 15, BEVEL_DARK)
    return pic


def recess(pic, x0, y0, x1, y1):
    """A slate field sunk into the plate: dark upper rim, light lower rim."""
    pic.fill_rect(x0, y0, x1, y1, SLATE)
    hline(pic, x0, x1, y0, OUTLINE)
    pic.fill_rect(x0, y0, x0 + 1, y1, OUTLINE)
    hline(pic, x0, x1, y1, BEVEL_LIGHT)
    pic.fill_rect(x1, y0, x1 + 1, y1 + 1, BEVEL_LIGHT)


def message_window():
    w, h = 246, 309
    pic = dialog_base(w, h)
    recess(pic, 12, 55, w - 13, 186)
    # The button well under the text.
    hline(pic, 22, w - 22, 190, LANTERN)
    return pic


def misc_sheet():
    """The misc sprites sheet. This tool draws the cursor, the title strip and the style 5 tiny
    buttons; the rest of the sheet stays transparent."""
    pic = Picture(256, 256)
    # Cursor, 28 x 28 at (42, 0): an ice-white arrow with a dark rim, its tip at the cell's corner.
    cursor = Picture(28, 28)
    arrow = [(1, 1), (1, 20), (6, 15.5), (10, 24), (13.5, 22.5), (9.5, 14), (16, 14)]

    def inside(x, y, pts=arrow):
        c = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c

    for y in range(28):
        for x in range(28):
            near = any(inside(x + 0.5 + dx, y + 0.5 + dy) for dx in (-1.2, 0, 1.2) for dy in (-1.2, 0, 1.2))
            if near:
                cursor.put(x, y, OUTLINE)
    cover(cursor, inside, ICE, (0, 0, 28, 28))
    stroke(cursor, [(2.6, 4), (2.6, 16.5)], 1.2, LANTERN_GLOW)
    pic.paste(cursor, 42, 0)
    # Title strip (0, 42) - (121, 65).
    strip = panel(121, 23, 5, top=SLATE, bottom=mix(SLATE, GUNMETAL, 0.5))
    hline(strip, 5, 116, 20, LANTERN)
    pic.paste(strip, 0, 42)
    # Tiny buttons of style 5 from (121, 148), two columns of 23 x 14.
    tiny = sheet(23, 14, [None, LANTERN], tiny_face, 3)
    pic.paste(tiny, 121, 148)
    return pic


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "Images", "UI")
    os.makedirs(out, exist_ok=True)
    pictures = {
        "ButtonsMetal.bmp": sheet(133, 39, PLATE_ACCENTS, plate_face, 6),
        "ButtonsMetalLong.bmp": sheet(196, 39, PLATE_ACCENTS, plate_face, 6),
        "ButtonsArrow.bmp": sheet(29, 30, ARROW_GLYPHS, glyph_face, 4),
        "ButtonsBigIcon.bmp": None,
        "MiscBackgrounds.bmp": misc_sheet(),
        "Dlg_Difficulty.bmp": message_window(),
    }
    icons = Picture(43 * len(ICONS), 50 * 4)
    for col, icon in enumerate(ICONS):
        for state in range(4):
            icons.paste(icon_cell(state, icon), col * 43, state * 50)
    pictures["ButtonsBigIcon.bmp"] = icons
    for name, pic in pictures.items():
        pic.write_bmp(os.path.join(out, name))
        print(f"{name}: {pic.width} x {pic.height}")


if __name__ == "__main__":
    main()
