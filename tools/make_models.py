#!/usr/bin/env python3
"""Writes the default campaign's 3D models and their textures:
    data/Campaigns/lantern_concord/xfiles/*.x      low-poly models, DirectX text .x format
    data/Campaigns/lantern_concord/Images/*.bmp    one 256 x 256 texture atlas per faction (24-bit BMP)

Run by hand from the repository root (python3 tools/make_models.py); the output is committed. The
output is the same on every run: all randomness comes from fixed seeds.

Art direction (content bible, section 8): flat-shaded low-poly hulls, one texture atlas per faction
in the faction's palette, nose along +y, flat in the x-y plane. The models are designed with their
top along +z and written with their top along -z, the side the game's camera looks from. Each model is built from
small convex pieces (boxes, lofts, cylinders, crystals); every face gets its own vertices and face
normal, so the lighting shows crisp facets. Faces are wound clockwise seen from outside, as the
renderer expects.

With --points the script also prints, for each model, its radius, triangle count and the firing,
engine and light points it was designed with, to be copied into ModelClasses.txt by hand.
"""
import math
import os
import random
import sys

from bmp24 import write_bmp24

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CAMPAIGN = os.path.join(ROOT, "data", "Campaigns", "lantern_concord")
XFILES = os.path.join(CAMPAIGN, "xfiles")
IMAGES = os.path.join(CAMPAIGN, "Images")

ATLAS = 256  # texture side in pixels

# --- Vector helpers ---------------------------------------------------------------------------


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def norm(a):
    n = length(a)
    return (0.0, 0.0, 0.0) if n == 0 else mul(a, 1.0 / n)


def centroid(points):
    s = (0.0, 0.0, 0.0)
    for p in points:
        s = add(s, p)
    return mul(s, 1.0 / len(points))


def rot_x(p, a):
    c, s = math.cos(a), math.sin(a)
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rot_y(p, a):
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rot_z(p, a):
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


def basis(axis):
    """Two unit vectors perpendicular to axis and to each other."""
    axis = norm(axis)
    helper = (0.0, 0.0, 1.0) if abs(axis[2]) < 0.9 else (1.0, 0.0, 0.0)
    u = norm(cross(axis, helper))
    v = cross(axis, u)
    return u, v


def newell_normal(points):
    n = [0.0, 0.0, 0.0]
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        n[0] += (a[1] - b[1]) * (a[2] + b[2])
        n[1] += (a[2] - b[2]) * (a[0] + b[0])
        n[2] += (a[0] - b[0]) * (a[1] + b[1])
    return norm(tuple(n))


# --- Pieces and meshes ------------------------------------------------------------------------
#
# A piece is a list of faces (polygon, material). Faces are oriented when the piece is made: the
# polygon's normal (right-handed cross product of its edges) must point away from the piece's
# inside point. Pieces are then moved, turned or mirrored as a whole.


class Piece:
    def __init__(self, faces=None):
        self.faces = faces or []

    def extend(self, other):
        self.faces.extend(other.faces)
        return self

    def map(self, f, flip=False):
        faces = []
        for poly, mat in self.faces:
            q = [f(p) for p in poly]
            if flip:
                q.reverse()
            faces.append((q, mat))
        return Piece(faces)

    def moved(self, d):
        return self.map(lambda p: add(p, d))

    def turned_x(self, a):
        return self.map(lambda p: rot_x(p, a))

    def turned_y(self, a):
        return self.map(lambda p: rot_y(p, a))

    def turned_z(self, a):
        return self.map(lambda p: rot_z(p, a))

    def scaled(self, sx, sy, sz):
        flip = sx * sy * sz < 0
        return self.map(lambda p: (p[0] * sx, p[1] * sy, p[2] * sz), flip)

    def mirrored_x(self):
        return self.scaled(-1, 1, 1)

    def with_mirror_x(self):
        """The piece plus its mirror image across x = 0."""
        return Piece(list(self.faces)).extend(self.mirrored_x())

    def triangles(self):
        return sum(len(poly) - 2 for poly, _ in self.faces)


def oriented(polys, inside):
    """Faces wound so that their normal points away from inside."""
    faces = []
    for poly, mat in polys:
        n = newell_normal(poly)
        if dot(n, sub(centroid(poly), inside)) < 0:
            poly = list(reversed(poly))
        faces.append((list(poly), mat))
    return Piece(faces)


def hull_of_rings(rings, mat, cap_start=None, cap_end=None, ring_mats=None):
    """A loft through rings of equal size (each a list of points around an axis). Side quads take
    mat (or ring_mats[i] for the band after ring i); the ends are closed with cap materials when
    given. Every band is oriented against its own centre, so the rings need only be convex."""
    faces = []
    n = len(rings[0])
    for i in range(len(rings) - 1):
        a, b = rings[i], rings[i + 1]
        inside = centroid(a + b)
        band_mat = ring_mats[i] if ring_mats else mat
        polys = []
        for k in range(n):
            quad = [a[k], a[(k + 1) % n], b[(k + 1) % n], b[k]]
            if length(sub(quad[0], quad[1])) < 1e-9 and length(sub(quad[2], quad[3])) < 1e-9:
                continue
            if length(sub(quad[0], quad[1])) < 1e-9:
                quad = [quad[0], quad[2], quad[3]]
            elif length(sub(quad[2], quad[3])) < 1e-9:
                quad = [quad[0], quad[1], quad[2]]
            polys.append((quad, band_mat))
        faces.extend(oriented(polys, inside).faces)
    all_points = [p for r in rings for p in r]
    middle = centroid(all_points)
    if cap_start and length(sub(rings[0][0], rings[0][1])) > 1e-9:
        faces.extend(oriented([(list(rings[0]), cap_start)], middle).faces)
    if cap_end and length(sub(rings[-1][0], rings[-1][1])) > 1e-9:
        faces.extend(oriented([(list(rings[-1]), cap_end)], middle).faces)
    return Piece(faces)


def ring_y(y, points_xz):
    return [(x, y, z) for x, z in points_xz]


def loft_y(sections, mat, cap_start=None, cap_end=None, ring_mats=None):
    """A hull along y: sections are (y, [(x, z), ...]) from tail to nose, each of the same size."""
    return hull_of_rings([ring_y(y, pts) for y, pts in sections], mat, cap_start, cap_end, ring_mats)


def box(centre, size, mat, top=None, bottom=None, front=None, back=None):
    """An axis-aligned box; faces default to mat, with optional materials for +z, -z, +y, -y."""
    cx, cy, cz = centre
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    c = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]

    def corner(sx, sy, sz):
        return c[(sx > 0) * 4 + (sy > 0) * 2 + (sz > 0)]

    polys = [
        ([corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1)], mat),
        ([corner(-1, -1, -1), corner(-1, 1, -1), corner(-1, 1, 1), corner(-1, -1, 1)], mat),
        ([corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1)], front or mat),
        ([corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1)], back or mat),
        ([corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1)], top or mat),
        ([corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1)], bottom or mat),
    ]
    return oriented(polys, centre)


def tapered_box(y0, y1, w0, h0, w1, h1, mat, z0=0.0, z1=0.0, cap0=None, cap1=None):
    """A box along y whose rectangle (width w, height h, centred at height z) changes from y0 to y1."""
    def rect(y, w, h, z):
        return [(-w / 2, y, z - h / 2), (w / 2, y, z - h / 2), (w / 2, y, z + h / 2), (-w / 2, y, z + h / 2)]

    return hull_of_rings([rect(y0, w0, h0, z0), rect(y1, w1, h1, z1)], mat, cap0 or mat, cap1 or mat)


def cylinder(p0, p1, r0, r1, sides, mat, cap0=None, cap1=None, phase=0.0, ring_mat=None):
    """A (possibly tapered) prism of sides faces from p0 (radius r0) to p1 (radius r1)."""
    axis = sub(p1, p0)
    u, v = basis(axis)

    def ring(p, r):
        pts = []
        for k in range(sides):
            a = phase + 2 * math.pi * k / sides
            pts.append(add(p, add(mul(u, r * math.cos(a)), mul(v, r * math.sin(a)))))
        return pts

    return hull_of_rings([ring(p0, r0), ring(p1, r1)], mat, cap0, cap1)


def crystal(centre, axis, front, back, radius, sides, mat, twist=0.0, squash=1.0):
    """A bipyramid: a ring of sides points around centre, with tips front and back along axis."""
    axis = norm(axis)
    u, v = basis(axis)
    ring = []
    for k in range(sides):
        a = twist + 2 * math.pi * k / sides
        ring.append(add(centre, add(mul(u, radius * math.cos(a)), mul(v, radius * squash * math.sin(a)))))
    tip_f = add(centre, mul(axis, front))
    tip_b = add(centre, mul(axis, -back))
    polys = []
    for k in range(sides):
        a, b = ring[k], ring[(k + 1) % sides]
        polys.append(([a, b, tip_f], mat))
        polys.append(([a, b, tip_b], mat))
    return oriented(polys, centre)


def pyramid(base_centre, tip, radius, sides, mat, phase=0.0):
    axis = sub(tip, base_centre)
    u, v = basis(axis)
    ring = [add(base_centre, add(mul(u, radius * math.cos(phase + 2 * math.pi * k / sides)),
                                 mul(v, radius * math.sin(phase + 2 * math.pi * k / sides))))
            for k in range(sides)]
    polys = [([ring[k], ring[(k + 1) % sides], tip], mat) for k in range(sides)]
    polys.append((ring, mat))
    return oriented(polys, centroid(ring + [tip]))


def slab(outline_xy, z, thickness, mat, edge=None):
    """A flat plate: the convex outline (x, y) points, extruded from z - t/2 to z + t/2."""
    lo = [(x, y, z - thickness / 2) for x, y in outline_xy]
    hi = [(x, y, z + thickness / 2) for x, y in outline_xy]
    polys = [(lo, mat), (hi, mat)]
    n = len(outline_xy)
    for k in range(n):
        polys.append(([lo[k], lo[(k + 1) % n], hi[(k + 1) % n], hi[k]], edge or mat))
    inside = centroid(lo + hi)
    return oriented(polys, inside)


