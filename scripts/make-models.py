#!/usr/bin/env python3
"""Makes the models in data/models/ from Debian's sweethome3d-furniture package.

Run once by a maintainer (the results are committed); the game reads the Wavefront OBJ
files it writes through assimp. Needs the packages sweethome3d-furniture (the models) and
netpbm (pngtopnm and jpegtopnm, to read the models' textures):

    apt-get install sweethome3d-furniture netpbm
    scripts/make-models.py            # writes data/models/*.obj, *.mtl and models.json

Each catalogue (.sh3f) is a zip archive with a PluginFurnitureCatalog.properties that names
every model, its creator and its size. A model is taken only from a catalogue whose
licence is CC0 (public domain) or CC BY 3.0, and its creator is printed beside it so that
data/CREDITS.md and data/credits.json can be checked against it.

What the conversion does to every model, so that the game draws each one in a single
instanced call and keeps the files small:
- every face gets one flat colour: its material's diffuse colour, times the texel of the
  material's texture at the face's centre where it has one; see-through materials (glass)
  become an opaque dark glass colour;
- the colours are merged into a palette of at most PALETTE_SIZE entries, one material each
  in the .mtl (the game's loader turns the palette into one texture and one mesh);
- the model is scaled to the size the catalogue gives it (centimetres to metres), stood
  on y = 0 and centred on x and z, turned so that its front faces -z in the file (the
  loader's change to the game's left-handed axes turns that to +z, the game's forward);
- models with more faces than their budget are simplified by vertex clustering (flat
  normals then).
"""
import io
import json
import math
import os
import subprocess
import sys
import zipfile

FURNITURE = "/usr/share/sweethome3d/furniture"
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "models")
PALETTE_SIZE = 16
GLASS = (0.10, 0.13, 0.17)  # what see-through glass looks like, opaque, in daylight

# Catalogue file: (licence as the catalogue states it, the licence's short name, its URL).
CATALOGUES = {
    "Scopia.sh3f": ("Creative Commons Attribution 3.0", "CC BY 3.0",
                    "https://creativecommons.org/licenses/by/3.0/"),
    "KatorLegaz.sh3f": ("Creative Commons Attribution 3.0", "CC BY 3.0 US",
                        "https://creativecommons.org/licenses/by/3.0/us/"),
}

# Output name, catalogue, catalogue id, what it is, face budget, front turned (the front of
# the catalogue's vehicles faces +z in their files), and whether models.json gives the
# centre of its glass as the point where its light is (the street lamp's glow), in the
# game's axes (z mirrored, as the loader gives the model).
MODELS = [
    ("small-car", "Scopia.sh3f", "Scopia#smart-car", "Small car", 9000, True, False),
    ("van", "Scopia.sh3f", "Scopia#van", "Van", 9000, True, False),
    ("truck", "Scopia.sh3f", "Scopia#truck", "Truck", 9000, True, False),
    ("bus", "Scopia.sh3f", "Scopia#bus", "Bus", 9000, True, False),
    ("street-lamp", "Scopia.sh3f", "Scopia#candelabre", "Street light", 1000, False, True),
    ("bench", "Scopia.sh3f", "Scopia#littlebank", "Bench", 2000, False, False),
    ("cone", "Scopia.sh3f", "Scopia#cone", "Traffic cone", 1200, False, False),
    ("bin", "KatorLegaz.sh3f", "Kator Legaz#park-trashcan", "Park bin", 700, False, False),
    ("tree", "Scopia.sh3f", "Scopia#cypress", "Cypress", 900, False, False),
]


def properties(text):
    out = {}
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith("#") or "=" not in line:
            continue
        key, value = line.split("=", 1)
        out[key.strip()] = value.strip()
    return out


def catalogue_entry(props, model_id):
    for key, value in props.items():
        if key.startswith("id#") and value == model_id:
            n = key[3:]
            return {k.split("#")[0]: v for k, v in props.items() if k.endswith("#" + n)}
    sys.exit(f"{model_id} is not in its catalogue")


