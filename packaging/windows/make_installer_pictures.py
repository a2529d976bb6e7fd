#!/usr/bin/env python3
"""Draws the installer's two pictures with the program's icon, in its 16
colours (src/icons/make_icons.py), as BMPs Pillow encodes (8 bits a pixel,
the least its BMP writer takes):
  header.bmp   150 x 57, the top of every inner page: the icon, 48 pixels,
               at its right on the header's white
  welcome.bmp  164 x 314, the side of the welcome and finish pages: the
               icon, 96 pixels, near the top of a navy field
Deterministic.

    make_installer_pictures.py FOLDER [NAME...]   the pictures NAMEd, or both
"""
import pathlib
import sys

from PIL import Image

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
    """The picture: the icon pasted on the background, in the icon's palette."""
    picture = Image.new("P", (width, height), background)
    picture.putpalette([value for colour in make_icons.PALETTE for value in colour[:3]])
    icon = make_icons.image(scale)
    # Index 0, the icon's transparent colour, leaves the background showing.
    mask = icon.point(lambda index: 0 if index == 0 else 255, "1")
    picture.paste(icon, (left, top), mask)
    return picture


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
        draw(width, height, background, scale, left, top).save(folder / name, "BMP")


if __name__ == "__main__":
    main()