def rock(radius, slices, stacks, seed, stretch=(1.0, 1.0, 1.0)):
    """A lumpy sphere: a latitude-longitude ball whose points are pushed in or out at random."""
    rnd = random.Random(seed)
    rings = []
    for i in range(stacks + 1):
        theta = math.pi * i / stacks
        ring = []
        for j in range(slices):
            phi = 2 * math.pi * j / slices + (0.5 * i) * (2 * math.pi / slices)
            r = radius * (0.72 + 0.45 * rnd.random()) if 0 < i < stacks else radius * (0.8 + 0.3 * rnd.random())
            p = (r * math.sin(theta) * math.cos(phi), r * math.sin(theta) * math.sin(phi), r * math.cos(theta))
            ring.append((p[0] * stretch[0], p[1] * stretch[1], p[2] * stretch[2]))
        if i in (0, stacks):
            ring = [ring[0]] * slices
        rings.append(ring)
    polys = []
    for i in range(stacks):
        a, b = rings[i], rings[i + 1]
        for j in range(slices):
            k = (j + 1) % slices
            if i == 0:
                polys.append(([a[0], b[j], b[k]], "Rock"))
            elif i == stacks - 1:
                polys.append(([a[j], a[k], b[0]], "Rock"))
            else:
                polys.append(([a[j], a[k], b[k]], "Rock"))
                polys.append(([a[j], b[k], b[j]], "Rock"))
    return oriented(polys, (0.0, 0.0, 0.0))


def ngon(sides, rx, rz, phase=0.0, cz=0.0):
    return [(rx * math.cos(phase + 2 * math.pi * k / sides), cz + rz * math.sin(phase + 2 * math.pi * k / sides))
            for k in range(sides)]


# --- Texture atlases --------------------------------------------------------------------------
#
# Every atlas has the same regions, so one model layout serves every faction:
#   Hull     (0, 0)-(128, 128)     main plating
#   Accent   (128, 0)-(256, 128)   the faction's accent colour
#   Dark     (0, 128)-(128, 192)   machinery, intakes, bells
#   Plate    (0, 192)-(128, 256)   a second plating, darker
#   Window   (128, 128)-(256, 192) lit windows and sensor strips
#   Glow     (128, 192)-(192, 256) the faction's glow, bright
#   Engine   (192, 192)-(256, 256) engine nozzle, hot core
#   Rock     the whole atlas of the rock texture

REGIONS = {
    "Hull": (0, 0, 128, 128),
    "Accent": (128, 0, 128, 128),
    "Dark": (0, 128, 128, 64),
    "Plate": (0, 192, 128, 64),
    "Window": (128, 128, 128, 64),
    "Glow": (128, 192, 64, 64),
    "Engine": (192, 192, 64, 64),
    "Rock": (0, 0, 256, 256),
}

# Material looks: (diffuse scale, specular, power, emissive).
MATERIALS = {
    "Hull": (1.0, 0.30, 16.0, 0.0),
    "Accent": (1.0, 0.35, 16.0, 0.0),
    "Dark": (1.0, 0.15, 8.0, 0.0),
    "Plate": (1.0, 0.25, 12.0, 0.0),
    "Window": (1.0, 0.10, 4.0, 0.85),
    "Glow": (1.0, 0.00, 0.0, 1.0),
    "Engine": (1.0, 0.00, 0.0, 1.0),
    "Rock": (1.0, 0.05, 4.0, 0.0),
}


def hex_colour(text):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16))


class Image:
    def __init__(self, w, h, colour=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(colour) for _ in range(w * h)]

    def get(self, x, y):
        return self.px[y * self.w + x]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = [max(0, min(255, int(round(v)))) for v in c]

    def shade(self, x, y, f):
        if 0 <= x < self.w and 0 <= y < self.h:
            c = self.px[y * self.w + x]
            self.px[y * self.w + x] = [max(0, min(255, int(round(v * f)))) for v in c]

    def blend(self, x, y, c, a):
        if 0 <= x < self.w and 0 <= y < self.h:
            o = self.px[y * self.w + x]
            self.px[y * self.w + x] = [max(0, min(255, int(round(o[i] * (1 - a) + c[i] * a)))) for i in range(3)]

    def fill(self, x0, y0, w, h, c):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                self.set(x, y, c)

    def write_bmp(self, path):
        write_bmp24(path, self.w, self.h, self.get)


