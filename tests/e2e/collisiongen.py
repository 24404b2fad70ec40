"""Collision headers for the sample and the collision tests: the big-endian
data a scene file holds and the QCOL body worked out from the format tables.

A header is 0x2C bytes: six s16 bounds, u16 vertex count (2 bytes unused),
vertex address, u16 polygon count (2 unused), polygon address, surface-type
address, camera-data address, u16 water-box count (2 unused), water-box
address. The QCOL body is little-endian: the bounds, then each list behind a
u32 count: vertices (3 x u16), polygons (8 x u16), surface types (second word
first), camera entries (u16 type, u16 count, u32 position index), camera
positions (3 x u16), water boxes (5 x u16, u32 properties).

Standard library only."""

import struct

SEGMENT = 2


def seg(offset):
    return (SEGMENT << 24) | offset


def header_bytes(bounds, num_vertices=0, vertices=0, num_polygons=0, polygons=0, surfaces=0, camera=0,
                 num_water=0, water=0):
    """The raw header; addresses as given (segmented)."""
    return struct.pack(">6hHxxIHxxIIIHxxI", *bounds, num_vertices, vertices, num_polygons, polygons, surfaces,
                       camera, num_water, water)


def qcol_body(bounds, vertices, polygons, surfaces, camera_entries, positions, water):
    """camera_entries holds (type, count, position index); water holds
    (five coordinates, properties as the 32-bit value written)."""
    out = struct.pack("<6H", *(b & 0xFFFF for b in bounds))
    out += struct.pack("<I", len(vertices)) + b"".join(struct.pack("<3H", *(c & 0xFFFF for c in v)) for v in vertices)
    out += struct.pack("<I", len(polygons)) + b"".join(struct.pack("<8H", *p) for p in polygons)
    out += struct.pack("<I", len(surfaces)) + b"".join(struct.pack("<II", s[1], s[0]) for s in surfaces)
    out += struct.pack("<I", len(camera_entries))
    out += b"".join(struct.pack("<HHI", t & 0xFFFF, c & 0xFFFF, i) for t, c, i in camera_entries)
    out += struct.pack("<I", len(positions)) + b"".join(struct.pack("<3H", *(c & 0xFFFF for c in p))
                                                         for p in positions)
    out += struct.pack("<I", len(water))
    out += b"".join(struct.pack("<5HI", *(c & 0xFFFF for c in coords), props) for coords, props in water)
    return out


# The sample's header and the arrays it points at, laid out in that order.
BOUNDS = (-32768, -20, -500, 32767, 300, 1000)
VERTICES = [(-100, 0, -100), (100, 0, -100), (100, 0, 100), (-32768, 32767, 5)]
POLYGONS = [(0, 0x2000, 1, 2, 0x7FFF, 0, 0x8001, 0xFFF0), (1, 0, 3, 2, 0, 0x7FFF, 0, 0x0100)]
SURFACES = [(0x00200000, 0x000007C0), (0x12345678, 0x9ABCDEF0)]
# Camera entries pointing at and just past the list's end: the positions run
# from the end of the list through the three components of the highest one.
CAMERA = [(0x0001, 3, seg(0x60)), (0x001E, 3, seg(0x66))]
POSITIONS = [(256, 200, 300), (-1, -2, -3), (7, 8, 9), (0x7FFF, -32768, 0)]
WATER = [((-500, -20, -500, 1000, 1000), 0x00000108), ((1, 2, 3, 4, 5), 0x8000FFFF)]
HEADER_OFFSET = 0x98


def object_file_bytes():
    data = bytearray(0x100)
    struct.pack_into(">12h", data, 0x00, *(c for v in VERTICES for c in v))
    struct.pack_into(">16H", data, 0x20, *(w for p in POLYGONS for w in p))
    struct.pack_into(">4I", data, 0x40, *(w for s in SURFACES for w in s))
    struct.pack_into(">hhIhhI", data, 0x50, *(v for e in CAMERA for v in e))
    struct.pack_into(">12h", data, 0x60, *(c for p in POSITIONS for c in p))
    for i, (coords, props) in enumerate(WATER):
        struct.pack_into(">5hxxI", data, 0x78 + 16 * i, *coords, props)
    data[HEADER_OFFSET:HEADER_OFFSET + 0x2C] = header_bytes(BOUNDS, len(VERTICES), seg(0x00), len(POLYGONS),
                                                            seg(0x20), seg(0x40), seg(0x50), len(WATER), seg(0x78))
    # Records standing alone: a polygon, a surface type and a water box.
    struct.pack_into(">8H", data, 0xD0, 1, 2, 3, 4, 5, 6, 7, 8)
    struct.pack_into(">2I", data, 0xE0, 0xAABBCCDD, 0x11223344)
    struct.pack_into(">5hxxI", data, 0xE8, -1, 2, -3, 4, -5, 0x00FF00FF)
    return bytes(data)


def object_body():
    return qcol_body(BOUNDS, VERTICES, POLYGONS, SURFACES, [(1, 3, 0), (0x1E, 3, 1)], POSITIONS, WATER)


# Element name, XML element, whether it has an exporter.
OBJECT_ELEMENTS = [
    ("gColHeader", f'<Collision Name="gColHeader" Offset="0x{HEADER_OFFSET:X}"/>', True),
    ("gColPoly", '<CollisionPoly Name="gColPoly" Offset="0xD0"/>', False),
    ("gColSurface", '<SurfaceType Name="gColSurface" Offset="0xE0"/>', False),
    ("gColWaterBox", '<Waterbox Name="gColWaterBox" Offset="0xE8"/>', False),
]


# The header the bundled scene's collision command names, appended to the
# scene file at SCENE_OFFSET: three vertices, one polygon, one surface type
# and one water box after it, no camera data.
SCENE_OFFSET = 0x130
SCENE_NAME = f"spot01_sceneCollisionHeader_{SCENE_OFFSET:06X}"
SCENE_BOUNDS = (-1000, -50, -1000, 1000, 500, 1000)
SCENE_VERTICES = [(-1000, 0, -1000), (1000, 0, -1000), (0, 500, 1000)]
SCENE_POLYGONS = [(0, 0, 1, 2, 0, 0x7FFF, 0, 0xFFCE)]
SCENE_SURFACES = [(0x00000002, 0x000007C0)]
SCENE_WATER = [((-200, -10, -200, 400, 400), 0x00002000)]


def scene_collision_bytes(offset=SCENE_OFFSET):
    """The header at `offset` and its arrays behind it, each 16-byte aligned."""
    vertices, polygons, surfaces, water = offset + 0x30, offset + 0x48, offset + 0x58, offset + 0x60
    data = bytearray(water + 16 - offset)
    data[0:0x2C] = header_bytes(SCENE_BOUNDS, len(SCENE_VERTICES), seg(vertices), len(SCENE_POLYGONS),
                                seg(polygons), seg(surfaces), 0, len(SCENE_WATER), seg(water))
    struct.pack_into(">9h", data, vertices - offset, *(c for v in SCENE_VERTICES for c in v))
    struct.pack_into(">8H", data, polygons - offset, *SCENE_POLYGONS[0])
    struct.pack_into(">2I", data, surfaces - offset, *SCENE_SURFACES[0])
    struct.pack_into(">5hxxI", data, water - offset, *SCENE_WATER[0][0], SCENE_WATER[0][1])
    return bytes(data)


def scene_body():
    return qcol_body(SCENE_BOUNDS, SCENE_VERTICES, SCENE_POLYGONS, SCENE_SURFACES, [], [], SCENE_WATER)
