"""Animation files for the synthetic sample: the big-endian bytes of one file
holding a normal, a player, a curve and a legacy animation with player
animation data, and of a title-B file holding keyframe skeletons of both limb
kinds with their animations; with the bodies their archive files must hold,
worked out here from the values placed, little-endian.

Standard library only.
"""

import struct

SEGMENT = 6


def seg(offset):
    return (SEGMENT << 24) | offset


def u16(values):
    return struct.pack(f"<{len(values)}H", *[v & 0xFFFF for v in values])


def string(text):
    return struct.pack("<I", len(text)) + text.encode()


class AnimFile:
    """object_anim: one animation of each kind and the player's frame data."""

    NAME = "object_anim"

    def __init__(self):
        data = bytearray(0x200)
        # Normal animation: values up to the indices, indices up to the header.
        self.rotation_values = [0x0001, 0xFFFF, 0x1234, 0x8000]
        self.joint_indices = [(0, 1, 2), (3, 0, 1)]
        struct.pack_into(">4H", data, 0x000, *self.rotation_values)
        struct.pack_into(">6H", data, 0x008, *[v for j in self.joint_indices for v in j])
        struct.pack_into(">h2xIIh2x", data, 0x014, 5, seg(0x000), seg(0x008), 3)

        # Player frame data of 2 frames, and the header that points at it.
        self.player_values = [(i * 257 + 3) & 0xFFFF for i in range(2 * 67)]
        struct.pack_into(">134H", data, 0x030, *self.player_values)
        struct.pack_into(">h2xI", data, 0x140, 2, seg(0x030))

        # Curve animation over a stand-in skeleton header with 2 limbs.
        data[0x154] = 2
        self.ref_bytes = [2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0]
        data[0x160:0x172] = bytes(self.ref_bytes)
        self.knots = [(0x0102, -3, 4, -5, 1.5), (7, 8, -9, 10, -0.25), (0xFFFF, 0, 0, 0, 2.0)]
        for i, knot in enumerate(self.knots):
            struct.pack_into(">Hhhhf", data, 0x174 + 12 * i, *knot)
        self.copy_values = [i * 1000 - 7000 for i in range(16)]
        struct.pack_into(">16h", data, 0x198, *self.copy_values)
        struct.pack_into(">IIIhh", data, 0x1B8, seg(0x160), seg(0x174), seg(0x198), -7, 9)

        # Legacy animation: 3 frame values, then 2 joint keys (1 limb and the root).
        struct.pack_into(">3H", data, 0x1D0, 1, 2, 3)
        struct.pack_into(">12h", data, 0x1D6, *range(-6, 6))
        struct.pack_into(">hhII", data, 0x1F0, 4, 1, seg(0x1D0), seg(0x1D6))
        self.data = bytes(data)

    def elements(self):
        return [
            '<Animation Name="gAnimWalk" Offset="0x14"/>',
            '<PlayerAnimationData Name="gAnimPlayerData" Offset="0x30" FrameCount="2"/>',
            '<PlayerAnimation Name="gAnimPlayer" Offset="0x140"/>',
            '<CurveAnimation Name="gAnimCurve" Offset="0x1B8" SkelOffset="0x06000150"/>',
            '<LegacyAnimation Name="gAnimLegacy" Offset="0x1F0"/>',
        ]

    def bodies(self):
        """Name -> (type code, body)."""
        normal = (struct.pack("<IHI", 0, 5, len(self.rotation_values)) + u16(self.rotation_values)
                  + struct.pack("<I", len(self.joint_indices))
                  + b"".join(u16(j) for j in self.joint_indices) + u16([3]))
        player = struct.pack("<IH", 1, 2) + string("__BRX__misc/link_animetion/gAnimPlayerData")
        # The curve kind has no frame count of its own: the top half of its first address.
        curve = (struct.pack("<IHI", 2, 0x0600, len(self.ref_bytes)) + bytes(self.ref_bytes)
                 + struct.pack("<I", len(self.knots))
                 + b"".join(u16(k[:4]) + struct.pack("<f", k[4]) for k in self.knots)
                 + struct.pack("<I", len(self.copy_values)) + u16(self.copy_values))
        return {
            "gAnimWalk": (b"QANM", normal),
            "gAnimPlayerData": (b"QPAM", struct.pack("<I", 134) + u16(self.player_values)),
            "gAnimPlayer": (b"QANM", player),
            "gAnimCurve": (b"QANM", curve),
            "gAnimLegacy": (b"QANM", struct.pack("<I", 3)),
        }