def hash_noise(x, y, seed):
    """A fixed pseudo-random value in 0..1 for an integer lattice point."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, y, cell, seed):
    gx, gy = x / cell, y / cell
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - x0, gy - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = hash_noise(x0, y0, seed)
    b = hash_noise(x0 + 1, y0, seed)
    c = hash_noise(x0, y0 + 1, seed)
    d = hash_noise(x0 + 1, y0 + 1, seed)
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def fbm(x, y, seed, cells=(16, 8, 4)):
    total, weight, w = 0.0, 0.0, 1.0
    for i, cell in enumerate(cells):
        total += value_noise(x, y, cell, seed + i * 17) * w
        weight += w
        w *= 0.5
    return total / weight


def mix(a, b, t):
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(3))


def scale_colour(c, f):
    return tuple(v * f for v in c)


def paint_plating(img, region, base, seed, panel=(16, 32), line=0.72, light=1.12, rivets=False,
                  patchwork=None, grime=0.10, streaks=0.0):
    """Plating: noisy base colour cut into panels with dark seams and a light bevel edge."""
    x0, y0, w, h = region
    rnd = random.Random(seed)
    for y in range(h):
        for x in range(w):
            n = fbm(x + x0, y + y0, seed)
            img.set(x0 + x, y0 + y, scale_colour(base, 1.0 - grime + 2 * grime * n))
    # Panels: split the region into rows of random height, each row into panels of random width.
    y = 0
    while y < h:
        ph = min(h - y, rnd.choice(panel))
        x = 0
        while x < w:
            pw = min(w - x, rnd.choice(panel) * rnd.choice((1, 1, 2)))
            if patchwork:
                tint = rnd.choice(patchwork)
                for yy in range(y + 1, y + ph - 1):
                    for xx in range(x + 1, x + pw - 1):
                        img.blend(x0 + xx, y0 + yy, tint, 0.55)
            else:
                f = 0.94 + 0.12 * rnd.random()
                for yy in range(y, y + ph):
                    for xx in range(x, x + pw):
                        img.shade(x0 + xx, y0 + yy, f)
            for xx in range(x, x + pw):
                img.shade(x0 + xx, y0 + y, line)
                img.shade(x0 + xx, y0 + y + 1, light)
            for yy in range(y, y + ph):
                img.shade(x0 + x, y0 + yy, line)
                img.shade(x0 + x + 1, y0 + yy, light)
            if rivets:
                for xx in range(x + 3, x + pw - 2, 5):
                    img.shade(x0 + xx, y0 + y + 3, 0.6)
                    img.shade(x0 + xx, y0 + y + 2, 1.3)
                for yy in range(y + 3, y + ph - 2, 5):
                    img.shade(x0 + x + 3, y0 + yy, 0.6)
                    img.shade(x0 + x + 2, y0 + yy, 1.3)
            x += pw
        y += ph
    for _ in range(int(streaks * 40)):
        sx = rnd.randrange(w)
        sy = rnd.randrange(h)
        ln = rnd.randrange(8, 40)
        for k in range(ln):
            img.shade(x0 + sx, y0 + min(h - 1, sy + k), 0.82 + 0.1 * k / ln)


def paint_stripes(img, region, base, stripe, seed, width=10, slant=1, grime=0.08):
    x0, y0, w, h = region
    for y in range(h):
        for x in range(w):
            n = fbm(x + x0, y + y0, seed)
            c = scale_colour(base, 1.0 - grime + 2 * grime * n)
            if ((x + slant * y) // width) % 4 == 0:
                c = mix(c, stripe, 0.85)
            img.set(x0 + x, y0 + y, c)
    for x in range(w):
        img.shade(x0 + x, y0, 0.6)
        img.shade(x0 + x, y0 + h - 1, 0.6)


def paint_bands(img, region, base, band, seed, grime=0.06):
    """The accent colour with a thin band of a second colour along the middle and the edges."""
    x0, y0, w, h = region
    for y in range(h):
        for x in range(w):
            n = fbm(x + x0, y + y0, seed)
            c = scale_colour(base, 1.0 - grime + 2 * grime * n)
            if h // 2 - 3 <= y <= h // 2 + 3:
                c = mix(c, band, 0.9)
            if y < 4 or y >= h - 4:
                c = scale_colour(c, 0.75)
            img.set(x0 + x, y0 + y, c)


def paint_dark(img, region, base, seed):
    """Machinery: small boxes of varied grey with shadows."""
    x0, y0, w, h = region
    rnd = random.Random(seed)
    for y in range(h):
        for x in range(w):
            img.set(x0 + x, y0 + y, scale_colour(base, 0.85 + 0.3 * fbm(x, y, seed, (8, 4))))
    for _ in range(70):
        bw, bh = rnd.randrange(3, 16), rnd.randrange(3, 12)
        bx, by = rnd.randrange(0, w - bw), rnd.randrange(0, h - bh)
        f = 0.7 + 0.7 * rnd.random()
        for yy in range(bh):
            for xx in range(bw):
                img.shade(x0 + bx + xx, y0 + by + yy, f)
        for xx in range(bw):
            img.shade(x0 + bx + xx, y0 + by + bh, 0.6)
        for yy in range(bh):
            img.shade(x0 + bx + bw, y0 + by + yy, 0.6)


def paint_windows(img, region, wall, glow, seed):
    x0, y0, w, h = region
    rnd = random.Random(seed)
    for y in range(h):
        for x in range(w):
            img.set(x0 + x, y0 + y, scale_colour(wall, 0.8 + 0.3 * fbm(x, y, seed, (8, 4))))
    for row in range(4, h - 6, 9):
        for col in range(3, w - 5, 7):
            if rnd.random() < 0.7:
                c = mix(glow, (255, 255, 255), 0.3 * rnd.random())
                for yy in range(4):
                    for xx in range(4):
                        img.set(x0 + col + xx, y0 + row + yy, c)


def paint_glow(img, region, glow):
    x0, y0, w, h = region
    for y in range(h):
        for x in range(w):
            d = math.hypot((x - w / 2 + 0.5) / (w / 2), (y - h / 2 + 0.5) / (h / 2))
            t = max(0.0, 1.0 - d)
            img.set(x0 + x, y0 + y, mix(scale_colour(glow, 0.75), (255, 255, 255), t * t * 0.8))


def paint_engine(img, region, glow):
    x0, y0, w, h = region
    for y in range(h):
        for x in range(w):
            d = math.hypot((x - w / 2 + 0.5) / (w / 2), (y - h / 2 + 0.5) / (h / 2))
            if d > 0.85:
                c = (40, 40, 44)
            elif d > 0.7:
                c = (70, 70, 76)
            else:
                t = d / 0.7
                c = mix((255, 255, 255), glow, min(1.0, t * 1.3))
            img.set(x0 + x, y0 + y, c)


def paint_crystal(img, region, base, light, seed):
    """Facets: a gradient cut by straight lines at many angles, each side a little lighter or darker."""
    x0, y0, w, h = region
    rnd = random.Random(seed)
    lines = [(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(0, math.pi)) for _ in range(9)]
    for y in range(h):
        for x in range(w):
            t = (x + y) / (w + h)
            c = mix(base, light, 0.2 + 0.6 * t)
            f = 1.0
            for lx, ly, a in lines:
                s = (x - lx) * math.sin(a) - (y - ly) * math.cos(a)
                f *= 1.05 if s > 0 else 0.96
                if abs(s) < 0.8:
                    f *= 1.35
            img.set(x0 + x, y0 + y, scale_colour(c, f))


def make_atlas(faction):
    p = FACTIONS[faction]
    img = Image(ATLAS, ATLAS)
    seed = p["seed"]
    hull, accent, glow = p["hull"], p["accent"], p["glow"]
    style = p["style"]
    if style == "crystal":
        paint_crystal(img, REGIONS["Hull"], hull, mix(hull, glow, 0.5), seed)
        paint_crystal(img, REGIONS["Accent"], accent, mix(accent, (255, 255, 255), 0.3), seed + 1)
        paint_crystal(img, REGIONS["Plate"], scale_colour(hull, 0.7), hull, seed + 2)
    elif style == "chitin":
        paint_plating(img, REGIONS["Hull"], hull, seed, panel=(12, 20, 28), line=0.6, light=1.2, grime=0.2)
        paint_bands(img, REGIONS["Accent"], accent, scale_colour(accent, 0.7), seed + 1, grime=0.15)
        paint_plating(img, REGIONS["Plate"], scale_colour(hull, 0.75), seed + 2, panel=(10, 14), grime=0.2)
    else:
        paint_plating(img, REGIONS["Hull"], hull, seed, panel=p.get("panel", (16, 32)), rivets=p.get("rivets", False),
                      patchwork=p.get("patchwork"), grime=p.get("grime", 0.10), streaks=p.get("streaks", 0.0))
        if p.get("accent_style") == "stripes":
            paint_stripes(img, REGIONS["Accent"], accent, p.get("stripe", (30, 30, 30)), seed + 1)
        else:
            paint_bands(img, REGIONS["Accent"], accent, p.get("stripe", (235, 235, 235)), seed + 1)
        paint_plating(img, REGIONS["Plate"], scale_colour(hull, 0.72), seed + 2, panel=(8, 16), rivets=p.get("rivets", False),
                      grime=p.get("grime", 0.10))
    paint_dark(img, REGIONS["Dark"], p.get("dark", (52, 54, 60)), seed + 3)
    paint_windows(img, REGIONS["Window"], scale_colour(hull, 0.35), glow, seed + 4)
    paint_glow(img, REGIONS["Glow"], glow)
    paint_engine(img, REGIONS["Engine"], glow)
    return img


def make_rock_texture(seed, base, dark):
    img = Image(ATLAS, ATLAS)
    rnd = random.Random(seed)
    for y in range(ATLAS):
        for x in range(ATLAS):
            n = fbm(x, y, seed, (32, 16, 8, 4))
            img.set(x, y, mix(dark, base, n))
    for _ in range(26):
        cx, cy, r = rnd.randrange(ATLAS), rnd.randrange(ATLAS), rnd.uniform(4, 16)
        for y in range(int(cy - r - 2), int(cy + r + 3)):
            for x in range(int(cx - r - 2), int(cx + r + 3)):
                d = math.hypot(x - cx, y - cy) / r
                if d < 1.0:
                    img.shade(x % ATLAS, y % ATLAS, 0.75 + 0.2 * d)
                elif d < 1.2:
                    img.shade(x % ATLAS, y % ATLAS, 1.15)
    return img


# Faction palettes (content bible, section 2): hull, accent and glow colours, and a plating style.
FACTIONS = {
    "Terran": dict(hull=hex_colour("5F6B7A"), accent=hex_colour("2F6FD6"), glow=hex_colour("7FC8FF"), seed=11,
                   style="plating", panel=(16, 24, 32), stripe=(225, 232, 240)),
    "Halden": dict(hull=hex_colour("6F6A4B"), accent=hex_colour("C8A24A"), glow=hex_colour("FFC66B"), seed=23,
                   style="plating", panel=(12, 16, 24), rivets=True, grime=0.14, accent_style="stripes",
                   stripe=(40, 36, 28)),
    "Spindrift": dict(hull=hex_colour("B07A4A"), accent=hex_colour("E9DFC6"), glow=hex_colour("FFB36B"), seed=37,
                      style="plating", panel=(10, 16, 24), grime=0.16, streaks=0.6,
                      patchwork=[hex_colour("B07A4A"), hex_colour("8C5E3A"), hex_colour("C99A6A"),
                                 hex_colour("9A7A5A"), hex_colour("E9DFC6")],
                      accent_style="stripes", stripe=hex_colour("B07A4A")),
    "Lumen": dict(hull=hex_colour("F2EFE6"), accent=hex_colour("D9A520"), glow=hex_colour("FFF3B0"), seed=41,
                  style="plating", panel=(32, 48), grime=0.04, stripe=(255, 240, 190), dark=(70, 66, 58)),
    "Gallow": dict(hull=hex_colour("2A2624"), accent=hex_colour("A3201C"), glow=hex_colour("FF5A2A"), seed=53,
                   style="plating", panel=(8, 12, 20), grime=0.25, streaks=1.5, accent_style="stripes",
                   stripe=(30, 26, 24), patchwork=[hex_colour("2A2624"), hex_colour("3A3431"), hex_colour("4A3026"),
                                                   hex_colour("2F2A26")]),
    "Murran": dict(hull=hex_colour("3FA7A0"), accent=hex_colour("9B6FD8"), glow=hex_colour("B6FFF0"), seed=67,
                   style="crystal", dark=(30, 60, 64)),
    "Common": dict(hull=hex_colour("767C84"), accent=hex_colour("E0B020"), glow=hex_colour("FFE08A"), seed=79,
                   style="plating", panel=(12, 24), accent_style="stripes", stripe=(28, 28, 30)),
}

# --- Models and the .x writer -----------------------------------------------------------------


class Frame:
    """A frame of a model: a name, a matrix relative to its parent, pieces and child frames."""

    def __init__(self, name, matrix=None):
        self.name = name
        self.matrix = matrix
        self.piece = Piece()
        self.children = []

    def add(self, piece):
        self.piece.extend(piece)
        return self

    def child(self, frame):
        self.children.append(frame)
        return frame


def matrix_rotate_z_translate(angle, t):
    """Row-vector matrix (point x M): rotation about z by angle, then translation t."""
    c, s = math.cos(angle), math.sin(angle)
    return [c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, t[0], t[1], t[2], 1]


def apply_matrix(m, p):
    if m is None:
        return p
    return (p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12],
            p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13],
            p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14])


class Model:
    def __init__(self, file_name, atlas, texel_units, root):
        self.file_name = file_name
        self.atlas = atlas  # texture file name
        self.texel_units = texel_units  # world units covered by 128 texels
        self.root = root
        self.firing_points = []  # (x, y, z, arc start, arc end)
        self.engines = []  # (x, y, z, glow offset, glow radius)
        self.lights = []

    def frames(self):
        out = []

        def walk(f, parent):
            m = f.matrix
            acc = m if parent is None else (parent if m is None else mat_mul(m, parent))
            out.append((f, acc))
            for c in f.children:
                walk(c, acc)

        walk(self.root, None)
        return out

    def triangles(self):
        return sum(f.piece.triangles() for f, _ in self.frames())

    def radius(self):
        r = 0.0
        for f, acc in self.frames():
            for poly, _ in f.piece.faces:
                for p in poly:
                    r = max(r, length(apply_matrix(acc, p)))
        return r


def scale_model(model, f):
    """The whole model made f times larger: geometry, frame offsets, points and glows."""
    def grow(frame):
        frame.piece = frame.piece.scaled(f, f, f)
        if frame.matrix is not None:
            frame.matrix = list(frame.matrix)
            for i in (12, 13, 14):
                frame.matrix[i] *= f
        for child in frame.children:
            grow(child)

    grow(model.root)
    model.texel_units *= f
    model.firing_points = [(x * f, y * f, z * f) + tuple(rest) for (x, y, z, *rest) in model.firing_points]
    model.engines = [(x * f, y * f, z * f, mul(g, f), r * f) for (x, y, z, g, r) in model.engines]
    model.lights = [(x * f, y * f, z * f) for (x, y, z) in model.lights]
    return model


def mat_mul(a, b):
    return [sum(a[r * 4 + k] * b[k * 4 + c] for k in range(4)) for r in range(4) for c in range(4)]


def fmt(v):
    s = "%.5f" % v
    return "0.00000" if s == "-0.00000" else s


def uv_for_face(poly, normal, region, texel_units, rnd):
    """Planar texture coordinates for one face inside its atlas region."""
    ax = [abs(normal[0]), abs(normal[1]), abs(normal[2])]
    if ax[2] >= ax[0] and ax[2] >= ax[1]:
        st = [(p[0], -p[1]) for p in poly]
    elif ax[0] >= ax[1]:
        st = [(p[1], -p[2]) for p in poly]
    else:
        st = [(p[0], -p[2]) for p in poly]
    rx, ry, rw, rh = region
    inset = 2.0
    smin = min(s for s, _ in st)
    tmin = min(t for _, t in st)
    smax = max(s for s, _ in st)
    tmax = max(t for _, t in st)
    scale = 128.0 / texel_units  # texels per world unit
    span_s, span_t = (smax - smin) * scale, (tmax - tmin) * scale
    room_s, room_t = rw - 2 * inset, rh - 2 * inset
    fit = 1.0
    if span_s > room_s:
        fit = min(fit, room_s / span_s)
    if span_t > room_t:
        fit = min(fit, room_t / span_t)
    scale *= fit
    span_s, span_t = (smax - smin) * scale, (tmax - tmin) * scale
    off_s = rx + inset + rnd.uniform(0, max(0.0, room_s - span_s))
    off_t = ry + inset + rnd.uniform(0, max(0.0, room_t - span_t))
    return [((off_s + (s - smin) * scale) / ATLAS, (off_t + (t - tmin) * scale) / ATLAS) for s, t in st]


def write_matrix(out, m, indent):
    m = m or [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
    out.append(indent + "FrameTransformMatrix {")
    out.append(indent + "  " + ",".join(fmt(v) for v in m) + ";;")
    out.append(indent + "}")


def write_mesh(out, model, frame, indent, rnd):
    faces = frame.piece.faces
    if not faces:
        return
    materials = sorted({mat for _, mat in faces}, key=lambda m: list(MATERIALS).index(m))
    vertices, normals, uvs, tris, face_mats, tri_normals = [], [], [], [], [], []
    for poly, mat in faces:
        n = newell_normal(poly)
        base = len(vertices)
        uv = uv_for_face(poly, n, REGIONS[mat], model.texel_units, rnd)
        vertices.extend(poly)
        uvs.extend(uv)
        normals.append(n)
        for k in range(1, len(poly) - 1):
            tris.append((base, base + k, base + k + 1))
            face_mats.append(materials.index(mat))
            tri_normals.append(len(normals) - 1)
    out.append(indent + "Mesh %s_Mesh {" % frame.name)
    i2 = indent + "  "
    out.append(i2 + "%d;" % len(vertices))
    for i, p in enumerate(vertices):
        end = ";;" if i == len(vertices) - 1 else ";,"
        out.append(i2 + "%s;%s;%s%s" % (fmt(p[0]), fmt(p[1]), fmt(p[2]), end))
    out.append(i2 + "%d;" % len(tris))
    for i, t in enumerate(tris):
        end = ";;" if i == len(tris) - 1 else ";,"
        out.append(i2 + "3;%d,%d,%d%s" % (t[0], t[1], t[2], end))
    out.append(i2 + "MeshNormals {")
    out.append(i2 + "  %d;" % len(normals))
    for i, n in enumerate(normals):
        end = ";;" if i == len(normals) - 1 else ";,"
        out.append(i2 + "  %s;%s;%s%s" % (fmt(n[0]), fmt(n[1]), fmt(n[2]), end))
    out.append(i2 + "  %d;" % len(tris))
    for i, k in enumerate(tri_normals):
        end = ";;" if i == len(tris) - 1 else ";,"
        out.append(i2 + "  3;%d,%d,%d%s" % (k, k, k, end))
    out.append(i2 + "}")
    out.append(i2 + "MeshTextureCoords {")
    out.append(i2 + "  %d;" % len(uvs))
    for i, (u, v) in enumerate(uvs):
        end = ";;" if i == len(uvs) - 1 else ";,"
        out.append(i2 + "  %s;%s%s" % (fmt(u), fmt(v), end))
    out.append(i2 + "}")
    out.append(i2 + "MeshMaterialList {")
    out.append(i2 + "  %d;" % len(materials))
    out.append(i2 + "  %d;" % len(tris))
    out.append(i2 + "  " + ",".join(str(m) for m in face_mats) + ";;")
    for mat in materials:
        diffuse, specular, power, emissive = MATERIALS[mat]
        out.append(i2 + "  Material %s {" % mat)
        out.append(i2 + "    %s;%s;%s;1.00000;;" % (fmt(diffuse), fmt(diffuse), fmt(diffuse)))
        out.append(i2 + "    %s;" % fmt(power))
        out.append(i2 + "    %s;%s;%s;;" % (fmt(specular), fmt(specular), fmt(specular)))
        out.append(i2 + "    %s;%s;%s;;" % (fmt(emissive), fmt(emissive), fmt(emissive)))
        out.append(i2 + "    TextureFilename {")
        out.append(i2 + "      \"%s\";" % model.atlas)
        out.append(i2 + "    }")
        out.append(i2 + "  }")
    out.append(i2 + "}")
    out.append(indent + "}")


def write_frame(out, model, frame, indent, rnd):
    out.append(indent + "Frame %s {" % frame.name)
    write_matrix(out, frame.matrix, indent + "  ")
    write_mesh(out, model, frame, indent + "  ", rnd)
    for c in frame.children:
        write_frame(out, model, c, indent + "  ", rnd)
    out.append(indent + "}")


def write_x(model, folder):
    rnd = random.Random(model.file_name)
    out = ["xof 0303txt 0032",
           "// %s: generated by tools/make_models.py; edit the script and run it again." % model.file_name,
           ""]
    write_frame(out, model, model.root, "", rnd)
    with open(os.path.join(folder, model.file_name), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


# --- The models -------------------------------------------------------------------------------
#
# Firing arcs are in degrees clockwise from the nose (the fitting screen's convention).


def kestrel():
    """Terran fighter: a dart with swept delta wings and one stern engine."""
    body = loft_y([
        (-2.6, [(-0.55, 0.0), (0.0, 0.45), (0.55, 0.0), (0.0, -0.35)]),
        (0.2, [(-0.8, 0.0), (0.0, 0.7), (0.8, 0.0), (0.0, -0.45)]),
        (3.2, [(-0.02, 0.0), (0.0, 0.05), (0.02, 0.0), (0.0, -0.02)]),
    ], "Hull", cap_start="Dark", ring_mats=["Hull", "Accent"])
    canopy = crystal((0.0, 0.8, 0.45), (0, 1, 0), 1.2, 0.9, 0.3, 4, "Window", squash=0.8)
    wing = slab([(0.6, 0.5), (3.1, -2.2), (3.1, -2.7), (0.6, -2.0)], 0.0, 0.14, "Accent", edge="Hull")
    tail = wing.with_mirror_x()
    engine = cylinder((0.0, -2.6, 0.0), (0.0, -3.0, 0.0), 0.38, 0.32, 6, "Dark", cap1="Engine")
    root = Frame("Kestrel_Interceptor").add(body).add(canopy).add(tail).add(engine).add(dorsal_fin(-1.0, -2.6, 1.1, 0.35))
    m = Model("Kestrel_Interceptor.x", "Terran_Atlas.bmp", 4.0, root)
    m.firing_points = [(0.0, 2.6, 0.0, 340, 20)]
    m.engines = [(0.0, -3.0, 0.0, (0.0, -0.4, 0.0), 0.7)]
    m.lights = [(-3.1, -2.5, 0.0), (3.1, -2.5, 0.0)]
    return m


def dorsal_fin(y_front, y_back, height, z_base):
    """A swept fin standing on the hull's back along the centre line."""
    pts = [(0.0, y_front, z_base), (0.0, y_back, z_base), (0.0, y_back - 0.3, z_base + height)]
    t = 0.06
    lo = [(p[0] - t, p[1], p[2]) for p in pts]
    hi = [(p[0] + t, p[1], p[2]) for p in pts]
    polys = [(lo, "Hull"), (hi, "Hull")]
    for k in range(3):
        polys.append(([lo[k], lo[(k + 1) % 3], hi[(k + 1) % 3], hi[k]], "Accent"))
    return oriented(polys, centroid(lo + hi))


