#!/usr/bin/env python3
"""A synthetic game about the size of a real one, for timing `vorpex ed` as a
whole: the bundled sample (tests/e2e/samplegen.py) with about 1,500 ROM files
beside it, most of them Yaz0-compressed, about 600 XML descriptions and about
20,000 resources, textures holding most of the bytes.

    bench/gamegen.py FOLDER

writes rom, lists/, cfg.xml, ext/ and xml/ into FOLDER, as samplegen does, and
leaves a stamp there: a later call with the same stamp reuses the folder.

File data is made together with its Yaz0 stream: random tokens (literal bytes
from a small palette, back-references of texture-like distances) are written
out and played back at once, so that no matcher has to search some 50 MB
of file data. Standard library only.
"""

import os
import random
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import samplegen  # noqa: E402

STAMP = "gamegen 1"

XML_PAIRS = 300  # descriptions holding two File elements
XML_SINGLES = 300  # descriptions holding one
PLAIN_FILES = 600  # files no description names, as code and overlays are
COMPRESSED_EVERY = 9  # one file in nine stays uncompressed
BLOBS_PER_FILE = 2

# (format, width, height): the textures of one described file.
TEXTURES = [
    ("rgba16", 32, 32), ("rgba16", 64, 32), ("rgba16", 16, 16), ("ci4", 32, 32), ("ci8", 32, 32),
    ("i4", 64, 64), ("i8", 32, 32), ("ia8", 32, 64), ("ia16", 16, 32), ("rgba32", 16, 16),
    ("rgba16", 32, 64), ("i8", 64, 32), ("ia4", 32, 32), ("i4", 16, 16), ("ia8", 16, 16), ("rgba16", 16, 32),
    ("ci4", 16, 16), ("i8", 16, 16), ("rgba16", 32, 16),
]
PALETTE = bytes(range(0, 256, 4))
DISTANCES = [1, 2, 4, 8, 16, 32, 64, 64, 128, 128, 256, 512]


def synth_file(rng, length, prefix=b""):
    """Data of the given length that starts with the prefix, and its Yaz0
    stream, made together."""
    data = bytearray()
    out = bytearray(b"Yaz0" + struct.pack(">I", length) + bytes(8))
    while len(data) < length:
        control_at = len(out)
        out.append(0)
        for bit in range(8):
            left = length - len(data)
            if left <= 0:
                break
            roll = rng.random()
            if len(data) < len(prefix) or len(data) < 16 or left < 3 or roll < 0.45:
                byte = prefix[len(data)] if len(data) < len(prefix) else PALETTE[rng.getrandbits(6)]
                out[control_at] |= 0x80 >> bit
                out.append(byte)
                data.append(byte)
                continue
            # A back-reference: mostly to a texture row or tile before.
            dist = rng.choice(DISTANCES) if roll < 0.85 else rng.randint(1, 0x1000)
            dist = min(dist, len(data))
            size = 3 + int(rng.expovariate(1 / 9)) if roll < 0.97 else rng.randint(18, 0x111)
            size = min(size, left, 0x111)
            d = dist - 1
            if size >= 0x12:
                out += bytes([d >> 8, d & 0xFF, size - 0x12])
            else:
                out += bytes([((size - 2) << 4) | (d >> 8), d & 0xFF])
            chunk = data[len(data) - dist:len(data) - dist + size]
            while len(chunk) < size:  # a reference that overlaps what it makes
                chunk += chunk[:size - len(chunk)]
            data += chunk
    return bytes(data), bytes(out)


def texture_size(fmt, width, height):
    return width * height * samplegen.TEXTURE_FORMATS[fmt][1] // 8


def described_file(rng, sample, index, compressed):
    """One object file: two display lists (which bring a texture and a
    vertex array of their own), then textures, then blobs; returns its File
    element."""
    name = f"object_game{index:04d}"
    prefix = f"gGame{index:04d}"
    head = samplegen.dlist_file_bytes()
    children = [f'<DList Name="{prefix}MainDL" Offset="0xD0"/>', f'<DList Name="{prefix}SubDL" Offset="0xC0"/>']
    offset = (len(head) + 0xFF) & ~0xFF
    for n, (fmt, width, height) in enumerate(TEXTURES):
        children.append(f'<Texture Name="{prefix}Tex{n}" Offset="0x{offset:X}" Format="{fmt}" '
                        f'Width="{width}" Height="{height}"/>')
        offset += (texture_size(fmt, width, height) + 15) & ~15
    for n in range(BLOBS_PER_FILE):
        size = 0x40 + rng.randint(0, 0x1C0)
        children.append(f'<Blob Name="{prefix}Blob{n}" Offset="0x{offset:X}" Size="{size:X}"/>')
        offset += (size + 15) & ~15
    data, yaz0 = synth_file(rng, offset, head)
    sample.files.append(samplegen.RomFile(name, data, compressed, True, yaz0))
    return samplegen.file_block(name, "VQ", 6, children)


def make_game():
    rng = random.Random(64)
    sample = samplegen.make_sample()
    index = 0
    for x in range(XML_PAIRS + XML_SINGLES):
        blocks = []
        for _ in range(2 if x < XML_PAIRS else 1):
            blocks.append(described_file(rng, sample, index, index % COMPRESSED_EVERY != 0))
            index += 1
        sample.add_xml(f"objects/game/object_game{x:04d}.xml", "<Root>\n" + "".join(blocks) + "</Root>\n")
    for n in range(PLAIN_FILES):
        data, yaz0 = synth_file(rng, 0x2000 + rng.randint(0, 0x10000))
        sample.files.append(samplegen.RomFile(f"ovl_game{n:04d}", data, index % COMPRESSED_EVERY != 0, True, yaz0))
        index += 1
    return sample


def write_game(folder):
    """Writes the game unless the folder holds it already; True when written."""
    stamp_path = os.path.join(folder, "gamegen.stamp")
    if os.path.exists(stamp_path):
        with open(stamp_path) as stamp:
            if stamp.read() == STAMP:
                return False
    make_game().write(folder)
    with open(stamp_path, "w") as stamp:
        stamp.write(STAMP)
    return True


def main(argv):
    if len(argv) != 2:
        print(f"usage: {argv[0]} FOLDER", file=sys.stderr)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    made = write_game(argv[1])
    print(("wrote " if made else "reused ") + argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
