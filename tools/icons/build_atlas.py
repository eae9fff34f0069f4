#!/usr/bin/python3
"""Makes content/icons/ again from its sources, byte for byte.

The interface's icons come from the Game Icons set (CC BY 3.0), read from the npm
package @iconify-json/game-icons. Each is written as a white SVG on a transparent
square, rasterised by rsvg-convert (Debian's librsvg2-bin) and packed into one sheet:

  icons.png   the sheet: white shapes, their coverage in alpha;
  icons.json  where each icon lies in it, by the game's name for it;
  LICENSE.txt and CREDITS.txt beside them.

The game tints an icon with its image's colour and draws a dark rim round it, so one
white shape serves every colour. Needs what `bash scripts/setup --tools` installs.
Run: /usr/bin/python3 tools/icons/build_atlas.py [--preview FILE]
"""
import io
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PACKAGE = os.path.join(ROOT, "tools", "node_modules", "@iconify-json", "game-icons")
OUT = os.path.join(ROOT, "content", "icons")

# The game's name for each icon, and the Game Icons drawing it uses.
ICONS = [
    ("gem", "cut-diamond"),
    ("melee", "crossed-swords"),
    ("ranger", "bow-arrow"),
    ("video", "play-button"),
    ("settings", "cog"),
    ("collection", "card-pick"),
    ("close", "cancel"),
    ("lock", "padlock"),
    ("boss", "crowned-skull"),
    ("formation", "rally-the-troops"),
    ("delete", "trash-can"),
    ("emblem", "hawk-emblem"),
]
CELL = 128      # pixels of one icon in the sheet
PADDING = 8     # empty pixels round each icon, so a rim grown round it stays in its cell
COLUMNS = 4


def load_set():
    path = os.path.join(PACKAGE, "icons.json")
    if not os.path.isfile(path):
        sys.exit("build_atlas: %s is missing; run: bash scripts/setup --tools" % path)
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    with open(os.path.join(PACKAGE, "package.json"), encoding="utf-8") as f:
        version = json.load(f)["version"]
    return data, version


def rasterise(svg, size):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "icon.svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg)
        png = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-f", "png", src],
                             check=True, capture_output=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def main():
    data, version = load_set()
    width = data.get("width", 512)
    height = data.get("height", 512)
    inner = CELL - 2 * PADDING
    rows = (len(ICONS) + COLUMNS - 1) // COLUMNS
    sheet = Image.new("RGBA", (COLUMNS * CELL, rows * CELL), (255, 255, 255, 0))
    index = {"cell": CELL, "padding": PADDING, "icons": {}}
    for i, (name, source) in enumerate(ICONS):
        icon = data["icons"].get(source)
        if icon is None:
            sys.exit("build_atlas: the set has no icon %s" % source)
        w, h = icon.get("width", width), icon.get("height", height)
        body = icon["body"].replace("currentColor", "#fff")
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>'
               % (w, h, w, h, body))
        shape = rasterise(svg, inner)
        # White everywhere, the drawing's coverage in alpha.
        alpha = shape.getchannel("A")
        white = Image.new("RGBA", shape.size, (255, 255, 255, 0))
        white.putalpha(alpha)
        x, y = (i % COLUMNS) * CELL, (i // COLUMNS) * CELL
        sheet.paste(white, (x + PADDING, y + PADDING))
        index["icons"][name] = {"x": x, "y": y, "w": CELL, "h": CELL, "source": source}
    os.makedirs(OUT, exist_ok=True)
    sheet.save(os.path.join(OUT, "icons.png"), optimize=True)
    with open(os.path.join(OUT, "icons.json"), "w", encoding="utf-8") as f:
        json.dump(index, f, indent=2, sort_keys=True)
        f.write("\n")
    info = data.get("info", {})
    license = info.get("license", {})
    with open(os.path.join(OUT, "LICENSE.txt"), "w", encoding="utf-8") as f:
        f.write("The icons in icons.png are from Game Icons (game-icons.net), by Lorc, Delapouite\n"
                "and the set's other contributors, as published in the npm package\n"
                "@iconify-json/game-icons %s.\n\n"
                "They are licensed under the Creative Commons Attribution 3.0 Unported licence\n"
                "(%s): https://creativecommons.org/licenses/by/3.0/\n"
                "The set's own statement of it: %s\n\n"
                "Changes: each drawing is rasterised white on a transparent square and packed\n"
                "into one sheet; the game tints it and draws a dark rim round it.\n"
                % (version, license.get("spdx", "CC-BY-3.0"), license.get("url", "")))
    with open(os.path.join(OUT, "CREDITS.txt"), "w", encoding="utf-8") as f:
        f.write("Icons: Game Icons (game-icons.net) by Lorc, Delapouite and contributors, CC BY 3.0\n")
        for name, source in ICONS:
            f.write("  %s: %s\n" % (name, source))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview = Image.new("RGBA", sheet.size, (40, 44, 60, 255))
        preview.alpha_composite(sheet)
        preview.save(sys.argv[2])
    print("build_atlas: wrote %d icons to %s" % (len(ICONS), os.path.relpath(OUT, ROOT)))


if __name__ == "__main__":
    main()
