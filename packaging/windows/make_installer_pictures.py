#!/usr/bin/env python3
"""Draws the installer's two pictures with the program's icon, in its 16
colours (src/icons/make_icons.py), as 4-bit BMPs:
  header.bmp   150 x 57, the top of every inner page: the icon, 48 pixels,
               at its right on the header's white
  welcome.bmp  164 x 314, the side of the welcome and finish pages: the
               icon, 96 pixels, near the top of a navy field
Deterministic.

    make_installer_pictures.py FOLDER [NAME...]   the pictures NAMEd, or both
"""
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "src" / "icons"))
import make_icons  # noqa: E402

WHITE = make_icons.KEYS.index("w")
NAVY = make_icons.KEYS.index("n")

# (name, width, height, background, icon scale, icon's left, icon's top)
PICTURES = [
    ("header.bmp", 150, 57, WHITE, 3, 96, 4),
    ("welcome.bmp", 164, 314, NAVY, 6, 34, 40),
]


def draw(width, height, background, scale, left, top):
    """The palette indices of each row, top to bottom."""
    rows = [[background] * width for _ in range(height)]
    for y, icon_row in enumerate(make_icons.pixel_rows(scale)):
        for x, index in enumerate(icon_row):
            if index != 0:
                rows[top + y][left + x] = index
    return rows


def bmp(width, height, rows):
    pixels = b"".join(make_icons.padded(make_icons.nibbles(row)) for row in reversed(rows))
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b, _ in make_icons.PALETTE)
    offset = 14 + 40 + len(palette)
    return b"".join([
        struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset),
        struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 0),
        palette,
        pixels,
    ])


def main():
    known = [picture[0] for picture in PICTURES]
    if len(sys.argv) < 2 or not set(sys.argv[2:]) <= set(known):
        sys.exit("usage: make_installer_pictures.py FOLDER [NAME...]; NAME one of "
                 + ", ".join(known))
    folder = pathlib.Path(sys.argv[1])
    wanted = set(sys.argv[2:] or known)
    folder.mkdir(parents=True, exist_ok=True)
    for name, width, height, background, scale, left, top in PICTURES:
        if name not in wanted:
            continue
        rows = draw(width, height, background, scale, left, top)
        (folder / name).write_bytes(bmp(width, height, rows))


if __name__ == "__main__":
    main()
