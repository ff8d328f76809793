#!/usr/bin/env python3
"""Draws and builds the models and pictures of the default campaign's star systems:
    data/Campaigns/lantern_concord/xfiles/Star_*.x, Planet_*.x       stars, planets and moons (smooth
                                                                     spheres, 320 triangles; Chorus
                                                                     with its rings)
    data/Campaigns/lantern_concord/xfiles/Rock_*.x                   asteroid field pieces: lumpy rocks,
                                                                     ice shards, hull scrap, girders,
                                                                     crystal wrecks (flat-shaded)
    data/Campaigns/lantern_concord/Images/Star_*.jpg, Planet_*.jpg   their surfaces (equirectangular)
    data/Campaigns/lantern_concord/Images/Rock_*.jpg, Scrap_*.jpg, Crystal_*.jpg, Ring_Chorus.bmp
    data/Campaigns/lantern_concord/Images/Stellar/Cloud_*.bmp        nebula cloud sheets (4 clouds)
    data/Campaigns/lantern_concord/Images/Stellar/Warp_*.bmp         warp point cloud and centre sheets
    data/Campaigns/lantern_concord/Images/Stellar/Sky_*_<Face>.jpg   six backdrop faces per system
    data/Campaigns/lantern_concord/Images/Stellar/SkyboxEmptySpace.bmp, BackgroundStars.bmp
    data/Campaigns/lantern_concord/Images/Portraits/System_*.jpg     a small picture of each system
    data/Campaigns/lantern_concord/Images/Landscapes/Site_*.jpg      the landing sites' views
    data/Campaigns/lantern_concord/StellarModelClasses.txt           the model class records of all of
                                                                     the models above

Run from the repository root: python3 tools/make_stellar_art.py [--only models|pictures]. Standard
library only; every random choice comes from a fixed seed, so each run writes the same bytes.

Art direction (content bible, section 8): low-poly models; planets are banded, noise-painted
spheres with a palette per world, lit by their star; stars glow (their material is emissive); rocks
are lumpy and flat-shaded. Cloud and warp sheets are light on black (black is transparent there).
Planet poles lean toward the camera, which looks down on the system from -z, so the top-down view
shows bands, poles and rings rather than a pole-on disc.
"""
import math
import os
import random
import sys

import star_systems as ss
from bmp24 import write_bmp24
from jpeg_writer import write_jpeg

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Campaigns", ss.CAMPAIGN_FOLDER)
XFILES = os.path.join(OUT, "xfiles")
IMAGES = os.path.join(OUT, "Images")
STELLAR = os.path.join(IMAGES, "Stellar")
PORTRAITS = os.path.join(IMAGES, "Portraits")
LANDSCAPES = os.path.join(IMAGES, "Landscapes")

# --- Noise ---------------------------------------------------------------------------------------

_rnd = random.Random(20261213)
PERM = list(range(256))
_rnd.shuffle(PERM)
PERM = PERM + PERM
GRAD = [_rnd.random() for _ in range(256)]


def _h3(ix, iy, iz):
    return GRAD[PERM[PERM[PERM[ix & 255] + (iy & 255)] + (iz & 255)]]


def noise3(x, y, z):
    ix, iy, iz = math.floor(x), math.floor(y), math.floor(z)
    fx, fy, fz = x - ix, y - iy, z - iz
    u, v, w = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy), fz * fz * (3 - 2 * fz)
    a = _h3(ix, iy, iz) + u * (_h3(ix + 1, iy, iz) - _h3(ix, iy, iz))
    b = _h3(ix, iy + 1, iz) + u * (_h3(ix + 1, iy + 1, iz) - _h3(ix, iy + 1, iz))
    c = _h3(ix, iy, iz + 1) + u * (_h3(ix + 1, iy, iz + 1) - _h3(ix, iy, iz + 1))
    d = _h3(ix, iy + 1, iz + 1) + u * (_h3(ix + 1, iy + 1, iz + 1) - _h3(ix, iy + 1, iz + 1))
    e = a + v * (b - a)
    f = c + v * (d - c)
    return e + w * (f - e)


def fbm3(x, y, z, octaves=5, seed=0):
    s, amp, total = 0.0, 0.5, 0.0
    off = seed * 17.31
    for _ in range(octaves):
        s += amp * noise3(x + off, y - off, z + off * 0.5)
        total += amp
        x, y, z = x * 2.03, y * 2.03, z * 2.03
        amp *= 0.5
    return s / total


def ridged3(x, y, z, octaves=4, seed=0):
    """Thin bright lines where the noise crosses its middle (cracks, ridges, vents)."""
    s, amp, total = 0.0, 0.5, 0.0
    off = seed * 11.7
    for _ in range(octaves):
        n = 1.0 - abs(2.0 * noise3(x + off, y + off, z - off) - 1.0)
        s += amp * n * n
        total += amp
        x, y, z = x * 2.1, y * 2.1, z * 2.1
        amp *= 0.5
    return s / total


def noise2(x, y, seed=0):
    return noise3(x, y, seed * 7.13)


def fbm2(x, y, octaves=4, seed=0):
    return fbm3(x, y, seed * 3.1 + 0.5, octaves, seed)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smooth(a, b, t):
    t = clamp((t - a) / (b - a)) if b != a else (1.0 if t >= a else 0.0)
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def ramp(stops, t):
    """Colour along a list of (position, colour) stops."""
    t = clamp(t)
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 0.0)
    return stops[-1][1]


def scale(c, f):
    return (c[0] * f, c[1] * f, c[2] * f)


def to_byte(c):
    return tuple(int(clamp(v, 0, 255) + 0.5) if v < 255 else 255 for v in c)


class Craters:
    """Round dents on a sphere: darker floors, brighter rims."""

    def __init__(self, seed, count, size=(0.05, 0.22)):
        rnd = random.Random(seed)
        self.list = []
        for _ in range(count):
            z = rnd.uniform(-1, 1)
            a = rnd.uniform(0, 2 * math.pi)
            r = math.sqrt(1 - z * z)
            self.list.append(((r * math.cos(a), z, r * math.sin(a)), rnd.uniform(*size)))

    def shade(self, d):
        f = 1.0
        for c, size in self.list:
            dd = 1.0 - (c[0] * d[0] + c[1] * d[1] + c[2] * d[2])
            ang = math.sqrt(max(0.0, 2 * dd))
            if ang < size * 1.25:
                t = ang / size
                f *= 0.72 + 0.2 * t if t < 1.0 else 1.0 + 0.5 * (1.25 - t)
        return f


# --- Surface painters: direction on the unit sphere (pole along +y) -> colour --------------------


def band_painter(stops, wobble, bands, seed, storm=None, haze=0.0):
    """Gas giant: latitude bands bent a little by noise, with fine streaks along them."""
    def paint(d):
        x, y, z = d
        w = fbm3(x * 2.5, y * 2.5, z * 2.5, 4, seed)
        t = y * 0.5 + 0.5 + wobble * 0.08 * (w - 0.5)
        streak = fbm3(x * 3, y * 60, z * 3, 3, seed + 1)
        c = ramp(stops, (t * bands + 0.15 * (streak - 0.5)) % 1.0)
        c = scale(c, 0.9 + 0.2 * streak)
        if storm:
            sd, sr, sc = storm
            dd = math.sqrt((x - sd[0]) ** 2 + ((y - sd[1]) * 1.8) ** 2 + (z - sd[2]) ** 2)
            if dd < sr:
                swirl = fbm3(x * 14, y * 14, z * 14, 3, seed + 5)
                c = mix(c, sc, smooth(sr, sr * 0.35, dd) * (0.7 + 0.3 * swirl))
        if haze:
            c = mix(c, stops[0][1], haze)
        return c
    return paint


