#!/usr/bin/env python3
"""Draws the bitmap effect sheets of The Lantern Concord into data/Campaigns/lantern_concord/Images/Effects/
and writes data/Campaigns/lantern_concord/BitmapEffects.txt, one record per effect: weapons in flight (bolts,
beams, torpedoes, directed torpedoes), explosions (ship blasts, weapon hits, mine blasts, ring
explosions and their centre), smoke, shield hits, the warp flash, the star glow, the engine glow,
the firing flare and the four blinking lights.

Black is transparent and the game draws the sheets additively, so every effect is light on black:
bright cores, soft falloff, no dark outlines. Effects the game tints (shield hits, engine glows,
star glows, firing flares) are drawn in white and greys. Bolts and directed torpedoes are drawn
along the x axis with their head toward +x (the game lays a frame's width along the direction of
flight); beams are strips along x that tile seamlessly.

Deterministic: the same script always writes the same bytes. Standard library only.

    python3 tools/make_effects.py [CAMPAIGN_FOLDER]      (default: data/Campaigns/lantern_concord)
"""
import math
import os
import random
import sys

from bmp24 import write_bmp24


# --- A sheet of light on black -------------------------------------------------------------------

class Sheet:
    """An RGB picture whose pixels gather light (0 ... 255 per channel, clamped when written)."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.px = [[0.0, 0.0, 0.0] for _ in range(width * height)]

    def add(self, x, y, color, amount):
        if amount <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        p = self.px[y * self.width + x]
        p[0] += color[0] * amount
        p[1] += color[1] * amount
        p[2] += color[2] * amount

    def write_bmp(self, path):
        def pixel(x, y):
            return tuple(max(0, min(255, int(round(c)))) for c in self.px[y * self.width + x])
        write_bmp24(path, self.width, self.height, pixel)


class Cell:
    """One frame's rectangle of a sheet. Drawing is clipped one pixel inside it, so a frame never
    bleeds into its neighbours when the texture is filtered."""

    def __init__(self, sheet, x, y, w, h):
        self.sheet, self.x, self.y, self.w, self.h = sheet, x, y, w, h

    def uv(self):
        s = self.sheet
        return (self.x / s.width, self.y / s.height, (self.x + self.w) / s.width, (self.y + self.h) / s.height)

    def _span(self, cx, cy, rx, ry):
        x0 = max(self.x + 1, int(math.floor(self.x + cx - rx)))
        x1 = min(self.x + self.w - 1, int(math.ceil(self.x + cx + rx)) + 1)
        y0 = max(self.y + 1, int(math.floor(self.y + cy - ry)))
        y1 = min(self.y + self.h - 1, int(math.ceil(self.y + cy + ry)) + 1)
        return x0, x1, y0, y1

    def glow(self, cx, cy, rx, ry, color, strength=1.0, power=2.0):
        """An elliptic glow centred at (cx, cy) in cell coordinates: strength x (1 - d)^power."""
        if rx <= 0 or ry <= 0 or strength <= 0:
            return
        x0, x1, y0, y1 = self._span(cx, cy, rx, ry)
        for py in range(y0, y1):
            dy = (py + 0.5 - self.y - cy) / ry
            for px in range(x0, x1):
                dx = (px + 0.5 - self.x - cx) / rx
                d = math.sqrt(dx * dx + dy * dy)
                if d < 1.0:
                    self.sheet.add(px, py, color, strength * (1.0 - d) ** power)

    def ring(self, cx, cy, radius, width, color, strength=1.0):
        """A soft circle of light of the given radius and half width."""
        if width <= 0 or strength <= 0:
            return
        reach = radius + width
        x0, x1, y0, y1 = self._span(cx, cy, reach, reach)
        for py in range(y0, y1):
            dy = py + 0.5 - self.y - cy
            for px in range(x0, x1):
                dx = px + 0.5 - self.x - cx
                t = abs(math.sqrt(dx * dx + dy * dy) - radius) / width
                if t < 1.0:
                    self.sheet.add(px, py, color, strength * (1.0 - t) ** 2)

    def each(self, fn, x_margin=1):
        """Calls fn(u, v) for every pixel inside the margin, u and v from 0 to 1 across the cell;
        fn returns (color, amount) or None. Strips that must tile along x pass x_margin 0."""
        for py in range(self.y + 1, self.y + self.h - 1):
            v = (py + 0.5 - self.y) / self.h
            for px in range(self.x + x_margin, self.x + self.w - x_margin):
                u = (px + 0.5 - self.x) / self.w
                got = fn(u, v)
                if got:
                    self.sheet.add(px, py, got[0], got[1])


def cells(sheet, cell_w, cell_h, first, count):
    """count cells of a grid of cell_w x cell_h, from cell number first (row by row)."""
    per_row = sheet.width // cell_w
    out = []
    for n in range(first, first + count):
        out.append(Cell(sheet, (n % per_row) * cell_w, (n // per_row) * cell_h, cell_w, cell_h))
    return out


WHITE = (255, 255, 255)


def scale(color, k):
    return tuple(c * k for c in color)


# --- Weapons in flight -----------------------------------------------------------------------------

# Bolts: (name, core, glow, head radius (px), tail length (share of the cell), speed, width, height)
BOLTS = [
    ("Pulse Blue", (215, 235, 255), (60, 125, 255), 8, 0.60, 5.0, 3.0, 1.2),
    ("Needle Amber", (255, 235, 190), (255, 150, 40), 5, 0.75, 6.0, 3.2, 0.8),
    ("Ion Green", (210, 255, 220), (50, 230, 120), 8, 0.50, 4.5, 2.8, 1.3),
    ("Rivet Red", (255, 210, 190), (235, 60, 40), 10, 0.40, 4.0, 2.6, 1.5),
    ("Flak White", (255, 255, 255), (170, 195, 230), 6, 0.30, 6.0, 1.8, 1.0),
    ("Slug Silver", (245, 245, 255), (150, 165, 200), 7, 0.70, 5.5, 3.2, 1.1),
    ("Carronade Amber", (255, 235, 180), (255, 135, 35), 11, 0.45, 4.0, 3.0, 1.8),
    ("Acid Green", (225, 255, 160), (120, 220, 40), 9, 0.35, 4.0, 2.4, 1.4),
]

# Beams: (name, core, glow, core half width (share of the cell height), ripple, speed, width)
BEAMS = [
    ("Lance Blue", (225, 240, 255), (60, 130, 255), 0.10, 0.15, 1.5, 0.9),
    ("Cutting Orange", (255, 235, 190), (255, 120, 30), 0.07, 0.25, 1.2, 0.6),
    ("Snare Teal", (205, 255, 245), (30, 200, 190), 0.09, 0.45, 1.0, 0.8),
    ("Siphon Gold", (255, 245, 195), (230, 170, 40), 0.09, 0.35, 1.2, 0.8),
    ("Prism Gold", (255, 255, 235), (255, 200, 90), 0.12, 0.20, 1.5, 1.0),
    ("Dissonance Lilac", (245, 225, 255), (180, 120, 255), 0.08, 0.55, 1.0, 0.9),
    ("Null Violet", (235, 205, 255), (125, 40, 225), 0.11, 0.30, 1.2, 1.1),
    ("Glow-lance Green", (225, 255, 205), (110, 255, 90), 0.08, 0.40, 1.0, 0.8),
]

# Torpedoes, drawn facing the camera: (name, core, glow, style, speed, size)
TORPEDOES = [
    ("Harpoon", (255, 240, 205), (255, 140, 60), "rays", 2.5, 2.4),
    ("Static", (225, 240, 255), (120, 170, 255), "sparks", 2.2, 2.4),
    ("Breaker", (255, 255, 255), (255, 60, 60), "rays", 2.8, 2.8),
    ("Blight", (225, 255, 185), (130, 200, 40), "blob", 2.2, 2.4),
    ("Spore", (205, 255, 175), (90, 220, 90), "blob", 2.0, 2.6),
]

# Directed torpedoes, drawn along their heading: (name, core, glow, speed, width, height)
DIRECTED = [
    ("Firebrand", (255, 235, 165), (255, 100, 30), 3.0, 3.2, 1.6),
    ("Seeker Violet", (240, 215, 255), (160, 80, 255), 2.6, 3.0, 1.5),
]

TORPEDO_TURN_RATE = 0.05


def draw_bolt(cell, core, glow, head, tail, frame):
    flicker = (1.0, 0.85, 1.1, 0.92)[frame]
    stretch = (1.0, 1.08, 0.94, 1.03)[frame]
    hx = cell.w - 1 - head * 1.4
    hy = cell.h / 2
    length = (cell.w - 2) * tail * stretch
    # The tail: a long thin glow behind the head, brightest near it.
    cell.glow(hx - length / 2, hy, length / 2 + head, head * 0.55, glow, 0.9 * flicker, 1.5)
    cell.glow(hx - length / 3, hy, length / 3 + head * 0.5, head * 0.25, core, 0.6 * flicker, 1.5)
    # The head.
    cell.glow(hx, hy, head * 1.4, head * 1.15, glow, 1.2 * flicker, 1.8)
    cell.glow(hx, hy, head * 0.7, head * 0.6, core, 1.4, 1.2)


def draw_beam(cell, core, glow, width, ripple, frame):
    phase = frame * math.pi / 2

    def light(u, v):
        # Repeats exactly every cell width, so a beam of any length tiles without a seam.
        wave = 1.0 + ripple * math.sin(2 * math.pi * 2 * u + phase) * math.sin(2 * math.pi * u * 3 - phase)
        d = abs(v - 0.5)
        c = max(0.0, 1.0 - d / width) ** 1.5 * 1.6
        g = max(0.0, 1.0 - d / 0.48) ** 2.2 * 0.9 * wave
        r = tuple(core[i] * c + glow[i] * g for i in range(3))
        return (r, 1.0) if c > 0 or g > 0 else None

    cell.each(light, x_margin=0)


def draw_torpedo(cell, core, glow, style, frame, rng):
    cx, cy = cell.w / 2, cell.h / 2
    pulse = (1.0, 0.8, 1.15, 0.9)[frame]
    cell.glow(cx, cy, 13 * pulse, 13 * pulse, glow, 0.8, 2.0)
    if style == "rays":
        for k in range(4):
            a = k * math.pi / 4 + frame * math.pi / 16
            cell.glow(cx, cy, 14 * abs(math.cos(a)) + 1.2, 14 * abs(math.sin(a)) + 1.2, glow, 0.5, 1.5)
    elif style == "sparks":
        for _ in range(5):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(5, 11)
            cell.glow(cx + r * math.cos(a), cy + r * math.sin(a), 1.8, 1.8, core, 1.0, 1.0)
    else:  # blob: a lumpy, breathing sac
        for _ in range(3):
            cell.glow(cx + rng.uniform(-3, 3), cy + rng.uniform(-3, 3), 6 * pulse, 5 * pulse, glow, 0.6, 1.5)
    cell.glow(cx, cy, 5, 5, core, 1.5, 1.2)


def draw_directed(cell, core, glow, frame, rng):
    hy = cell.h / 2
    hx = cell.w - 8
    flame = (1.0, 0.8, 1.1, 0.9)[frame]
    # Exhaust behind the head, ragged from frame to frame.
    for _ in range(4):
        length = rng.uniform(10, 18) * flame
        cell.glow(hx - length / 2, hy + rng.uniform(-1.0, 1.0), length / 2 + 3, 3.2, glow, 0.75, 1.4)
    cell.glow(hx, hy, 7, 5, glow, 1.0, 1.8)
    cell.glow(hx, hy, 3.5, 3, core, 1.6, 1.0)


# --- Explosions --------------------------------------------------------------------------------------

FLASH = (255, 250, 235)
FIRE = (255, 150, 40)
SHELL = (230, 55, 25)


def draw_blast(cell, frame, frames, rng, tint, size=1.0):
    """A ship-sized blast: white flash, fireball, expanding shell and sparks flying out."""
    t = frame / (frames - 1)
    cx, cy = cell.w / 2, cell.h / 2
    r = cell.w / 2 - 2
    fade = (1.0 - t) ** 1.3
    cell.glow(cx, cy, r * (0.45 + 0.2 * t) * size, r * (0.45 + 0.2 * t) * size, FLASH, 2.4 * (1 - t) ** 3, 1.5)
    fire = tuple(FIRE[i] * (1 - tint) + tint * (255, 210, 120)[i] for i in range(3))
    for k in range(5):
        a = rng.uniform(0, 2 * math.pi)
        off = r * 0.2 * t * size
        cell.glow(cx + off * math.cos(a), cy + off * math.sin(a), r * (0.45 + 0.4 * t) * size,
                  r * (0.43 + 0.4 * t) * size, fire, 0.75 * fade, 1.4)
    cell.ring(cx, cy, r * (0.3 + 0.6 * t) * size, r * 0.12, SHELL, 0.9 * fade)
    for a, speed, bright in rng.sparks:
        d = r * (0.15 + speed * t) * size
        if d < r - 2:
            cell.glow(cx + d * math.cos(a), cy + d * math.sin(a), 1.8, 1.8, (255, 230, 160), bright * fade, 1.0)


class Seeded(random.Random):
    """A random generator that also carries a fixed set of sparks, so they fly the same way in
    every frame of one effect."""

    def __init__(self, seed, sparks=14):
        super().__init__(seed)
        self.sparks = [(self.uniform(0, 2 * math.pi), self.uniform(0.5, 0.9), self.uniform(0.6, 1.2))
                       for _ in range(sparks)]


def draw_hit(cell, frame, frames, rng, core, glow):
    t = frame / (frames - 1)
    cx, cy = cell.w / 2, cell.h / 2
    r = cell.w / 2 - 2
    fade = (1.0 - t) ** 0.8
    cell.glow(cx, cy, r * (0.35 + 0.5 * t), r * (0.35 + 0.5 * t), glow, 1.2 * fade, 1.6)
    cell.glow(cx, cy, r * 0.3 * (1 - t) + 2, r * 0.3 * (1 - t) + 2, core, 1.8 * (1 - t) ** 2, 1.2)
    for a, speed, bright in rng.sparks:
        d = r * (0.1 + speed * t)
        if d < r - 2:
            cell.glow(cx + d * math.cos(a), cy + d * math.sin(a), 1.5, 1.5, core, bright * fade, 1.0)


def draw_cloud(cell, frame, frames, rng, core, glow):
    """A lingering gas cloud: puffs that swell and fade."""
    t = frame / (frames - 1)
    cx, cy = cell.w / 2, cell.h / 2
    r = cell.w / 2 - 2
    fade = math.sin(math.pi * min(1.0, t * 1.15)) ** 0.8
    cell.glow(cx, cy, r * 0.3 * (1 - t) + 1, r * 0.3 * (1 - t) + 1, core, 1.2 * (1 - t) ** 3, 1.2)
    for a, speed, bright in rng.sparks:
        d = r * 0.4 * speed * (0.4 + t)
        pr = r * (0.35 + 0.35 * t)
        cell.glow(cx + d * math.cos(a), cy + d * math.sin(a), pr, pr, glow, 0.3 * bright * fade, 1.3)


def draw_ring(cell, color):
    cx, cy = cell.w / 2, cell.h / 2
    r = cell.w / 2 - 3
    cell.ring(cx, cy, r * 0.82, r * 0.16, color, 1.0)
    cell.ring(cx, cy, r * 0.82, r * 0.05, WHITE, 0.5)
    cell.glow(cx, cy, r, r, color, 0.12, 1.0)


def draw_smoke(cell, frame, frames, rng, grey):
    t = frame / (frames - 1)
    cx, cy = cell.w / 2, cell.h / 2
    r = cell.w / 2 - 2
    fade = (1 - t) ** 1.1
    for a, speed, bright in rng.sparks:
        d = r * 0.3 * speed * (0.3 + t)
        pr = r * (0.4 + 0.4 * t)
        cell.glow(cx + d * math.cos(a), cy + d * math.sin(a), pr, pr, grey, 0.4 * bright * fade, 1.4)


def honeycomb_edge(x, y):
    """How far a point lies from the nearest wall of a honeycomb of cells one unit apart: half the
    difference of its distances to the two nearest cell centres."""
    a2y = math.sqrt(3) / 2
    j = y / a2y
    i = x - 0.5 * j
    best = [9.0, 9.0]
    for dj in (-1, 0, 1, 2):
        for di in (-1, 0, 1, 2):
            ci, cj = math.floor(i) + di, math.floor(j) + dj
            px, py = ci + 0.5 * cj, cj * a2y
            d = math.hypot(x - px, y - py)
            if d < best[0]:
                best = [d, best[0]]
            elif d < best[1]:
                best[1] = d
    return (best[1] - best[0]) / 2


def draw_shield_hit(cell, frame, frames):
    """A hexagonal ripple spreading from the point of impact, in white for the game to tint."""
    t = frame / (frames - 1)
    fade = (1 - t) ** 1.2
    front = 0.1 + 0.8 * t

    def light(u, v):
        x, y = (u - 0.5) * 2, (v - 0.5) * 2
        d = math.sqrt(x * x + y * y)
        if d >= 1.0:
            return None
        lattice = max(0.0, 1.0 - honeycomb_edge(x * 5.0, y * 5.0) / 0.09)
        wave = max(0.0, 1.0 - abs(d - front) / 0.22)
        rim = (1.0 - d) ** 0.5
        amount = fade * rim * (0.25 * wave + 0.75 * wave * lattice + 0.35 * (1 - d) ** 3 * (1 - t))
        return (WHITE, amount * 1.3) if amount > 0 else None

    cell.each(light)


def draw_soft(cell, color, core=0.35, halo=1.0, rays=0):
    cx, cy = cell.w / 2, cell.h / 2
    r = cell.w / 2 - 2
    cell.glow(cx, cy, r, r, color, 0.55 * halo, 2.2)
    cell.glow(cx, cy, r * core, r * core, color, 1.2, 1.0)
    for k in range(rays):
        a = k * math.pi / rays
        cell.glow(cx, cy, r * abs(math.cos(a)) + 1.5, r * abs(math.sin(a)) + 1.5, color, 0.35, 2.0)


# --- The campaign's effect list ----------------------------------------------------------------------

class Effect:
    def __init__(self, effect_type, specific, name, bitmap, frames, width, height, speed=0.0, turn=0.0):
        self.effect_type = effect_type
        self.specific = specific
        self.name = name
        self.bitmap = bitmap
        self.frames = frames  # the cells, in order
        self.width = width
        self.height = height
        self.speed = speed
        self.turn = turn


def number(value):
    text = ("%.4f" % value).rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def build(folder):
    images = os.path.join(folder, "Images", "Effects")
    os.makedirs(images, exist_ok=True)
    effects = []
    sheets = []

    # Bolts: one row of four 64 x 32 frames each.
    sheet = Sheet(256, 256)
    for n, (name, core, glow, head, tail, speed, width, height) in enumerate(BOLTS):
        frames = cells(sheet, 64, 32, n * 4, 4)
        for f, cell in enumerate(frames):
            draw_bolt(cell, core, glow, head, tail, f)
        effects.append(Effect("Weapon", "Bolt", name, "Effects_Bolts.bmp", frames, width, height, speed, 0.0))
    sheets.append(("Effects_Bolts.bmp", sheet))

    # Beams: one row of four 64 x 32 strips each.
    sheet = Sheet(256, 256)
    for n, (name, core, glow, core_width, ripple, speed, width) in enumerate(BEAMS):
        frames = cells(sheet, 64, 32, n * 4, 4)
        for f, cell in enumerate(frames):
            draw_beam(cell, core, glow, core_width, ripple, f)
        effects.append(Effect("Weapon", "Beam", name, "Effects_Beams.bmp", frames, width, width, speed, 0.0))
    sheets.append(("Effects_Beams.bmp", sheet))

    # Torpedoes and directed torpedoes: four 32 x 32 frames each, two effects a row.
    sheet = Sheet(256, 128)
    n = 0
    for name, core, glow, style, speed, size in TORPEDOES:
        rng = Seeded(hash_name(name))
        frames = cells(sheet, 32, 32, n * 4, 4)
        for f, cell in enumerate(frames):
            draw_torpedo(cell, core, glow, style, f, rng)
        effects.append(Effect("Weapon", "Torpedo", name, "Effects_Torpedoes.bmp", frames, size, size, speed,
                              TORPEDO_TURN_RATE))
        n += 1
    for name, core, glow, speed, width, height in DIRECTED:
        rng = Seeded(hash_name(name))
        frames = cells(sheet, 32, 32, n * 4, 4)
        for f, cell in enumerate(frames):
            draw_directed(cell, core, glow, f, rng)
        effects.append(Effect("Weapon", "Directed Torpedo", name, "Effects_Torpedoes.bmp", frames, width, height,
                              speed, TORPEDO_TURN_RATE))
        n += 1
    sheets.append(("Effects_Torpedoes.bmp", sheet))

    # Ship explosions: three blasts of sixteen 64 x 64 frames.
    for letter, tint, size in (("A", 0.0, 1.0), ("B", 0.35, 0.9), ("C", 0.15, 1.1)):
        sheet = Sheet(256, 256)
        rng = Seeded(hash_name("Blast " + letter), sparks=18)
        frames = cells(sheet, 64, 64, 0, 16)
        for f, cell in enumerate(frames):
            draw_blast(cell, f, 16, rng, tint, size)
        bitmap = "Effects_Blast_%s.bmp" % letter
        effects.append(Effect("Explosion", "Ship Explosion", "Blast " + letter, bitmap, frames, 14, 14))
        sheets.append((bitmap, sheet))

    # Weapon hits: eight 64 x 64 frames each on one sheet.
    sheet = Sheet(256, 256)
    for n, (name, core, glow, size) in enumerate((("Hit A", (235, 245, 255), (110, 160, 255), 5),
                                                  ("Hit B", (255, 240, 200), (255, 130, 40), 8))):
        rng = Seeded(hash_name(name), sparks=10)
        frames = cells(sheet, 64, 64, n * 8, 8)
        for f, cell in enumerate(frames):
            draw_hit(cell, f, 8, rng, core, glow)
        effects.append(Effect("Explosion", "Weapon Explosion", name, "Effects_Hits.bmp", frames, size, size))
    sheets.append(("Effects_Hits.bmp", sheet))

    # Mine blasts: sixteen 64 x 64 frames each.
    for name, bitmap, size, kind, core, glow in (
            ("Mine Explosion", "Effects_Mine_Explosion.bmp", 22, "blast", None, None),
            ("Limpet Burst", "Effects_Limpet_Burst.bmp", 16, "hit", (255, 250, 220), (255, 190, 60)),
            ("Toxin Cloud", "Effects_Toxin_Cloud.bmp", 26, "cloud", (230, 255, 190), (110, 210, 50))):
        sheet = Sheet(256, 256)
        rng = Seeded(hash_name(name), sparks=16)
        frames = cells(sheet, 64, 64, 0, 16)
        for f, cell in enumerate(frames):
            if kind == "blast":
                draw_blast(cell, f, 16, rng, 0.5, 1.0)
            elif kind == "hit":
                draw_hit(cell, f, 16, rng, core, glow)
            else:
                draw_cloud(cell, f, 16, rng, core, glow)
        effects.append(Effect("Explosion", name, name, bitmap, frames, size, size))
        sheets.append((bitmap, sheet))

    # Ring explosions: one 128 x 128 frame each, four to a sheet; the centre flash is white (the
    # game tints it with the model's explosion centre colour).
    rings = [("Ring Blue", (90, 150, 255)), ("Ring Amber", (255, 190, 80)), ("Ring Orange", (255, 120, 40)),
             ("Ring Gold", (255, 215, 90)), ("Ring Teal", (60, 220, 200)), ("Ring Violet", (170, 90, 255)),
             ("Ring Green", (110, 240, 80))]
    for half in range(2):
        sheet = Sheet(256, 256)
        bitmap = "Effects_Rings_%d.bmp" % (half + 1)
        for slot in range(4):
            cell = cells(sheet, 128, 128, slot, 1)[0]
            n = half * 4 + slot
            if n < len(rings):
                name, color = rings[n]
                draw_ring(cell, color)
                effects.append(Effect("Explosion", "Ring Explosion", name, bitmap, [cell], 1, 1))
            else:
                draw_soft(cell, WHITE, core=0.3, rays=3)
                effects.append(Effect("Explosion", "Ring Explosion Center", "Ring Explosion Center", bitmap,
                                      [cell], 1, 1))
        sheets.append((bitmap, sheet))

    # Smoke: eight 64 x 64 frames each.
    sheet = Sheet(256, 256)
    for n, (name, grey) in enumerate((("Smoke A", (150, 150, 155)), ("Smoke B", (135, 128, 120)))):
        rng = Seeded(hash_name(name), sparks=9)
        frames = cells(sheet, 64, 64, n * 8, 8)
        for f, cell in enumerate(frames):
            draw_smoke(cell, f, 8, rng, grey)
        effects.append(Effect("Smoke", "Smoke Standard", name, "Effects_Smoke.bmp", frames, 3, 3))
    sheets.append(("Effects_Smoke.bmp", sheet))

    # The rest on one sheet of 64 x 64 cells: the shield hit (eight frames), then one frame each.
    sheet = Sheet(256, 256)
    frames = cells(sheet, 64, 64, 0, 8)
    for f, cell in enumerate(frames):
        draw_shield_hit(cell, f, 8)
    effects.append(Effect("Shield Hit", "Shield Hit Standard", "Shield Hit 1", "Effects_Misc.bmp", frames, 8, 8))
    singles = [
        ("Warp Flash", "Warp Flash Standard", "Flash 1", (190, 220, 255), dict(core=0.25, rays=4), 20),
        ("Star Glow", "Star Glow Standard", "Main Star Glow", WHITE, dict(core=0.2, halo=1.2), 10),
        ("Engine Glow", "Engine Glow Standard", "Engine Glow Standard", WHITE, dict(core=0.3), 1),
        ("Firing Flare", "Firing Flare Standard", "Main Firing Flare", WHITE, dict(core=0.22, rays=2), 2),
        ("Blinking Light", "Blinking Light Standard", "Red Blinking Light", (255, 60, 50), dict(core=0.25), 1),
        ("Blinking Light", "Blinking Light Standard", "Blue Blinking Light", (70, 130, 255), dict(core=0.25), 1),
        ("Blinking Light", "Blinking Light Standard", "Green Blinking Light", (70, 255, 90), dict(core=0.25), 1),
        ("Blinking Light", "Blinking Light Standard", "Yellow Blinking Light", (255, 220, 60), dict(core=0.25),
         1),
    ]
    for n, (effect_type, specific, name, color, style, size) in enumerate(singles):
        cell = cells(sheet, 64, 64, 8 + n, 1)[0]
        draw_soft(cell, color, **style)
        effects.append(Effect(effect_type, specific, name, "Effects_Misc.bmp", [cell], size, size))
    sheets.append(("Effects_Misc.bmp", sheet))

    for bitmap, sheet in sheets:
        sheet.write_bmp(os.path.join(images, bitmap))
    write_records(os.path.join(folder, "BitmapEffects.txt"), effects)
    return effects


def hash_name(name):
    """A seed from a name that does not change between runs (Python's own hash does)."""
    h = 2166136261
    for ch in name.encode("utf-8"):
        h = ((h ^ ch) * 16777619) & 0xFFFFFFFF
    return h


def write_records(path, effects):
    lines = [
        "The Lantern Concord - bitmap effects",
        "Generated by tools/make_effects.py; edit the script and run it again.",
        "*BEGIN*",
        "// One record per effect. Pictures are in Images\\Effects\\; black is transparent and they are",
        "// drawn additively. Speed is units per 20 ms step (a ship's top speed is about 0.5), turn rate",
        "// radians per step; width and height are world units. Frame corners are texture coordinates.",
    ]
    out = lines.append
    for e in effects:
        out("Effect Type := %s" % e.effect_type)
        out("Specific Type := %s" % e.specific)
        out("Effect Name := %s" % e.name)
        out("Bitmap Filename := %s" % e.bitmap)
        out("Sound Filename :=")
        out("Speed := %s" % number(e.speed))
        out("Turn Rate := %s" % number(e.turn))
        out("Width := %s" % number(e.width))
        out("Height := %s" % number(e.height))
        out("Number Of Frames := %d" % len(e.frames))
        for i, cell in enumerate(e.frames, start=1):
            sx, sy, ex, ey = cell.uv()
            out("Frame %d Texture Start X := %s" % (i, number(sx)))
            out("Frame %d Texture Start Y := %s" % (i, number(sy)))
            out("Frame %d Texture End X := %s" % (i, number(ex)))
            out("Frame %d Texture End Y := %s" % (i, number(ey)))
        out("")
    lines.append("*END*")
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(line.rstrip() for line in lines) + "\r\n")


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "Campaigns", "lantern_concord")
    made = build(folder)
    print("%d effects written to %s" % (len(made), folder))