def terran_section(y, w, h, zc=0.0):
    """A cross-section of a Terran hull at y: a flat hexagon w wide and h high, centred at height zc."""
    return (y, [(-w / 2, zc), (-w / 3, zc + h / 2), (w / 3, zc + h / 2), (w / 2, zc),
                (w / 3, zc - h / 2), (-w / 3, zc - h / 2)])


def terran_hull(length_, width, height, nose_frac=0.45):
    """A Terran wedge: a hexagonal loft that narrows to a blade at the nose and ends square at the stern."""
    y0, y1 = -length_ * 0.5, length_ * 0.5
    sec = terran_section
    return loft_y([
        sec(y0, width * 0.8, height * 0.8),
        sec(y0 + length_ * 0.25, width, height),
        sec(y1 - length_ * nose_frac, width * 0.85, height * 0.9),
        sec(y1 - length_ * 0.12, width * 0.35, height * 0.45, -height * 0.1),
        sec(y1, width * 0.06, height * 0.08, -height * 0.15),
    ], "Hull", cap_start="Dark", ring_mats=["Plate", "Hull", "Hull", "Accent"])


def kite():
    """Terran patrol cutter: wedge hull on a dorsal spine, swept delta fins, paired stern pods, mast."""
    root = Frame("Kite_Patrol_Cutter")
    root.add(terran_hull(16.0, 4.4, 2.6))
    root.add(tapered_box(-7.5, 4.0, 1.2, 0.8, 0.6, 0.5, "Accent", z0=1.5, z1=1.2, cap0="Dark"))  # dorsal spine
    root.add(crystal((0.0, 4.2, 0.9), (0, 1, 0), 2.2, 1.6, 0.55, 6, "Window", squash=0.55))  # bridge canopy
    wing = slab([(1.8, 1.0), (6.8, -5.5), (6.8, -6.6), (1.8, -4.5)], -0.2, 0.3, "Hull", edge="Accent")
    root.add(wing.with_mirror_x())
    pod = cylinder((2.4, -4.0, -0.2), (2.4, -9.0, -0.2), 0.75, 0.85, 8, "Plate", cap0="Hull", cap1="Dark")
    nozzle = cylinder((2.4, -9.0, -0.2), (2.4, -9.6, -0.2), 0.7, 0.6, 8, "Dark", cap1="Engine")
    root.add(pod.with_mirror_x()).add(nozzle.with_mirror_x())
    root.add(box((0.0, -3.0, 2.6), (0.14, 0.14, 1.8), "Dark"))  # sensor mast
    root.add(crystal((0.0, -3.0, 3.6), (0, 0, 1), 0.3, 0.25, 0.22, 4, "Glow"))  # mast light
    gun = cylinder((1.4, 4.5, -0.6), (1.4, 7.0, -0.6), 0.16, 0.12, 5, "Dark", cap1="Dark")
    root.add(gun.with_mirror_x())
    root.add(box((0.0, -1.0, -1.4), (1.6, 3.0, 0.4), "Dark"))  # belly bay
    m = Model("Kite_Patrol_Cutter.x", "Terran_Atlas.bmp", 8.0, root)
    m.firing_points = [(-1.4, 7.0, -0.6, 300, 60), (1.4, 7.0, -0.6, 300, 60), (0.0, 8.0, -0.2, 300, 60)]
    m.engines = [(-2.4, -9.6, -0.2, (0.0, -0.6, 0.0), 1.3), (2.4, -9.6, -0.2, (0.0, -0.6, 0.0), 1.3)]
    m.lights = [(-6.8, -6.0, -0.2), (6.8, -6.0, -0.2), (0.0, -3.0, 3.6)]
    return m