class KeyFrameFile:
    """object_kf: a Normal skeleton of two limbs and a Flex one of one limb,
    each with an animation; a blob stands at the first limb's display list."""

    NAME = "object_kf"
    FOLDER = "objects/object_kf"

    def __init__(self):
        data = bytearray(0xE0)
        data[0x010:0x020] = bytes(range(16))
        self.normal_limbs = [(seg(0x010), 1, 2, -1, 2, 3), (0, 3, 4, 10, -20, 30)]
        for i, limb in enumerate(self.normal_limbs):
            struct.pack_into(">IBBhhh", data, 0x020 + 12 * i, *limb)
        struct.pack_into(">BB2xI", data, 0x038, 2, 7, seg(0x020))

        # 0xC5: bits 0 and 2 animated, bits 6 and 7 ignored; 0x3F: all six animated.
        self.normal_flags = [0xC5, 0x3F]
        data[0x040:0x042] = bytes(self.normal_flags)
        self.normal_counts = [1, 0, 2, 0, 0, 0, 1, 0]
        struct.pack_into(">8h", data, 0x042, *self.normal_counts)
        self.normal_frames = [(1, -2, 3), (4, 5, 6), (-7, 8, -9), (10, 11, 12)]
        for i, frame in enumerate(self.normal_frames):
            struct.pack_into(">3h", data, 0x052 + 6 * i, *frame)
        self.normal_presets = [100, -100, 0x7FFF, -0x8000]
        struct.pack_into(">4h", data, 0x06A, *self.normal_presets)
        struct.pack_into(">IIIIHh", data, 0x074, seg(0x040), seg(0x052), seg(0x042), seg(0x06A), 0xABCD, -2)

        struct.pack_into(">IBBB", data, 0x090, 0, 5, 6, 7)
        struct.pack_into(">BB2xI", data, 0x098, 1, 0, seg(0x090))
        # Bits 9 to 15 are ignored: one animated channel, eight constant.
        self.flex_flags = [0xFE01]
        struct.pack_into(">H", data, 0x0A0, *self.flex_flags)
        self.flex_counts = [2]
        struct.pack_into(">h", data, 0x0A2, *self.flex_counts)
        self.flex_frames = [(-1, -1, -1), (0, 1, 2)]
        for i, frame in enumerate(self.flex_frames):
            struct.pack_into(">3h", data, 0x0A4 + 6 * i, *frame)
        self.flex_presets = list(range(-4, 4))
        struct.pack_into(">8h", data, 0x0B0, *self.flex_presets)
        struct.pack_into(">IIIIHh", data, 0x0C0, seg(0x0A0), seg(0x0A4), seg(0x0A2), seg(0x0B0), 1, 0x1234)
        self.data = bytes(data)

    def elements(self):
        # The Normal animation stands before its skeleton: it is read once every
        # resource of the file exists.
        return [
            '<Blob Name="gKfLimbBlob" Offset="0x10" Size="10"/>',
            '<KeyFrameAnimation Name="gKfNormalAnim" Offset="0x74" Skel="38"/>',
            '<KeyFrameSkel Name="gKfNormalSkel" Offset="0x38" LimbType="Normal"/>',
            '<KeyFrameLimbList Name="gKfFlexLimbs" Offset="0x90" LimbType="Flex" LimbCount="1"/>',
            '<KeyFrameSkel Name="gKfFlexSkel" Offset="0x98" LimbType="Flex"/>',
            '<KeyFrameAnimation Name="gKfFlexAnim" Offset="0xC0" Skel="0x98"/>',
        ]

    def bodies(self):
        """Name -> (type code, body) in the title-B build; the limb list has
        no exporter (type code None)."""
        normal_skel = bytes([2, 7, 0, 2])
        for i, (ptr, b4, b5, x, y, z) in enumerate(self.normal_limbs):
            path = f"{self.FOLDER}/gKfLimbBlob" if ptr else ""
            normal_skel += string(path) + bytes([b4, b5]) + u16([x, y, z])
        flex_skel = bytes([1, 0, 1, 1]) + string("") + bytes([5, 6, 7])

        def anim(kind, flags, frames, counts, presets, v16, v18):
            flag_bytes = bytes(flags) if kind == 0 else u16(flags)
            return (bytes([kind]) + struct.pack("<I", len(flags)) + flag_bytes
                    + struct.pack("<I", len(frames)) + b"".join(u16(f) for f in frames)
                    + struct.pack("<I", len(counts)) + u16(counts)
                    + struct.pack("<I", len(presets)) + u16(presets) + u16([v16, v18]))

        return {
            "gKfLimbBlob": (b"QBLB", struct.pack("<I", 16) + bytes(range(16))),
            "gKfNormalSkel": (b"QKFS", normal_skel),
            "gKfFlexSkel": (b"QKFS", flex_skel),
            "gKfNormalAnim": (b"QKFA", anim(0, self.normal_flags, self.normal_frames, self.normal_counts,
                                            self.normal_presets, 0xABCD, -2)),
            "gKfFlexAnim": (b"QKFA", anim(1, self.flex_flags, self.flex_frames, self.flex_counts,
                                          self.flex_presets, 1, 0x1234)),
            "gKfFlexLimbs": (None, b""),
        }