def look_painter(look):
    if look.startswith("star_"):
        hot, mid, cool, spots = {
            "star_white_blue": ((255, 255, 255), (215, 232, 255), (150, 185, 240), 0.2),
            "star_yellow": ((255, 252, 225), (255, 220, 120), (230, 150, 60), 0.3),
            "star_orange": ((255, 235, 190), (255, 165, 80), (200, 90, 40), 0.3),
            "star_red_giant": ((255, 190, 130), (235, 90, 45), (150, 35, 20), 0.5),
            "star_red_dwarf": ((255, 170, 120), (225, 80, 50), (130, 30, 25), 0.4),
            "star_brown_dwarf": ((200, 110, 70), (130, 55, 35), (60, 25, 20), 0.7),
            "star_dim_red": ((240, 120, 80), (170, 50, 35), (80, 20, 18), 0.5),
            "star_orange_a": ((255, 240, 200), (255, 180, 90), (215, 110, 50), 0.25),
            "star_white_dwarf": ((255, 255, 255), (235, 242, 255), (190, 210, 255), 0.05),
            "star_yellow_white": ((255, 255, 240), (255, 240, 190), (235, 200, 130), 0.2),
            "star_blue_giant": ((245, 250, 255), (170, 205, 255), (90, 130, 235), 0.15),
            "star_neutron": ((255, 255, 255), (225, 210, 255), (160, 120, 255), 0.0),
        }[look]
        seed = sum(map(ord, look))

        def paint(d):
            x, y, z = d
            g = fbm3(x * 9, y * 9, z * 9, 3, seed)
            big = fbm3(x * 2.5, y * 2.5, z * 2.5, 3, seed + 1)
            c = ramp([(0.0, cool), (0.45, mid), (1.0, hot)], 0.35 + 0.9 * (g - 0.5) + 0.5 * (big - 0.5) + 0.25)
            if spots and big < 0.32:
                c = scale(c, 1 - spots * smooth(0.32, 0.22, big))
            if look == "star_neutron":
                # two hot spots on the equator: as the star spins they sweep past, a slow strobe
                beam = smooth(0.75, 0.97, abs(x))
                c = mix(c, (255, 255, 255), beam)
            return c
        return paint
    if look == "desert":
        cr = Craters(5, 10, (0.04, 0.12))

        def paint(d):
            x, y, z = d
            h = fbm3(x * 2.6, y * 2.6, z * 2.6, 5, 1)
            r = ridged3(x * 4, y * 4, z * 4, 3, 2)
            c = ramp([(0.0, (228, 220, 200)), (0.34, (222, 196, 150)), (0.42, (205, 150, 90)), (0.6, (176, 96, 54)),
                      (0.8, (128, 62, 40)), (1.0, (96, 52, 40))], h * 1.15 - 0.05)
            c = scale(c, 0.85 + 0.3 * r)
            return scale(c, cr.shade(d))
        return paint
    if look == "ocean":
        def paint(d):
            x, y, z = d
            h = fbm3(x * 2.2, y * 2.2, z * 2.2, 5, 3)
            if h < 0.56:
                c = ramp([(0.0, (10, 34, 86)), (0.8, (24, 78, 140)), (1.0, (52, 130, 170))], h / 0.56)
            else:
                c = ramp([(0.0, (190, 180, 130)), (0.15, (70, 120, 60)), (0.6, (50, 90, 50)), (1.0, (120, 110, 95))],
                         (h - 0.56) / 0.3)
            if abs(y) > 0.86 + 0.05 * (h - 0.5):
                c = (235, 242, 250)
            cl = fbm3(x * 3 + 7, y * 6, z * 3, 5, 4)
            c = mix(c, (248, 250, 255), smooth(0.5, 0.72, cl) * 0.9)
            return c
        return paint
    if look == "farm_moon":
        def paint(d):
            x, y, z = d
            h = fbm3(x * 3, y * 3, z * 3, 4, 6)
            cell = noise3(math.floor(x * 14) * 1.7, math.floor(y * 14) * 1.3, math.floor(z * 14) * 1.1)
            c = ramp([(0.0, (70, 110, 50)), (0.5, (120, 150, 64)), (1.0, (170, 160, 80))], cell)
            c = mix(c, (104, 96, 78), smooth(0.58, 0.72, h))
            c = mix(c, (50, 80, 120), smooth(0.36, 0.3, h))
            cl = fbm3(x * 4, y * 4, z * 4, 4, 7)
            return mix(c, (240, 245, 250), smooth(0.58, 0.76, cl) * 0.8)
        return paint
    if look == "giant_amber":
        return band_painter([(0.0, (236, 214, 170)), (0.2, (214, 160, 90)), (0.45, (168, 110, 62)),
                             (0.6, (230, 200, 150)), (0.8, (190, 130, 70)), (1.0, (236, 214, 170))], 1.0, 3.0, 8,
                            storm=((0.85, -0.3, 0.42), 0.22, (200, 90, 50)))
    if look == "giant_murk":
        return band_painter([(0.0, (120, 130, 80)), (0.25, (90, 96, 60)), (0.5, (140, 128, 84)),
                             (0.75, (70, 80, 56)), (1.0, (120, 130, 80))], 1.4, 2.5, 9,
                            storm=((-0.6, 0.35, 0.7), 0.25, (40, 46, 30)), haze=0.25)
    if look == "giant_chorus":
        return band_painter([(0.0, (150, 220, 210)), (0.25, (90, 170, 170)), (0.45, (170, 150, 220)),
                             (0.65, (220, 236, 236)), (0.85, (120, 110, 190)), (1.0, (150, 220, 210))], 0.8, 3.5, 10)
    if look == "swamp":
        def paint(d):
            x, y, z = d
            h = fbm3(x * 3, y * 3, z * 3, 5, 11)
            r = ridged3(x * 5, y * 5, z * 5, 3, 12)
            c = ramp([(0.0, (40, 70, 60)), (0.4, (54, 84, 44)), (0.6, (82, 96, 50)), (1.0, (100, 90, 60))], h)
            c = mix(c, (40, 100, 100), smooth(0.75, 0.95, r) * 0.8)
            haze = fbm3(x * 2 + 3, y * 4, z * 2, 4, 13)
            return mix(c, (200, 196, 150), smooth(0.45, 0.8, haze) * 0.55)
        return paint
    if look == "scorched":
        cr = Craters(14, 14)

        def paint(d):
            x, y, z = d
            h = fbm3(x * 3, y * 3, z * 3, 5, 14)
            r = ridged3(x * 3.5, y * 3.5, z * 3.5, 4, 15)
            c = ramp([(0.0, (34, 30, 30)), (0.5, (70, 60, 54)), (1.0, (120, 104, 90))], h)
            c = scale(c, cr.shade(d))
            glow = smooth(0.8, 0.95, r)
            return mix(c, (255, 140, 50), glow * 1.0)
        return paint
    if look == "ice":
        def paint(d):
            x, y, z = d
            h = fbm3(x * 3, y * 3, z * 3, 5, 16)
            r = ridged3(x * 4, y * 4, z * 4, 4, 17)
            c = ramp([(0.0, (170, 200, 225)), (0.5, (220, 236, 246)), (1.0, (250, 252, 255))], h)
            c = mix(c, (80, 130, 180), smooth(0.7, 0.95, r) * 0.6)
            return mix(c, (30, 70, 120), smooth(0.9, 0.98, r))
        return paint
    if look == "dead_ash":
        cr = Craters(18, 26)

        def paint(d):
            x, y, z = d
            h = fbm3(x * 3, y * 3, z * 3, 5, 18)
            c = ramp([(0.0, (28, 26, 26)), (0.6, (62, 56, 52)), (1.0, (96, 84, 74))], h)
            return scale(c, cr.shade(d))
        return paint
    if look == "rogue":
        def paint(d):
            x, y, z = d
            h = fbm3(x * 3, y * 3, z * 3, 5, 19)
            r = ridged3(x * 3, y * 3, z * 3, 4, 20)
            c = ramp([(0.0, (14, 14, 18)), (0.6, (36, 34, 40)), (1.0, (60, 56, 62))], h)
            return mix(c, (235, 70, 30), smooth(0.8, 0.95, r))
        return paint
    if look == "dead_colony":
        cr = Craters(21, 8, (0.03, 0.08))

        def paint(d):
            x, y, z = d
            h = fbm3(x * 2.5, y * 2.5, z * 2.5, 5, 21)
            if h < 0.5:
                c = ramp([(0.0, (52, 58, 64)), (1.0, (80, 88, 92))], h / 0.5)
            else:
                c = ramp([(0.0, (120, 112, 96)), (0.5, (100, 92, 80)), (1.0, (140, 130, 116))], (h - 0.5) / 0.3)
                lon = math.atan2(z, x)
                if (int((lon + 4) * 40) % 7 == 0 or int((y + 2) * 40) % 7 == 0) and h > 0.56:
                    c = scale(c, 0.75)
            return scale(c, cr.shade(d))
        return paint
    if look in ("moon_grey", "moon_teal"):
        cr = Craters(sum(map(ord, look)), 30)
        lo, hi = ((70, 70, 72), (170, 168, 160)) if look == "moon_grey" else ((40, 110, 110), (160, 230, 220))

        def paint(d):
            x, y, z = d
            h = fbm3(x * 3, y * 3, z * 3, 5, 22)
            return scale(mix(lo, hi, h), cr.shade(d))
        return paint
    raise KeyError(look)