def wren():
    """Terran courier: a slim needle of a cabin ahead of a long cargo spine slung with paired cargo
    modules, small swept stern fins and two close-set engines. Long and narrow where the Kite is a delta."""
    root = Frame("Wren_Courier")
    root.add(loft_y([
        terran_section(2.5, 2.6, 1.9),
        terran_section(7.0, 2.3, 1.7),
        terran_section(10.5, 1.0, 0.9, -0.15),
        terran_section(13.0, 0.1, 0.1, -0.25),
    ], "Hull", cap_start="Dark", ring_mats=["Hull", "Hull", "Accent"]))  # cabin
    root.add(crystal((0.0, 7.6, 0.75), (0, 1, 0), 2.0, 1.4, 0.5, 4, "Window", squash=0.55))  # canopy
    root.add(box((0.0, -3.75, 0.25), (1.1, 13.5, 1.3), "Dark", top="Accent"))  # cargo spine
    for y, mat, top in ((1.3, "Hull", "Plate"), (-1.7, "Plate", "Hull"), (-4.7, "Hull", "Plate")):
        module = box((1.3, y, 0.0), (1.5, 2.7, 1.4), mat, top=top, front="Dark", back="Dark")
        root.add(module.with_mirror_x())  # cargo modules either side of the spine
    root.add(tapered_box(-10.5, -6.5, 3.0, 1.5, 1.8, 1.2, "Plate", cap0="Dark"))  # engine block
    nozzle = cylinder((1.0, -10.5, 0.0), (1.0, -11.4, 0.0), 0.65, 0.55, 6, "Dark", cap1="Engine")
    root.add(nozzle.with_mirror_x())
    fin = slab([(1.4, -6.6), (3.9, -10.0), (3.9, -10.9), (1.4, -9.8)], 0.0, 0.2, "Hull", edge="Accent")
    root.add(fin.with_mirror_x())
    root.add(box((0.0, -8.5, 1.3), (0.12, 0.12, 1.4), "Dark"))  # sensor mast
    root.add(crystal((0.0, -8.5, 2.1), (0, 0, 1), 0.25, 0.2, 0.2, 4, "Glow"))  # mast light
    gun = cylinder((0.8, 7.0, -0.5), (0.8, 10.0, -0.5), 0.16, 0.12, 4, "Dark", cap1="Dark", phase=math.pi / 4)
    root.add(gun.with_mirror_x())
    m = Model("Wren_Courier.x", "Terran_Atlas.bmp", 8.0, root)
    m.firing_points = [(-0.8, 10.0, -0.5, 300, 60), (0.8, 10.0, -0.5, 300, 60)]
    m.engines = [(-1.0, -11.4, 0.0, (0.0, -0.5, 0.0), 1.1), (1.0, -11.4, 0.0, (0.0, -0.5, 0.0), 1.1)]
    m.lights = [(-3.9, -10.5, 0.0), (3.9, -10.5, 0.0), (0.0, -8.5, 2.1)]
    return m


def shrike():
    """Terran gunboat: one big torpedo tube from stern to past the nose, with a low armoured wedge
    wrapped round its lower half, a gun sponson either side, stubby fins and two heavy engines."""
    root = Frame("Shrike_Gunboat")
    tube = cylinder((0.0, -6.0, 0.5), (0.0, 8.6, 0.5), 1.45, 1.45, 8, "Plate", cap0="Dark", phase=math.pi / 8)
    muzzle = cylinder((0.0, 8.6, 0.5), (0.0, 10.0, 0.5), 1.75, 1.65, 8, "Dark", cap0="Accent", cap1="Dark",
                      phase=math.pi / 8)
    root.add(tube).add(muzzle)  # the torpedo tube
    root.add(tapered_box(-2.3, 8.4, 0.5, 0.3, 0.45, 0.3, "Accent", z0=1.95, z1=1.95))  # dorsal stripe
    root.add(loft_y([
        terran_section(-6.5, 5.0, 2.0, -0.2),
        terran_section(-2.5, 6.2, 2.4, -0.1),
        terran_section(2.0, 4.6, 2.2, -0.1),
        terran_section(5.0, 3.2, 1.6, -0.2),
    ], "Hull", cap_start="Dark", cap_end="Plate", ring_mats=["Plate", "Hull", "Hull"]))  # armoured wedge
    root.add(box((0.0, -4.0, 1.7), (3.0, 3.4, 1.6), "Plate", top="Hull", front="Window"))  # breech and bridge
    sponson = tapered_box(-4.5, 2.5, 1.4, 1.2, 1.0, 1.0, "Plate", cap0="Dark", cap1="Hull").moved((3.5, 0.0, -0.1))
    root.add(sponson.with_mirror_x())
    gun = cylinder((3.5, 2.5, -0.1), (3.5, 5.0, -0.1), 0.26, 0.2, 4, "Dark", cap1="Dark", phase=math.pi / 4)
    root.add(gun.with_mirror_x())
    fin = slab([(4.0, -1.5), (5.9, -5.6), (4.0, -4.4)], -0.1, 0.25, "Hull", edge="Accent")
    root.add(fin.with_mirror_x())
    nacelle = cylinder((2.1, -5.0, -0.1), (2.1, -7.6, -0.1), 1.0, 1.1, 6, "Plate", phase=math.pi / 6)
    nozzle = cylinder((2.1, -7.6, -0.1), (2.1, -8.3, -0.1), 1.0, 0.85, 6, "Dark", cap1="Engine", phase=math.pi / 6)
    root.add(nacelle.with_mirror_x()).add(nozzle.with_mirror_x())
    root.add(cylinder((0.0, -5.2, 2.4), (0.0, -5.2, 3.5), 0.09, 0.07, 4, "Dark"))  # sensor mast
    root.add(crystal((0.0, -5.2, 3.6), (0, 0, 1), 0.25, 0.2, 0.2, 4, "Glow"))  # mast light
    m = Model("Shrike_Gunboat.x", "Terran_Atlas.bmp", 8.0, root)
    m.firing_points = [(0.0, 10.0, 0.5, 335, 25), (-3.5, 5.0, -0.1, 300, 60), (3.5, 5.0, -0.1, 300, 60)]
    m.engines = [(-2.1, -8.3, -0.1, (0.0, -0.6, 0.0), 1.5), (2.1, -8.3, -0.1, (0.0, -0.6, 0.0), 1.5)]
    m.lights = [(-5.9, -5.6, -0.1), (5.9, -5.6, -0.1), (0.0, -5.2, 3.6)]
    return scale_model(m, 1.1)


