"""The custom-assets archive ("--customBrxFile" with "--customAssetsPath") and
the packing mode "gbrx", end to end: PNG textures whose names carry a format
word become QTEX files, accessibility texts and other files are stored as
they are, the files below Extract/ are packed into the main archive, and
archives that cannot be made end the run without leaving a file behind."""

import os
import struct
import subprocess
import unittest
import zipfile
import zlib

import samplegen
from vorpextest import VORPEX, VORPEX_KAV, resource_header, scratch_dir

CUSTOM = ["--customBrxFile", "custom.bzx", "--customAssetsPath", "assets"]
NOTHING_TO_DO = "No Custom Assets path or brx file name provided, brx file already exists. Nothing to do.\n"


def png(width, height, color_type, samples, palette=None):
    """An 8-bit PNG from the file format: rows with filter byte 0, one IDAT."""
    channels = {0: 1, 3: 1, 6: 4}[color_type]
    row = width * channels
    raw = b"".join(b"\x00" + bytes(samples[y * row:(y + 1) * row]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0))
    if color_type == 3:
        out += chunk(b"PLTE", bytes(palette or [0] * 48))
    return out + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


# A 3 x 1 RGBA picture, a 4 x 1 palette-index one and the N64 bytes of each
# format worked out by hand from the format tables.
RGBA = [(0xFF, 0x00, 0x80, 0xFF), (0x12, 0x34, 0x56, 0x00), (0xF8, 0x08, 0x10, 0x80)]
RGBA_PNG = png(3, 1, 6, [c for p in RGBA for c in p])
INDEX_PNG = png(4, 1, 3, [1, 15, 7, 3])
# (format value, width, raw size, packed bytes rounded up to 8)
QTEX_BODIES = {
    "rgba32": (1, 3, 12, bytes(c for p in RGBA for c in p) + bytes(4)),
    # r5 g5 b5 a1: FF0080FF -> 11111 00000 10000 1, 123456 with alpha 0 ->
    # 00010 00110 01010 0, F80810 with alpha -> 11111 00001 00010 1.
    "rgb5a1": (2, 3, 6, bytes.fromhex("F821" "1194" "F845") + bytes(2)),
    "ci4": (3, 4, 2, bytes([0x1F, 0x73]) + bytes(6)),
    "i8": (6, 3, 3, bytes([0xFF, 0x12, 0xF8]) + bytes(5)),
}


def qtex(fmt):
    """Header of its table (type code QTEX, version 0, DEADBEEF, table version
    0), then format, width, height and raw size, then the packed bytes."""
    value, width, size, body = QTEX_BODIES[fmt]
    return resource_header(b"QTEX") + struct.pack("<4I", value, width, 1, size) + body


class CustomArchiveTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def put(self, rel, data):
        path = os.path.join(self.dir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data.encode() if isinstance(data, str) else data)

    def path(self, rel):
        return os.path.join(self.dir, rel)

    def run_tool(self, *args, exe=None):
        return subprocess.run([exe or VORPEX, *args], capture_output=True, text=True, cwd=self.dir, timeout=120)

    def norom(self, *extra, exe=None):
        return self.run_tool("x", "--norom", "-se", "BRX", *extra, exe=exe)

    def entries(self, rel):
        with zipfile.ZipFile(self.path(rel)) as archive:
            return [(name, archive.read(name)) for name in archive.namelist()]

    def put_assets(self):
        self.put("assets/tex/gBox.rgba32.png", RGBA_PNG)
        self.put("assets/tex/gWave.rgb5a1.png", RGBA_PNG)
        self.put("assets/tex/a.b.ci4.png", INDEX_PNG)
        self.put("assets/tex/sub/gGrey.i8.png", png(3, 1, 0, [0xFF, 0x12, 0xF8]))
        # Not textures: a format word outside the list, one dot only, a
        # capital extension.
        self.put("assets/tex/gBox.rgba16.png", b"rgba16 bytes")
        self.put("assets/tex/gBox.png", b"one dot")
        self.put("assets/tex/gBox.i4.PNG", b"capital")
        self.put("assets/accessibility/texts.json", b'{"a": 1}')
        self.put("assets/accessibility/readme.txt", b"left out")
        self.put("assets/accessibility/json", b"no dot: the whole name is the extension")
        self.put("assets/misc/data.bin", bytes(range(256)))
        self.put("assets/misc/empty", b"")

    def test_norom_builds_the_archive_textures_first_then_the_other_files(self):
        self.put_assets()
        result = self.norom(*CUSTOM, "--portVer", "1.2.3")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        # Depth first, each folder sorted byte-wise; textures ahead of the rest.
        self.assertEqual(self.entries("custom.bzx"), [
            ("portVersion", bytes([1, 0, 1, 0, 2, 0, 3])),
            ("tex/a.b", qtex("ci4")),
            ("tex/gBox", qtex("rgba32")),
            ("tex/gWave", qtex("rgb5a1")),
            ("tex/sub/gGrey", qtex("i8")),
            ("accessibility/json", b"no dot: the whole name is the extension"),
            ("accessibility/texts.json", b'{"a": 1}'),
            ("misc/data.bin", bytes(range(256))),
            ("misc/empty", b""),
            ("tex/gBox.i4.PNG", b"capital"),
            ("tex/gBox.png", b"one dot"),
            ("tex/gBox.rgba16.png", b"rgba16 bytes"),
        ])
        lines = result.stdout.splitlines()
        self.assertEqual(lines[0], "Generating Custom BRX Archive...")
        self.assertEqual(lines[2:], [
            "Adding portVersion file.",
            "Adding accessibility texts accessibility/json",
            "Adding accessibility texts accessibility/texts.json",
            "customBrx->AddFile(misc/data.bin)",
            "customBrx->AddFile(misc/empty)",
            "customBrx->AddFile(tex/a.b)",
            "customBrx->AddFile(tex/gBox.i4.PNG)",
            "customBrx->AddFile(tex/gBox.png)",
            "customBrx->AddFile(tex/gBox.rgba16.png)",
            "customBrx->AddFile(tex/gBox)",
            "customBrx->AddFile(tex/gWave)",
            "customBrx->AddFile(tex/sub/gGrey)",
            "Done",
            "Unload",
        ])

    def test_title_a_build_makes_the_same_archive(self):
        self.put_assets()
        # A folder given with its slash lists the same entries.
        for exe, name, folder in ((VORPEX, "b.bzx", "assets"), (VORPEX_KAV, "a.bzx", "assets/")):
            result = self.norom("--customBrxFile", name, "--customAssetsPath", folder, exe=exe)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(self.entries("a.bzx"), self.entries("b.bzx"))

    def test_nothing_to_do(self):
        self.put_assets()
        self.put("existing.bzx", b"not even an archive")
        cases = [
            ("no options", []),
            ("no archive name", ["--customAssetsPath", "assets"]),
            ("no assets folder", ["--customBrxFile", "custom.bzx"]),
            ("archive exists", ["--customBrxFile", "existing.bzx", "--customAssetsPath", "assets"]),
        ]
        for label, args in cases:
            with self.subTest(label):
                result = self.norom(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.endswith(NOTHING_TO_DO), result.stdout)
                self.assertNotIn("Generating", result.stdout)
                self.assertFalse(os.path.exists(self.path("custom.bzx")))
        with open(self.path("existing.bzx"), "rb") as f:
            self.assertEqual(f.read(), b"not even an archive")

    def test_extraction_writes_the_main_archive_then_the_custom_one(self):
        sample = samplegen.make_sample()
        sample.write(self.dir)
        self.put("assets/tex/gBox.rgba32.png", RGBA_PNG)
        result = self.run_tool("ed", "-i", "xml", "-b", "rom", "-fl", "lists", "-rconf", "cfg.xml", "-se", "BRX",
                               "-o", "out", "-osf", "out", "--portVer", "4.5.6", *CUSTOM)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertLess(result.stdout.index("Generating BRX Archive..."),
                        result.stdout.index("Generating Custom BRX Archive..."))
        self.assertEqual(self.entries("custom.bzx"),
                         [("portVersion", bytes([1, 0, 4, 0, 5, 0, 6])), ("tex/gBox", qtex("rgba32"))])
        with zipfile.ZipFile(self.path("vq.bzx")) as archive:
            self.assertEqual(archive.read("portVersion"), bytes([1, 0, 4, 0, 5, 0, 6]))
            self.assertNotIn("tex/gBox", archive.namelist())

    def test_custom_archive_failures_leave_no_file(self):
        cases = [
            ("broken png", "assets/tex/gBad.rgba32.png", b"\x89PNG\r\n\x1a\nbroken", "custom.bzx",
             "While converting the custom texture assets/tex/gBad.rgba32.png"),
            ("palette into colours", "assets/gPal.rgba32.png", INDEX_PNG, "custom.bzx", "[invalid-png]"),
            ("name that leaves the folder", "assets/tex/...rgba32.png", RGBA_PNG, "custom.bzx",
             "the archive entry name 'tex/..'"),
            ("name that names no file", "assets/tex/.i8.png", RGBA_PNG, "custom.bzx",
             "the archive entry name 'tex/'"),
            ("archive in a missing folder", "assets/misc/data.bin", b"data", "missing/custom.bzx",
             "the archive 'missing/custom.bzx'"),
            # Listed, but it cannot be read: not stored as an empty file.
            ("dangling link", "assets/misc/link", None, "custom.bzx", "cannot read the file 'assets/misc/link'"),
        ]
        for label, rel, data, archive, text in cases:
            with self.subTest(label):
                if data is None:
                    os.symlink("nowhere", self.path(rel))
                else:
                    self.put(rel, data)
                result = self.norom("--customBrxFile", archive, "--customAssetsPath", "assets")
                os.remove(self.path(rel))
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(text, result.stderr)
                self.assertFalse(os.path.exists(self.path(archive)))
        # With the fault gone, the next run builds the archive.
        self.put("assets/misc/data.bin", b"data")
        self.assertEqual(self.norom(*CUSTOM).returncode, 0)
        self.assertEqual(self.entries("custom.bzx")[1:], [("misc/data.bin", b"data")])

    def test_files_giving_one_entry_name_end_the_run(self):
        # The format word and ".png" leave the entry name: each pair would
        # lose one file. Listed in sorted order, so the first named is first.
        cases = [
            ("assets/tex/gBox.i8.png", "assets/tex/gBox.rgba32.png"),
            ("assets/tex/gBox", "assets/tex/gBox.i8.png"),
        ]
        data = {"assets/tex/gBox": b"plain", "assets/tex/gBox.i8.png": png(3, 1, 0, [0xFF, 0x12, 0xF8]),
                "assets/tex/gBox.rgba32.png": RGBA_PNG}
        for first, second in cases:
            with self.subTest(second=second):
                self.put(first, data[first])
                self.put(second, data[second])
                result = self.norom(*CUSTOM)
                os.remove(self.path(first))
                os.remove(self.path(second))
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(f"the files '{first}' and '{second}' both give the archive entry name 'tex/gBox'",
                              result.stderr)
                self.assertIn("[invalid-attribute-value]", result.stderr)
                self.assertFalse(os.path.exists(self.path("custom.bzx")))

    def put_extracted(self):
        self.put("Extract/objects/object_box/gBoxTex", b"box")
        self.put("Extract/objects/object_box/gBoxDL", b"list")
        self.put("Extract/Extract/a", b"folder named like its parent")
        self.put("Extract/code/Extract/b", b"Extract/ a second time")
        self.put("Extract/empty", b"")

    def test_gbrx_packs_every_file_below_extract(self):
        self.put_extracted()
        for exe, name in ((VORPEX, "vq.bzx"), (VORPEX_KAV, "kav.bzx")):
            with self.subTest(archive=name):
                result = self.run_tool("gbrx", "-se", "BRX", exe=exe)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                # No version entries: only the files, under their whole path.
                self.assertEqual(self.entries(name), [
                    ("Extract/a", b"folder named like its parent"),
                    ("code/Extract/b", b"Extract/ a second time"),
                    ("empty", b""),
                    ("objects/object_box/gBoxDL", b"list"),
                    ("objects/object_box/gBoxTex", b"box"),
                ])
                self.assertTrue(result.stdout.startswith("GBRX: Generating BRX Archive...\n"), result.stdout)
                self.assertTrue(result.stdout.endswith(NOTHING_TO_DO + "Unload\n"), result.stdout)

    def test_gbrx_keeps_the_other_entries_of_an_existing_archive(self):
        self.put_extracted()
        with zipfile.ZipFile(self.path("mine.bzx"), "w") as archive:
            archive.writestr("kept", b"kept bytes")
            archive.writestr("empty", b"old bytes")
        result = self.run_tool("gbrx", "-se", "BRX", "--brxfile", "mine.bzx")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        entries = dict(self.entries("mine.bzx"))
        self.assertEqual(len(entries), 6)
        self.assertEqual(entries["kept"], b"kept bytes")
        self.assertEqual(entries["empty"], b"")
        self.assertEqual(entries["objects/object_box/gBoxTex"], b"box")

    def test_gbrx_with_the_custom_archive_in_one_run(self):
        self.put_extracted()
        self.put("assets/tex/gBox.ci4.png", INDEX_PNG)
        result = self.run_tool("gbrx", "-se", "BRX", "--brxfile", "main.bzx", *CUSTOM)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(self.entries("custom.bzx"), [("portVersion", bytes([1]) + bytes(6)), ("tex/gBox", qtex("ci4"))])
        self.assertEqual(len(self.entries("main.bzx")), 5)
        # The custom archive closes first; the packed one at the very end.
        self.assertTrue(result.stdout.endswith("Done\nUnload\nUnload\n"), result.stdout)

    def test_gbrx_failures(self):
        self.put_extracted()
        self.put("broken.bzx", b"not an archive")
        for archive, text in (("broken.bzx", "Failed to open ZIP (BZX) file. Error:"),
                              ("missing/main.bzx", "ZIP (BZX) file. Error:")):
            with self.subTest(archive=archive):
                result = self.run_tool("gbrx", "-se", "BRX", "--brxfile", archive)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(text, result.stdout)
                self.assertIn(f"the archive '{archive}'", result.stderr)
        with open(self.path("broken.bzx"), "rb") as f:
            self.assertEqual(f.read(), b"not an archive")
        self.assertFalse(os.path.exists(self.path("missing")))

        # A listed file that cannot be read ends the run; the archive there
        # already stays as it was.
        os.symlink("nowhere", self.path("Extract/objects/link"))
        with zipfile.ZipFile(self.path("vq.bzx"), "w") as archive:
            archive.writestr("kept", b"kept bytes")
        with open(self.path("vq.bzx"), "rb") as f:
            before = f.read()
        result = self.run_tool("gbrx", "-se", "BRX")
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("cannot read the file 'Extract/objects/link'", result.stderr)
        with open(self.path("vq.bzx"), "rb") as f:
            self.assertEqual(f.read(), before)

    def test_gbrx_without_extract_folder_writes_nothing(self):
        result = self.run_tool("gbrx", "-se", "BRX")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertFalse(os.path.exists(self.path("vq.bzx")))


if __name__ == "__main__":
    unittest.main()
