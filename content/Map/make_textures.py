#!/usr/bin/env python3
"""Writes the small PNG textures of the six maps next to this file.

Per map N: MapN_frame_idle.png and MapN_frame_selected.png (64 x 64 cell frames:
a rounded border on a faint fill; the selected frame is brighter and thicker) and
MapN_icon.png (32 x 32 theme icon: a disc in the map's colours). Run it again after
changing a colour; the images are committed so the game needs no build step.
"""
import os
import struct
import zlib

# Per map: frame colour, highlight colour, icon ground colour, icon sky colour.
MAPS = {
    1: ((0x3A, 0x8F, 0x3A), (0xFF, 0xE0, 0x40), (0x4C, 0xA6, 0x3C), (0x8E, 0xCD, 0xF0)),  # meadow
    2: ((0xC8, 0x9A, 0x50), (0xFF, 0xF0, 0x90), (0xE0, 0xC0, 0x78), (0xF6, 0xC7, 0x7A)),  # desert
    3: ((0x9C, 0xC8, 0xE8), (0xFF, 0xFF, 0xFF), (0xEE, 0xF4, 0xFA), (0xB8, 0xD0, 0xE8)),  # snow
    4: ((0x7A, 0x3A, 0x2A), (0xFF, 0x80, 0x20), (0x3A, 0x2A, 0x28), (0x5A, 0x1E, 0x1A)),  # volcano
    5: ((0x3A, 0x6A, 0x3A), (0xA0, 0xFF, 0x80), (0x2E, 0x5A, 0x2E), (0x6E, 0x9A, 0x78)),  # swamp forest
    6: ((0x6A, 0x4A, 0x9A), (0xE0, 0xA0, 0xFF), (0x4A, 0x3A, 0x6A), (0x2A, 0x22, 0x4A)),  # night ruins
}


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def frame(colour, border, fill_alpha, size=64):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y)
            corner = min(x, size - 1 - x) < 6 and min(y, size - 1 - y) < 6 and \
                (min(x, size - 1 - x) - 6) ** 2 + (min(y, size - 1 - y) - 6) ** 2 > 36
            if corner:
                row.append((0, 0, 0, 0))
            elif edge < border:
                row.append(colour + (255,))
            else:
                row.append(colour + (fill_alpha,))
        rows.append(row)
    return rows


def icon(ground, sky, size=32):
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            d2 = (x - c) ** 2 + (y - c) ** 2
            if d2 > (size / 2) ** 2:
                row.append((0, 0, 0, 0))
            elif d2 > (size / 2 - 2) ** 2:
                row.append((0x20, 0x20, 0x20, 255))
            else:
                row.append((sky if y < size * 0.55 else ground) + (255,))
        rows.append(row)
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for n, (frame_colour, highlight, ground, sky) in MAPS.items():
        images = {
            f"Map{n}_frame_idle.png": (64, frame(frame_colour, 4, 40)),
            f"Map{n}_frame_selected.png": (64, frame(highlight, 7, 90)),
            f"Map{n}_icon.png": (32, icon(ground, sky)),
        }
        for name, (size, pixels) in images.items():
            with open(os.path.join(here, name), "wb") as f:
                f.write(png(size, size, pixels))


if __name__ == "__main__":
    main()
