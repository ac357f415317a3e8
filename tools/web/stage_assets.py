#!/usr/bin/env python3
"""Lays out the asset folder the browser build packs into its .data file, made small for a phone's
download: the sounds as Ogg Vorbis (the engine reads both; assets.json names the .ogg files), the
pictures packed tighter (optipng: the same pixels once decoded), the font cut to the characters
the GUI draws (U+0020-00FF, the GUI's glyph ranges), and the app's icons left out (the page links
them itself).

    stage_assets.py ASSETS FONT OUT    (needs oggenc, optipng and pyftsubset: vorbis-tools,
                                        optipng and fonttools)
"""
import json
import os
import shutil
import subprocess
import sys

# Ogg Vorbis quality (-1..10): 3 is about 80 kbit/s for these mono 44.1 kHz sounds, and keeps the
# music and the engine's hum free of audible artefacts on a phone's speaker.
QUALITY = "3"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    assets, font, out = sys.argv[1:]
    tmp = out + ".tmp"
    shutil.rmtree(tmp, ignore_errors=True)
    shutil.copytree(assets, tmp, ignore=shutil.ignore_patterns("icons"))

    manifest_path = os.path.join(tmp, "assets.json")
    with open(manifest_path, encoding="utf-8") as f:
        manifest = json.load(f)
    sounds = manifest.get("sounds", {})
    for name, fields in sounds.items():
        rel = fields.get("file", "sounds/" + name + ".wav")
        if not rel.endswith(".wav"):
            continue
        wav = os.path.join(tmp, rel)
        ogg = wav[:-4] + ".ogg"
        subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-o", ogg, wav], check=True)
        os.remove(wav)
        fields["file"] = rel[:-4] + ".ogg"
    with open(manifest_path, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")

    pngs = [os.path.join(d, f) for d, _, files in os.walk(tmp) for f in files if f.endswith(".png")]
    if pngs:
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all"] + sorted(pngs), check=True)

    os.makedirs(os.path.join(tmp, "fonts"), exist_ok=True)
    subprocess.run(["pyftsubset", font, "--unicodes=U+0020-00FF,U+FFFD", "--no-hinting", "--layout-features=", "--drop-tables+=FFTM",
                    "--output-file=" + os.path.join(tmp, "fonts", "DejaVuSans.ttf")], check=True)

    shutil.rmtree(out, ignore_errors=True)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