def osprey():
    """Terran escort frigate: a long wedge with two fin pairs, gun turrets and a stern pod frame."""
    root = Frame("Osprey_Escort_Frigate")
    root.add(terran_hull(30.0, 7.0, 4.2, nose_frac=0.4))
    root.add(tapered_box(-14.0, 8.0, 2.2, 1.4, 1.0, 0.8, "Accent", z0=2.5, z1=2.0, cap0="Dark"))
    root.add(tapered_box(-6.0, 2.0, 3.6, 1.6, 2.6, 1.2, "Plate", z0=3.2, z1=3.0))  # superstructure
    root.add(box((0.0, 1.4, 3.3), (2.2, 0.5, 0.8), "Window"))  # bridge windows
    root.add(crystal((0.0, 6.0, 1.5), (0, 1, 0), 3.5, 2.0, 0.9, 6, "Window", squash=0.5))
    fwd_wing = slab([(3.0, 5.0), (8.0, 0.0), (8.0, -1.0), (3.0, 0.5)], -0.5, 0.4, "Hull", edge="Accent")
    aft_wing = slab([(3.2, -4.0), (11.5, -11.5), (11.5, -13.0), (3.2, -10.5)], -0.4, 0.5, "Hull", edge="Accent")
    root.add(fwd_wing.with_mirror_x()).add(aft_wing.with_mirror_x())
    root.add(box((0.0, -8.0, 5.0), (0.2, 0.2, 3.0), "Dark"))
    root.add(box((0.0, -8.0, 6.3), (2.4, 0.2, 0.2), "Dark"))
    root.add(crystal((0.0, -8.0, 6.8), (0, 0, 1), 0.4, 0.3, 0.3, 4, "Glow"))
    for y in (8.5, -1.0):  # dorsal turrets
        root.add(cylinder((0.0, y, 1.8), (0.0, y, 2.6), 1.0, 0.8, 8, "Plate", cap1="Hull"))
        root.add(box((0.35, y + 1.6, 2.2), (0.2, 2.4, 0.2), "Dark")).add(box((-0.35, y + 1.6, 2.2), (0.2, 2.4, 0.2), "Dark"))
    for x in (4.0, -4.0):  # wing guns
        root.add(cylinder((x * 1.4, -2.0, -0.5), (x * 1.4, 1.5, -0.5), 0.25, 0.18, 5, "Dark", cap1="Dark"))
    # The stern pods hang in a frame of their own, moved 11 units aft of the model's centre.
    pods = root.child(Frame("Stern_Pods", matrix_rotate_z_translate(0.0, (0.0, -11.0, 0.0))))
    pod = cylinder((3.6, 3.0, -0.4), (3.6, -4.5, -0.4), 1.3, 1.5, 8, "Plate", cap0="Hull", cap1="Dark")
    nozzle = cylinder((3.6, -4.5, -0.4), (3.6, -5.4, -0.4), 1.25, 1.05, 8, "Dark", cap1="Engine")
    pods.add(pod.with_mirror_x()).add(nozzle.with_mirror_x())
    pods.add(box((0.0, -0.5, -0.4), (5.6, 2.0, 0.8), "Dark"))
    m = Model("Osprey_Escort_Frigate.x", "Terran_Atlas.bmp", 14.0, root)
    m.firing_points = [(-0.35, 11.3, 2.2, 270, 90), (0.35, 11.3, 2.2, 270, 90), (0.0, 15.0, -0.4, 335, 25),
                       (0.0, 1.8, 2.2, 200, 160), (-5.6, 1.5, -0.5, 270, 30), (5.6, 1.5, -0.5, 330, 90)]
    m.engines = [(-3.6, -16.4, -0.4, (0.0, -0.8, 0.0), 2.2), (3.6, -16.4, -0.4, (0.0, -0.8, 0.0), 2.2)]
    m.lights = [(-11.5, -12.5, -0.4), (11.5, -12.5, -0.4), (0.0, -8.0, 6.8)]
    return scale_model(m, 1.15)


def squall():
    """Halden militia cutter: a riveted slab with a heavy prow, ribs, side tanks and twin booms."""
    root = Frame("Squall_Militia_Cutter")
    root.add(tapered_box(-4.0, 4.5, 4.8, 2.6, 4.2, 2.4, "Hull", cap0="Dark", cap1="Hull"))  # slab
    root.add(tapered_box(4.5, 8.5, 4.2, 2.4, 2.2, 1.4, "Accent", z1=-0.3, cap1="Plate"))  # heavy prow
    root.add(box((0.0, 9.0, -0.3), (2.4, 1.0, 1.0), "Plate"))  # ram plate
    root.add(tapered_box(-1.0, 3.2, 2.6, 1.2, 2.2, 1.0, "Plate", z0=1.8, z1=1.7))  # cabin
    root.add(box((0.0, 3.3, 1.8), (1.8, 0.3, 0.5), "Window"))
    for y in (-3.0, -1.0, 1.0, 3.0):  # exposed ribs
        root.add(box((0.0, y, 0.0), (5.4, 0.4, 3.0), "Plate"))
    tank = cylinder((3.1, 3.0, -0.3), (3.1, -3.0, -0.3), 0.8, 0.8, 6, "Accent", cap0="Plate", cap1="Plate")
    root.add(tank.with_mirror_x())
    boom = tapered_box(-3.5, -10.0, 1.0, 1.0, 0.9, 0.9, "Hull", cap0="Plate", cap1="Dark").moved((2.2, 0.0, 0.4))
    root.add(boom.with_mirror_x())
    eng = box((2.2, -10.3, 0.4), (1.8, 1.4, 1.6), "Dark", back="Engine")
    root.add(eng.with_mirror_x())
    root.add(box((0.0, -6.0, 0.4), (4.4, 0.6, 0.5), "Plate"))  # cross brace
    gun = box((1.6, 6.8, 0.9), (0.3, 2.6, 0.3), "Dark")
    root.add(gun.with_mirror_x()).add(box((0.0, 8.0, -1.0), (0.4, 2.4, 0.4), "Dark"))
    m = Model("Squall_Militia_Cutter.x", "Halden_Atlas.bmp", 7.0, root)
    m.firing_points = [(-1.6, 8.1, 0.9, 300, 60), (1.6, 8.1, 0.9, 300, 60), (0.0, 9.2, -1.0, 300, 60)]
    m.engines = [(-2.2, -11.0, 0.4, (0.0, -0.6, 0.0), 1.4), (2.2, -11.0, 0.4, (0.0, -0.6, 0.0), 1.4)]
    m.lights = [(-3.9, 0.0, -0.3), (3.9, 0.0, -0.3)]
    return m


def mule():
    """Spindrift hauler: cargo pods strapped round a spine, a small cab and one big engine bell."""
    root = Frame("Mule_Hauler")
    root.add(box((0.0, -0.5, 0.0), (1.4, 17.0, 1.4), "Dark"))  # spine
    cab = loft_y([
        (7.5, ngon(6, 1.8, 1.5)),
        (9.5, ngon(6, 1.6, 1.3)),
        (11.0, ngon(6, 0.7, 0.6)),
    ], "Hull", cap_start="Plate", cap_end="Window", ring_mats=["Hull", "Window"])
    root.add(cab)
    rnd = random.Random(5)
    for y in (4.5, 0.5, -3.5):
        for side, (x, z) in enumerate(((1.7, 1.7), (-1.7, 1.7), (1.7, -1.7), (-1.7, -1.7))):
            h = 3.2 + 0.4 * rnd.random()
            mat = rnd.choice(("Hull", "Plate", "Accent", "Hull"))
            root.add(box((x, y, z), (2.6 + 0.3 * rnd.random(), h, 2.6), mat, front="Plate", back="Plate"))
        root.add(box((0.0, y + 1.8, 0.0), (5.4, 0.3, 5.4), "Dark"))  # strap frame
    root.add(cylinder((0.0, -7.0, 0.0), (0.0, -9.0, 0.0), 1.8, 1.8, 8, "Plate", cap0="Dark"))
    root.add(cylinder((0.0, -9.0, 0.0), (0.0, -12.0, 0.0), 1.2, 2.6, 10, "Dark", cap1="Engine"))  # bell
    root.add(box((0.0, 10.2, 1.3), (0.3, 0.3, 1.2), "Dark"))  # antenna
    m = Model("Mule_Hauler.x", "Spindrift_Atlas.bmp", 8.0, root)
    m.firing_points = [(0.0, 10.5, -0.9, 300, 60)]
    m.engines = [(0.0, -12.0, 0.0, (0.0, -0.8, 0.0), 2.6)]
    m.lights = [(-3.0, 4.5, 3.0), (3.0, 4.5, 3.0), (0.0, 10.2, 1.9)]
    return m


def glint():
    """Lumen security drone: a polished lens with a prism core and a glowing seam."""
    root = Frame("Glint_Security_Drone")
    sides = 12
    r, t = 5.0, 1.1
    upper = hull_of_rings([
        [(r * math.cos(a), r * math.sin(a), 0.15) for a in [2 * math.pi * k / sides for k in range(sides)]],
        [(r * 0.55 * math.cos(a), r * 0.55 * math.sin(a), t) for a in [2 * math.pi * k / sides for k in range(sides)]],
    ], "Hull", cap_end="Accent")
    lower = upper.scaled(1, 1, -1)
    seam = hull_of_rings([
        [(r * math.cos(a), r * math.sin(a), -0.15) for a in [2 * math.pi * k / sides for k in range(sides)]],
        [(r * math.cos(a), r * math.sin(a), 0.15) for a in [2 * math.pi * k / sides for k in range(sides)]],
    ], "Glow")
    root.add(upper).add(lower).add(seam)
    root.add(crystal((0.0, 0.0, 0.0), (0, 0, 1), 2.6, 2.6, 1.2, 4, "Accent", twist=math.pi / 4))  # prism core
    root.add(crystal((0.0, 3.2, 0.0), (0, 1, 0), 2.8, 0.4, 0.5, 4, "Glow"))  # sensor lens
    for x in (-2.6, 2.6):
        root.add(cylinder((x, 2.0, 0.0), (x, 5.2, 0.0), 0.3, 0.2, 6, "Accent", cap1="Glow"))
    root.add(box((0.0, -5.2, 0.0), (2.0, 0.8, 0.6), "Dark", back="Engine"))
    m = Model("Glint_Security_Drone.x", "Lumen_Atlas.bmp", 5.0, root)
    m.firing_points = [(-2.6, 5.2, 0.0, 300, 60), (2.6, 5.2, 0.0, 300, 60)]
    m.engines = [(0.0, -5.6, 0.0, (0.0, -0.5, 0.0), 1.4)]
    m.lights = [(-5.0, 0.0, 0.0), (5.0, 0.0, 0.0)]
    return m