def paint_sphere_texture(look, w, h):
    paint = look_painter(look)
    rows = []
    for j in range(h):
        lat = math.pi / 2 - math.pi * (j + 0.5) / h
        cl, sl = math.cos(lat), math.sin(lat)
        row = []
        for i in range(w):
            lon = 2 * math.pi * (i + 0.5) / w
            row.append(to_byte(paint((cl * math.cos(lon), sl, cl * math.sin(lon)))))
        rows.append(row)
    return rows


# --- Meshes and the .x writer --------------------------------------------------------------------


def vsub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def vcross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def vdot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def vnorm(a):
    n = math.sqrt(vdot(a, a))
    return (0.0, 0.0, 0.0) if n == 0 else (a[0] / n, a[1] / n, a[2] / n)


class Mesh:
    """Triangles of one material. Smooth meshes share vertices with a normal each; flat meshes
    give every face its own three vertices and one face normal."""

    def __init__(self, name, texture, material, smooth_shaded):
        self.name = name
        self.texture = texture
        self.material = material  # (diffuse, specular, power, emissive)
        self.smooth = smooth_shaded
        self.vertices, self.normals, self.uvs, self.faces = [], [], [], []

    def add_vertex(self, p, n, uv):
        self.vertices.append(p)
        self.normals.append(n)
        self.uvs.append(uv)
        return len(self.vertices) - 1

    def add_flat(self, tri, uvs, outward=None):
        a, b, c = tri
        n = vnorm(vcross(vsub(b, a), vsub(c, a)))
        if outward is not None and vdot(n, outward) < 0:
            tri, uvs, n = (a, c, b), (uvs[0], uvs[2], uvs[1]), (-n[0], -n[1], -n[2])
        base = len(self.vertices)
        for p, uv in zip(tri, uvs):
            self.add_vertex(p, n, uv)
        self.faces.append((base, base + 1, base + 2))


def fmt(v):
    s = "%.4f" % v
    return "0.0000" if s == "-0.0000" else s


def write_x(path, frames, note):
    out = ["xof 0303txt 0032", "// %s: generated by tools/make_stellar_art.py; edit the script and run it again." % note,
           "", "Frame %s {" % frames[0][0], "  FrameTransformMatrix {",
           "    1.0000,0.0000,0.0000,0.0000,0.0000,1.0000,0.0000,0.0000,0.0000,0.0000,1.0000,0.0000,0.0000,0.0000,0.0000,1.0000;;",
           "  }"]
    for _, mesh in frames:
        i = "  "
        out.append(i + "Mesh %s_Mesh {" % mesh.name)
        i2 = i + "  "
        nv = len(mesh.vertices)
        out.append(i2 + "%d;" % nv)
        out += [i2 + "%s;%s;%s%s" % (fmt(p[0]), fmt(p[1]), fmt(p[2]), ";;" if k == nv - 1 else ";,")
                for k, p in enumerate(mesh.vertices)]
        nf = len(mesh.faces)
        out.append(i2 + "%d;" % nf)
        out += [i2 + "3;%d,%d,%d%s" % (f[0], f[1], f[2], ";;" if k == nf - 1 else ";,") for k, f in enumerate(mesh.faces)]
        out.append(i2 + "MeshNormals {")
        out.append(i2 + "  %d;" % nv)
        out += [i2 + "  %s;%s;%s%s" % (fmt(n[0]), fmt(n[1]), fmt(n[2]), ";;" if k == nv - 1 else ";,")
                for k, n in enumerate(mesh.normals)]
        out.append(i2 + "  %d;" % nf)
        out += [i2 + "  3;%d,%d,%d%s" % (f[0], f[1], f[2], ";;" if k == nf - 1 else ";,") for k, f in enumerate(mesh.faces)]
        out.append(i2 + "}")
        out.append(i2 + "MeshTextureCoords {")
        out.append(i2 + "  %d;" % nv)
        out += [i2 + "  %s;%s%s" % (fmt(u), fmt(v), ";;" if k == nv - 1 else ";,") for k, (u, v) in enumerate(mesh.uvs)]
        out.append(i2 + "}")
        diffuse, specular, power, emissive = mesh.material
        out += [i2 + "MeshMaterialList {", i2 + "  1;", i2 + "  %d;" % nf, i2 + "  " + ",".join("0" * nf) + ";;",
                i2 + "  Material %s_Material {" % mesh.name,
                i2 + "    %s;%s;%s;1.0000;;" % (fmt(diffuse), fmt(diffuse), fmt(diffuse)),
                i2 + "    %s;" % fmt(power),
                i2 + "    %s;%s;%s;;" % (fmt(specular), fmt(specular), fmt(specular)),
                i2 + "    %s;%s;%s;;" % (fmt(emissive), fmt(emissive), fmt(emissive)),
                i2 + "    TextureFilename {", i2 + "      \"%s\";" % mesh.texture, i2 + "    }",
                i2 + "  }", i2 + "}"]
        out.append(i + "}")
    out.append("}")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def tilt(p, axis_tilt, turn):
    """Lean the pole (+y) toward the camera side (-z) by axis_tilt and turn it about z by turn."""
    x, y, z = p
    c, s = math.cos(axis_tilt), math.sin(axis_tilt)
    y, z = y * c + z * s, -y * s + z * c
    c, s = math.cos(turn), math.sin(turn)
    return (x * c - y * s, x * s + y * c, z)


