#!/usr/bin/python3
"""Reads the icon files back and checks them against the pixel-art source:
  check_icon.py resources/icon.txt ICON_DIR
zolk.ico: two images, 32 and 16 pixels, 4 bits a pixel with a 16-colour
palette, the AND mask where the art is transparent, and the chart's colours
in place; icon-N.png: each image, pixel for pixel, transparent where the art
is; icon.svg: the largest image, pixel for pixel."""
import re
import struct
import sys
import zlib


def read_art(path):
    palette, images, current = {}, {}, None
    section = None
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        word = line.split()[0]
        if word == "palette":
            section = "palette"
        elif word == "image":
            section, current = "image", int(line.split()[1])
            images[current] = []
        elif word == "end":
            section = None
        elif section == "palette":
            key, index, rgb = line.split()[:3]
            palette[key] = (int(index), int(rgb, 16))
        elif section == "image":
            images[current].append(line)
    return palette, images


def read_ico(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind) == (0, 1), "not an icon file"
    images = []
    for i in range(count):
        width, height, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        header = struct.unpack_from("<IiiHHIIiiII", data, offset)
        assert header[0] == 40 and header[1] == width and header[2] == 2 * height, "bitmap header"
        assert (colours, planes, bits, header[4]) == (16, 1, 4, 4), "4 bits a pixel, 16 colours"
        palette = [struct.unpack_from("<BBBB", data, offset + 40 + 4 * c) for c in range(16)]
        xor_row = (width * 4 + 31) // 32 * 4
        and_row = (width + 31) // 32 * 4
        pixels_at = offset + 40 + 64
        mask_at = pixels_at + xor_row * height
        assert mask_at + and_row * height == offset + size, "image size"

        def pixel(x, y, pixels_at=pixels_at, mask_at=mask_at, xor_row=xor_row, and_row=and_row, height=height):
            row = height - 1 - y  # bottom-up
            byte = data[pixels_at + row * xor_row + x // 2]
            index = byte >> 4 if x % 2 == 0 else byte & 15
            transparent = data[mask_at + row * and_row + x // 8] >> (7 - x % 8) & 1
            return index, bool(transparent)

        images.append((width, palette, pixel))
    return images


def read_png(data):
    """The pixels of an 8-bit RGBA PNG, row by row, as (r, g, b, a)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    chunks, at = {}, 8
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        chunks.setdefault(kind, b"")
        chunks[kind] += data[at + 8 : at + 8 + length]
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    assert (depth, colour_type, interlace) == (8, 6, 0), "8-bit RGBA, not interlaced"
    raw, stride, rows, previous = zlib.decompress(chunks[b"IDAT"]), width * 4, [], bytes(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left, up = line[i - 4] if i >= 4 else 0, previous[i]
            up_left = previous[i - 4] if i >= 4 else 0
            guess = left + up - up_left
            paeth = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - up_left), 2, up_left))[2]
            line[i] = (line[i] + (0, left, up, (left + up) // 2, paeth)[kind]) & 0xFF
        rows.append([tuple(line[x * 4 : x * 4 + 4]) for x in range(width)])
        previous = bytes(line)
    return width, rows


def read_svg(text):
    """The pixels an SVG of one-pixel-high rectangles paints, as RRGGBB, or None."""
    size = int(re.search(r'<svg[^>]* width="(\d+)"', text).group(1))
    rows = [[None] * size for _ in range(size)]
    for x, y, width, fill in re.findall(r'<rect x="(\d+)" y="(\d+)" width="(\d+)" height="1" fill="#(\w{6})"/>', text):
        for column in range(int(x), int(x) + int(width)):
            assert rows[int(y)][column] is None, f"two rectangles over {column},{y}"
            rows[int(y)][column] = int(fill, 16)
    return size, rows


def check_pixels(name, rows, art_rows, palette, colour_of):
    assert len(rows) == len(art_rows), f"{name}: {len(rows)} rows"
    for y, row in enumerate(art_rows):
        for x, key in enumerate(row):
            expected = None if key == "." else palette[key][1]
            assert colour_of(rows[y][x]) == expected, f"{name}: pixel {x},{y}"


def main(art_path, icon_dir):
    palette, art = read_art(art_path)
    for width, rows in art.items():
        size, pixels = read_png(open(f"{icon_dir}/icon-{width}.png", "rb").read())
        assert size == width, f"icon-{width}.png is {size} pixels wide"
        check_pixels(f"icon-{width}.png", pixels, rows, palette,
                     lambda p: None if p[3] == 0 else (p[0] << 16 | p[1] << 8 | p[2]) if p[3] == 255 else p)
    largest = max(art)
    size, pixels = read_svg(open(f"{icon_dir}/icon.svg", encoding="utf-8").read())
    assert size == largest, f"icon.svg is {size} pixels wide"
    check_pixels("icon.svg", pixels, art[largest], palette, lambda p: p)
    images = read_ico(open(f"{icon_dir}/zolk.ico", "rb").read())
    assert [w for w, _, _ in images] == [32, 16], "images of 32 and 16 pixels"
    colours = {"K": 0x000000, "R": 0xFF0000, "B": 0x0000FF, "M": 0xFF00FF, "N": 0x008000, "W": 0xFFFFFF}
    for width, ico_palette, pixel in images:
        rows = art[width]
        for y, row in enumerate(rows):
            for x, key in enumerate(row):
                index, transparent = pixel(x, y)
                assert transparent == (key == "."), f"mask at {x},{y} of {width}"
                if key != ".":
                    assert index == palette[key][0], f"colour at {x},{y} of {width}"
                    b, g, r, _ = ico_palette[index]
                    assert (r << 16 | g << 8 | b) == palette[key][1], f"palette entry {index}"
        # The chart: black axes left and bottom, four bars red, blue, magenta, green
        # from left to right, the blue one the tallest, on white.
        def rgb(x, y):
            index, transparent = pixel(x, y)
            b, g, r, _ = ico_palette[index]
            return None if transparent else r << 16 | g << 8 | b
        bottom = max(y for y, row in enumerate(rows) if row.count("K") > width // 2)
        left = min(x for x in range(width) if sum(rgb(x, y) == 0 for y in range(width)) > width // 2)
        assert all(rgb(x, bottom) == 0 for x in range(left, left + width // 2)), "x axis"
        bars = []
        for x in range(left + 1, width):
            colour = rgb(x, bottom - 1)
            if colour in (colours["R"], colours["B"], colours["M"], colours["N"]) and (not bars or bars[-1][0] != colour):
                height = sum(1 for y in range(bottom) if rgb(x, y) == colour)
                bars.append((colour, height))
        assert [c for c, _ in bars] == [colours[k] for k in "RBMN"], f"bar colours in {width}"
        assert max(bars, key=lambda bar: bar[1])[0] == colours["B"], "the blue bar is the tallest"
        assert any(rgb(x, y) == colours["W"] for x in range(width) for y in range(width)), "white grid"
    print(f"icons in {icon_dir}: zolk.ico (2 images, 4 bits a pixel, masks and colours), "
          f"{', '.join(f'icon-{w}.png' for w in art)} and icon.svg, pixel for pixel as {art_path} draws them")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