def shiv():
    """Gallow raider: asymmetric scrap round a stolen glowing core, spikes forward, a hook below."""
    root = Frame("Shiv_Raider")
    root.add(crystal((0.0, 0.0, 0.0), (0, 1, 0), 1.8, 1.8, 1.4, 6, "Glow"))  # stolen core
    root.add(tapered_box(-1.5, 6.5, 2.2, 1.6, 0.8, 0.6, "Hull", z0=0.9, z1=0.4, cap0="Dark"))  # spine plate
    root.add(box((-2.2, 1.0, 0.3), (2.0, 5.5, 1.4), "Plate").turned_z(0.12))
    root.add(box((2.6, -0.8, -0.2), (2.6, 4.0, 1.8), "Hull").turned_z(-0.2))
    root.add(box((1.2, 3.8, -0.9), (1.4, 3.2, 0.8), "Accent").turned_y(0.25))
    root.add(box((-0.6, -3.4, 0.7), (3.4, 2.2, 1.0), "Plate").turned_x(0.15))
    root.add(slab([(2.8, 1.5), (7.5, -3.0), (7.0, -4.2), (3.0, -2.0)], -0.3, 0.3, "Accent", edge="Plate"))  # one wing
    root.add(slab([(-3.0, 2.5), (-5.6, -1.0), (-5.2, -2.0), (-3.0, -0.6)], 0.2, 0.25, "Hull", edge="Accent"))
    for (x, y, z, ln) in ((0.0, 6.5, 0.4, 3.5), (-2.4, 3.6, 0.3, 3.0), (2.9, 1.2, -0.2, 2.4), (7.2, -3.4, -0.3, 2.0)):
        root.add(pyramid((x, y, z), (x * 1.05, y + ln, z), 0.35, 4, "Dark", phase=math.pi / 4))  # spikes
    root.add(cylinder((0.0, -4.5, 0.0), (0.0, -6.5, 0.0), 0.8, 1.2, 6, "Dark", cap1="Engine"))
    root.add(cylinder((2.6, -2.8, -0.2), (2.6, -5.4, -0.2), 0.5, 0.7, 6, "Dark", cap1="Engine"))
    hook = [box((-1.8, 4.6, -1.4), (0.35, 2.0, 0.35), "Dark"), box((-1.8, 5.5, -2.0), (0.35, 0.35, 1.2), "Dark")]
    for h in hook:
        root.add(h)
    m = Model("Shiv_Raider.x", "Gallow_Atlas.bmp", 7.0, root)
    m.firing_points = [(-2.3, 6.6, 0.3, 300, 60), (2.8, 3.6, -0.2, 300, 60)]
    m.engines = [(0.0, -6.5, 0.0, (0.0, -0.6, 0.0), 1.6), (2.6, -5.4, -0.2, (0.0, -0.5, 0.0), 1.0)]
    m.lights = [(-5.4, -1.6, 0.2), (7.3, -3.8, -0.3)]
    return m


def cantor():
    """Murran escort: a long crystal spire ringed by smaller crystals, light shining through."""
    root = Frame("Cantor_Escort")
    root.add(crystal((0.0, 1.0, 0.0), (0, 1, 0), 16.0, 11.0, 3.0, 8, "Hull", twist=0.2))
    for k in range(6):  # the choir ring: small crystals round the spire's waist
        a = 2 * math.pi * k / 6 + math.pi / 6
        c = (math.cos(a) * 3.4, -1.0, math.sin(a) * 3.4)
        axis = norm((math.cos(a), 0.35, math.sin(a)))
        root.add(crystal(c, axis, 2.2, 0.6, 0.55, 4, "Accent" if k % 2 else "Plate", twist=0.4))
    root.add(crystal((0.0, -6.0, 0.0), (0, 1, 0), 1.5, 4.5, 1.6, 6, "Glow", twist=0.5))  # the heart
    root.add(crystal((0.0, 2.0, 0.0), (0, 1, 0), 7.0, 5.0, 3.4, 6, "Accent", twist=0.2 + math.pi / 6, squash=0.5))
    for k in range(3):
        a = math.pi / 2 + 2 * math.pi * k / 3
        c = (math.cos(a) * 4.6, -4.0, math.sin(a) * 4.6)
        axis = norm((math.cos(a) * 0.4, 1.0, math.sin(a) * 0.4))
        root.add(crystal(c, axis, 6.0, 4.5, 1.1, 5, "Hull", twist=k))
        root.add(crystal(add(c, mul(axis, -4.3)), axis, 0.5, 1.2, 0.5, 5, "Glow"))
    for y, x in ((9.0, 2.8), (4.0, 3.6)):
        for s in (-1, 1):
            root.add(crystal((s * x, y, 0.0), (s * 0.6, 1.0, 0.0), 2.8, 1.2, 0.6, 4, "Plate", twist=0.3))
    root.add(crystal((0.0, 8.0, 0.0), (0, 0, 1), 2.6, 2.6, 1.0, 5, "Glow"))
    m = Model("Cantor_Escort.x", "Murran_Atlas.bmp", 12.0, root)
    m.firing_points = [(-4.9, 11.0, 0.0, 300, 60), (4.9, 11.0, 0.0, 300, 60), (0.0, 17.0, 0.0, 330, 30),
                       (0.0, -4.0, 4.6, 90, 270)]
    m.engines = [(math.cos(a) * 4.6 - math.cos(a) * 1.7, -8.3, math.sin(a) * 4.6 - math.sin(a) * 1.7)
                 + ((0.0, -0.6, 0.0), 1.6) for a in [math.pi / 2 + 2 * math.pi * k / 3 for k in range(3)]]
    m.lights = [(-3.6, 4.0, 0.0), (3.6, 4.0, 0.0)]
    return m


def lantern_station():
    """Lantern Station: a hub with a lantern beacon on top, a habitat ring on four spokes, docking
    arms and solar vanes. The ring turns in a frame of its own, set 22.5 degrees round the hub."""
    root = Frame("Lantern_Station")
    hub = hull_of_rings([
        [(x, y, -14.0) for x, y in ngon(16, 5.0, 5.0)],
        [(x, y, -9.0) for x, y in ngon(16, 7.5, 7.5)],
        [(x, y, 6.0) for x, y in ngon(16, 7.5, 7.5)],
        [(x, y, 10.0) for x, y in ngon(16, 5.5, 5.5)],
        [(x, y, 13.0) for x, y in ngon(16, 2.5, 2.5)],
    ], "Hull", cap_start="Dark", cap_end="Plate", ring_mats=["Plate", "Hull", "Accent", "Plate"])
    root.add(hub)
    root.add(hull_of_rings([
        [(x, y, -1.0) for x, y in ngon(16, 7.8, 7.8)],
        [(x, y, 1.0) for x, y in ngon(16, 7.8, 7.8)],
    ], "Window"))
    root.add(cylinder((0.0, 0.0, 13.0), (0.0, 0.0, 18.0), 0.6, 0.5, 6, "Dark"))  # beacon mast
    root.add(crystal((0.0, 0.0, 20.0), (0, 0, 1), 2.6, 2.2, 1.6, 8, "Glow"))  # the lantern
    root.add(cylinder((0.0, 0.0, -14.0), (0.0, 0.0, -20.0), 1.6, 0.6, 8, "Dark", cap1="Glow"))
    for k in range(4):  # docking arms
        a = math.pi / 4 + k * math.pi / 2
        d = (math.cos(a), math.sin(a), 0.0)
        arm = box((0.0, 10.5, -6.0), (2.2, 7.0, 2.2), "Plate")
        collar = box((0.0, 14.6, -6.0), (3.6, 1.2, 3.6), "Accent", front="Dark")
        turn = a - math.pi / 2
        dish = pyramid((0.0, 12.0, -8.6), (0.0, 12.0, -7.2), 1.4, 8, "Plate")
        root.add(arm.turned_z(turn)).add(collar.turned_z(turn)).add(dish.turned_z(turn))
    for k in range(2):  # solar vanes
        a = k * math.pi
        vane = slab([(-3.0, 9.0), (3.0, 9.0), (3.0, 30.0), (-3.0, 30.0)], -11.5, 0.3, "Window", edge="Dark")
        root.add(vane.turned_z(a + math.pi / 2))
        root.add(box((0.0, 8.5, -11.5), (0.8, 3.0, 0.8), "Dark").turned_z(a + math.pi / 2))
    ring = root.child(Frame("Habitat_Ring", matrix_rotate_z_translate(math.pi / 8, (0.0, 0.0, 2.0))))
    segments, r_in, r_out, half_h = 28, 26.0, 31.0, 2.6
    for k in range(segments):
        a0 = 2 * math.pi * k / segments
        a1 = 2 * math.pi * (k + 1) / segments

        def section(a):
            c, s = math.cos(a), math.sin(a)
            return [(r_in * c, r_in * s, -half_h * 0.7), (r_out * c, r_out * s, -half_h),
                    (r_out * c, r_out * s, half_h), (r_in * c, r_in * s, half_h * 0.7)]

        s0, s1 = section(a0), section(a1)
        mats = ("Hull", "Window", "Plate", "Hull") if k % 2 == 0 else ("Hull", "Accent", "Plate", "Hull")
        polys = [([s0[i], s0[(i + 1) % 4], s1[(i + 1) % 4], s1[i]], mats[i]) for i in range(4)]
        ring.add(oriented(polys, centroid(s0 + s1)))
        if k % 4 == 0:  # habitat modules on the ring's back
            mid = (a0 + a1) / 2
            ring.add(box((0.0, 28.5, half_h + 1.0), (4.0, 3.0, 2.0), "Plate", top="Window").turned_z(mid - math.pi / 2))
    for k in range(4):  # spokes
        a = k * math.pi / 2
        ring.add(tapered_box(7.0, 26.5, 1.6, 1.6, 1.2, 1.2, "Dark").turned_z(a))
        ring.add(box((0.0, 17.0, 0.0), (2.4, 3.0, 2.4), "Plate").turned_z(a))
    m = Model("Lantern_Station.x", "Terran_Atlas.bmp", 18.0, root)
    fp = []
    for k in range(8):
        a = k * math.pi / 4
        fp.append((round(-math.sin(a) * 9.0, 2), round(math.cos(a) * 9.0, 2), 8.0, 0, 360))
    m.firing_points = fp
    m.engines = []
    m.lights = [(0.0, 0.0, 22.6), (31.0, 0.0, 2.0), (-31.0, 0.0, 2.0), (0.0, 31.0, 2.0), (0.0, -31.0, 2.0)]
    return scale_model(m, 1.4)


