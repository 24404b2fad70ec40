"""Display lists extracted with "-ulzdl 1" go through the legacy printer: the
bundled sample's archive is the same as with the disassembler, and a
colour-indexed load is made as an 8-bit texture of the shifted tile size."""

import os
import struct
import subprocess
import unittest
import zipfile

import samplegen
from vorpextest import VORPEX, resource_header, scratch_dir

ED_ARGS = ["ed", "-i", "xml", "-b", "rom", "-fl", "lists", "-rconf", "cfg.xml", "-se", "BRX",
           "-o", "out", "-osf", "out", "--portVer", "1.2.3", "-ulzdl", "1"]

TYPE_CI8 = 4


def words(*pairs):
    return b"".join(struct.pack(">II", hi, lo) for hi, lo in pairs)


# A CI texture loaded as 16-bit blocks into a 4-bit tile whose size is 16 x 16
# texels: 8 x 16 once the 4-bit tile's width is halved.
CI_TEXTURE = samplegen.pattern_bytes(23, 0x80)
CI_LIST = [
    (0xFD500000, 0x06000040), (0xF5500000, 0x07000000), (0xE6000000, 0), (0xF3000000, 0x0703F400),
    (0xE7000000, 0), (0xF5400000, 0), (0xF2000000, 0x0003C03C),
    (0xDF000000, 0),
]


def add_ci_load(sample):
    data = bytes(0x40) + CI_TEXTURE + words(*CI_LIST)
    sample.add_file("object_legacy", data)
    sample.add_xml("objects/object_legacy.xml", samplegen.file_element("object_legacy", "VQ", 6, [
        '<DList Name="gLegacyDL" Offset="0xC0"/>',
    ]))


class LegacyDisplayListTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self, both_builds=False)

    def run_vorpex(self, sample):
        sample.write(self.dir)
        return subprocess.run([VORPEX, *ED_ARGS], capture_output=True, text=True, cwd=self.dir, timeout=120)

    def extract(self, sample):
        result = self.run_vorpex(sample)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return zipfile.ZipFile(os.path.join(self.dir, "vq.bzx"))

    def test_sample_archive_is_unchanged(self):
        sample = samplegen.make_sample()
        self.assertTrue(any(r.type_code == b"QDLT" for r in sample.resources))
        expected = {r.paths["vq"]: r for r in sample.resources}
        with self.extract(sample) as archive:
            self.assertEqual(archive.namelist(),
                             ["version", "portVersion"] + sorted(expected, key=lambda p: p.encode()))
            for path, res in expected.items():
                want = resource_header(res.type_code, res.version) + res.body if res.type_code else b""
                self.assertEqual(archive.read(path), want, path)

    def test_colour_indexed_load_makes_an_8_bit_texture(self):
        sample = samplegen.Sample()
        samplegen.add_common(sample)
        add_ci_load(sample)
        with self.extract(sample) as archive:
            texture = archive.read("objects/object_legacy/object_legacyTex_000040")
            self.assertIn("objects/object_legacy/gLegacyDL", archive.namelist())
        self.assertEqual(texture, resource_header(b"QTEX") + struct.pack("<4I", TYPE_CI8, 8, 16, 128) + CI_TEXTURE)

    def test_vertex_load_past_the_data_ends_the_run(self):
        sample = samplegen.Sample()
        samplegen.add_common(sample)
        # Four vertices from 0x10 need 64 bytes; the file holds 0x20.
        sample.add_file("object_short", words((0x01004008, 0x06000010), (0xDF000000, 0)) + bytes(0x10))
        sample.add_xml("objects/object_short.xml", samplegen.file_element("object_short", "VQ", 6, [
            '<DList Name="gShortDL" Offset="0x0"/>',
        ]))
        result = self.run_vorpex(sample)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("invalid-extracted-data", result.stderr)
        self.assertIn("gShortDL", result.stderr)


if __name__ == "__main__":
    unittest.main()
