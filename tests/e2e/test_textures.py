"""Textures and backgrounds end to end: the texture build mode "btex" in all
nine formats against a packer written here from the format tables, the
background build mode "bren" and its JPEG checks, and `vorpex ed` writing
QTEX/QBGI entries (palettes included) for the sample's textures."""

import os
import struct
import subprocess
import unittest
import zipfile
import zlib

import samplegen
from vorpextest import VORPEX, resource_header, scratch_dir


def png(width, height, color_type, samples, bit_depth=8, palette=None):
    """A PNG straight from the file format: one channel value per sample,
    rows with filter byte 0, one IDAT chunk."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color_type]
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        row = samples[y * width * channels:(y + 1) * width * channels]
        raw += b"".join(struct.pack(">H", v) for v in row) if bit_depth == 16 else bytes(row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 0))
    if color_type == 3:
        out += chunk(b"PLTE", bytes(palette or [0] * 768))
    return out + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b"")


def pack(fmt, pixels):
    """The N64 bytes of a row-major list of (r, g, b, a) pixels, or of palette
    indices for ci4/ci8, rounded up to 8 bytes with zeros."""
    out = bytearray()
    nibbles = []
    for p in pixels:
        if fmt == "rgba32":
            out += bytes(p)
        elif fmt == "rgba16":
            r, g, b, a = p
            out += struct.pack(">H", (r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | (1 if a else 0))
        elif fmt == "ia16":
            out += bytes([p[0], p[3]])
        elif fmt == "ia8":
            out.append((p[0] >> 4) << 4 | p[3] >> 4)
        elif fmt == "i8":
            out.append(p[0])
        elif fmt == "ci8":
            out.append(p)
        elif fmt == "ci4":
            nibbles.append(p)
        elif fmt == "i4":
            nibbles.append(p[0] >> 4)
        elif fmt == "ia4":
            nibbles.append((p[0] >> 5) << 1 | (1 if p[3] else 0))
    for i in range(0, len(nibbles), 2):
        low = nibbles[i + 1] if i + 1 < len(nibbles) else 0
        out.append(nibbles[i] << 4 | low)
    return bytes(out) + bytes(-len(out) % 8)


# A 4 x 2 RGBA picture with alpha 0, partial and full.
RGBA_PIXELS = [(0xFF, 0x00, 0x80, 0xFF), (0x12, 0x34, 0x56, 0x00), (0xF0, 0x0F, 0x88, 0x80),
               (0x07, 0xF8, 0x3C, 0x01), (0x80, 0x80, 0x80, 0x7F), (0xFF, 0xFF, 0xFF, 0xFF),
               (0x00, 0x00, 0x00, 0x00), (0x9A, 0xBC, 0xDE, 0xC0)]
INDICES = [0, 1, 15, 7, 8, 14, 2, 9]


def jpeg(major=1, minor=1, length=100):
    head = b"\xFF\xD8\xFF\xE0\x00\x10JFIF\x00" + bytes([major, minor]) + b"\x00\x00\x01\x00\x01\x00\x00\xFF\xDB"
    return head + bytes(range(length - len(head) - 2)) + b"\xFF\xD9"


def background_text(data, screen_bytes=320 * 240 * 2):
    """The background body: the data padded to the screen buffer, as rows of
    eight big-endian words after four spaces."""
    data = data + bytes(max(0, screen_bytes - len(data)))
    text = "    "
    for i in range(len(data) // 8):
        text += "0x%016X, " % struct.unpack_from(">Q", data, i * 8)[0]
        if i % 8 == 7:
            text += "\n    "
    return text + "\n"


class TexturesTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self, both_builds=False)

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def run_vorpex(self, *args):
        return subprocess.run([VORPEX, *args], capture_output=True, text=True, cwd=self.dir, timeout=120)

    def btex(self, fmt, png_bytes, *extra, out="out.bin"):
        self.write("in.png", png_bytes)
        return self.run_vorpex("btex", "-tt", fmt, "-brt", "-i", "in.png", "-o", out, *extra)

    # Texture build mode.

    def test_btex_packs_every_format_as_the_format_tables_say(self):
        rgba = png(4, 2, 6, [c for p in RGBA_PIXELS for c in p])
        indexed = png(4, 2, 3, INDICES)
        for fmt in samplegen.TEXTURE_FORMATS:
            with self.subTest(fmt=fmt):
                source, pixels = (indexed, INDICES) if fmt.startswith("ci") else (rgba, RGBA_PIXELS)
                result = self.btex(fmt, source)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(self.read("out.bin"), pack(fmt, pixels))

    def test_btex_worked_cases(self):
        # i4 on 2 x 3: a raw size of 3 bytes, written as 8 with the last 5 zero.
        grey = [0xF0, 0x1F, 0x80, 0x00, 0x37, 0xFF]
        result = self.btex("i4", png(2, 3, 0, grey))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("out.bin"), bytes([0xF1, 0x80, 0x3F]) + bytes(5))

        # A picture without alpha is opaque wherever the format stores alpha.
        rgb = [c for p in RGBA_PIXELS for c in p[:3]]
        opaque = [p[:3] + (0xFF,) for p in RGBA_PIXELS]
        for fmt in ("rgba32", "rgba16", "ia4", "ia8", "ia16"):
            with self.subTest(fmt=fmt):
                self.assertEqual(self.btex(fmt, png(4, 2, 2, rgb)).returncode, 0)
                self.assertEqual(self.read("out.bin"), pack(fmt, opaque))

        # 16-bit channels keep their high byte; 4-bit palette indices one per pixel.
        wide = [(v << 8) | 0x5A for v in (c for p in RGBA_PIXELS for c in p)]
        self.assertEqual(self.btex("rgba32", png(4, 2, 6, wide, bit_depth=16)).returncode, 0)
        self.assertEqual(self.read("out.bin"), pack("rgba32", RGBA_PIXELS))
        packed4 = bytes((INDICES[i] << 4) | INDICES[i + 1] for i in range(0, 8, 2))
        self.assertEqual(self.btex("ci4", self._png_4bit_palette(4, 2, packed4)).returncode, 0)
        self.assertEqual(self.read("out.bin"), pack("ci4", INDICES))

        # Without "-brt" the body is empty and the file is still made.
        self.write("in.png", png(4, 2, 6, [c for p in RGBA_PIXELS for c in p]))
        result = self.run_vorpex("btex", "-tt", "rgba16", "-i", "in.png", "-o", "empty.bin")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("empty.bin"), b"")

    def _png_4bit_palette(self, width, height, packed_rows):
        """A 4-bit palette PNG from rows already packed two indices a byte."""
        row_bytes = (width + 1) // 2
        raw = b"".join(b"\x00" + packed_rows[y * row_bytes:(y + 1) * row_bytes] for y in range(height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0)) +
                chunk(b"PLTE", bytes(48)) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))

    def test_btex_failures_end_with_an_error(self):
        rgba = png(4, 2, 6, [c for p in RGBA_PIXELS for c in p])
        cases = [
            ("ci4 index 16", ("ci4", png(3, 2, 3, [0, 1, 2, 3, 4, 16])),
             "palette index 16 at pixel (2, 1) does not fit in the format 'ci4' [invalid-png]"),
            ("no format", (None, rgba), "Input PNG file has invalid format type [invalid-png]"),
            ("palette into colours", ("rgba16", png(4, 2, 3, INDICES)), "[invalid-png]"),
            ("colours into ci8", ("ci8", rgba), "[invalid-png]"),
            ("missing folder", ("rgba16", rgba, "-o", "no/such/folder/out.bin"), "could not write file"),
            ("full device", ("rgba16", rgba, "-o", "/dev/full"), "could not write file '/dev/full'"),
            ("missing input", ("rgba16", None), "could not open file 'missing.png' [invalid-png]"),
        ]
        for label, (fmt, data, *extra), text in cases:
            with self.subTest(label):
                args = ["btex", "-brt", "-i", "in.png" if data else "missing.png", "-o", "out.bin"]
                if data:
                    self.write("in.png", data)
                if fmt:
                    args += ["-tt", fmt]
                args += extra
                result = self.run_vorpex(*args)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(text, result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "no")))

    # Background build mode.

    def test_bren_writes_the_padded_words(self):
        data = jpeg()
        self.write("in.jpg", data)
        result = self.run_vorpex("bren", "-i", "in.jpg", "-o", "made/bg.c")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("made/bg.c").decode(), background_text(data))

    def test_bren_checks_and_screen_size(self):
        self.write("v102.jpg", jpeg(1, 2))
        result = self.run_vorpex("bren", "-i", "v102.jpg", "-o", "bg.c")
        self.assertEqual(result.returncode, 1)
        self.assertIn("wrong JFIF version '1.02' [-Winvalid-jpeg]", result.stderr)
        self.assertIn("The expected version is '1.01'.", result.stderr)

        result = self.run_vorpex("bren", "-i", "missing.jpg", "-o", "bg.c")
        self.assertEqual(result.returncode, 1)
        self.assertIn("could not open file 'missing.jpg'", result.stderr)

        # A configured 8 x 4 screen holds 64 bytes: a 100-byte JPEG is too big;
        # lowered to a warning, its whole words are written unpadded.
        self.write("cfg.xml", b'<Root><BGConfig ScreenWidth="8" ScreenHeight="4"/></Root>')
        self.write("in.jpg", jpeg())
        result = self.run_vorpex("bren", "-rconf", "cfg.xml", "-i", "in.jpg", "-o", "bg.c")
        self.assertEqual(result.returncode, 1)
        self.assertIn("the image is bigger than the screen buffer", result.stderr)
        self.assertIn("Image size: 100 bytes\n" + " " * 16 + "Screen buffer size: 64 bytes", result.stderr)
        result = self.run_vorpex("bren", "-rconf", "cfg.xml", "-Wno-error=invalid-jpeg", "-i", "in.jpg", "-o", "bg.c")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("bg.c").decode(), background_text(jpeg(), 64))

        for width, height in (("0", "240"), ("320", "-1"), ("8192", "8192")):
            with self.subTest(width=width, height=height):
                self.write("bad.xml", f'<Root><BGConfig ScreenWidth="{width}" ScreenHeight="{height}"/></Root>'.encode())
                result = self.run_vorpex("bren", "-rconf", "bad.xml", "-i", "in.jpg", "-o", "bg.c")
                self.assertEqual(result.returncode, 1)
                self.assertIn(f"Screen size {width} x {height}", result.stderr)

    # Extraction.

    def texture_sample(self):
        sample = samplegen.Sample()
        samplegen.add_textures(sample)
        return sample

    def extract(self, sample, *extra):
        sample.write(self.dir)
        return self.run_vorpex("ed", "-i", "xml", "-b", "rom", "-fl", "lists", "-rconf", "cfg.xml",
                               "-se", "BRX", "-o", "out", "-osf", "out", *extra)

    def test_ed_exports_textures_palettes_and_background(self):
        sample = self.texture_sample()
        result = self.extract(sample)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")) as archive:
            names = set(archive.namelist())
            for res in sample.resources:
                with self.subTest(res.name):
                    self.assertIn(res.paths["vq"], names)
                    self.assertEqual(archive.read(res.paths["vq"]), resource_header(res.type_code) + res.body)
        self.assertIn("objects/object_tex/object_texTLUT_000300", names)
        self.assertIn("objects/object_tex/object_texTLUT_000400", names)

    def test_texture_past_its_files_data_stops_the_run(self):
        sample = self.texture_sample()
        rel = "objects/object_tex.xml"
        sample.xml[rel] = sample.xml[rel].replace(
            "    </File>", '        <Texture Name="gTexLate" Offset="0x5F0" Format="rgba16" Width="4" Height="4"/>\n'
                           "    </File>")
        result = self.extract(sample)
        self.assertEqual(result.returncode, 1)
        self.assertIn("resource 'gTexLate' at offset 0x0005F0:", result.stderr)
        self.assertIn("Texture at 0x0005F0 requires 1552 bytes but only 1536 available (dimensions: 4x4). Skipping."
                      " [-Winvalid-attribute-value]", result.stderr)

        # Lowered to a warning, the texture is skipped but its export still
        # cannot read bytes the file does not have.
        result = self.extract(sample, "-Wno-error=invalid-attribute-value")
        self.assertEqual(result.returncode, 1)
        self.assertIn("texture data 0x0005F0 to 0x000610 lies past the end of the file (0x000600 bytes)"
                      " [invalid-extracted-data]", result.stderr)

        # Sizes past 64 bits once wrapped to a few bytes, passed the check and
        # overran the picture; they are as much too large as any other.
        for fmt, width, height in (("rgba16", 2147418113, 2147549185), ("rgba16", 2147483648, 2147483648),
                                   ("rgba32", 2147483648, 1073741824)):
            with self.subTest(fmt=fmt, width=width, height=height):
                sample = self.texture_sample()
                sample.xml[rel] = sample.xml[rel].replace(
                    "    </File>", f'        <Texture Name="gTexHuge" Offset="0x5F0" Format="{fmt}" Width="{width}"'
                                   f' Height="{height}"/>\n    </File>')
                result = self.extract(sample)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("resource 'gTexHuge' at offset 0x0005F0:", result.stderr)
                self.assertIn("Texture at 0x0005F0 requires 18446744073709551615 bytes but only 1536 available",
                              result.stderr)
                # Lowered to a warning, the export refuses the same size.
                result = self.extract(sample, "-Wno-error=invalid-attribute-value")
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("texture data 0x0005F0 to 0xFFFFFFFFFFFFFFFF lies past the end of the file"
                              " (0x000600 bytes) [invalid-extracted-data]", result.stderr)


if __name__ == "__main__":
    unittest.main()
