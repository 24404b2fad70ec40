"""Skeletons and limbs for the sample: one object file holding a skeleton
whose limb table the XML does not describe, its two limbs, a legacy limb with
a child it makes, and a skin limb with its skin data; the archive bodies
worked out here from the format tables. Standard library only."""

import struct

NAME = "object_skel"
SEGMENT = 6
FOLDER = f"objects/{NAME}"
HEADER = f"{FOLDER}/{NAME}.h"


def seg(offset):
    return (SEGMENT << 24) | offset


def string(text):
    data = text.encode()
    return struct.pack("<I", len(data)) + data


def path(name):
    return f"{FOLDER}/{name}"


# Skin vertices (index, s, t, normX, normY, normZ, alpha) and transformations
# (limbIndex, x, y, z, scale).
SKIN_VERTICES = [(5, -6, 7, -1, 2, 127, 0xAB), (0xFFFF, 0, 1, 0, 0, -128, 0)]
SKIN_TRANSFORMS = [(3, -300, 400, -500, 0x40)]


def file_bytes():
    data = bytearray(0x150)
    # Skeleton: table at 0x10, two limbs.
    struct.pack_into(">IB", data, 0x000, seg(0x10), 2)
    struct.pack_into(">2I", data, 0x010, seg(0x20), seg(0x30))
    # Standard limbs: translation, child and sibling index, no display list.
    struct.pack_into(">3h2BI", data, 0x020, -5, 10, 300, 1, 0xFF, 0)
    struct.pack_into(">3h2BI", data, 0x030, 1, 2, 3, 0xFF, 0xFF, 0)
    # Legacy limb and its child, whose sibling points back at it.
    struct.pack_into(">I3f3H2xII", data, 0x040, 0, 1.5, -2.0, 0.25, 0x10, 0x20, 0x8000, seg(0x60), 0)
    struct.pack_into(">I3f3H2xII", data, 0x060, 0, 3.0, 0.0, -1.0, 1, 2, 3, 0, seg(0x40))
    # Skin limb: segment type 4, its data at 0x100.
    struct.pack_into(">3h2BiI", data, 0x080, 7, 8, 9, 0xFF, 0xFF, 4, seg(0x100))
    struct.pack_into(">HHII", data, 0x100, 3, 1, seg(0x110), 0)
    struct.pack_into(">HHH2xII", data, 0x110, len(SKIN_VERTICES), len(SKIN_TRANSFORMS), 0x0102,
                     seg(0x120), seg(0x140))
    for i, v in enumerate(SKIN_VERTICES):
        struct.pack_into(">Hhh3bB", data, 0x120 + 10 * i, *v)
    for i, t in enumerate(SKIN_TRANSFORMS):
        struct.pack_into(">Bx3hBx", data, 0x140 + 10 * i, *t)
    return bytes(data)


ELEMENTS = [
    '<Skeleton Name="gSkelSkel" Type="Normal" LimbType="Standard" Offset="0x0" '
    'EnumName="SkelLimb" LimbNone="SKEL_LIMB_NONE" LimbMax="SKEL_LIMB_MAX"/>',
    '<Limb Name="gSkelRootLimb" LimbType="Standard" EnumName="SKEL_LIMB_ROOT" Offset="0x20"/>',
    '<Limb Name="gSkelArmLimb" LimbType="Standard" EnumName="SKEL_LIMB_ARM" Offset="0x30"/>',
    '<Limb Name="gSkelLegacyLimb" LimbType="Legacy" Offset="0x40"/>',
    '<Limb Name="gSkelSkinLimb" Type="Skin" Offset="0x80"/>',
]

# The header's limb enum, line by line.
ENUM_TEXT = ("typedef enum SkelLimb {\n"
             "    /* 0x00 */ SKEL_LIMB_NONE,\n"
             "    /* 0x01 */ SKEL_LIMB_ROOT,\n"
             "    /* 0x02 */ SKEL_LIMB_ARM,\n"
             "    /* 0x03 */ SKEL_LIMB_MAX\n"
             "} SkelLimb;\n")


def limb_body(kind, trans=(0, 0, 0), child_index=0, sibling_index=0, skin_type=0, skin_list="",
              total_vtx=0, modifs=(), skin_dlist="", leg=(0.0, 0.0, 0.0), rot=(0, 0, 0), child="",
              sibling="", dlist="", dlist2=""):
    body = struct.pack("<BB", kind, skin_type & 0xFF) + string(skin_list)
    body += struct.pack("<HI", total_vtx, len(modifs))
    for value4, vertices, transforms in modifs:
        body += struct.pack("<HI", value4, len(vertices))
        body += b"".join(struct.pack("<Hhh3bB", *v) for v in vertices)
        body += struct.pack("<I", len(transforms))
        body += b"".join(struct.pack("<B3hB", *t) for t in transforms)
    body += string(skin_dlist) + struct.pack("<3f3H", *leg, *rot)
    body += string(child) + string(sibling) + string(dlist) + string(dlist2)
    return body + struct.pack("<3hBB", *trans, child_index, sibling_index)


# Name -> (type code or None for an empty entry, body).
def expected_entries():
    legacy_child = "gSkelLegacyLimbLimb_000060"
    return {
        "gSkelSkel": (b"QSKL", struct.pack("<BBIIBI", 0, 1, 2, 0, 1, 2)
                      + string(path("gSkelRootLimb")) + string(path("gSkelArmLimb"))),
        # The table the skeleton made is named but has no exporter.
        "gSkelSkelLimbs": (None, b""),
        "gSkelRootLimb": (b"QSLB", limb_body(1, (-5, 10, 300), 1, 0xFF)),
        "gSkelArmLimb": (b"QSLB", limb_body(1, (1, 2, 3), 0xFF, 0xFF)),
        "gSkelLegacyLimb": (b"QSLB", limb_body(5, leg=(1.5, -2.0, 0.25), rot=(0x10, 0x20, 0x8000),
                                               child=path(legacy_child))),
        legacy_child: (b"QSLB", limb_body(5, leg=(3.0, 0.0, -1.0), rot=(1, 2, 3),
                                          sibling=path("gSkelLegacyLimb"))),
        "gSkelSkinLimb": (b"QSLB", limb_body(3, (7, 8, 9), 0xFF, 0xFF, skin_type=4, total_vtx=3,
                                             modifs=[(0x0102, SKIN_VERTICES, SKIN_TRANSFORMS)])),
    }
