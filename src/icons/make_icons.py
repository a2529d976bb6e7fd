#!/usr/bin/env python3
"""Draws the program's icon: a white tile reading "A" over "10" (hexadecimal A
is decimal 10), as 16-colour indexed PNGs of the sizes given and an SVG of the
same pixels, into the folder given; or as one Windows icon file holding
16-colour images of the sizes given. Deterministic. Pillow encodes the PNGs;
the icon file's 4-bit images are written here, since Pillow writes an icon's
images as PNG or 32-bit ones only.

Every size is a multiple of 16: the larger images are the same pixels, each
drawn as a square of whole pixels, so that they stay sharp.

    make_icons.py FOLDER SIZE...
    make_icons.py --ico FILE SIZE...

The sizes are listed once, in icons.cmake; after changing the drawing run
`cmake --build --preset default --target icons` to draw them again here.
"""
import io
import pathlib
import struct
import sys

from PIL import Image

# Index 0 is transparent; the others are the classic 16-colour palette.
PALETTE = [
    (0, 0, 0, 0),         # . transparent
    (0, 0, 0, 255),       # k black
    (128, 0, 0, 255),     # m maroon
    (0, 128, 0, 255),     # g green
    (128, 128, 0, 255),   # o olive
    (0, 0, 128, 255),     # n navy
    (128, 0, 128, 255),   # p purple
    (0, 128, 128, 255),   # t teal
    (192, 192, 192, 255), # s silver
    (128, 128, 128, 255), # d gray
    (255, 0, 0, 255),     # r red
    (0, 255, 0, 255),     # l lime
    (255, 255, 0, 255),   # y yellow
    (0, 0, 255, 255),     # b blue
    (255, 0, 255, 255),   # f fuchsia
    (255, 255, 255, 255), # w white
]
KEYS = ".kmgonptsdrlybfw"

DRAWING = [
    "................",
    ".dddddddddddddd.",
    ".dwwwwwrrwwwwwsd",
    ".dwwwwrwwrwwwwsd",
    ".dwwwwrrrrwwwwsd",
    ".dwwwwrwwrwwwwsd",
    ".dwwwwwkkwwwwwsd",
    ".dwwwwwkkwwwwwsd",
    ".dwwwkkkkkkwwwsd",
    ".dwwwwkkkkwwwwsd",
    ".dwwwgwwwggwwwsd",
    ".dwwggwwgwwgwwsd",
    ".dwwwgwwgwwgwwsd",
    ".dwwgggwwggwwwsd",
    ".dssssssssssssdd",
    "..dddddddddddd..",
]


def pixel_rows(scale):
    """The palette indices of each row, top to bottom, at 16 * scale pixels."""
    rows = []
    for line in DRAWING:
        indices = [KEYS.index(c) for c in line for _ in range(scale)]
        rows.extend([indices] * scale)
    return rows


def nibbles(indices):
    return bytes((indices[i] << 4) | indices[i + 1] for i in range(0, len(indices), 2))


def image(scale):
    """The drawing as a palette image of 16 * scale pixels."""
    size = 16 * scale
    picture = Image.new("P", (size, size))
    picture.putpalette([value for colour in PALETTE for value in colour[:3]])
    picture.putdata([index for row in pixel_rows(scale) for index in row])
    return picture


def png(scale):
    data = io.BytesIO()
    image(scale).save(data, "PNG", bits=4, compress_level=9,
                      transparency=bytes(colour[3] for colour in PALETTE))
    return data.getvalue()


def padded(row):
    return row + b"\0" * (-len(row) % 4)


def ico_image(scale):
    """One image of an icon file: a 4-bit DIB with its 16-colour palette, the
    colour rows and then the transparency mask, both bottom-up. Transparent
    pixels are index 0, black, with their mask bit set."""
    size = 16 * scale
    rows = pixel_rows(scale)[::-1]
    colours = b"".join(padded(nibbles(indices)) for indices in rows)
    mask = b""
    for indices in rows:
        bits = [1 if PALETTE[i][3] == 0 else 0 for i in indices]
        mask += padded(bytes(
            sum(bit << (7 - j) for j, bit in enumerate(bits[k:k + 8])) for k in range(0, size, 8)))
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(colours) + len(mask),
                         0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b, _ in PALETTE)
    return header + palette + colours + mask


def ico(sizes):
    images = [ico_image(size // 16) for size in sizes]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(sizes, images):
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 16, 0, 1, 4, len(image),
                                 offset)
        offset += len(image)
    return directory + b"".join(images)


def svg():
    rects = []
    for y, line in enumerate(DRAWING):
        for x, key in enumerate(line):
            if key != ".":
                r, g, b, _ = PALETTE[KEYS.index(key)]
                rects.append(f'<rect x="{x}" y="{y}" width="1" height="1" fill="#{r:02x}{g:02x}{b:02x}"/>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16" '
            'shape-rendering="crispEdges">\n' + "\n".join(rects) + "\n</svg>\n")


def main():
    arguments = sys.argv[1:]
    as_ico = arguments[:1] == ["--ico"]
    if as_ico:
        arguments = arguments[1:]
    if len(arguments) < 2 or not all(a.isdigit() and 0 < int(a) <= 256 and int(a) % 16 == 0
                                     for a in arguments[1:]):
        sys.exit("usage: make_icons.py [--ico FILE | FOLDER] SIZE... "
                 "(each size a multiple of 16, at most 256)")
    sizes = sorted({int(a) for a in arguments[1:]})
    if as_ico:
        target = pathlib.Path(arguments[0])
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(ico(sizes))
        return
    folder = pathlib.Path(arguments[0])
    folder.mkdir(parents=True, exist_ok=True)
    for size in sizes:
        (folder / f"vantrigo-{size}.png").write_bytes(png(size // 16))
    (folder / "vantrigo.svg").write_text(svg())


if __name__ == "__main__":
    main()
