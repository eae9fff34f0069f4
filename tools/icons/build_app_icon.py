#!/usr/bin/python3
"""Makes the game's own icon again: the desktop's icons and the window's.

The icon is the hawk of the title screen (the Game Icons drawing "hawk-emblem",
CC BY 3.0, read from the npm package @iconify-json/game-icons) in the title's gold with
its dark rim, over the soft gold disc it stands on, on a rounded square of the title
screen's night blue. It is written as one SVG and rasterised by rsvg-convert (Debian's
librsvg2-bin):

  packaging/icons/kestrel.svg                  the scalable icon
  packaging/icons/hicolor/NxN/kestrel.png      the desktop's sizes (16 to 512 pixels)
  packaging/icons/LICENSE.txt                  where the drawing comes from
  content/icons/app_icon.png                   the window's icon (128 pixels), and
  content/icons/app_icon-LICENSE.txt           its licence beside it

Needs what `bash scripts/setup --tools` installs.
Run: /usr/bin/python3 tools/icons/build_app_icon.py
"""
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PACKAGE = os.path.join(ROOT, "tools", "node_modules", "@iconify-json", "game-icons")
PACKAGING = os.path.join(ROOT, "packaging", "icons")
CONTENT = os.path.join(ROOT, "content", "icons")

SOURCE = "hawk-emblem"
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
WINDOW_SIZE = 128
# The title screen's colours (game/shell/shell_ui.h: Palette::Gold, the halo under the
# hawk, the night blue behind it) and the rim the game draws round an icon.
NIGHT = "#181c2a"
GOLD = "#fac22e"
RIM = "#3d2a08"


def load_drawing():
    path = os.path.join(PACKAGE, "icons.json")
    if not os.path.isfile(path):
        sys.exit("build_app_icon: %s is missing; run: bash scripts/setup --tools" % path)
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    with open(os.path.join(PACKAGE, "package.json"), encoding="utf-8") as f:
        version = json.load(f)["version"]
    icon = data["icons"].get(SOURCE)
    if icon is None:
        sys.exit("build_app_icon: the set has no icon %s" % SOURCE)
    size = icon.get("width", data.get("width", 512))
    return icon["body"], size, version


def compose(body, size):
    # The hawk fills 70% of the square; its rim is a wide stroke drawn under it.
    scale = 0.70 * 512 / size
    offset = (512 - size * scale) / 2
    hawk = 'transform="translate(%.2f %.2f) scale(%.4f)"' % (offset, offset, scale)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
        '  <rect x="16" y="16" width="480" height="480" rx="104" fill="%s"/>\n'
        '  <circle cx="256" cy="256" r="206" fill="%s" fill-opacity="0.16"/>\n'
        '  <g %s color="%s" stroke="%s" stroke-width="%.1f" stroke-linejoin="round">%s</g>\n'
        '  <g %s color="%s">%s</g>\n'
        '</svg>\n'
        % (NIGHT, GOLD, hawk, RIM, RIM, 26 / scale, body, hawk, GOLD, body))


def rasterise(svg_file, size, out):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-f", "png", "-o", out, svg_file], check=True)


def main():
    if shutil.which("rsvg-convert") is None:
        sys.exit("build_app_icon: rsvg-convert is missing; run: bash scripts/setup --tools")
    body, size, version = load_drawing()
    os.makedirs(PACKAGING, exist_ok=True)
    svg_file = os.path.join(PACKAGING, "kestrel.svg")
    with open(svg_file, "w", encoding="utf-8") as f:
        f.write(compose(body, size))
    for px in SIZES:
        rasterise(svg_file, px, os.path.join(PACKAGING, "hicolor", "%dx%d" % (px, px), "kestrel.png"))
    rasterise(svg_file, WINDOW_SIZE, os.path.join(CONTENT, "app_icon.png"))
    notice = ("The Kestrel icon is made from the drawing \"%s\" of Game Icons (game-icons.net),\n"
              "by Lorc, Delapouite and the set's other contributors, as published in the npm\n"
              "package @iconify-json/game-icons %s.\n\n"
              "It is licensed under the Creative Commons Attribution 3.0 Unported licence\n"
              "(CC-BY-3.0): https://creativecommons.org/licenses/by/3.0/\n\n"
              "Changes: the drawing is coloured gold with a dark rim and set on a rounded\n"
              "square with a disc behind it (tools/icons/build_app_icon.py).\n" % (SOURCE, version))
    for path in (os.path.join(PACKAGING, "LICENSE.txt"), os.path.join(CONTENT, "app_icon-LICENSE.txt")):
        with open(path, "w", encoding="utf-8") as f:
            f.write(notice)
    print("build_app_icon: wrote %d sizes to %s and the window's icon to %s"
          % (len(SIZES), os.path.relpath(PACKAGING, ROOT), os.path.relpath(CONTENT, ROOT)))


if __name__ == "__main__":
    main()
