#!/usr/bin/env python3
"""Makes the recorded clips in data/sounds/ from Debian's openttd-opensfx package.

Run once by a maintainer (the results are committed); the game itself only reads the Ogg
Vorbis files. Needs the packages openttd-opensfx and sox:

    apt-get install openttd-opensfx sox
    scripts/make-sounds.py            # writes data/sounds/*.ogg

The OpenSFX catalogue (opensfx.cat) is a table of (offset, size) pairs followed by the
samples; each sample starts with a length-prefixed title that carries the clip's author
and licence, then a RIFF/WAVE file. A clip is taken only when its own title grants
CC0 1.0 or CC BY 3.0: the set as a whole is CC BY-SA 3.0, and share-alike clips are
refused. The licence text found is printed beside each clip so that data/CREDITS.md and
data/credits.json can be checked against it.
"""
import os
import struct
import subprocess
import sys
import tempfile

CATALOGUE = "/usr/share/games/openttd/baseset/opensfx/opensfx.cat"
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "sounds")
ALLOWED = ("Creative Commons Zero 1.0", "Creative Commons Attribution 3.0 Unported")

# clip file, OpenSFX sample index, then the sox effects that cut and shape it. Every clip
# is made mono at 44.1 kHz (the rate of every clip the game makes) and normalised to
# -1 dBFS so that the game's volumes mean the same for every clip.
CLIPS = [
    # "Crash": a car body hitting another.
    ("crash.ogg", 17, ["fade", "0", "1.7", "0.5"]),
    # "Modern car horn": the family car's horn; the small car's is the same horn a third
    # higher and shorter, the truck's a fifth lower.
    ("horn1.ogg", 35, ["fade", "0.005", "0.67", "0.08"]),
    ("horn2.ogg", 35, ["speed", "1.26", "trim", "0", "0.4", "fade", "0.005", "0.4", "0.06"]),
    ("horn3.ogg", 35, ["speed", "0.67", "fade", "0.005", "1.0", "0.15"]),
    # "Truck/old bus start, pull away": the starter and the engine catching, without the
    # pull-away.
    ("engine_start.ogg", 25, ["trim", "0", "1.9", "fade", "0", "1.9", "0.5"]),
]


def samples(path):
    data = open(path, "rb").read()
    first = struct.unpack_from("<I", data, 0)[0] & 0x7FFFFFFF
    for i in range(first // 8):
        offset, size = struct.unpack_from("<II", data, i * 8)
        offset &= 0x7FFFFFFF
        length = data[offset]
        title = data[offset + 1 : offset + 1 + length].rstrip(b"\0").decode("latin-1")
        yield title, data[offset + 1 + length : offset + size]


def main():
    if not os.path.exists(CATALOGUE):
        sys.exit(f"{CATALOGUE} is missing: apt-get install openttd-opensfx")
    entries = list(samples(CATALOGUE))
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, index, effects in CLIPS:
            title, wav = entries[index]
            licence = next((l for l in ALLOWED if f"License: {l}." in title), None)
            if licence is None:
                sys.exit(f"sample {index} is not CC0 or CC BY: {title}")
            if not wav.startswith(b"RIFF"):
                sys.exit(f"sample {index} holds no WAVE data")
            source = os.path.join(tmp, f"osfx_{index:02d}.wav")
            with open(source, "wb") as f:
                f.write(wav)
            target = os.path.join(OUT, name)
            subprocess.run(["sox", "-V1", source, "-C", "3", "-r", "44100", "-c", "1", target,
                            *effects, "norm", "-1"], check=True)
            print(f"{name}: osfx_{index:02d} {title}")


if __name__ == "__main__":
    main()
