"""Texture animations through `vorpex ed`: the QTAN file of a list with
entries of every kind, decoded against the bytes worked out by hand; the
header define; the title-A build holds the list as an empty entry; damaged
lists end the run naming the resource; faults met again and again are
reported once."""

import os
import struct
import subprocess
import unittest
import zipfile

import samplegen
import texanimgen as ta
from vorpextest import ED_ARGS, VORPEX, VORPEX_KAV, resource_header, scratch_dir


class TextureAnimationTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, sample, exe=VORPEX, extra=()):
        sample.write(self.dir)
        return subprocess.run([exe, *ED_ARGS, *extra], capture_output=True, text=True, cwd=self.dir,
                              timeout=120)

    def entries(self, archive):
        with zipfile.ZipFile(os.path.join(self.dir, archive)) as zf:
            return {name: zf.read(name) for name in zf.namelist()}

    def sample(self):
        sample = samplegen.Sample()
        ta.add_to(sample)
        return sample

    def test_every_entry_kind_in_the_title_b_build(self):
        result = self.run_ed(self.sample())
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        entries = self.entries("vq.bzx")
        data = entries[f"{ta.PATHS['vq']}/{ta.LIST_NAME}"]
        self.assertEqual(data[:64], resource_header(b"QTAN"))
        self.assertEqual(data[64:], ta.qtan_body())
        self.assertEqual(entries[f"{ta.PATHS['vq']}/{ta.TEXTURE_NAME}"][64:], ta.texture_body())
        # The parameters are named after the list and have no exporter: empty entries.
        params = [f"{ta.LIST_NAME}TexScrollParams_000030", f"{ta.LIST_NAME}TexScrollParams_000034",
                  f"{ta.LIST_NAME}ColorParams_000040", f"{ta.LIST_NAME}ColorParams_000050",
                  f"{ta.LIST_NAME}TexCycleParams_000060"]
        self.assertEqual(sorted(entries), sorted(["version", "portVersion", f"{ta.PATHS['vq']}/{ta.LIST_NAME}",
                                                  f"{ta.PATHS['vq']}/{ta.TEXTURE_NAME}"]
                                                 + [f"{ta.PATHS['vq']}/{name}" for name in params]))
        for name in params:
            self.assertEqual(entries[f"{ta.PATHS['vq']}/{name}"], b"", name)
        with open(os.path.join(self.dir, ta.HEADER)) as header:
            text = header.read()
        self.assertIn(f'#define d{ta.LIST_NAME} "__BRX__{ta.PATHS["vq"]}/{ta.LIST_NAME}"\n', text)

    def test_title_a_build_holds_an_empty_entry(self):
        result = self.run_ed(self.sample(), VORPEX_KAV)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        entries = self.entries("kav.bzx")
        self.assertEqual(entries[f"{ta.PATHS['kav']}/{ta.LIST_NAME}"], b"")
        self.assertEqual(entries[f"{ta.PATHS['kav']}/{ta.TEXTURE_NAME}"][64:], ta.texture_body())
        with open(os.path.join(self.dir, ta.HEADER)) as header:
            self.assertIn(f'#define d{ta.LIST_NAME} "__BRX__', header.read())
        # The exporter class is linked into the title-B executable only (its
        # type name is kept for its virtual table).
        type_name = b"28BRXExporter_TextureAnimation"
        for exe, linked in ((VORPEX, True), (VORPEX_KAV, False)):
            with open(exe, "rb") as binary:
                self.assertEqual(type_name in binary.read(), linked, exe)

    def test_damaged_lists_end_the_run(self):
        data = ta.file_bytes()
        cases = (
            ("an unknown type on the terminator", 0x2A, struct.pack(">h", 7),
             "unknown TextureAnimationParams type 0x07 in TextureAnimation"),
            ("cycle length 0", 0x60, struct.pack(">H", 0), "cycle length cannot be 0"),
            ("colour length 0 by the type", 0x50, struct.pack(">H", 0), "color list length cannot be 0"),
            ("indices past the data", 0x60, struct.pack(">H", 0xFFFF), "resource data lies outside the file's data"),
        )
        for what, offset, patch, message in cases:
            with self.subTest(what):
                sample = self.sample()
                damaged = bytearray(data)
                damaged[offset:offset + len(patch)] = patch
                sample.files[0].data = bytes(damaged)
                result = self.run_ed(sample)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(message, result.stderr)
                self.assertIn("spot02_scene", result.stderr)

    def test_unknown_textures_shared_by_cycling_entries_are_reported_once_each(self):
        # Three cycling entries, each with its own parameters, all naming one
        # array of two texture addresses where nothing is declared.
        data = bytearray(0x58)
        for i, value0 in enumerate((1, 2, -1)):
            data[8 * i:8 * i + 8] = ta.entry(value0, 5, ta.seg(0x18 + 12 * i))
            struct.pack_into(">HxxII", data, 0x18 + 12 * i, 2, ta.seg(0x40), ta.seg(0x48))
        struct.pack_into(">II", data, 0x40, ta.seg(0x50), ta.seg(0x54))
        data[0x48:0x4A] = bytes([0, 1])
        sample = samplegen.Sample()
        sample.add_file(ta.ROM_FILE, bytes(data))
        sample.add_xml(ta.XML_PATH, samplegen.file_element(ta.ROM_FILE, "VQ", ta.SEGMENT, [
            f'<TextureAnimation Name="{ta.LIST_NAME}" Offset="0x0"/>']))

        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        # The pointer warning names no resource: once per address. The array
        # warning belongs to the one shared array: once per address, under the
        # parameters that declared the array first.
        self.assertEqual(result.stderr.count("A hardcoded pointer was found"), 2, result.stderr)
        for address in (0x02000050, 0x02000054):
            self.assertEqual(result.stderr.count(f"Pointer: 0x{address:08X}\n"), 1, result.stderr)
            self.assertEqual(result.stderr.count(f"points to unknown texture at address 0x{address:08X}"), 1)
        for offset, count in ((0x18, 2), (0x24, 0), (0x30, 0)):
            self.assertEqual(result.stderr.count(f"resource '{ta.LIST_NAME}TexCycleParams_{offset:06X}'"), count)
        # The exporter's log line, once per address for the one list.
        self.assertEqual(result.stdout.count("Texture not found: 0x2000050\n"), 1, result.stdout)
        self.assertEqual(result.stdout.count("Texture not found: 0x2000054\n"), 1, result.stdout)

        body = struct.pack("<I", 3)
        for value0 in (1, 2, 0xFF):
            body += struct.pack("<BHHI", value0, 5, 2, 2) + struct.pack("<II", 0, 0) + bytes([0, 1])
        entries = self.entries("vq.bzx")
        self.assertEqual(entries[f"{ta.PATHS['vq']}/{ta.LIST_NAME}"], resource_header(b"QTAN") + body)

        # Printed once or not, a warning raised to an error still ends the run.
        result = self.run_ed(sample, extra=["-Werror"])
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("error: \x1b[m\x1b[1;37mA hardcoded pointer was found [-Whardcoded-pointer]", result.stderr)


if __name__ == "__main__":
    unittest.main()