SLICES, STACKS = 20, 9  # 20 x 2 pole triangles + 20 x 7 x 2 = 320 triangles


def sphere_mesh(name, texture, radius, material, axis_tilt, turn):
    m = Mesh(name, texture, material, True)
    index = {}
    for j in range(STACKS + 1):
        lat = math.pi / 2 - math.pi * j / STACKS
        for i in range(SLICES + 1):
            lon = 2 * math.pi * i / SLICES
            d = (math.cos(lat) * math.cos(lon), math.sin(lat), math.cos(lat) * math.sin(lon))
            if j in (0, STACKS):
                d = (0.0, 1.0 if j == 0 else -1.0, 0.0)
            n = tilt(d, axis_tilt, turn)
            u = (i + 0.5) / SLICES if j in (0, STACKS) else i / SLICES
            index[(j, i)] = m.add_vertex((n[0] * radius, n[1] * radius, n[2] * radius), n, (u, j / STACKS))
    for j in range(STACKS):
        for i in range(SLICES):
            a, b, c, d = index[(j, i)], index[(j, i + 1)], index[(j + 1, i)], index[(j + 1, i + 1)]
            if j == 0:
                tris = [(a, c, d)]  # a is the pole
            elif j == STACKS - 1:
                tris = [(a, b, c)]  # c is the pole
            else:
                tris = [(a, b, d), (a, d, c)]
            m.faces += [orient(m, t) for t in tris]
    return m