def read_ppm(data):
    # P6: magic, width, height, maxval, one whitespace, then the pixels.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6":
        raise ValueError("not a P6 image")
    w, h, maxval = int(fields[1]), int(fields[2]), int(fields[3])
    pixels = data[pos + 1:]
    step = 2 if maxval > 255 else 1
    return w, h, maxval, step, pixels


class Image:
    def __init__(self, data, name):
        tool = "jpegtopnm" if name.lower().endswith((".jpg", ".jpeg")) else "pngtopnm"
        ppm = subprocess.run([tool], input=data, capture_output=True, check=True).stdout
        self.w, self.h, self.maxval, self.step, self.pixels = read_ppm(ppm)

    def at(self, u, v):
        x = int((u % 1.0) * self.w) % self.w
        y = int((1.0 - (v % 1.0)) * self.h) % self.h  # v runs up, rows run down
        i = (y * self.w + x) * 3 * self.step
        px = self.pixels[i:i + 3 * self.step:self.step]
        return tuple(c / self.maxval for c in px)


def materials(text, folder, archive):
    mats, cur = {}, None
    for line in text.splitlines():
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "newmtl":
            cur = mats.setdefault(" ".join(parts[1:]), {"kd": (0.8, 0.8, 0.8), "d": 1.0})
        elif cur is None:
            continue
        elif parts[0] == "Kd":
            cur["kd"] = tuple(float(x) for x in parts[1:4])
        elif parts[0] == "d":
            cur["d"] = float(parts[1])
        elif parts[0] == "map_Kd":
            name = folder + "/" + parts[-1]
            if name in archive.namelist():
                cur["map"] = Image(archive.read(name), name)
    return mats


def parse_obj(text):
    v, vt, vn, faces = [], [], [], []  # a face: (material, [(vi, ti, ni) ...])
    mtllib, mat = None, None
    for line in text.splitlines():
        parts = line.split()
        if not parts:
            continue
        tag = parts[0]
        if tag == "v":
            v.append(tuple(float(x) for x in parts[1:4]))
        elif tag == "vt":
            vt.append(tuple(float(x) for x in parts[1:3]))
        elif tag == "vn":
            vn.append(tuple(float(x) for x in parts[1:4]))
        elif tag == "usemtl":
            mat = " ".join(parts[1:])
        elif tag == "mtllib":
            mtllib = " ".join(parts[1:])
        elif tag == "f":
            corners = []
            for c in parts[1:]:
                idx = (c.split("/") + ["", ""])[:3]

                def ref(s, n):
                    if not s:
                        return None
                    i = int(s)
                    return i - 1 if i > 0 else n + i

                corners.append((ref(idx[0], len(v)), ref(idx[1], len(vt)), ref(idx[2], len(vn))))
            faces.append((mat, corners))
    return v, vt, vn, faces, mtllib


def face_colour(mat, corners, vt):
    kd = mat["kd"]
    if mat["d"] < 0.8:
        return GLASS
    img = mat.get("map")
    uvs = [vt[t] for _, t, _ in corners if t is not None]
    if img is None or not uvs:
        return kd
    u = sum(p[0] for p in uvs) / len(uvs)
    w = sum(p[1] for p in uvs) / len(uvs)
    texel = img.at(u, w)
    return tuple(a * b for a, b in zip(kd, texel))


def palette(colours, weights, size):
    # Buckets of 1/16 per channel, then the two nearest buckets (weighted) merged until
    # `size` remain. Deterministic: ties go to the earlier pair.
    buckets = {}
    for c, w in zip(colours, weights):
        key = tuple(min(15, int(x * 16)) for x in c)
        b = buckets.setdefault(key, [0.0, 0.0, 0.0, 0.0])
        for i in range(3):
            b[i] += c[i] * w
        b[3] += w
    entries = [[b[0] / b[3], b[1] / b[3], b[2] / b[3], b[3]] for _, b in sorted(buckets.items())]
    while len(entries) > size:
        best = None
        for i in range(len(entries)):
            for j in range(i + 1, len(entries)):
                d = sum((entries[i][k] - entries[j][k]) ** 2 for k in range(3))
                if best is None or d < best[0]:
                    best = (d, i, j)
        _, i, j = best
        a, b = entries[i], entries[j]
        w = a[3] + b[3]
        entries[i] = [(a[k] * a[3] + b[k] * b[3]) / w for k in range(3)] + [w]
        del entries[j]
    return [tuple(e[:3]) for e in entries]


