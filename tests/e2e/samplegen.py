"""The bundled synthetic sample: a small ROM image of a known version with a
file table, some files Yaz0-compressed, its list file, a configuration and
XML descriptions of resources in those files.

Each resource group has one function (`add_blobs`, ...) that adds its ROM
files, its XML descriptions and what the archive must then hold; GROUPS lists
them. Tests build a Sample, may change it, and write it into a folder:

    sample = make_sample()
    sample.write(folder, order="z64")

Run as a program it writes the whole sample into the folder it is given.
Standard library only.
"""

import os
import struct
import sys

import animgen
import audiogen
import collisiongen
import cutscenegen
import pathgen
import roomexpgen
import skelgen
import texanimgen
import textgen

# Identification word -> (version name, list file, file table offset).
VERSIONS = {
    0xEC7011B7: ("N64 NTSC 1.0", "ntsc_kav.txt", 0x7430),
    0x1D4136F3: ("PAL Ulvane", "gamecube_pal.txt", 0x7170),
    0x5354631C: ("VQ US 1.0", "vq.txt", 0x1A500),
}
DEFAULT_VERSION = 0xEC7011B7

# List positions whose uncompressed files the title-B reader takes as archives
# of Yaz0 blocks; the sample stores files there compressed instead.
MULTI_BLOCK_POSITIONS = set(range(15, 21)) | {22}

# First bytes of each stored byte order.
ORDERS = ("z64", "v64", "n64")

NOT_PRESENT = 0xFFFFFFFF


def yaz0_encode(data):
    """Yaz0 stream of the data: greedy matches found through a table of the
    last positions of each three-byte prefix."""
    out = bytearray(b"Yaz0" + struct.pack(">I", len(data)) + bytes(8))
    chains = {}
    pos = 0
    n = len(data)
    while pos < n:
        control_at = len(out)
        out.append(0)
        for bit in range(8):
            if pos >= n:
                break
            best_len, best_dist = 0, 0
            if pos + 3 <= n:
                key = bytes(data[pos:pos + 3])
                for cand in reversed(chains.get(key, [])[-16:]):
                    dist = pos - cand
                    if dist > 0x1000:
                        break
                    length = 0
                    while length < 0x111 and pos + length < n and data[cand + length] == data[pos + length]:
                        length += 1
                    if length > best_len:
                        best_len, best_dist = length, dist
            if best_len < 3:
                out[control_at] |= 0x80 >> bit
                out.append(data[pos])
                step = 1
            else:
                d = best_dist - 1
                if best_len >= 0x12:
                    out += bytes([d >> 8, d & 0xFF, best_len - 0x12])
                else:
                    out += bytes([((best_len - 2) << 4) | (d >> 8), d & 0xFF])
                step = best_len
            for p in range(pos, min(pos + step, n - 2)):
                chains.setdefault(bytes(data[p:p + 3]), []).append(p)
            pos += step
    return bytes(out)


def pattern_bytes(seed, length):
    """Deterministic bytes with repeats, so that compression has work to do."""
    out = bytearray()
    state = seed & 0xFFFFFFFF
    while len(out) < length:
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        if state & 0x300:
            out.append((state >> 16) & 0xFF)
        else:
            out += out[-8:] if len(out) >= 8 else b"\x00" * 4
    return bytes(out[:length])


def reorder(image, order):
    """The image as stored in the byte order named: z64 is big-endian (first
    byte 0x80), v64 swaps each 16-bit pair (0x37), n64 reverses each 32-bit
    word (0x40)."""
    b = bytearray(image)
    if order == "v64":
        b[0::2], b[1::2] = image[1::2], image[0::2]
    elif order == "n64":
        words = len(b) // 4
        b[:4 * words] = b"".join(bytes(reversed(image[4 * i:4 * i + 4])) for i in range(words))
    elif order != "z64":
        raise ValueError(order)
    return bytes(b)


class RomFile:
    def __init__(self, name, data, compressed, present, yaz0=None):
        self.name = name
        self.data = data
        self.compressed = compressed
        self.present = present
        self.yaz0 = yaz0  # a Yaz0 stream of the data made beforehand, or None to encode it here


class Resource:
    """One resource the archive must hold: its ROM file, its place in the XML,
    and its archive path in each build."""

    def __init__(self, name, type_code, body, paths, header, version=0):
        self.name = name
        self.type_code = type_code  # None: a named resource without an exporter, held as an empty entry
        self.body = body  # the bytes behind the 64-byte resource header
        self.paths = paths  # {"vq": path, "kav": path}
        self.header = header  # the C header, relative to the run's folder
        self.version = version  # the version word of the resource header

    def body_for(self, build):
        """The body in the build named ("vq" or "kav"); only files that hold
        archive paths differ between the builds."""
        return self.body


