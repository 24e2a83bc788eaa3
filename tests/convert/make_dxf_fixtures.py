#!/usr/bin/python3
"""Writes the DXF drawings the converter tests read, with Debian's python3-ezdxf.

Run with /usr/bin/python3 (ezdxf comes from Debian, not from a private Python):
    /usr/bin/python3 tests/convert/make_dxf_fixtures.py
The generated files are committed; the tests do not need ezdxf. Every drawing is saved with
Windows line ends, as drawings from CAD machines usually are. Creation times and the random
identifiers ezdxf writes are replaced by fixed ones, so that running the command again with the
same ezdxf (Debian's python3-ezdxf 0.18.1) gives the same files.
"""
import io
import pathlib
import re

import ezdxf

FIXTURES = pathlib.Path(__file__).resolve().parent / "fixtures"


def square(x, y, side):
    return [(x, y), (x + side, y), (x + side, y + side), (x, y + side), (x, y)]


def rectangle(x, y, width, height):
    return [(x, y), (x + width, y), (x + width, y + height), (x, y + height), (x, y)]


# Header variables and application data whose values change at every run.
FROZEN = {
    "$TDCREATE": "2451545.0",
    "$TDUCREATE": "2451545.0",
    "$TDUPDATE": "2451545.0",
    "$TDUUPDATE": "2451545.0",
    "$FINGERPRINTGUID": "{00000000-0000-4000-8000-000000000001}",
    "$VERSIONGUID": "{00000000-0000-4000-8000-000000000002}",
}
# ezdxf signs its drawings with its version and the time of writing.
SIGNATURE = re.compile(r"^([0-9.]+) @ [0-9T:.+-]+$")


def freeze(text):
    lines = text.split("\n")
    for i, line in enumerate(lines[:-2]):
        if line in FROZEN:
            lines[i + 2] = FROZEN[line]
    lines = [SIGNATURE.sub(r"\1 @ 2000-01-01T00:00:00+00:00", line) for line in lines]
    return "\n".join(lines)


def save(doc, name, transform=lambda text: text):
    stream = io.StringIO()
    doc.write(stream)
    text = transform(freeze(stream.getvalue())).replace("\n", "\r\n")
    (FIXTURES / name).write_bytes(text.encode("ascii"))


def holes_r2000():
    """Subclass markers present: circles of three sizes, an ellipse, square and other splines."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0))
    msp.add_circle((10, 20), 2.5)
    msp.add_circle((30, 20), 2.5)
    msp.add_circle((60, 20), 4)
    msp.add_ellipse((40, 10), major_axis=(0, 3), ratio=1.0)
    msp.add_open_spline(square(50, 50, 8), degree=3)
    msp.add_open_spline(rectangle(70, 50, 10, 5), degree=3)
    msp.add_circle((80.5, 12.25), 1.5)
    return doc


def splines_r2010():
    """The first hole is a square spline, so the tool takes the spline form."""
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    msp.add_open_spline(square(50, 50, 8), degree=3)
    msp.add_circle((5, 5), 1)
    msp.add_open_spline(rectangle(0, 0, 10, 10.05), degree=3)
    msp.add_open_spline(rectangle(20, 20, 10, 10.1), degree=3)
    msp.add_open_spline(rectangle(100, 0, 30, 2), degree=3)
    return doc


def holes_r12():
    """The R12 layout: no subclass markers on any entity."""
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    msp.add_circle((10, 20), 2.5)
    msp.add_line((0, 0), (100, 0))
    msp.add_circle((30, 20), 1.5)
    msp.add_circle((55.125, 40), 4)
    msp.add_circle((-12, 7.5), 2.5)
    return doc


def holes_without_markers():
    """Ellipses and splines cannot be written in R12; some CAD programs write them in a newer
    version without subclass markers, which this drawing stands for: the markers are removed
    from an ezdxf drawing's ENTITIES section."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_circle((10, 20), 2.5)
    msp.add_ellipse((40, 10), major_axis=(0, 2), ratio=0.5)
    msp.add_open_spline(square(50, 50, 6), degree=3)
    msp.add_open_spline(rectangle(70, 50, 10, 5), degree=3)
    msp.add_circle((30, 20), 4)
    return doc