def asteroid(name, radius, slices, stacks, seed, stretch):
    root = Frame(name.replace(".x", ""))
    root.add(rock(radius, slices, stacks, seed, stretch))
    return Model(name, "Asteroid_Rock.bmp", radius * 2.0, root)


def harpoon():
    """The Harpoon torpedo: a finned dart with a glowing seeker head and a hot stern."""
    root = Frame("Harpoon_Torpedo")
    root.add(loft_y([
        (-1.6, ngon(6, 0.35, 0.35)),
        (1.0, ngon(6, 0.4, 0.4)),
        (1.6, ngon(6, 0.2, 0.2)),
    ], "Hull", cap_start="Engine", ring_mats=["Hull", "Accent"]))
    root.add(crystal((0.0, 1.6, 0.0), (0, 1, 0), 0.45, 0.05, 0.2, 6, "Glow"))
    for k in range(4):
        fin = slab([(0.3, -0.6), (0.9, -1.4), (0.9, -1.7), (0.3, -1.6)], 0.0, 0.06, "Accent")
        root.add(fin.turned_y(k * math.pi / 2))
    m = Model("Harpoon_Torpedo.x", "Common_Atlas.bmp", 1.5, root)
    m.engines = [(0.0, -1.6, 0.0, (0.0, -0.3, 0.0), 0.6)]
    return m


def cargo_pod():
    """The cargo pod every dropped item floats in: a banded canister (24 triangles)."""
    root = Frame("Cargo_Pod")
    body = hull_of_rings([
        [(x, -1.4, z) for x, z in ngon(4, 0.9, 0.9, math.pi / 4)],
        [(x, -1.0, z) for x, z in ngon(4, 1.2, 1.2, math.pi / 4)],
        [(x, 1.0, z) for x, z in ngon(4, 1.2, 1.2, math.pi / 4)],
        [(x, 1.4, z) for x, z in ngon(4, 0.9, 0.9, math.pi / 4)],
    ], "Plate", cap_start="Dark", cap_end="Dark", ring_mats=["Plate", "Accent", "Plate"])
    root.add(body)
    m = Model("Cargo_Pod.x", "Common_Atlas.bmp", 2.0, root)
    m.lights = [(0.0, 0.0, 1.3)]
    return m


def mine():
    """A contact mine: a spiked octahedral shell (about 30 triangles) with a glowing eye."""
    root = Frame("Mine_Contact")
    root.add(crystal((0.0, 0.0, 0.0), (0, 0, 1), 1.1, 1.1, 1.1, 4, "Dark"))
    for d in ((1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)):
        base = mul(d, 0.55)
        tip = mul(d, 1.9)
        root.add(pyramid(base, tip, 0.22, 3, "Accent"))
    root.add(box((0.0, 0.0, 0.0), (0.1, 0.1, 0.1), "Glow"))
    m = Model("Mine_Contact.x", "Common_Atlas.bmp", 1.5, root)
    m.lights = [(0.0, 0.0, 1.2)]
    return m


def limpet_mine():
    """A limpet mine: a squat clamp shell on four grabbing legs (about 30 triangles) with a glowing eye."""
    root = Frame("Mine_Limpet")
    root.add(crystal((0.0, 0.0, 0.2), (0, 0, 1), 0.9, 0.4, 1.2, 4, "Accent", twist=math.pi / 4))
    for d in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        base = (d[0] * 0.7, d[1] * 0.7, 0.0)
        tip = (d[0] * 1.8, d[1] * 1.8, -0.7)
        root.add(pyramid(base, tip, 0.2, 3, "Dark"))
    root.add(box((0.0, 0.0, 1.1), (0.12, 0.12, 0.12), "Glow"))
    m = Model("Mine_Limpet.x", "Common_Atlas.bmp", 1.5, root)
    m.lights = [(0.0, 0.0, 1.2)]
    return m


def toxin_mine():
    """A toxin mine: a stubby canister banded in warning colour with three vents (about 30 triangles)."""
    root = Frame("Mine_Toxin")
    root.add(cylinder((0.0, 0.0, -0.9), (0.0, 0.0, 0.9), 0.9, 0.7, 6, "Accent", cap0="Dark", cap1="Plate"))
    for k in range(3):
        a = 2 * math.pi * k / 3
        base = (0.6 * math.cos(a), 0.6 * math.sin(a), 0.6)
        tip = (1.3 * math.cos(a), 1.3 * math.sin(a), 1.3)
        root.add(pyramid(base, tip, 0.18, 3, "Dark"))
    root.add(box((0.0, 0.0, 1.0), (0.12, 0.12, 0.12), "Glow"))
    m = Model("Mine_Toxin.x", "Common_Atlas.bmp", 1.5, root)
    m.lights = [(0.0, 0.0, 1.1)]
    return m


def fang():
    """Gallow fighter: a scrap dart round a small stolen core, one swept blade of a wing, a spike ahead."""
    root = Frame("Fang_Fighter")
    root.add(crystal((0.0, 0.0, 0.0), (0, 1, 0), 1.0, 1.0, 0.7, 4, "Glow"))  # stolen core
    root.add(tapered_box(-2.4, 2.6, 1.4, 0.9, 0.4, 0.3, "Hull", z0=0.3, z1=0.1, cap0="Dark"))  # spine plate
    root.add(slab([(0.5, 0.8), (3.2, -1.6), (3.0, -2.3), (0.6, -1.2)], -0.1, 0.16, "Accent", edge="Plate"))
    root.add(slab([(-0.5, 0.4), (-2.0, -1.2), (-1.8, -1.7), (-0.5, -0.9)], 0.1, 0.14, "Plate", edge="Accent"))
    root.add(pyramid((0.0, 2.6, 0.1), (0.0, 4.2, 0.1), 0.22, 4, "Dark", phase=math.pi / 4))  # spike
    root.add(cylinder((0.0, -2.4, 0.2), (0.0, -3.2, 0.2), 0.4, 0.55, 5, "Dark", cap1="Engine"))
    m = Model("Fang_Fighter.x", "Gallow_Atlas.bmp", 4.0, root)
    m.firing_points = [(0.0, 4.0, 0.1, 330, 30)]
    m.engines = [(0.0, -3.2, 0.2, (0.0, -0.4, 0.0), 0.8)]
    m.lights = [(3.0, -2.0, -0.1), (-1.9, -1.5, 0.1)]
    return m


MODELS = [
    kestrel, kite, wren, shrike, osprey, squall, mule, glint, shiv, cantor, lantern_station, harpoon, cargo_pod, mine,
    limpet_mine, toxin_mine, fang,
    lambda: asteroid("Asteroid_Lump.x", 6.0, 6, 4, 101, (1.0, 1.0, 0.85)),
    lambda: asteroid("Asteroid_Shard.x", 5.0, 5, 4, 202, (1.5, 0.8, 0.75)),
    lambda: asteroid("Asteroid_Boulder.x", 9.0, 8, 4, 303, (1.0, 1.15, 0.9)),
]


def camera_side_up(model):
    """The models are designed with their top along +z; in the game the camera looks from negative z
    (the screen's up in the chase views is (0, 0, -1)), so every model is mirrored in z to show its
    top to the camera. Mirroring keeps the faces wound the right way round."""
    def flip(frame):
        frame.piece = frame.piece.scaled(1, 1, -1)
        if frame.matrix is not None:
            s = [1, 1, -1, 1]
            frame.matrix = [frame.matrix[r * 4 + c] * s[r] * s[c] for r in range(4) for c in range(4)]
        for child in frame.children:
            flip(child)

    flip(model.root)
    model.firing_points = [(x, y, -z) + tuple(rest) for (x, y, z, *rest) in model.firing_points]
    model.engines = [(x, y, -z, (g[0], g[1], -g[2]), r) for (x, y, z, g, r) in model.engines]
    model.lights = [(x, y, -z) for (x, y, z) in model.lights]
    return model


def main():
    show_points = "--points" in sys.argv[1:]
    os.makedirs(XFILES, exist_ok=True)
    os.makedirs(IMAGES, exist_ok=True)
    for faction in FACTIONS:
        make_atlas(faction).write_bmp(os.path.join(IMAGES, faction + "_Atlas.bmp"))
    make_rock_texture(7, (150, 138, 122), (58, 52, 48)).write_bmp(os.path.join(IMAGES, "Asteroid_Rock.bmp"))
    for make in MODELS:
        model = camera_side_up(make())
        write_x(model, XFILES)
        line = "%-28s %5d triangles, radius %6.2f" % (model.file_name, model.triangles(), model.radius())
        print(line)
        if show_points:
            for n, p in enumerate(model.firing_points, 1):
                print("    firing %d: %.2f %.2f %.2f arc %d..%d" % ((n,) + tuple(p)))
            for n, e in enumerate(model.engines, 1):
                print("    engine %d: %.2f %.2f %.2f glow %s radius %.2f" % (n, e[0], e[1], e[2], e[3], e[4]))
            for n, l in enumerate(model.lights, 1):
                print("    light %d: %.2f %.2f %.2f" % ((n,) + tuple(l)))


if __name__ == "__main__":
    main()
