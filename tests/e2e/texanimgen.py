"""A title-B scene file holding one animated-material list with entries of
every kind, and the QTAN body worked out by hand from the format tables.
Standard library only."""

import struct

ROM_FILE = "spot02_scene"
SEGMENT = 2
LIST_NAME = "gSpot02TexAnim"
TEXTURE_NAME = "gSpot02Tex"
FOLDER = "spot02_scene"
PATHS = {"vq": f"scenes/nonyk/{FOLDER}", "kav": f"scenes/shared/{FOLDER}"}
HEADER = "scenes/overworld/spot02/spot02_scene.h"
XML_PATH = "scenes/overworld/spot02.xml"


def seg(offset):
    return (SEGMENT << 24) | offset


def entry(value0, kind, address):
    return struct.pack(">bxhI", value0, kind, address)


def file_bytes():
    data = bytearray(0xE0)
    data[0x00:0x30] = (entry(1, 0, seg(0x30)) + entry(2, 1, seg(0x34)) + entry(3, 3, seg(0x40))
                       + entry(4, 2, seg(0x50)) + entry(5, 5, seg(0x60)) + entry(-1, 6, 0))
    data[0x30:0x34] = bytes([0x01, 0xFF, 0x20, 0x40])                      # one layer
    data[0x34:0x3C] = bytes([0x02, 0xFE, 0x10, 0x20, 0x03, 0x04, 0x05, 0x06])  # two layers
    # Type 3 takes colorListLength (2); no frame data.
    struct.pack_into(">HHIII", data, 0x40, 0x10, 2, seg(0x80), seg(0x90), 0)
    # Type 2 takes animLength (2); no primitive colours.
    struct.pack_into(">HHIII", data, 0x50, 2, 7, 0, seg(0x98), seg(0xA0))
    struct.pack_into(">HxxII", data, 0x60, 4, seg(0xA8), seg(0x70))
    data[0x70:0x74] = bytes([0, 2, 1, 0])                                  # largest index 2: three textures
    data[0x80:0x8A] = bytes(range(0x11, 0x1B))
    data[0x90:0x98] = bytes([0xA0, 0xA1, 0xA2, 0xA3, 0xB0, 0xB1, 0xB2, 0xB3])
    data[0x98:0xA0] = bytes([0xC0, 0xC1, 0xC2, 0xC3, 0xD0, 0xD1, 0xD2, 0xD3])
    struct.pack_into(">HH", data, 0xA0, 0x1234, 0xFFFE)
    struct.pack_into(">III", data, 0xA8, seg(0xC0), 0, seg(0xC0))
    data[0xC0:0xE0] = bytes(range(0x40, 0x60))                             # a 4x4 rgba16 texture
    return bytes(data)


def string(text):
    return struct.pack("<I", len(text)) + text.encode()


def qtan_body():
    """The body behind the 64-byte resource header (title-B build only)."""
    vq = PATHS["vq"]
    body = struct.pack("<I", 6)
    body += struct.pack("<BH", 1, 0) + bytes([0x01, 0xFF, 0x20, 0x40])
    body += struct.pack("<BH", 2, 1) + bytes([0x02, 0xFE, 0x10, 0x20, 0x03, 0x04, 0x05, 0x06])
    # Lengths, then frame data, primitive and environment colours, each counted.
    body += struct.pack("<BHHH", 3, 3, 0x10, 2) + struct.pack("<H", 0)
    body += struct.pack("<H", 2) + bytes(range(0x11, 0x1B))
    body += struct.pack("<H", 2) + bytes([0xA0, 0xA1, 0xA2, 0xA3, 0xB0, 0xB1, 0xB2, 0xB3])
    body += struct.pack("<BHHH", 4, 2, 2, 7) + struct.pack("<HHH", 2, 0x1234, 0xFFFE)
    body += struct.pack("<H", 0)
    body += struct.pack("<H", 2) + bytes([0xC0, 0xC1, 0xC2, 0xC3, 0xD0, 0xD1, 0xD2, 0xD3])
    # Cycle length, texture count, the textures' archive paths, the indices uncounted.
    body += struct.pack("<BHHI", 5, 5, 4, 3)
    body += string(f"{vq}/{TEXTURE_NAME}") + string(f"{vq}/NULL") + string(f"{vq}/{TEXTURE_NAME}")
    body += bytes([0, 2, 1, 0])
    body += struct.pack("<BHI", 0xFF, 6, 0)
    return body


def texture_body():
    return struct.pack("<4I", 2, 4, 4, 32) + bytes(range(0x40, 0x60))



def add_to(sample):
    """Adds the scene file, its XML and the expected list and texture entries
    to a samplegen.Sample."""
    import samplegen
    sample.add_file(ROM_FILE, file_bytes())
    for name, code, body in ((LIST_NAME, b"QTAN", qtan_body()), (TEXTURE_NAME, b"QTEX", texture_body())):
        sample.expect(samplegen.Resource(name, code, body, {b: f"{p}/{name}" for b, p in PATHS.items()}, HEADER))
    sample.add_xml(XML_PATH, samplegen.file_element(ROM_FILE, "VQ", SEGMENT, [
        f'<TextureAnimation Name="{LIST_NAME}" Offset="0x0"/>',
        f'<Texture Name="{TEXTURE_NAME}" Offset="0xC0" Format="rgba16" Width="4" Height="4"/>',
    ]))