class Sample:
    def __init__(self, version=DEFAULT_VERSION):
        self.version = version
        self.files = []
        self.xml = {}  # path below xml/ -> text
        self.external_xml = {}  # path below ext/ -> text
        self.resources = []
        self.symbols = {}  # address -> name of the configuration's symbol map

    # Building the sample.
    def add_file(self, name, data, compressed=False, present=True):
        self.files.append(RomFile(name, bytes(data), compressed, present))

    def extend_file(self, name, data, compressed=False):
        """Appends the data to the ROM file, made when absent, 16-byte
        aligned; returns the offset where it starts. Groups share files such
        as "code" this way."""
        f = next((f for f in self.files if f.name == name), None)
        if f is None:
            self.add_file(name, b"", compressed)
            f = self.files[-1]
        offset = (len(f.data) + 15) & ~15
        f.data = f.data + bytes(offset - len(f.data)) + bytes(data)
        return offset

    def file_data(self, name):
        return next(f.data for f in self.files if f.name == name)

    def add_xml(self, rel_path, text, external=False):
        (self.external_xml if external else self.xml)[rel_path] = text

    def expect(self, resource):
        self.resources.append(resource)

    # Output.
    def list_name(self):
        return VERSIONS[self.version][1]

    def rom_image(self, order="z64"):
        _, _, table_offset = VERSIONS[self.version]
        image = bytearray(table_offset)
        image[0:4] = b"\x80\x37\x12\x40"
        struct.pack_into(">I", image, 0x10, self.version)
        # One zero entry behind the table, for a list that ends with a newline.
        data_start = (table_offset + 16 * (len(self.files) + 1) + 15) & ~15
        table = bytearray()
        data = bytearray()
        vrom = 0x1000
        for index, f in enumerate(self.files):
            size = len(f.data)
            if not f.present:
                table += struct.pack(">4I", vrom, vrom + size, NOT_PRESENT, NOT_PRESENT)
            else:
                compressed = f.compressed or index in MULTI_BLOCK_POSITIONS
                stored = (f.yaz0 or yaz0_encode(f.data)) if compressed else f.data
                rom_start = data_start + len(data)
                rom_end = rom_start + len(stored) if compressed else 0
                table += struct.pack(">4I", vrom, vrom + size, rom_start, rom_end)
                data += stored
                data += bytes(-len(data) % 16)
            vrom += (size + 15) & ~15
        image += table
        image += bytes(data_start - len(image))
        image += data
        image += bytes(-len(image) % 16)
        return reorder(bytes(image), order)

    def config_xml(self):
        entries = "".join(f'    <ExternalFile XmlPath="{p}" OutPath="out"/>\n' for p in sorted(self.external_xml))
        symbol_map = '    <SymbolMap File="symbols.txt"/>\n' if self.symbols else ""
        return f'<Root>\n{symbol_map}    <ExternalXMLFolder Path="ext"/>\n{entries}</Root>\n'

    def write(self, folder, order="z64"):
        """Writes rom, lists/<list file>, cfg.xml, ext/ and xml/ into the folder."""
        def put(rel, content):
            path = os.path.join(folder, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(content.encode() if isinstance(content, str) else content)

        put("rom", self.rom_image(order))
        put(os.path.join("lists", self.list_name()), "".join(f.name + "\n" for f in self.files))
        put("cfg.xml", self.config_xml())
        if self.symbols:
            # "address name" per line.
            put("symbols.txt", "".join(f"{address:08X} {name}\n" for address, name in self.symbols.items()))
        for rel, text in self.external_xml.items():
            put(os.path.join("ext", rel), text)
        for rel, text in self.xml.items():
            put(os.path.join("xml", rel), text)


def file_block(name, game, segment, children, out_name=None):
    """One File element with its children, indented for a Root."""
    out = f' OutName="{out_name}"' if out_name else ""
    body = "".join(f"        {c}\n" for c in children)
    return f'    <File Name="{name}"{out} Game="{game}" Segment="{segment}">\n{body}    </File>\n'


def file_element(name, game, segment, children, out_name=None):
    """A whole description holding one File element."""
    return f"<Root>\n{file_block(name, game, segment, children, out_name)}</Root>\n"


# Resource groups.

def add_common(sample):
    """A shared file named by the configuration: parsed before every input
    file and never extracted itself."""
    sample.add_file("gameplay_keep", pattern_bytes(7, 0x100), compressed=True)
    sample.add_xml("gameplay_keep.xml",
                   file_element("gameplay_keep", "VQ", 4, ['<Blob Name="gKeepBlob" Offset="0x0" Size="10"/>']),
                   external=True)
    # A table entry for a file the ROM does not hold; no description uses it.
    sample.add_file("object_missing", b"\x00" * 0x40, present=False)


def blob_resource(sample, rom_file, name, offset, size, paths, header):
    body = struct.pack("<I", size) + sample.file_data(rom_file)[offset:offset + size]
    sample.expect(Resource(name, b"QBLB", body, paths, header))
    return f'<Blob Name="{name}" Offset="0x{offset:X}" Size="{size:X}"/>'


def add_blobs(sample):
    """Blobs in compressed and stored files, in object, scene and room files."""
    sample.add_file("object_box", pattern_bytes(1, 0x300), compressed=True)
    sample.add_file("object_tree", pattern_bytes(2, 0x80))
    sample.add_file("ydan_scene", pattern_bytes(3, 0x120), compressed=True)
    sample.add_file("spot00_room_0", pattern_bytes(4, 0x60))

    box = "objects/object_box/object_box.h"
    sample.add_xml("objects/object_box.xml", file_element("object_box", "VQ", 6, [
        blob_resource(sample, "object_box", "gBoxBlob", 0x0, 0x20,
                      {"vq": "objects/object_box/gBoxBlob", "kav": "objects/object_box/gBoxBlob"}, box),
        blob_resource(sample, "object_box", "gBoxLidBlob", 0x40, 0x31,
                      {"vq": "objects/object_box/gBoxLidBlob", "kav": "objects/object_box/gBoxLidBlob"}, box),
        # Upper case sorts before lower case in the archive.
        blob_resource(sample, "object_box", "ZBoxTailBlob", 0x2F0, 0x10,
                      {"vq": "objects/object_box/ZBoxTailBlob", "kav": "objects/object_box/ZBoxTailBlob"}, box),
    ]))
    sample.add_xml("objects/object_tree.xml", file_element("object_tree", "VQ", 6, [
        blob_resource(sample, "object_tree", "gTreeBlob", 0x10, 0x0,
                      {"vq": "objects/object_tree/gTreeBlob", "kav": "objects/object_tree/gTreeBlob"},
                      "objects/object_tree/object_tree.h"),
        blob_resource(sample, "object_tree", "gTreeLeafBlob", 0x7F, 0x1,
                      {"vq": "objects/object_tree/gTreeLeafBlob", "kav": "objects/object_tree/gTreeLeafBlob"},
                      "objects/object_tree/object_tree.h"),
    ]))
    # Dungeon scenes sort by edition in both builds.
    sample.add_xml("scenes/dungeons/ydan.xml", file_element("ydan_scene", "VQ", 2, [
        blob_resource(sample, "ydan_scene", "gYdanBlob", 0x100, 0x20,
                      {"vq": "scenes/nonyk/ydan_scene/gYdanBlob", "kav": "scenes/nonyk/ydan_scene/gYdanBlob"},
                      "scenes/dungeons/ydan/ydan_scene.h"),
    ]))
    # Other scenes are shared in the title-A build; a title-B room's folder is
    # its name before "_room".
    sample.add_xml("scenes/overworld/spot00.xml", file_element("spot00_room_0", "VQ", 3, [
        blob_resource(sample, "spot00_room_0", "gSpot00RoomBlob", 0x8, 0x18,
                      {"vq": "scenes/nonyk/spot00/gSpot00RoomBlob", "kav": "scenes/shared/spot00/gSpot00RoomBlob"},
                      "scenes/overworld/spot00/spot00_room_0.h"),
    ]))


# Texture formats: XML word -> (value written in QTEX, bits per pixel).
TEXTURE_FORMATS = {
    "rgba32": (1, 32), "rgba16": (2, 16), "ci4": (3, 4), "ci8": (4, 8), "i4": (5, 4),
    "i8": (6, 8), "ia4": (7, 4), "ia8": (8, 8), "ia16": (9, 16),
}


def texture_resource(sample, rom_file, name, offset, fmt, width, height, paths, header, extra=""):
    """A texture element and its QTEX entry: format, width, height, size,
    then exactly that many bytes of the ROM file."""
    value, bits = TEXTURE_FORMATS[fmt]
    size = width * height * bits // 8
    body = struct.pack("<4I", value, width, height, size) + sample.file_data(rom_file)[offset:offset + size]
    sample.expect(Resource(name, b"QTEX", body, paths, header))
    return (f'<Texture Name="{name}" Offset="0x{offset:X}" Format="{fmt}" '
            f'Width="{width}" Height="{height}"{extra}/>')


def jpeg_bytes(length):
    """A JPEG of the layout the game wants (SOI, 16-byte APP0 "JFIF" 1.01,
    then a quantisation table marker), filled up to its end-of-image marker."""
    head = b"\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xDB"
    fill = bytes((i * 7) & 0x7F for i in range(length - len(head) - 2))
    return head + fill + b"\xFF\xD9"


def add_textures(sample):
    """A texture of every format, two colour-indexed ones whose palettes are
    found through "TlutOffset" only (the extractor names and exports them),
    and a background whose file ends before the screen buffer does."""
    data = bytearray(pattern_bytes(11, 0x600))
    sample.add_file("object_tex", data)
    paths = lambda n: {"vq": f"objects/object_tex/{n}", "kav": f"objects/object_tex/{n}"}
    header = "objects/object_tex/object_tex.h"
    layout = [
        ("gTexRgba32", 0x000, "rgba32", 4, 2, ""),
        ("gTexRgba16", 0x020, "rgba16", 4, 4, ""),
        ("gTexCi4", 0x040, "ci4", 4, 4, ' TlutOffset="0x300"'),
        ("gTexCi8", 0x048, "ci8", 4, 4, ' TlutOffset="0x400"'),
        ("gTexI4", 0x058, "i4", 8, 2, ""),
        ("gTexI8", 0x060, "i8", 4, 4, ""),
        ("gTexIa4", 0x070, "ia4", 8, 2, ""),
        ("gTexIa8", 0x078, "ia8", 4, 2, ""),
        ("gTexIa16", 0x080, "ia16", 4, 2, ""),
        ("gTexI8Odd", 0x094, "i8", 4, 1, ""),  # not on an 8-byte boundary
    ]
    children = [texture_resource(sample, "object_tex", n, o, f, w, h, paths(n), header, x)
                for n, o, f, w, h, x in layout]
    # The palettes no element names: 4 x 4 for ci4, 16 x 16 for ci8.
    for offset, side in ((0x300, 4), (0x400, 16)):
        name = f"object_texTLUT_{offset:06X}"
        texture_resource(sample, "object_tex", name, offset, "rgba16", side, side, paths(name), header)
    sample.add_xml("objects/object_tex.xml", file_element("object_tex", "VQ", 6, children))

    bg = bytearray(pattern_bytes(12, 0x400))
    bg[0x10:0x10 + 0x80] = jpeg_bytes(0x80)
    sample.add_file("object_bg", bg)
    screen = 320 * 240 * 2
    body = struct.pack("<I", screen) + bytes(bg[0x10:]) + bytes(screen - (len(bg) - 0x10))
    sample.expect(Resource("gBgPicture", b"QBGI", body,
                           {"vq": "objects/object_bg/gBgPicture", "kav": "objects/object_bg/gBgPicture"},
                           "objects/object_bg/object_bg.h"))
    sample.add_xml("objects/object_bg.xml", file_element("object_bg", "VQ", 6, [
        '<Background Name="gBgPicture" Offset="0x10"/>',
    ]))


def data_paths(name):
    return {"vq": f"objects/object_data/{name}", "kav": f"objects/object_data/{name}"}


DATA_HEADER = "objects/object_data/object_data.h"

# Resource type values written as the element type of array files.
TYPE_SCALAR, TYPE_VECTOR, TYPE_VTX, TYPE_POINTER = 16, 24, 25, 29

# Scalar type word -> (value written in array records, struct format of the
# value written, or None when no value is written).
SCALAR_TYPES = {
    "s8": (1, "b"), "u8": (2, "B"), "x8": (3, "B"), "s16": (4, "h"), "u16": (5, "H"), "x16": (6, "H"),
    "s32": (7, "i"), "u32": (8, "I"), "x32": (9, "I"), "s64": (10, "q"), "u64": (11, "Q"),
    "x64": (12, "Q"), "f32": (13, None), "f64": (14, None),
}
# Bytes of one value in the ROM data, by struct format of the read.
SCALAR_READ = {"s8": "b", "u8": "B", "x8": "B", "s16": "h", "u16": "H", "x16": "H", "s32": "i",
               "u32": "I", "x32": "I", "s64": "q", "u64": "Q", "x64": "Q", "f32": "f", "f64": "d"}


def vtx_record(data, offset):
    """Six 16-bit fields and four colour bytes, turned little-endian."""
    return struct.pack("<6H4B", *struct.unpack_from(">6H4B", data, offset))


def scalar_record(word, value):
    code, fmt = SCALAR_TYPES[word]
    return struct.pack("<I", code) + (struct.pack("<" + fmt, value) if fmt else b"")


def data_file_bytes():
    """The ROM file of the data resources, laid out by offset."""
    data = bytearray(0x110)
    struct.pack_into(">3hH2h4B", data, 0x000, -100, 10, 0, 0x1234, 1024, 512, 255, 128, 0, 255)
    struct.pack_into(">3hH2h4B", data, 0x020, 7, -8, 9, 0xFFFF, -1, 0x7FFF, 1, 2, 3, 4)
    struct.pack_into(">16i", data, 0x040, 65536, 0, 0, 0, 0, 65536, 0, 0, 0, 0, 65536, 0,
                     -5, 7, 0x7FFFFFFF, -0x80000000)
    struct.pack_into(">6h", data, 0x080, 1, -2, 3, 30000, -30000, 0x7FFF)
    struct.pack_into(">6f", data, 0x08C, 1.5, -2.0, 0.25, 3.0, 4.0, -5.5)
    struct.pack_into(">3B", data, 0x0A4, 0xFF, 0x00, 0x7F)
    struct.pack_into(">2h", data, 0x0A8, -2, 0x1234)
    struct.pack_into(">I", data, 0x0AC, 0xCAFEF00D)
    struct.pack_into(">2Q", data, 0x0B0, 0x0123456789ABCDEF, 0xFEDCBA9876543210)
    struct.pack_into(">2f", data, 0x0C0, 1.0, -1.0)
    struct.pack_into(">2I", data, 0x0C8, 0, 0x06000040)
    struct.pack_into(">H", data, 0x0D0, 0xBEEF)
    struct.pack_into(">3i", data, 0x0D4, -1, 2, -3)
    data[0x0E0:0x0EC] = b'Say "hi"\\\n\x01\x00'
    return bytes(data)


def scalar_array(sample, data, name, offset, word, count):
    fmt = ">" + SCALAR_READ[word] * count
    values = struct.unpack_from(fmt, data, offset)
    body = struct.pack("<II", TYPE_SCALAR, count) + b"".join(scalar_record(word, v) for v in values)
    sample.expect(Resource(name, b"QARR", body, data_paths(name), DATA_HEADER))
    return f'<Array Name="{name}" Offset="0x{offset:X}" Count="{count}"><Scalar Type="{word}"/></Array>'


def add_data(sample):
    """A vertex, a matrix and arrays of every element kind, each with its own
    archive file; the matrix and the arrays also get an archive path define."""
    data = data_file_bytes()
    sample.add_file("object_data", data, compressed=True)
    expect = lambda name, code, body: sample.expect(Resource(name, code, body, data_paths(name), DATA_HEADER))

    expect("gDataVtx", b"QVTX", struct.pack("<I", 1) + vtx_record(data, 0x000))
    expect("gDataVtxList", b"QARR", struct.pack("<II", TYPE_VTX, 1) + vtx_record(data, 0x020))
    expect("gDataMtx", b"QMTX", struct.pack("<16I", *struct.unpack_from(">16I", data, 0x040)))
    vec3s = struct.unpack_from(">6H", data, 0x080)
    expect("gDataVec3s", b"QARR", struct.pack("<II", TYPE_VECTOR, 2)
           + struct.pack("<II3H", 4, 3, *vec3s[:3]) + struct.pack("<II3H", 4, 3, *vec3s[3:]))
    # Floating-point components write their type and count but no values.
    expect("gDataVec3f", b"QARR", struct.pack("<II", TYPE_VECTOR, 2) + struct.pack("<II", 13, 3) * 2)
    # Pointers have no element record: the element type and count only.
    expect("gDataPointers", b"QARR", struct.pack("<II", TYPE_POINTER, 2))

    children = [
        '<Vtx Name="gDataVtx" Offset="0x0"/>',
        '<Array Name="gDataVtxList" Offset="0x20" Count="1"><Vtx/></Array>',
        '<Mtx Name="gDataMtx" Offset="0x40"/>',
        '<Array Name="gDataVec3s" Offset="0x80" Count="2"><Vector Type="s16" Dimensions="3"/></Array>',
        '<Array Name="gDataVec3f" Offset="0x8C" Count="2"><Vector Type="f32" Dimensions="3"/></Array>',
        scalar_array(sample, data, "gDataBytes", 0xA4, "x8", 3),
        scalar_array(sample, data, "gDataShorts", 0xA8, "s16", 2),
        scalar_array(sample, data, "gDataWords", 0xAC, "u32", 1),
        scalar_array(sample, data, "gDataLongs", 0xB0, "x64", 2),
        scalar_array(sample, data, "gDataFloats", 0xC0, "f32", 2),
        '<Array Name="gDataPointers" Offset="0xC8" Count="2"><Pointer Type="Gfx"/></Array>',
    ]
    sample.add_xml("objects/object_data.xml", file_element("object_data", "VQ", 6, children))


# Header lines of the resources add_data_plain adds, as the C header holds them.
DATA_PLAIN_HEADER_LINES = [
    '#define gDataString_macro "Say \\"hi\\"\\\\\\012\\001"',
    "extern Gfx gDataSymbol[4];",
    "extern u32 gDataExtern;",
]


def add_data_plain(sample):
    """A scalar, a vector and a string, which no exporter writes: the archive
    holds them as empty entries (type_code None). Two symbols, which are no
    resources of the file and reach only the header. Requires add_data; kept
    out of GROUPS since it adds entries without a resource header."""
    for name in ("gDataScalar", "gDataVector", "gDataString"):
        sample.expect(Resource(name, None, b"", data_paths(name), DATA_HEADER))
    text = sample.xml["objects/object_data.xml"]
    extra = "".join(f"        {c}\n" for c in [
        '<Scalar Name="gDataScalar" Offset="0xD0" Type="u16"/>',
        '<Vector Name="gDataVector" Offset="0xD4" Type="s32" Dimensions="3"/>',
        '<String Name="gDataString" Offset="0xE0"/>',
        '<Symbol Name="gDataSymbol" Offset="0xF0" Type="Gfx" TypeSize="8" Count="4"/>',
        '<Symbol Name="gDataExtern" Offset="0x100" Type="u32" TypeSize="4"/>',
    ])
    sample.add_xml("objects/object_data.xml", text.replace("    </File>", extra + "    </File>"))


def add_audio(sample, audio=None):
    """The four audio files (tables in "code", soundfonts, sample data,
    sequences) and their <Audio> element in a file whose archive folder is
    "audio": the resource's own file is its header alone, and every sample,
    soundfont and sequence has a file of its own, all of version 2."""
    audio = audio or audiogen.build_audio()
    for name, data in audio.files.items():
        sample.add_file(name, data)
    paths = lambda rel: {"vq": f"audio/{rel}", "kav": f"audio/{rel}"}
    header = "audio/audio.h"
    expect = lambda name, code, body, rel: sample.expect(Resource(name, code, body, paths(rel), header, version=2))
    expect("gAudio", b"QAUD", b"", "gAudio")
    for s in audio.samples.values():
        expect(s.name, b"QSMP", audiogen.encode_sample(s), f"samples/{s.name}_META")
    for f in audio.fonts:
        expect(f.name, b"QSFT", audiogen.encode_font(f), f"fonts/{f.name}")
    for q in audio.sequences:
        expect(q.name, b"QSEQ", audiogen.encode_sequence(q), f"sequences/{q.name}")
    sample.add_xml("audio.xml", file_element("code", "VQ", 1, [audio.element()], out_name="audio"))
    return audio


def add_text(sample):
    """A title-A message table: its entries appended to "code", its texts in
    a file of their own, as textgen lays them out; QTXT in both builds."""
    table = textgen.title_a_8bit_table()
    base = sample.extend_file("code", table.code_chunk(), compressed=True)
    sample.add_file(table.file_name, table.data)
    name = "gKavMessages"
    folder = f"text/{table.file_name}"
    sample.expect(Resource(name, b"QTXT", textgen.encode_qtxt(table.records()),
                           {"vq": f"{folder}/{name}", "kav": f"{folder}/{name}"},
                           f"{folder}/{table.file_name}.h"))
    sample.add_xml(f"text/{table.file_name}.xml",
                   file_element(table.file_name, "KAV", textgen.SEGMENT, [table.element(name, base)]))


def add_animations(sample):
    """One animation of each kind and the player's frame data in one object
    file: QANM files (with archive path defines) and a QPAM file."""
    anim = animgen.AnimFile()
    sample.add_file(anim.NAME, anim.data, compressed=True)
    folder = f"objects/{anim.NAME}"
    for name, (code, body) in anim.bodies().items():
        sample.expect(Resource(name, code, body, {"vq": f"{folder}/{name}", "kav": f"{folder}/{name}"},
                               f"{folder}/{anim.NAME}.h"))
    sample.add_xml(f"objects/{anim.NAME}.xml", file_element(anim.NAME, "VQ", animgen.SEGMENT, anim.elements()))


def add_keyframes(sample):
    """Title-B keyframe skeletons and animations, which only the title-B build
    writes (the title-A build holds them as empty entries), so their expected
    type codes are those of the title-B build. Kept out of GROUPS since the
    two builds' archives differ."""
    kf = animgen.KeyFrameFile()
    sample.add_file(kf.NAME, kf.data)
    for name, (code, body) in kf.bodies().items():
        sample.expect(Resource(name, code, body, {"vq": f"{kf.FOLDER}/{name}", "kav": f"{kf.FOLDER}/{name}"},
                               f"{kf.FOLDER}/{kf.NAME}.h"))
    sample.add_xml(f"objects/{kf.NAME}.xml", file_element(kf.NAME, "VQ", animgen.SEGMENT, kf.elements()))


def add_texture_animations(sample):
    """A title-B scene file with an animated-material list of every entry
    kind and the texture it cycles (texanimgen). Only the title-B build
    writes the list (the title-A build holds it as an empty entry), so its
    expected type code is that of the title-B build; kept out of GROUPS since
    the two builds' archives differ."""
    texanimgen.add_to(sample)

def archive_path_crc64(path):
    """CRC-64 of an archive path, bit by bit: polynomial 0x42F0E1EBA9EA3693,
    most significant bit first, all-ones start, no final XOR."""
    crc = 0xFFFFFFFFFFFFFFFF
    for byte in path.encode():
        crc ^= byte << 56
        for _ in range(8):
            crc = ((crc << 1) ^ 0x42F0E1EBA9EA3693 if crc >> 63 else crc << 1) & 0xFFFFFFFFFFFFFFFF
    return crc


def dlist_words(*pairs):
    """Display-list words (hi, lo) as a QDLT body writes them, little-endian."""
    return b"".join(struct.pack("<II", hi, lo) for hi, lo in pairs)


def dlist_body(own_path, *pairs):
    """A QDLT body: the 4 and its padding, the reference marker, the hash of
    the list's own path, then the rewritten words."""
    crc = archive_path_crc64(own_path)
    return bytes([4]) + b"\xFF" * 7 + dlist_words((0x33000000, 0xBEEFBEEF), (crc >> 32, crc & 0xFFFFFFFF), *pairs)


def hash_words(path):
    crc = archive_path_crc64(path)
    return (crc >> 32, crc & 0xFFFFFFFF)


# The display-list object: four vertices, an 8x8 rgba16 texture, a called
# list and the list that loads and draws them, stored big-endian as the ROM
# holds them.
DLIST_VERTICES = [(-10, 20, -30, 0x55AA, 0, 256, 255, 0, 16, 255), (10, 20, -30, 0, 256, 256, 0, 255, 32, 128),
                  (10, -20, 30, 1, 256, 0, 1, 2, 3, 4), (-32768, 32767, 0, 0, -512, 0, 9, 8, 7, 6)]
DLIST_SUB = [(0xE7000000, 0), (0xDF000000, 0)]
DLIST_MAIN = [
    (0xFD100000, 0x06000040), (0xF5100000, 0x07000000), (0xE6000000, 0), (0xF3000000, 0x0703F400),
    (0xE7000000, 0), (0xF5100400, 0), (0xF2000000, 0x0001C01C),  # load the 8x8 rgba16 texture at 0x40
    (0x01004008, 0x06000000),  # four vertices from 0
    (0x06000204, 0x00000406),  # two triangles
    (0xDE000000, 0x060000C0),  # call the sub-list
    (0xDF000000, 0),
]


def dlist_file_bytes():
    data = bytearray(0xD0)
    for i, v in enumerate(DLIST_VERTICES):
        struct.pack_into(">3hH2h4B", data, 16 * i, *v)
    data[0x40:0xC0] = pattern_bytes(11, 0x80)
    data[0xC0:0xD0] = b"".join(struct.pack(">II", *w) for w in DLIST_SUB)
    return bytes(data) + b"".join(struct.pack(">II", *w) for w in DLIST_MAIN)


def add_dlist(sample):
    """A display list that loads a texture and a vertex array and calls a
    second list. The lists are QDLT files whose pointers became path hashes;
    the texture the load makes is a resource of the file; the vertex array is
    a QARR file of its own, written by the list's exporter, with no header
    line (header None)."""
    data = dlist_file_bytes()
    sample.add_file("object_dlist", data)
    folder = "objects/object_dlist"
    header = f"{folder}/object_dlist.h"
    path = lambda name: f"{folder}/{name}"
    paths = lambda name: {"vq": path(name), "kav": path(name)}
    tex, vtx, sub, main = "object_dlistTex_000040", "object_dlistVtx_000000", "gDlSubDL", "gDlMainDL"

    sample.expect(Resource(sub, b"QDLT", dlist_body(path(sub), *DLIST_SUB), paths(sub), header))
    sample.expect(Resource(main, b"QDLT", dlist_body(
        path(main),
        (0x20100000, 0), hash_words(path(tex)),
        (0xF5100000, 0x07000000), (0xE6000000, 0), (0xF3000000, 0x0703F400), (0xE7000000, 0),
        (0xF5100400, 0), (0xF2000000, 0x0001C01C),
        (0x32004008, 0), hash_words(path(vtx)),
        (0x06000204, 0x00000406),
        (0x31000000, 0), hash_words(path(sub)),
        (0xDF000000, 0)), paths(main), header))
    sample.expect(Resource(tex, b"QTEX", struct.pack("<4I", 2, 8, 8, 128) + data[0x40:0xC0], paths(tex), header))
    # The flags word is not part of the vertex text, so it comes back as 0.
    records = b"".join(struct.pack("<3hH2h4B", *v[:3], 0, *v[4:]) for v in DLIST_VERTICES)
    sample.expect(Resource(vtx, b"QARR", struct.pack("<II", TYPE_VTX, 4) + records, paths(vtx), None))
    sample.add_xml("objects/object_dlist.xml", file_element("object_dlist", "VQ", 6, [
        f'<DList Name="{main}" Offset="0xD0"/>',
        f'<DList Name="{sub}" Offset="0xC0"/>',
    ]))



def room_command(cid, param_byte, word):
    """One 8-byte scene or room command."""
    return struct.pack(">BBxxI", cid, param_byte, word)


def scene_file_bytes():
    """A title-B scene whose command list points at every list the scene
    commands read, each list ending where the next declared one starts."""
    data = bytearray(0x130)
    cmds = [
        room_command(0x15, 2, 0x00000413),  # sound settings
        room_command(0x04, 1, 0x02000080),  # room list
        room_command(0x1C, 0, 0x02000090),  # minimap list (after the room list)
        room_command(0x06, 0, 0x020000B0),  # entrance list, measured
        room_command(0x13, 0, 0x020000B8),  # exit list, measured
        room_command(0x0E, 1, 0x020000C0),  # transition actors
        room_command(0x0F, 1, 0x020000D0),  # light settings
        room_command(0x18, 0, 0x020000E8),  # alternate headers, measured
        room_command(0x00, 1, 0x020000F0),  # start positions
        room_command(0x07, 2, 0x00000003),  # special objects
        room_command(0x11, 1, 0x04050200),  # skybox settings
        room_command(0x16, 0, 0x00000007),  # echo
        room_command(0x02, 1, 0x02000110),  # cutscene cameras
        room_command(0x2A, 5, 0x02000010),  # no class
        room_command(0x03, 0, 0x02000000 | collisiongen.SCENE_OFFSET),  # collision header
        room_command(0x14, 0, 0),
    ]
    data[0:len(cmds) * 8] = b"".join(cmds)
    struct.pack_into(">II", data, 0x80, 0x01000000, 0x01000400)
    struct.pack_into(">IH", data, 0x90, 0x020000A0, 5)
    struct.pack_into(">5H", data, 0xA0, 1, 2, 3, 4, 0xFFFF)
    data[0xB0:0xB8] = bytes([0, 1, 1, 0, 2, 0, 3, 1])
    struct.pack_into(">4H", data, 0xB8, 3, 0x7FFA, 0x7FFB, 0x100)
    struct.pack_into(">4BHhhhhH", data, 0xC0, 1, 2, 3, 4, 0x1009, -5, 6, -7, 8, 0x8001)
    data[0xD0:0xE2] = bytes(range(0x10, 0x22))
    struct.pack_into(">HH", data, 0xE2, 0x03E8, 0x2710)
    struct.pack_into(">II", data, 0xE8, 0x02000100, 0)
    struct.pack_into(">Hhhh4H", data, 0xF0, 0x2005, 100, -200, 300, 0x1234, 0, 0x7F, 0x0ABC)
    data[0x100:0x110] = room_command(0x10, 0, 0x0C1E0300) + room_command(0x14, 0, 0)
    struct.pack_into(">hhI", data, 0x110, 1, 2, 0x02000118)
    struct.pack_into(">6h", data, 0x118, 1, -2, 3, 400, 500, -600)
    return bytes(data) + collisiongen.scene_collision_bytes()


def room_file_bytes():
    """A title-B room with fixed-field commands and short lists."""
    data = bytearray(0x80)
    cmds = [
        room_command(0x08, 0, 0x00001D07),  # room behaviour
        room_command(0x05, 0, 0x01020304),  # wind
        room_command(0x0B, 2, 0x03000040),  # objects
        room_command(0x0C, 1, 0x03000048),  # lights
        room_command(0x1E, 1, 0x03000058),  # minimap chests
        room_command(0x1B, 1, 0x03000068),  # actor cutscenes
        room_command(0x1D, 0xFF, 0x12345678),  # unused, printed as raw bytes
        room_command(0x14, 0, 0),
    ]
    data[0:len(cmds) * 8] = b"".join(cmds)
    struct.pack_into(">HH", data, 0x40, 1, 0x1F)
    struct.pack_into(">BxhhhBBBBh", data, 0x48, 1, -10, 20, -30, 0x40, 0x50, 0x60, 0x70, -1)
    struct.pack_into(">5H", data, 0x58, 9, 8, 7, 6, 5)
    struct.pack_into(">5hBBhBB", data, 0x68, -1, 2, -3, 4, -5, 6, 7, -8, 9, 10)
    return bytes(data)


# A second room of the scene: its shape command points at a cullable shape
# of two entries, each naming one of the room's two display lists.
ROOM1_LISTS = {0x50: [(0xE7000000, 0), (0xDF000000, 0)],
               0x60: [(0xE7000000, 0), (0xE7000000, 0), (0xDF000000, 0)]}


class DListResource(Resource):
    """A display list a room makes: its body hashes its own archive path, so
    the body follows the build (and any test that moves the entries)."""

    def __init__(self, name, words, paths, header):
        self.words = words
        super().__init__(name, b"QDLT", b"", paths, header)

    def body_for(self, build):
        return dlist_body(self.paths[build], *self.words)

    body = property(lambda self: self.body_for("vq"), lambda self, value: None)


def room1_file_bytes():
    data = bytearray(0x78)
    data[0:16] = room_command(0x0A, 0, 0x03000010) + room_command(0x14, 0, 0)
    struct.pack_into(">BBxxII", data, 0x10, 2, 2, 0x03000020, 0x03000040)
    struct.pack_into(">4hII", data, 0x20, -100, 200, -300, 400, 0x03000050, 0)
    struct.pack_into(">4hII", data, 0x30, 1, 2, 3, -1, 0, 0x03000060)
    struct.pack_into(">I", data, 0x40, 0x01000000)
    for offset, words in ROOM1_LISTS.items():
        data[offset:offset + 8 * len(words)] = b"".join(struct.pack(">II", *w) for w in words)
    return bytes(data)


def add_rooms(sample):
    """A title-B scene and its rooms. The scene, the rooms and the alternate
    header the scene lists become QROM files whose bodies roomexpgen works
    out."""
    sample.add_file("spot01_scene", scene_file_bytes())
    # The header the scene's collision command names is a resource of the scene.
    sample.expect(Resource(collisiongen.SCENE_NAME, b"QCOL", collisiongen.scene_body(),
                           {"vq": f"scenes/nonyk/spot01_scene/{collisiongen.SCENE_NAME}",
                            "kav": f"scenes/shared/spot01_scene/{collisiongen.SCENE_NAME}"},
                           "scenes/overworld/spot01/spot01_scene.h"))
    sample.add_file("spot01_room_0", room_file_bytes())
    sample.add_file("spot01_room_1", room1_file_bytes())
    scene_header = "scenes/overworld/spot01/spot01_scene.h"
    room_header = "scenes/overworld/spot01/spot01_room_0.h"
    room1_header = "scenes/overworld/spot01/spot01_room_1.h"
    for name, header in (("gSpot01Scene", scene_header), ("spot01_sceneSet_000100", scene_header),
                         ("gSpot01Room0", room_header), ("gSpot01Room1", room1_header)):
        folder = "spot01_scene" if header == scene_header else "spot01"
        sample.expect(Resource(name, None, b"", {"vq": f"scenes/nonyk/{folder}/{name}",
                                                  "kav": f"scenes/shared/{folder}/{name}"}, header))
    # The shape's display lists are named after the room and exported as lists.
    for offset, words in ROOM1_LISTS.items():
        name = f"gSpot01Room1DL_{offset:06X}"
        paths = {"vq": f"scenes/nonyk/spot01/{name}", "kav": f"scenes/shared/spot01/{name}"}
        sample.expect(DListResource(name, words, paths, room1_header))
    sample.add_xml("scenes/overworld/spot01.xml",
                   '<Root>\n'
                   '    <File Name="spot01_scene" Game="VQ" Segment="2">\n'
                   '        <Scene Name="gSpot01Scene" Offset="0x0"/>\n'
                   '    </File>\n'
                   '    <File Name="spot01_room_0" Game="VQ" Segment="3">\n'
                   '        <Room Name="gSpot01Room0" Offset="0x0"/>\n'
                   '    </File>\n'
                   '    <File Name="spot01_room_1" Game="VQ" Segment="3">\n'
                   '        <Room Name="gSpot01Room1" Offset="0x0"/>\n'
                   '    </File>\n'
                   '</Root>\n')
    roomexpgen.expect_room_files(sample)

def add_skeletons(sample):
    """A skeleton with the limb table it makes, two standard limbs, a legacy
    limb with the child limb it makes, and a skin limb with its skin data;
    skelgen holds their bytes and the archive bodies. The limbs point at no
    display list."""
    sample.add_file(skelgen.NAME, skelgen.file_bytes())
    for name, (code, body) in skelgen.expected_entries().items():
        sample.expect(Resource(name, code, body, {"vq": skelgen.path(name), "kav": skelgen.path(name)},
                               skelgen.HEADER))
    sample.add_xml(f"objects/{skelgen.NAME}.xml",
                   file_element(skelgen.NAME, "VQ", skelgen.SEGMENT, skelgen.ELEMENTS))


def add_cutscenes(sample):
    """A title-A and a title-B cutscene, each with commands of every form its
    title writes; cutscenegen holds their bytes and QCVT bodies."""
    for name, game, rom_file, commands, title_a in (
            ("gKavCutscene", "KAV", "object_cs_kav", cutscenegen.sample_kav(), True),
            ("gVqCutscene", "VQ", "object_cs_vq", cutscenegen.sample_vq(), False)):
        raw, body = cutscenegen.cutscene(commands, 0x4B0, title_a=title_a)
        sample.add_file(rom_file, bytes(0x10) + raw)
        path = f"objects/{rom_file}/{name}"
        sample.expect(Resource(name, b"QCVT", body, {"vq": path, "kav": path}, f"objects/{rom_file}/{rom_file}.h"))
        sample.add_xml(f"objects/{rom_file}.xml",
                       file_element(rom_file, game, 6, [f'<Cutscene Name="{name}" Offset="0x10"/>']))


def add_paths(sample):
    """A title-A path list cut short by an entry without points and an actor
    list, and a title-B path list; pathgen holds their bytes and QPTH bodies.
    Actor lists have no exporter: theirs is an empty entry."""
    for file_name, game, data, elements in ((pathgen.KAV_FILE, "KAV", pathgen.kav_file_bytes(), pathgen.KAV_ELEMENTS),
                                            (pathgen.VQ_FILE, "VQ", pathgen.vq_file_bytes(), pathgen.VQ_ELEMENTS)):
        sample.add_file(file_name, data)
        sample.add_xml(f"objects/{file_name}.xml", file_element(file_name, game, pathgen.SEGMENT, elements))
    for file_name, name, code, body in ((pathgen.KAV_FILE, "gKavPaths", b"QPTH", pathgen.kav_body()),
                                        (pathgen.KAV_FILE, "gKavActors", None, b""),
                                        (pathgen.VQ_FILE, "gVqPaths", b"QPTH", pathgen.vq_body())):
        path = pathgen.object_path(file_name, name)
        sample.expect(Resource(name, code, body, {"vq": path, "kav": path}, pathgen.header(file_name)))


def add_collision(sample):
    """A collision header with every list and camera data walked to its end,
    and a polygon, a surface type and a water box standing alone, which no
    exporter writes (held as empty entries); collisiongen holds the bytes and
    the QCOL body."""
    sample.add_file("object_col", collisiongen.object_file_bytes())
    folder = "objects/object_col"
    for name, _, exported in collisiongen.OBJECT_ELEMENTS:
        code, body = (b"QCOL", collisiongen.object_body()) if exported else (None, b"")
        sample.expect(Resource(name, code, body, {"vq": f"{folder}/{name}", "kav": f"{folder}/{name}"},
                               f"{folder}/object_col.h"))
    sample.add_xml("objects/object_col.xml", file_element("object_col", "VQ", collisiongen.SEGMENT,
                                                         [e for _, e, _ in collisiongen.OBJECT_ELEMENTS]))


GROUPS = [add_common, add_blobs, add_textures, add_data, add_audio, add_text, add_animations, add_dlist, add_skeletons, add_cutscenes, add_rooms, add_paths, add_collision]


def make_sample(version=DEFAULT_VERSION):
    sample = Sample(version)
    for group in GROUPS:
        group(sample)
    return sample


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] not in ORDERS):
        print(f"usage: {argv[0]} FOLDER [{'|'.join(ORDERS)}]", file=sys.stderr)
        return 2
    make_sample().write(argv[1], argv[2] if len(argv) == 3 else "z64")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
