#!/usr/bin/env python3
"""Writes the sample surface files of the 3D folders of package/Data.

Two hills on a plain that rises to the north, the higher one off the
centre of the map, so that the low contours run off the map's edges:

    z = 400 + 40 y + 700 exp(-((x - 1.7)^2 + (y - 1.6)^2) / 0.9)
                   + 400 exp(-((x - 3.6)^2 + (y - 2.9)^2) / 0.5)

(x and y in km, x from 0 to 4.8, y from 0 to 4; z in m, rounded to 0.1 m).
Run from the checkout:
    python3 scripts/sample_surfaces.py
"""

import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "package", "Data")


def height(x, y):
    z = (400 + 40 * y + 700 * math.exp(-((x - 1.7) ** 2 + (y - 1.6) ** 2) / 0.9)
         + 400 * math.exp(-((x - 3.6) ** 2 + (y - 2.9) ** 2) / 0.5))
    return round(z, 1)


def number(v):
    text = repr(round(v, 4))
    return text[:-2] if text.endswith(".0") else text


def matrix_file(path, title, columns, rows, cell):
    """A matrix text file: columns of values, each under its 20-character
    name, then the row names; CR LF line ends."""
    lines = [title, str(len(columns)), str(len(rows))]
    for c, name in enumerate(columns):
        lines.append(name.ljust(20))
        for r in range(len(rows)):
            value = cell(c, r)
            lines.append(("" if value is None else number(value)).rjust(10) + "#")
    for name in rows:
        lines.append(name.ljust(20) + "#")
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def xyz_table(path, title, xs, ys):
    """An xyz table: x values as column names, y values as row names."""
    matrix_file(path, title, [number(x) for x in xs], [number(y) for y in ys],
                lambda c, r: height(xs[c], ys[r]))


def steps(first, step, count):
    return [round(first + i * step, 4) for i in range(count)]


def main():
    fine_x, fine_y = steps(0, 0.2, 25), steps(0, 0.2, 21)
    coarse_x, coarse_y = steps(0, 0.6, 9), steps(0, 0.5, 9)
    for folder in ("3D-2DGraphic", "3DGraphic_xyzTab"):
        xyz_table(os.path.join(ROOT, folder, "Hills.plt"),
                  "Hills: xyz table, x 0-4.8 km, y 0-4 km, z in m", fine_x, fine_y)
    xyz_table(os.path.join(ROOT, "3DGraphic_xyzTab", "HillPoints.plt"),
              "Hills: 9 x 9 points as an xyz table", coarse_x, coarse_y)

    # The same points as a data matrix of X, Y and Z columns, every seventh
    # point left out, for the windows that pick three columns.
    points = [(x, y) for y in coarse_y for x in coarse_x]
    points = [p for i, p in enumerate(points) if i % 7 != 3]
    names = ["P%02d" % (i + 1) for i in range(len(points))]
    data = os.path.join(ROOT, "3D-Graphic")
    matrix_file(os.path.join(data, "HillPointsXYZ.plt"), "Hills: points x, y, z",
                ["X", "Y", "Z"], names,
                lambda c, r: points[r][c] if c < 2 else height(*points[r]))
    with open(os.path.join(data, "ridvec", "HillPointsXYZ.riv"), "w", newline="") as f:
        f.write("\r\n".join(["Data/3D-Graphic/ridvec/HillPointsXYZ.riv", "3"] +
                            ["x     %d     %s" % (i + 1, n.ljust(20)) for i, n in enumerate("XYZ")]) + "\r\n")


if __name__ == "__main__":
    main()