def hole_sizes_r2010():
    """Holes of four sizes among entities the converter does not take, for the import report."""
    doc = ezdxf.new("R2010")
    block = doc.blocks.new("CIRCLE")
    block.add_circle((0, 0), 9)
    msp = doc.modelspace()
    msp.add_circle((10, 10), 1.5)
    msp.add_circle((40, 10), 2.5)
    msp.add_line((0, 0), (100, 0))
    msp.add_circle((20, 10), 1.5)
    msp.add_arc((50, 50), 5, 0, 90)
    msp.add_text("CIRCLE", dxfattribs={"insert": (0, 60)})
    msp.add_lwpolyline([(0, 0), (10, 0), (10, 10)])
    msp.add_polyline2d([(0, 0), (20, 0), (20, 20)])
    msp.add_point((1, 1))
    msp.add_ellipse((70, 10), major_axis=(4, 0), ratio=0.5)
    msp.add_open_spline(square(80, 0, 6), degree=3)
    msp.add_open_spline(rectangle(90, 0, 10, 3), degree=3)
    msp.add_circle((30, 10), 2.5)
    msp.add_blockref("CIRCLE", (100, 100))
    msp.add_line((0, 5), (100, 5))
    msp.add_circle((5, 30), 4)
    return doc


def named_circle(version):
    """Layers, a text and a block named after the entities the converter takes."""
    doc = ezdxf.new(version)
    for name in ("CIRCLE", "ELLIPSE", "SPLINE"):
        doc.layers.add(name)
    block = doc.blocks.new("CIRCLE")
    block.add_line((0, 0), (1, 1))
    msp = doc.modelspace()
    msp.add_circle((10, 20), 2.5, dxfattribs={"layer": "CIRCLE"})
    msp.add_text("CIRCLE", dxfattribs={"layer": "SPLINE"})
    msp.add_blockref("CIRCLE", (0, 0), dxfattribs={"layer": "ELLIPSE"})
    msp.add_circle((30, 20), 2.5, dxfattribs={"layer": "ELLIPSE"})
    if version != "R12":
        msp.add_text("CIRCLE")
        msp.add_ellipse((40, 10), major_axis=(0, 2.5), ratio=0.5, dxfattribs={"layer": "CIRCLE"})
    msp.add_circle((50, 20), 2.5, dxfattribs={"layer": "SPLINE"})
    return doc


def unpadded_r2010():
    """Every entity the converter takes, to be written with group codes that are not padded."""
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    msp.add_circle((10, 20), 2.5)
    msp.add_line((0, 0), (100, 0))
    msp.add_ellipse((40, 10), major_axis=(0, 2.5), ratio=0.5)
    msp.add_open_spline(square(50, 50, 5), degree=3)
    msp.add_circle((30, 20), 2.5)
    return doc


def strip_group_code_padding(text):
    lines = text.split("\n")
    return "\n".join(line.strip() if i % 2 == 0 else line for i, line in enumerate(lines))


def strip_entity_markers(text):
    lines = text.split("\n")
    start = lines.index("ENTITIES")
    end = lines.index("ENDSEC", start)
    kept = lines[:start]
    i = start
    while i < end:
        if lines[i] == "100" and (i - start) % 2 == 1:
            i += 2
            continue
        kept.append(lines[i])
        i += 1
    return "\n".join(kept + lines[end:])


def main():
    FIXTURES.mkdir(exist_ok=True)
    save(holes_r2000(), "holes_r2000.dxf")
    save(splines_r2010(), "splines_r2010.dxf")
    save(holes_r12(), "holes_r12.dxf")
    save(holes_without_markers(), "holes_without_markers.dxf", strip_entity_markers)
    save(hole_sizes_r2010(), "hole_sizes_r2010.dxf")
    save(named_circle("R12"), "named_circle_r12.dxf")
    save(named_circle("R2000"), "named_circle_r2000.dxf")
    save(unpadded_r2010(), "unpadded_r2010.dxf", strip_group_code_padding)


if __name__ == "__main__":
    main()