def nearest(pal, c):
    return min(range(len(pal)), key=lambda i: sum((pal[i][k] - c[k]) ** 2 for k in range(3)))


def triangulate(corners):
    return [(corners[0], corners[i], corners[i + 1]) for i in range(1, len(corners) - 1)]


def cluster(positions, tris, budget):
    # Vertex clustering: snap every vertex to a grid cell's mean; the coarsest cell size (by
    # halving) that keeps at most `budget` faces... first the finest that does.
    lo = [min(p[k] for p in positions) for k in range(3)]
    hi = [max(p[k] for p in positions) for k in range(3)]
    extent = max(hi[k] - lo[k] for k in range(3))
    best = None
    for cells in range(64, 2, -2):
        size = extent / cells
        key = [tuple(int((p[k] - lo[k]) / size) for k in range(3)) for p in positions]
        ids, sums = {}, []
        remap = []
        for i, kk in enumerate(key):
            if kk not in ids:
                ids[kk] = len(sums)
                sums.append([0.0, 0.0, 0.0, 0])
            s = sums[ids[kk]]
            for k in range(3):
                s[k] += positions[i][k]
            s[3] += 1
            remap.append(ids[kk])
        out, seen = [], set()
        for colour, (a, b, c) in tris:
            t = (remap[a], remap[b], remap[c])
            if len(set(t)) < 3:
                continue
            canon = min(t[i:] + t[:i] for i in range(3))
            if canon in seen:
                continue
            seen.add(canon)
            out.append((colour, t))
        if len(out) <= budget:
            pts = [(s[0] / s[3], s[1] / s[3], s[2] / s[3]) for s in sums]
            best = (pts, out)
            break
    if best is None:
        sys.exit("cannot simplify within the budget")
    return best


def sub(a, b):
    return tuple(a[i] - b[i] for i in range(3))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    n = math.sqrt(sum(x * x for x in a))
    return tuple(x / n for x in a) if n > 0 else (0.0, 1.0, 0.0)