def orient(m, tri):
    a, b, c = (m.vertices[k] for k in tri)
    n = vcross(vsub(b, a), vsub(c, a))
    centre = ((a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3)
    return tri if vdot(n, centre) >= 0 else (tri[0], tri[2], tri[1])


def ring_mesh(name, texture, inner, outer, axis_tilt, turn, segments=40):
    """A flat ring round the planet's equator, seen from both sides."""
    m = Mesh(name, texture, (1.0, 0.0, 1.0, 0.15), True)
    for i in range(segments):
        a0, a1 = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
        pts = []
        for r, a in ((inner, a0), (outer, a0), (outer, a1), (inner, a1)):
            pts.append(tilt((r * math.cos(a), 0.0, r * math.sin(a)), axis_tilt, turn))
        up = tilt((0.0, 1.0, 0.0), axis_tilt, turn)
        down = (-up[0], -up[1], -up[2])
        uvs = [(0.02, 0.5), (0.98, 0.5), (0.98, 0.5), (0.02, 0.5)]
        for normal in (up, down):
            base = len(m.vertices)
            for p, uv in zip(pts, uvs):
                m.add_vertex(p, normal, uv)
            for tri in ((base, base + 1, base + 2), (base, base + 2, base + 3)):
                a, b, c = (m.vertices[k] for k in tri)
                n = vcross(vsub(b, a), vsub(c, a))
                m.faces.append(tri if vdot(n, normal) > 0 else (tri[0], tri[2], tri[1]))
    return m


def model_radius(meshes):
    return max(math.sqrt(vdot(p, p)) for m in meshes for p in m.vertices)


# --- Rocks and wrecks ----------------------------------------------------------------------------


def lumpy(radius, slices, stacks, seed, stretch):
    rnd = random.Random(seed)
    rings = []
    for i in range(stacks + 1):
        th = math.pi * i / stacks
        ring = []
        for j in range(slices):
            ph = 2 * math.pi * j / slices + 0.5 * i * (2 * math.pi / slices)
            d = (math.sin(th) * math.cos(ph), math.cos(th), math.sin(th) * math.sin(ph))
            r = radius * (0.7 + 0.45 * fbm3(d[0] * 1.7 + seed, d[1] * 1.7, d[2] * 1.7, 3, seed)
                          + 0.12 * rnd.random())
            ring.append((d[0] * r * stretch[0], d[1] * r * stretch[1], d[2] * r * stretch[2]))
        if i in (0, stacks):
            ring = [ring[0]] * slices
        rings.append(ring)
    tris = []
    for i in range(stacks):
        a, b = rings[i], rings[i + 1]
        for j in range(slices):
            k = (j + 1) % slices
            if i == 0:
                tris.append((a[0], b[j], b[k]))
            elif i == stacks - 1:
                tris.append((a[j], a[k], b[0]))
            else:
                tris.append((a[j], a[k], b[k]))
                tris.append((a[j], b[k], b[j]))
    return tris


def prism(base, tip_a, tip_b, radius, sides, rnd, jag=0.3):
    """A crystal: a ring of points between two tips, each face a triangle to a tip."""
    axis = vnorm(vsub(tip_b, tip_a))
    helper = (1, 0, 0) if abs(axis[0]) < 0.8 else (0, 1, 0)
    u = vnorm(vcross(axis, helper))
    v = vcross(axis, u)
    ring = []
    for k in range(sides):
        a = 2 * math.pi * k / sides + rnd.uniform(-0.2, 0.2)
        r = radius * (1 + rnd.uniform(-jag, jag))
        ring.append(tuple(base[i] + r * (math.cos(a) * u[i] + math.sin(a) * v[i]) for i in range(3)))
    tris = []
    for k in range(sides):
        p, q = ring[k], ring[(k + 1) % sides]
        tris.append((tip_a, q, p))
        tris.append((tip_b, p, q))
    return tris


def box_tris(c, size, rot):
    sx, sy, sz = size
    pts = {}
    for dx in (-1, 1):
        for dy in (-1, 1):
            for dz in (-1, 1):
                p = (dx * sx / 2, dy * sy / 2, dz * sz / 2)
                p = rot(p)
                pts[(dx, dy, dz)] = (p[0] + c[0], p[1] + c[1], p[2] + c[2])
    quads = [[(-1, -1, -1), (-1, 1, -1), (-1, 1, 1), (-1, -1, 1)], [(1, -1, -1), (1, -1, 1), (1, 1, 1), (1, 1, -1)],
             [(-1, -1, -1), (-1, -1, 1), (1, -1, 1), (1, -1, -1)], [(-1, 1, -1), (1, 1, -1), (1, 1, 1), (-1, 1, 1)],
             [(-1, -1, -1), (1, -1, -1), (1, 1, -1), (-1, 1, -1)], [(-1, -1, 1), (-1, 1, 1), (1, 1, 1), (1, -1, 1)]]
    tris = []
    for q in quads:
        a, b, cc, d = (pts[k] for k in q)
        tris.append(((a, b, cc), c))
        tris.append(((a, cc, d), c))
    return tris


def add3(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def rotator(ax, ay, az):
    def rot(p):
        x, y, z = p
        c, s = math.cos(ax), math.sin(ax)
        y, z = y * c - z * s, y * s + z * c
        c, s = math.cos(ay), math.sin(ay)
        x, z = x * c + z * s, -x * s + z * c
        c, s = math.cos(az), math.sin(az)
        x, y = x * c - y * s, x * s + y * c
        return (x, y, z)
    return rot


def rock_shape(shape, size, seed):
    """Triangles with an inside point for each: [((a, b, c), inside)]."""
    rnd = random.Random(seed)
    centre = (0.0, 0.0, 0.0)
    if shape == "rock":
        return [(t, centre) for t in lumpy(size, 7, 4, seed, (1.0, 0.9, 0.85))]
    if shape == "rock_long":
        return [(t, centre) for t in lumpy(size, 6, 4, seed, (1.6, 0.8, 0.75))]
    if shape == "rock_flat":
        return [(t, centre) for t in lumpy(size, 7, 4, seed, (1.2, 1.1, 0.55))]
    if shape == "shard":
        out = []
        for k in range(3):
            a = rnd.uniform(0, 2 * math.pi)
            e = rnd.uniform(-0.5, 0.5)
            d = (math.cos(a) * math.cos(e), math.sin(a) * math.cos(e), math.sin(e))
            length = size * rnd.uniform(0.6, 1.0) * (1.0 if k == 0 else 0.6)
            tip_b = (d[0] * length, d[1] * length, d[2] * length)
            tip_a = (-d[0] * length * 0.5, -d[1] * length * 0.5, -d[2] * length * 0.5)
            base = (d[0] * length * 0.1, d[1] * length * 0.1, d[2] * length * 0.1)
            mid = ((tip_a[0] + tip_b[0]) / 2, (tip_a[1] + tip_b[1]) / 2, (tip_a[2] + tip_b[2]) / 2)
            out += [(t, mid) for t in prism(base, tip_a, tip_b, size * 0.28, 5, rnd)]
        return out
    if shape == "crystal_wreck":
        out = []
        for k in range(5):
            a = rnd.uniform(0, 2 * math.pi)
            e = rnd.uniform(-0.6, 0.6)
            d = (math.cos(a) * math.cos(e), math.sin(a) * math.cos(e), math.sin(e))
            length = size * rnd.uniform(0.5, 1.0)
            tip_b = (d[0] * length, d[1] * length, d[2] * length)
            # broken ends: a blunt, jagged tip partway along
            base = (d[0] * length * 0.55, d[1] * length * 0.55, d[2] * length * 0.55)
            tip_a = (-d[0] * size * 0.15, -d[1] * size * 0.15, -d[2] * size * 0.15)
            mid = ((tip_a[0] + tip_b[0]) / 2, (tip_a[1] + tip_b[1]) / 2, (tip_a[2] + tip_b[2]) / 2)
            out += [(t, mid) for t in prism(base, tip_a, tip_b, size * rnd.uniform(0.14, 0.22), 4, rnd, 0.45)]
        return out
    if shape == "crystal_spire":
        out = []
        tip_b = (0.0, size, 0.0)
        tip_a = (0.0, -size * 0.6, 0.0)
        out += [(t, (0.0, 0.2 * size, 0.0)) for t in prism((0.0, size * 0.2, 0.0), tip_a, tip_b, size * 0.3, 6, rnd, 0.2)]
        for k in range(2):
            a = rnd.uniform(0, 2 * math.pi)
            d = (math.cos(a) * 0.7, 0.5, math.sin(a) * 0.7)
            tb = (d[0] * size * 0.7, d[1] * size * 0.7, d[2] * size * 0.7)
            out += [(t, (tb[0] / 2, tb[1] / 2, tb[2] / 2)) for t in prism((tb[0] * 0.6, tb[1] * 0.6, tb[2] * 0.6),
                                                                         (0.0, 0.0, 0.0), tb, size * 0.14, 4, rnd)]
        return out
    if shape == "scrap":
        out = []
        for k in range(3):
            rot = rotator(rnd.uniform(-0.6, 0.6), rnd.uniform(-0.6, 0.6), rnd.uniform(0, math.pi))
            c = (rnd.uniform(-0.3, 0.3) * size, rnd.uniform(-0.3, 0.3) * size, rnd.uniform(-0.2, 0.2) * size)
            dims = (size * rnd.uniform(0.8, 1.3), size * rnd.uniform(0.5, 0.9), size * rnd.uniform(0.08, 0.2))
            out += box_tris(c, dims, rot)
        return out
    if shape == "girder":
        # a truss: four rails and three cross frames, its far end bent where it broke
        rot = rotator(rnd.uniform(-0.3, 0.3), rnd.uniform(-0.3, 0.3), rnd.uniform(0, math.pi))
        bend = rotator(0.0, 0.0, 0.5)
        w = size * 0.12
        length = size * 1.8
        boxes = []
        for part, (x0, x1) in enumerate(((-length / 2, length * 0.2), (length * 0.2, length / 2))):
            for dy in (-1, 1):
                for dz in (-1, 1):
                    boxes.append((part, ((x0 + x1) / 2, dy * w * 1.6, dz * w * 1.6), (x1 - x0, w, w)))
        for k in range(3):
            x = -length / 2 + length * (k + 0.5) / 3
            boxes.append((0 if x < length * 0.2 else 1, (x, 0.0, 0.0), (w * 0.8, w * 3.4, w * 3.4)))
        out = []
        for part, c, dims in boxes:
            pivot = length * 0.2 if part else 0.0

            def g(p, part=part, pivot=pivot):
                q = bend(p) if part else p
                return rot((q[0] + pivot, q[1], q[2]))
            for tri, inside in box_tris((c[0] - pivot, c[1], c[2]), dims, lambda p: p):
                out.append((tuple(g(p) for p in tri), g(inside)))
        return out
    raise KeyError(shape)


def rock_mesh(name, texture, shape, size, seed, emissive):
    tris = rock_shape(shape, size, seed)
    m = Mesh(name, texture, (1.0, 0.25 if emissive else 0.1, 12.0, emissive), False)
    for tri, inside in tris:
        a, b, c = tri
        n = vnorm(vcross(vsub(b, a), vsub(c, a)))
        centre = ((a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3)
        out = vsub(centre, inside)
        # planar texture coordinates on the face's dominant plane
        ax = [abs(n[0]), abs(n[1]), abs(n[2])]
        k = ax.index(max(ax))
        pick = {0: (1, 2), 1: (0, 2), 2: (0, 1)}[k]
        uvs = [((p[pick[0]] / (size * 3.0)) + 0.5, (p[pick[1]] / (size * 3.0)) + 0.5) for p in tri]
        m.add_flat(tri, uvs, outward=out)
    return m


def rock_texture(texture, seed):
    kind = texture.split("_")[0].split(".")[0]
    palettes = {
        "Rock_Scree.jpg": [(0.0, (60, 54, 48)), (0.5, (128, 116, 100)), (1.0, (178, 164, 140))],
        "Rock_Ring.jpg": [(0.0, (70, 70, 74)), (0.5, (140, 136, 128)), (1.0, (210, 206, 196))],
        "Rock_Slag.jpg": [(0.0, (20, 16, 16)), (0.6, (60, 40, 36)), (1.0, (110, 70, 56))],
        "Rock_Verge.jpg": [(0.0, (54, 42, 36)), (0.5, (110, 88, 70)), (1.0, (160, 134, 108))],
        "Rock_Ice.jpg": [(0.0, (120, 160, 200)), (0.6, (200, 226, 245)), (1.0, (245, 250, 255))],
        "Scrap_Hull.jpg": [(0.0, (40, 36, 34)), (0.5, (84, 74, 66)), (1.0, (130, 110, 90))],
        "Scrap_Veil.jpg": [(0.0, (50, 54, 60)), (0.5, (100, 104, 110)), (1.0, (150, 150, 150))],
        "Crystal_Elder.jpg": [(0.0, (20, 14, 34)), (0.55, (70, 44, 120)), (1.0, (190, 150, 255))],
    }
    stops = palettes[texture]
    cr = Craters(seed, 12)
    rows = []
    for y in range(128):
        row = []
        for x in range(128):
            u, v = x / 128.0, y / 128.0
            p = (u * 4.0, v * 4.0, seed * 0.37)
            a, b = u, v
            n = fbm3(p[0], p[1], p[2], 5, seed)
            c = ramp(stops, n * 1.2 - 0.1)
            if kind == "Scrap":
                if x % 32 in (0, 1) or y % 24 in (0, 1):
                    c = scale(c, 0.6)
                if (x % 32, y % 24) in ((4, 4), (27, 4), (4, 19), (27, 19)):
                    c = scale(c, 1.4)
                if texture == "Scrap_Hull.jpg" and smooth(0.62, 0.7, fbm3(p[0] * 4, p[1] * 4, p[2] * 4, 3, seed + 3)) > 0.5:
                    c = mix(c, (150, 60, 30), 0.5)  # rust and old blood paint
            elif kind == "Crystal":
                r = ridged3(p[0] * 3, p[1] * 3, p[2] * 3, 3, seed + 1)
                c = mix(c, (200, 150, 255), smooth(0.8, 0.95, r) * 0.8)
            else:
                d = vnorm((u - 0.5, v - 0.5, 0.35))
                c = scale(c, cr.shade(d))
            row.append(to_byte(c))
        rows.append(row)
    return rows


# --- Model classes -------------------------------------------------------------------------------


def model_class_record(name, xfile, radius, spin_axis, spin, glow=(0, 0, 0), explosion="Blast C",
                       explosion_radius=None, transparent=None, comment=None):
    L = []
    if comment:
        L.append("// " + comment)
    L += ["Name := %s" % name, "XFile := %s" % xfile, "Override Texture Filename :="]
    if transparent:
        L.append("Transparent Texture Filename := %s" % transparent)
    L += ["Base Model Radius := %.2f" % radius,
          "Starting Rotate X := 0", "Starting Rotate Y := 0", "Starting Rotate Z := 0",
          "Starting Scale X := 1", "Starting Scale Y := 1", "Starting Scale Z := 1",
          "Starting Position Offset X := 0", "Starting Position Offset Y := 0", "Starting Position Offset Z := 0",
          "Continual Rotation Vector X := %s" % fmt(spin_axis[0]).rstrip("0").rstrip("."),
          "Continual Rotation Vector Y := %s" % fmt(spin_axis[1]).rstrip("0").rstrip("."),
          "Continual Rotation Vector Z := %s" % fmt(spin_axis[2]).rstrip("0").rstrip("."),
          "Continual Rotation Speed := %s" % ("%.4f" % spin).rstrip("0").rstrip("."),
          "Star Glow Color := %d, %d, %d" % glow,
          "Firing Flash Color := 0, 0, 0",
          "Explosion Effect := %s" % explosion,
          "Explosion Center Color := 255, 220, 180",
          "Explosion Radius := %d" % round(explosion_radius or radius * 1.6),
          "Number Of Firing Points := 0", "Number Of Engine Points := 0", "Number Of Lights := 0", ""]
    return L


def file_stem(name):
    return "".join(ch for ch in name.title() if ch.isalnum())


def body_files(body):
    prefix = "Star_" if body["kind"] == "Star" else "Planet_"
    stem = prefix + file_stem(body["name"])
    return stem + ".x", stem + ".jpg"


def make_models(records):
    os.makedirs(XFILES, exist_ok=True)
    os.makedirs(IMAGES, exist_ok=True)
    seen = set()
    for system in ss.SYSTEMS:
        records.append("// --- %s ---" % system["name"])
        for k, body in enumerate(system["bodies"]):
            xfile, texture = body_files(body)
            is_star = body["kind"] == "Star"
            big = body["radius"] >= 40
            rows = paint_sphere_texture(body["look"], 512 if big else 256, 256 if big else 128)
            write_jpeg(os.path.join(IMAGES, texture), len(rows[0]), len(rows), rows, 88)
            seed = sum(map(ord, body["name"]))
            axis_tilt = math.radians(25 + seed % 20)
            turn = math.radians((seed * 37) % 60 - 30)
            material = (1.0, 0.0, 1.0, 1.0) if is_star else (1.0, 0.15, 20.0, 0.0)
            meshes = [sphere_mesh(file_stem(body["name"]), texture, body["radius"], material, axis_tilt, turn)]
            transparent = None
            if body.get("rings"):
                inner, outer = body["rings"]
                ring_tex = "Ring_" + file_stem(body["name"]) + ".bmp"
                meshes.append(ring_mesh(file_stem(body["name"]) + "_Rings", ring_tex, inner, outer, axis_tilt, turn))
                make_ring_texture(os.path.join(IMAGES, ring_tex))
                transparent = ring_tex
            write_x(os.path.join(XFILES, xfile), [(file_stem(body["name"]), m) for m in meshes], xfile)
            axis = tilt((0.0, 1.0, 0.0), axis_tilt, turn)
            spin = body["spin"] / 3 if not is_star else body["spin"] / 4
            if body["name"] == "Hush Star":
                spin = body["spin"]
            records += model_class_record(body["name"], xfile, model_radius(meshes), axis, spin,
                                          glow=body["glow"] if is_star else (0, 0, 0),
                                          explosion="Blast A", explosion_radius=body["radius"] * 2,
                                          transparent=transparent)
            print("%-28s %4d triangles, radius %6.2f" % (xfile, sum(len(m.faces) for m in meshes), model_radius(meshes)))
    records.append("// --- Asteroid field pieces ---")
    for name, shape, size, seed, texture in ss.ROCKS:
        if texture not in seen:
            rows = rock_texture(texture, seed)
            write_jpeg(os.path.join(IMAGES, texture), 128, 128, rows, 88)
            seen.add(texture)
        xfile = "Rock_" + file_stem(name) + ".x"
        emissive = 0.25 if texture.startswith("Crystal") else 0.0
        mesh = rock_mesh(file_stem(name), texture, shape, size, seed, emissive)
        write_x(os.path.join(XFILES, xfile), [(file_stem(name), mesh)], xfile)
        rnd = random.Random(seed)
        axis = vnorm((rnd.uniform(-1, 1), rnd.uniform(-1, 1), rnd.uniform(-1, 1)))
        records += model_class_record(name, xfile, model_radius([mesh]), axis, rnd.uniform(0.002, 0.007),
                                      explosion="Blast C")
        print("%-28s %4d triangles, radius %6.2f" % (xfile, len(mesh.faces), model_radius([mesh])))


def make_ring_texture(path):
    rnd = random.Random(7)
    bands = []
    for x in range(256):
        t = x / 255.0
        n = noise3(t * 40, 0.5, 0.5) * 0.6 + noise3(t * 9, 1.5, 0.5) * 0.4
        gap = 1.0 if 0.18 < t < 0.93 and not (0.55 < t < 0.6) else 0.0
        edge = smooth(0.0, 0.2, t) * smooth(1.0, 0.9, t)
        bright = gap * edge * (0.25 + 0.85 * n)
        c = mix((120, 210, 200), (190, 170, 240), smooth(0.3, 0.8, t))
        bands.append(to_byte(scale(c, bright)))
    write_bmp24(path, 256, 16, lambda x, y: bands[x])


# --- Cloud and warp sheets -----------------------------------------------------------------------


def cloud_sheet(path, size, dark, bright, seed, style):
    """Four clouds, one per quarter, light on black with soft edges."""
    half = size // 2
    px = [[(0, 0, 0)] * size for _ in range(size)]
    for q in range(4):
        ox, oy = (q % 2) * half, (q // 2) * half
        qseed = seed * 10 + q
        rnd = random.Random(qseed)
        lobes = [(rnd.uniform(-0.25, 0.25), rnd.uniform(-0.25, 0.25), rnd.uniform(0.35, 0.6)) for _ in range(4)]
        for y in range(half):
            for x in range(half):
                u, v = (x + 0.5) / half * 2 - 1, (y + 0.5) / half * 2 - 1
                if style == "warp_core":
                    r = math.hypot(u, v)
                    phase = q / 4.0
                    ring = math.exp(-((r - 0.35 - 0.12 * phase) / 0.08) ** 2)
                    core = math.exp(-(r / (0.16 + 0.05 * math.sin(phase * math.pi))) ** 2)
                    ang = math.atan2(v, u)
                    spokes = 0.5 + 0.5 * math.cos(ang * 6 + phase * math.pi * 2)
                    a = clamp(core * 1.2 + ring * (0.6 + 0.4 * spokes) * smooth(1.0, 0.7, r))
                    c = mix(dark, bright, clamp(core * 1.3))
                else:
                    dens = 0.0
                    for lx, ly, lr in lobes:
                        dens = max(dens, 1 - math.hypot(u - lx, v - ly) / lr)
                    n = fbm3(u * 2.2 + qseed, v * 2.2, qseed * 0.37, 5, qseed)
                    dens = dens * 0.9 + (n - 0.5) * 0.9
                    edge = smooth(1.0, 0.75, math.hypot(u, v))
                    if style == "warp_wisp":
                        # a curl of gas: a bright arc round the middle, torn by noise
                        r = math.hypot(u, v)
                        ang = math.atan2(v, u) + q * 1.7
                        streak = fbm3(math.cos(ang) * 2 + qseed, math.sin(ang) * 2, r * 3, 4, qseed)
                        arc = math.exp(-((r - 0.45 - 0.2 * (streak - 0.5)) / 0.2) ** 2)
                        dens = arc * (0.3 + 1.2 * smooth(0.35, 0.7, streak)) * (0.5 + 0.5 * math.cos(ang))
                        edge = smooth(0.95, 0.6, r)
                    a = clamp(dens * 1.6) * edge
                    c = mix(dark, bright, clamp(a * 0.8 + (n - 0.5)))
                px[oy + y][ox + x] = to_byte(scale(c, a))
    write_bmp24(path, size, size, lambda x, y: px[y][x])


# --- Backdrops -----------------------------------------------------------------------------------


def star_dots(rnd, w, h, count, dim=1.0):
    dots = {}
    for _ in range(count):
        x, y = rnd.randrange(w), rnd.randrange(h)
        b = rnd.random() ** 3 * 200 * dim + 30 * dim
        tint = rnd.choice([(1.0, 1.0, 1.0), (1.0, 0.9, 0.75), (0.8, 0.88, 1.0), (1.0, 0.8, 0.7)])
        dots[(x, y)] = (b * tint[0], b * tint[1], b * tint[2])
        if b > 170 * dim:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                k = ((x + dx) % w, (y + dy) % h)
                if k not in dots:
                    dots[k] = (b * 0.35 * tint[0], b * 0.35 * tint[1], b * 0.35 * tint[2])
    return dots


FACES = {  # direction of the face centre and its two axes (the picture's right and down)
    "Left": ((-1, 0, 0), (0, 1, 0), (0, 0, 1)), "Right": ((1, 0, 0), (0, -1, 0), (0, 0, 1)),
    "Front": ((0, -1, 0), (-1, 0, 0), (0, 0, 1)), "Back": ((0, 1, 0), (1, 0, 0), (0, 0, 1)),
    "Top": ((0, 0, -1), (1, 0, 0), (0, 1, 0)), "Bottom": ((0, 0, 1), (1, 0, 0), (0, -1, 0)),
}


def sky_face(system, face, size=256):
    """One backdrop face: a faint galaxy band and the system's nebula glow over stars, fading to
    plain starry black at the edges so that faces and the empty-space quarters meet cleanly."""
    sky = system["sky"]
    seed = system["number"] * 100 + list(FACES).index(face)
    rnd = random.Random(seed)
    centre, ru, rv = FACES[face]
    band_axis = vnorm((0.3, 0.25 + 0.1 * system["number"] % 3, 1.0))
    dots = star_dots(rnd, size, size, 420)
    strength = 1.0 if face == "Bottom" else 0.55
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            d = vnorm(tuple(centre[i] + u * ru[i] + v * rv[i] for i in range(3)))
            edge = smooth(1.0, 0.55, max(abs(u), abs(v)))
            n = fbm3(d[0] * 2.5 + seed * 0.01, d[1] * 2.5, d[2] * 2.5, 4, system["number"])
            band = math.exp(-(vdot(d, band_axis) / 0.28) ** 2) * sky["band"]
            neb = smooth(0.45, 0.8, n) * strength
            c = sky["base"]
            c = mix(c, sky["tint"][1], clamp(band * (0.4 + 0.8 * n)) * 0.8)
            c = mix(c, sky["tint"][0], clamp(neb) * 0.85)
            c = mix(sky["base"], c, edge)
            s = dots.get((x, y))
            if s:
                c = (c[0] + s[0], c[1] + s[1], c[2] + s[2])
            row.append(to_byte(c))
        rows.append(row)
    return rows


def empty_space(size=256):
    rnd = random.Random(99)
    dots = star_dots(rnd, size, size, 380)
    base = (4, 5, 9)
    return [[to_byte(tuple(base[i] + dots.get((x, y), (0, 0, 0))[i] for i in range(3))) for x in range(size)]
            for y in range(size)]


def background_stars(path):
    """A 4 x 4 sheet of star sprites: round glows and four-pointed sparkles, light on black."""
    size, cell = 128, 32
    px = [[(0, 0, 0)] * size for _ in range(size)]
    rnd = random.Random(5)
    for k in range(16):
        cx, cy = (k // 4) * cell, (k % 4) * cell
        tint = rnd.choice([(255, 255, 255), (255, 230, 190), (190, 215, 255), (255, 200, 170)])
        spikes = k % 3 == 0
        for y in range(cell):
            for x in range(cell):
                u, v = (x + 0.5 - cell / 2) / (cell / 2), (y + 0.5 - cell / 2) / (cell / 2)
                r = math.hypot(u, v)
                a = math.exp(-(r / 0.18) ** 2) + 0.25 * math.exp(-(r / 0.5) ** 2)
                if spikes:
                    a += 0.6 * math.exp(-(u / 0.05) ** 2) * smooth(1.0, 0.0, abs(v))
                    a += 0.6 * math.exp(-(v / 0.05) ** 2) * smooth(1.0, 0.0, abs(u))
                a *= smooth(1.0, 0.8, r)
                px[cy + y][cx + x] = to_byte(scale(tint, clamp(a)))
    write_bmp24(path, size, size, lambda x, y: px[y][x])


# --- Portraits and landscapes --------------------------------------------------------------------


def lit_disc(canvas, w, h, cx, cy, r, look, light, ambient=0.12):
    paint = look_painter(look)
    for y in range(max(0, int(cy - r) - 1), min(h, int(cy + r) + 2)):
        for x in range(max(0, int(cx - r) - 1), min(w, int(cx + r) + 2)):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
            q = dx * dx + dy * dy
            if q >= 1:
                continue
            dz = math.sqrt(1 - q)
            n = (dx, dy, dz)
            c = paint((dx * 0.8 + dz * 0.2, -dy, dz * 0.8 - dx * 0.2))
            f = 1.0 if light is None else ambient + (1 - ambient) * clamp(vdot(n, light))
            a = smooth(1.0, 0.96, math.sqrt(q))
            canvas[y][x] = mix(canvas[y][x], scale(c, f), a)


def glow(canvas, w, h, cx, cy, r, colour, strength=1.0):
    for y in range(h):
        for x in range(w):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
            a = strength * math.exp(-d * d * 1.5)
            if a > 0.004:
                c = canvas[y][x]
                canvas[y][x] = (c[0] + colour[0] * a, c[1] + colour[1] * a, c[2] + colour[2] * a)


def portrait(system, w=96, h=64):
    rnd = random.Random(system["number"])
    base = system["sky"]["base"]
    canvas = [[base] * w for _ in range(h)]
    for (x, y), c in star_dots(rnd, w, h, 40, 0.7).items():
        canvas[y][x] = (base[0] + c[0], base[1] + c[1], base[2] + c[2])
    st = system["bodies"][0]
    glow(canvas, w, h, w * 0.25, h * 0.4, 18 + st["radius"] * 0.2, st["glow"], 1.1)
    lit_disc(canvas, w, h, w * 0.25, h * 0.4, 4 + st["radius"] * 0.08, st["look"], None)
    planets = [b for b in system["bodies"] if b["kind"] == "Planet"]
    if planets:
        p = max(planets, key=lambda b: b["radius"])
        light = vnorm((-1.0, -0.3, 0.5))
        lit_disc(canvas, w, h, w * 0.7, h * 0.62, h * 0.32, p["look"], light)
    return [[to_byte(c) for c in row] for row in canvas]


def landscape(body, system, w=320, h=160):
    """The view from a landing site: sky, the star low over a ridge line, the ground below."""
    rnd = random.Random(sum(map(ord, body["name"])))
    paint = look_painter(body["look"])
    ground = [paint(vnorm((rnd.uniform(-1, 1), rnd.uniform(-1, 1), rnd.uniform(-1, 1)))) for _ in range(6)]
    g = tuple(sum(c[i] for c in ground) / 6 for i in range(3))
    star = system["bodies"][0]
    sky_hi = scale(system["sky"]["tint"][0], 0.5)
    sky_lo = mix(star["glow"], g, 0.5)
    canvas = []
    for y in range(h):
        canvas.append([mix(sky_hi, sky_lo, (y / h) ** 1.5)] * w)
    glow(canvas, w, h, w * 0.68, h * 0.42, h * 0.35, star["glow"], 0.9)
    seed = sum(map(ord, body["name"]))
    for x in range(w):
        ridge = h * (0.55 + 0.18 * (fbm3(x / 60.0, 0.5, seed * 0.1, 4, seed) - 0.5) * 2)
        near = h * (0.72 + 0.12 * (fbm3(x / 30.0, 2.5, seed * 0.1, 4, seed + 1) - 0.5) * 2)
        for y in range(h):
            if y > near:
                t = (y - near) / (h - near + 1)
                n = fbm3(x / 12.0, y / 6.0, seed * 0.2, 3, seed + 2)
                canvas[y][x] = scale(g, 0.55 + 0.35 * n + 0.2 * t)
            elif y > ridge:
                canvas[y][x] = mix(scale(g, 0.45), canvas[y][x], 0.35)
    # the colony: a few lit windows on the near ground
    for _ in range(18):
        x = rnd.randrange(w // 6, w * 5 // 6)
        y = int(h * 0.8) + rnd.randrange(0, h // 8)
        for dx in range(2):
            if 0 <= x + dx < w and y < h:
                canvas[y][x + dx] = (255, 220, 150)
    return [[to_byte(c) for c in row] for row in canvas]


def make_pictures():
    for d in (STELLAR, PORTRAITS, LANDSCAPES):
        os.makedirs(d, exist_ok=True)
    for k, t in enumerate(ss.NEBULA_TYPES):
        cloud_sheet(os.path.join(STELLAR, t["cloud"]), 256, t["colour"][0], t["colour"][1], 40 + k, "cloud")
    for k, (look, (dark, bright)) in enumerate(sorted(ss.WARP_LOOKS.items())):
        cloud_sheet(os.path.join(STELLAR, "Warp_Cloud_%s.bmp" % look), 128, dark, bright, 60 + k, "warp_wisp")
        cloud_sheet(os.path.join(STELLAR, "Warp_Centre_%s.bmp" % look), 128, dark, bright, 70 + k, "warp_core")
    write_bmp24(os.path.join(STELLAR, "SkyboxEmptySpace.bmp"), 256, 256,
                (lambda rows: (lambda x, y: rows[y][x]))(empty_space()))
    background_stars(os.path.join(STELLAR, "BackgroundStars.bmp"))
    for system in ss.SYSTEMS:
        stem = "Sky_" + system["name"].replace(" ", "")
        for face in FACES:
            rows = sky_face(system, face)
            write_jpeg(os.path.join(STELLAR, "%s_%s.jpg" % (stem, face)), 256, 256, rows, 82)
        rows = portrait(system)
        write_jpeg(os.path.join(PORTRAITS, "System_" + system["name"].replace(" ", "") + ".jpg"), 96, 64, rows, 90)
        for body in system["bodies"]:
            if body.get("site"):
                rows = landscape(body, system)
                name = "Site_" + body["name"].replace(" ", "").replace("-", "") + ".jpg"
                write_jpeg(os.path.join(LANDSCAPES, name), len(rows[0]), len(rows), rows, 88)
        print("pictures of %s" % system["name"])


STELLAR_MARKER = "// --- Star systems: generated by tools/make_stellar_art.py from here to the end; edit it and run it again ---"


def main():
    only = sys.argv[2] if len(sys.argv) > 2 and sys.argv[1] == "--only" else None
    if only in (None, "models"):
        # The star systems' model classes live at the end of the campaign's ModelClasses.txt, after
        # a marker line; everything from the marker to *END* is written again on each run, and the
        # ship models above it are left as they are.
        records = [STELLAR_MARKER,
                   "// Stars, planets and moons: spheres whose pole leans toward the camera and turns slowly about it.",
                   "// Stars are emissive and carry their glow colour. Then the pieces of the asteroid fields."]
        make_models(records)
        path = os.path.join(OUT, "ModelClasses.txt")
        with open(path, newline="") as f:
            lines = f.read().replace("\r\n", "\n").split("\n")
        if STELLAR_MARKER in lines:
            keep = lines[:lines.index(STELLAR_MARKER)]
        else:
            keep = lines[:lines.index("*END*")]
        while keep and keep[-1] == "":
            keep.pop()
        with open(path, "w", newline="\r\n") as f:
            f.write("\n".join(keep + [""] + records + ["*END*"]) + "\n")
    if only in (None, "pictures"):
        make_pictures()


if __name__ == "__main__":
    main()
