"""Path lists and actor lists for the sample and the tests: the stored
big-endian entries and the QPTH bodies worked out from the format tables.
Standard library only."""

import struct

SEGMENT = 6


def be(fmt, *values):
    return struct.pack(">" + fmt, *values)


def le(fmt, *values):
    return struct.pack("<" + fmt, *values)


def path_entry(num_points, byte1, value2, points_ptr):
    """One 8-byte stored entry: count, a byte, a signed half, the points' address."""
    return be("BBhI", num_points, byte1, value2, points_ptr)


def points(*xyz):
    return b"".join(be("3h", *p) for p in xyz)


def qpth_body(entries, title_b):
    """entries: (byte1, value2, [(x, y, z), ...]) per kept entry. Title B adds
    byte1 and value2 after each count; coordinates are 16-bit patterns."""
    out = le("I", len(entries))
    for byte1, value2, pts in entries:
        out += le("I", len(pts))
        if title_b:
            out += le("BH", byte1, value2 & 0xFFFF)
        out += b"".join(le("3H", *(v & 0xFFFF for v in p)) for p in pts)
    return out


def actor_entry(actor, x, y, z, rx, ry, rz, value14):
    return be("H3h4H", actor, x, y, z, rx, ry, rz, value14)


# A title-A object file: a list of three entries at 0x10 whose third has no
# points pointer (two are kept, the second with no points), its points at
# 0x40, and two actors at 0x60.
KAV_FILE = "object_paths"
KAV_POINTS = [(1, -2, 3), (32767, -32768, 0), (-1, 0, 1)]


def kav_file_bytes():
    data = bytearray(0x80)
    data[0x10:0x28] = (path_entry(3, 0xFF, -2, 0x06000040) + path_entry(0, 1, 2, 0x06000058)
                       + path_entry(5, 0, 0, 0))
    data[0x40:0x52] = points(*KAV_POINTS)
    data[0x60:0x80] = actor_entry(0x10, 1, 2, 3, 0, 0x4000, 0, 0xFFFF) + actor_entry(0x22, -1, -2, -3, 0, 0, 0, 0)
    return bytes(data)


KAV_ELEMENTS = ['<Path Name="gKavPaths" Offset="0x10" NumPaths="3"/>',
                '<ActorList Name="gKavActors" Offset="0x60" Count="2"/>']


def kav_body(title_b=False):
    return qpth_body([(0xFF, -2, KAV_POINTS), (1, 2, [])], title_b)


# A title-B object file: one entry with two points.
VQ_FILE = "object_paths_vq"
VQ_POINTS = [(5, 6, 7), (-8, 9, -10)]


def vq_file_bytes():
    data = bytearray(0x30)
    data[0x10:0x18] = path_entry(2, 0xFE, 0x1234, 0x06000020)
    data[0x20:0x2C] = points(*VQ_POINTS)
    return bytes(data)


VQ_ELEMENTS = ['<PathList Name="gVqPaths" Offset="0x10"/>']


def vq_body():
    return qpth_body([(0xFE, 0x1234, VQ_POINTS)], True)


def object_path(file_name, name):
    return f"objects/{file_name}/{name}"


def header(file_name):
    return f"objects/{file_name}/{file_name}.h"