def convert(name, archive, entry, budget, turn, light):
    model = entry["model"].lstrip("/")
    folder = os.path.dirname(model)
    v, vt, vn, faces, mtllib = parse_obj(archive.read(model).decode("latin-1"))
    mats = materials(archive.read(folder + "/" + mtllib).decode("latin-1"), folder, archive)
    default = {"kd": (0.8, 0.8, 0.8), "d": 1.0}

    # Scale to the catalogue's size (cm) in metres, stand on y = 0, centre, turn.
    lo = [min(p[k] for p in v) for k in range(3)]
    hi = [max(p[k] for p in v) for k in range(3)]
    want = [float(entry["width"]) / 100, float(entry["height"]) / 100, float(entry["depth"]) / 100]
    scale = [want[k] / (hi[k] - lo[k]) if hi[k] > lo[k] else 1.0 for k in range(3)]
    sign = -1.0 if turn else 1.0

    def place(p):
        x = (p[0] - (lo[0] + hi[0]) / 2) * scale[0]
        y = (p[1] - lo[1]) * scale[1]
        z = (p[2] - (lo[2] + hi[2]) / 2) * scale[2]
        return (sign * x, y, sign * z)

    def turn_normal(n):
        m = unit((n[0] / scale[0], n[1] / scale[1], n[2] / scale[2]))
        return (sign * m[0], m[1], sign * m[2])

    positions = [place(p) for p in v]
    colours, weights, tris, glass = [], [], [], []
    for mat_name, corners in faces:
        if len(corners) < 3:
            continue
        mat = mats.get(mat_name, default)
        col = face_colour(mat, corners, vt)
        for t in triangulate(corners):
            colours.append(col)
            weights.append(1.0)
            tris.append((len(colours) - 1, tuple(c[0] for c in t), t))
            if mat_name and "glass" in mat_name.lower():
                glass.extend(positions[c[0]] for c in t)
    pal = palette(colours, weights, PALETTE_SIZE)
    face_pal = [nearest(pal, c) for c in colours]

    normals = [turn_normal(n) for n in vn]
    flat = len(tris) > budget or not normals
    if flat:
        normals = []
    if len(tris) > budget:
        positions, simple = cluster(positions, [(face_pal[ci], idx) for ci, idx, _ in tris], budget)
        out_tris = [(p, t, None) for p, t in simple]
    else:
        out_tris = []
        for ci, idx, t in tris:
            ns = tuple(c[2] for c in t)
            out_tris.append((face_pal[ci], idx, ns if None not in ns else None))

    lines = [f"# {entry['name']} by {entry.get('creator', '?')}, converted by scripts/make-models.py",
             f"mtllib {name}.mtl"]
    used = sorted({p for p, _, _ in out_tris})
    for p in positions:
        lines.append("v {:.4f} {:.4f} {:.4f}".format(*p))
    flat_normals = []
    if flat or any(ns is None for _, _, ns in out_tris):
        for _, (a, b, c), _ in out_tris:
            flat_normals.append(unit(cross(sub(positions[b], positions[a]), sub(positions[c], positions[a]))))
    for n in normals:
        lines.append("vn {:.3f} {:.3f} {:.3f}".format(*n))
    for n in flat_normals:
        lines.append("vn {:.3f} {:.3f} {:.3f}".format(*n))
    for p in used:
        lines.append(f"usemtl c{p}")
        for k, (q, (a, b, c), ns) in enumerate(out_tris):
            if q != p:
                continue
            if ns is None or flat:
                fn = len(normals) + k + 1
                lines.append(f"f {a + 1}//{fn} {b + 1}//{fn} {c + 1}//{fn}")
            else:
                lines.append(f"f {a + 1}//{ns[0] + 1} {b + 1}//{ns[1] + 1} {c + 1}//{ns[2] + 1}")
    # A turned model's faces wind as before: a half turn about y is a rotation, not a mirror.
    mtl = [f"# the palette of {name}.obj"]
    for p in used:
        mtl += [f"newmtl c{p}", "Kd {:.4f} {:.4f} {:.4f}".format(*pal[p]), ""]
    with open(os.path.join(OUT, name + ".obj"), "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(OUT, name + ".mtl"), "w") as f:
        f.write("\n".join(mtl))

    size = [round(max(p[k] for p in positions) - min(p[k] for p in positions), 3) for k in range(3)]
    info = {"file": f"models/{name}.obj", "size": size, "faces": len(out_tris), "colours": len(used)}
    if light and glass:
        # In the game's axes, as the loader gives the model: z mirrored.
        centre = [sum(p[k] for p in glass) / len(glass) for k in range(3)]
        info["light"] = [round(centre[0], 3) + 0.0, round(centre[1], 3) + 0.0, round(-centre[2], 3) + 0.0]
    return info


def main():
    if not os.path.isdir(FURNITURE):
        sys.exit(f"{FURNITURE} is missing: apt-get install sweethome3d-furniture")
    os.makedirs(OUT, exist_ok=True)
    index = {"version": 1, "models": {}}
    opened = {}
    for name, cat, model_id, what, budget, turn, light in MODELS:
        if cat not in opened:
            archive = zipfile.ZipFile(os.path.join(FURNITURE, cat))
            props = properties(archive.read("PluginFurnitureCatalog.properties").decode("latin-1"))
            wanted = CATALOGUES[cat][0]
            if wanted not in props.get("license", ""):
                sys.exit(f"{cat}: licence '{props.get('license')}' is not {wanted}")
            opened[cat] = (archive, props)
        archive, props = opened[cat]
        entry = catalogue_entry(props, model_id)
        info = convert(name, archive, entry, budget, turn, light)
        info["what"] = what
        info["author"] = entry.get("creator", "")
        info["licence"] = CATALOGUES[cat][1]
        index["models"][name] = info
        print(f"{name}: {entry['name']} by {info['author']} ({props['license']}), "
              f"{info['faces']} faces, {info['colours']} colours, size {info['size']} m")
    with open(os.path.join(OUT, "models.json"), "w") as f:
        json.dump(index, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
