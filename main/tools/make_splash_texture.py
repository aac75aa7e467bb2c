#!/usr/bin/env python3
"""Writes the splash texture IkonaVexa.BMP: a 256 x 256, 24-bit BMP of our own
making (a globe-like pattern with the word TABULO round the equator).
Usage: make_splash_texture.py <output.bmp>"""
import math
import struct
import sys

SIDE = 256

# 5 x 7 letters, one string per row, '#' set.
FONT = {
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "U": ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
}


def text_mask(word, scale_x, scale_y):
    width = (len(word) * 6 - 1) * scale_x
    height = 7 * scale_y
    mask = [[False] * width for _ in range(height)]
    for n, ch in enumerate(word):
        for r, row in enumerate(FONT[ch]):
            for c, bit in enumerate(row):
                if bit != "#":
                    continue
                for dy in range(scale_y):
                    for dx in range(scale_x):
                        mask[r * scale_y + dy][(n * 6 + c) * scale_x + dx] = True
    return mask


def pixel(x, y):
    # x runs round the sphere, y from pole to pole.
    lon = 2 * math.pi * x / SIDE
    lat = math.pi * (y / (SIDE - 1) - 0.5)
    land = math.sin(3 * lon + 1.3 * math.sin(2 * lat)) * math.cos(2 * lat) + 0.6 * math.sin(5 * lat + 2 * lon)
    if land > 0.55:
        base = (214, 168, 74)  # sand
    elif land > 0.25:
        base = (92, 150, 82)  # green
    else:
        depth = 0.6 + 0.4 * math.cos(lat)
        base = (int(40 * depth), int(90 * depth), int(170 * depth))
    if x % 32 == 0 or y % 32 == 0:
        base = (235, 235, 235)
    return base


def main():
    out = sys.argv[1]
    image = [[pixel(x, y) for x in range(SIDE)] for y in range(SIDE)]
    word = "TABULO"
    mask = text_mask(word, 3, 4)
    top = (SIDE - len(mask)) // 2
    for start in (8, 8 + SIDE // 2):  # twice round the equator
        for r, row in enumerate(mask):
            for c, bit in enumerate(row):
                if bit:
                    image[top + r][(start + c) % SIDE] = (250, 250, 250)
    row_bytes = SIDE * 3  # multiple of 4: no padding
    data = bytearray()
    for y in range(SIDE - 1, -1, -1):  # bottom-up rows, BGR
        for (r, g, b) in image[y]:
            data += bytes((b, g, r))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIDE, SIDE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    assert len(data) == row_bytes * SIDE
    with open(out, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
