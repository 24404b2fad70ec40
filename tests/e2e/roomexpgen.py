"""Room files (QROM) of the bundled sample's scenes and rooms, worked out by
hand from the format tables and the raw commands samplegen writes: the count
of commands, then per command its u32 id and its body. Path strings are a u32
byte count and the bytes; they name resources under the room's archive
folder, so a body depends on the build's prefix.

`expect_room_files` turns the sample's scene, room and alternate-header
entries into QROM files once samplegen has added them."""

import struct


def u8s(*values):
    return bytes(values)


def u16s(*values):
    return struct.pack(f"<{len(values)}H", *(v & 0xFFFF for v in values))


def u32(value):
    return struct.pack("<I", value)


def string(text):
    data = text.encode()
    return u32(len(data)) + data


def room_body(commands):
    """The body after the 64-byte header, from (id, body) pairs."""
    return u32(len(commands)) + b"".join(u32(cid) + body for cid, body in commands)


def scene_commands(folder):
    # The commands of samplegen.scene_file_bytes, in its order.
    return [
        (0x15, u8s(2, 0x04, 0x13)),
        # The scene's name has no "_scene" in it, so all of it is the base;
        # title B pads the room number to two digits.
        (0x04, u32(1) + string(f"{folder}/gSpot01Scene_room_00") + u32(0x01000000) + u32(0x01000400)),
        (0x1C, u32(1) + u16s(5) + u16s(1, 2, 3, 4, 0xFFFF)),
        (0x06, u32(4) + u8s(0, 1, 1, 0, 2, 0, 3, 1)),
        (0x13, u32(4) + u16s(3, 0x7FFA, 0x7FFB, 0x100)),
        (0x0E, u32(1) + u8s(1, 2, 3, 4) + u16s(0x1009, -5, 6, -7, 8, 0x8001)),
        (0x0F, u32(1) + bytes(range(0x10, 0x22)) + u16s(1000, 10000)),
        # The second slot is 0: an empty string.
        (0x18, u32(2) + string(f"{folder}/spot01_sceneSet_000100") + u32(0)),
        (0x00, u32(1) + u16s(0x2005, 100, -200, 300, 0x1234, 0, 0x7F, 0x0ABC)),
        (0x07, u8s(2) + u16s(3)),
        (0x11, u8s(1, 4, 5, 2)),
        (0x16, u8s(7)),
        (0x02, u32(1) + u16s(1, 2) + u16s(1, -2, 3, 400, 500, -600)),
        (0x2A, b""),
        (0x03, string(f"{folder}/spot01_sceneCollisionHeader_000130")),
        (0x14, b""),
    ]


def alt_header_commands(folder):
    return [(0x10, u8s(0x0C, 0x1E, 0x03)), (0x14, b"")]


def room0_commands(folder):
    return [
        # Behaviour word 0x1D07: low byte 7, bits 8, 10, 11 and 12 set.
        (0x08, u8s(0, 0x07, 1, 1, 1, 1)),
        (0x05, u8s(1, 2, 3, 4)),
        (0x0B, u32(2) + u16s(1, 0x1F)),
        (0x0C, u32(1) + u8s(1) + u16s(-10, 20, -30) + u8s(0x40, 0x50, 0x60, 0x70) + u16s(-1)),
        (0x1E, u32(1) + u16s(9, 8, 7, 6, 5)),
        (0x1B, u32(1) + u16s(-1, 2, -3, 4, -5) + u8s(6, 7) + u16s(-8) + u8s(9, 10)),
        (0x1D, b""),
        (0x14, b""),
    ]


def room1_commands(folder):
    # A cullable shape (type 2) of two 16-byte entries, each with one list.
    return [
        (0x0A, u8s(0, 2, 2)
         + u8s(2) + u16s(-100, 200, -300, 400) + string(f"{folder}/gSpot01Room1DL_000050") + string("")
         + u8s(2) + u16s(1, 2, 3, -1) + string("") + string(f"{folder}/gSpot01Room1DL_000060")),
        (0x14, b""),
    ]


COMMANDS = {
    "gSpot01Scene": scene_commands,
    "spot01_sceneSet_000100": alt_header_commands,
    "gSpot01Room0": room0_commands,
    "gSpot01Room1": room1_commands,
}

# Lines the exporter prints for the commands above that carry no body.
UNIMPLEMENTED = {"gSpot01Scene": [0x2A], "gSpot01Room0": [0x1D]}


def folder_of(path):
    return path.rsplit("/", 1)[0]


_classes = {}


def _room_class(base):
    """A subclass whose body follows the entry's own archive path, so a test
    that moves the sample's entries to another prefix moves the paths inside
    the bodies with them."""
    if base not in _classes:
        def body_for(self, build):
            return room_body(COMMANDS[self.name](folder_of(self.paths[build])))
        _classes[base] = type("RoomFileResource", (base,), {
            "body_for": body_for,
            "body": property(lambda self: self.body_for("vq"), lambda self, value: None),
        })
    return _classes[base]


def expect_room_files(sample):
    for res in sample.resources:
        if res.name in COMMANDS and res.type_code is None:
            res.type_code = b"QROM"
            res.__class__ = _room_class(type(res))
