"""The main road: `vorpex ed` over a synthetic ROM image writes the archive
with its version entries, one resource file per named resource and a header
per File element; `vorpex-kav` does the same under its own archive name and
prefix rule. Also the ROM and archive failures, and the blob build mode."""

import os
import struct
import subprocess
import unittest
import zipfile

import samplegen
from vorpextest import VORPEX, VORPEX_KAV, resource_header, scratch_dir

ED_ARGS = ["ed", "-i", "xml", "-b", "rom", "-fl", "lists", "-rconf", "cfg.xml", "-se", "BRX",
           "-o", "out", "-osf", "out", "--portVer", "1.2.3"]


# Resources of these kinds get an archive path define in their file's header.
DEFINE_CODES = {b"QTEX", b"QMTX", b"QSKL", b"QANM", b"QARR", b"QBLB", b"QCOL", b"QCVT", b"QKFS", b"QKFA",
                b"QDLT", b"QTAN"}


class MainRoadTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_tool(self, exe, args, cwd=None):
        return subprocess.run([exe, *args], capture_output=True, text=True, cwd=cwd or self.dir, timeout=120)

    def extract(self, sample, order="z64", exe=None, extra=()):
        sample.write(self.dir, order)
        result = self.run_tool(exe or VORPEX, ED_ARGS + list(extra))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return result

    def check_archive(self, path, sample, build):
        expected = {r.paths[build]: r for r in sample.resources}
        with zipfile.ZipFile(path) as archive:
            names = archive.namelist()
            self.assertEqual(names, ["version", "portVersion"] + sorted(expected, key=lambda p: p.encode()))
            self.assertEqual(archive.read("portVersion"), bytes([1, 0, 1, 0, 2, 0, 3]))
            self.assertEqual(archive.read("version"), b"\x01" + struct.pack(">I", sample.version))
            for path, res in expected.items():
                # A named resource without an exporter is held as an empty entry.
                want = resource_header(res.type_code, res.version) + res.body_for(build) if res.type_code else b""
                self.assertEqual(archive.read(path), want, path)

    def test_every_byte_order_gives_the_same_archive(self):
        sample = samplegen.make_sample()
        # The sample must exercise both stored and compressed files.
        self.assertTrue(any(f.compressed for f in sample.files) and any(not f.compressed for f in sample.files))
        self.assertTrue(any(not f.present for f in sample.files))
        for order, first in (("z64", 0x80), ("v64", 0x37), ("n64", 0x40)):
            with self.subTest(order=order):
                if os.path.exists(os.path.join(self.dir, "vq.bzx")):
                    os.remove(os.path.join(self.dir, "vq.bzx"))
                self.assertEqual(sample.rom_image(order)[0], first)
                result = self.extract(sample, order)
                self.check_archive(os.path.join(self.dir, "vq.bzx"), sample, "vq")
                self.assertIn("Generating BRX Archive...\n", result.stdout)

    def test_headers_hold_the_archive_path_defines(self):
        sample = samplegen.make_sample()
        self.extract(sample)
        for res in sample.resources:
            # Files written beside a resource (header None) have no define.
            if res.type_code not in DEFINE_CODES or res.header is None:
                continue
            with open(os.path.join(self.dir, res.header)) as header:
                text = header.read()
            self.assertIn(f'#define d{res.name} "__BRX__{res.paths["vq"]}"\n', text, res.header)

    def test_title_a_build_writes_its_own_archive_with_its_prefix_rule(self):
        sample = samplegen.make_sample()
        self.extract(sample, exe=VORPEX_KAV)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))
        self.check_archive(os.path.join(self.dir, "kav.bzx"), sample, "kav")

    def test_edition_decides_the_dungeon_folder_and_the_version_entry(self):
        sample = samplegen.make_sample(version=0x1D4136F3)  # "PAL Ulvane"
        for res in sample.resources:
            for build in ("vq", "kav"):
                res.paths[build] = res.paths[build].replace("scenes/nonyk/", "scenes/yk/")
        self.extract(sample)
        self.check_archive(os.path.join(self.dir, "vq.bzx"), sample, "vq")

    def test_edition_logo_takes_the_common_name_outside_its_edition(self):
        for version, kept in ((samplegen.DEFAULT_VERSION, False), (0x1D4136F3, True)):
            with self.subTest(version=hex(version)):
                sample = samplegen.make_sample(version)
                sample.add_xml("objects/object_tree.xml", samplegen.file_element("object_tree", "VQ", 6, [
                    '<Blob Name="gTitleMarvaShieldLogoYKTex" Offset="0x0" Size="8"/>',
                    '<Blob Name="gTitleMarvaShieldLogoYKTexPal" Offset="0x8" Size="8"/>',
                ]))
                self.extract(sample)
                with zipfile.ZipFile(os.path.join(self.dir, "vq.bzx")) as archive:
                    names = [n for n in archive.namelist() if n.startswith("objects/object_tree/")]
                    os.remove(os.path.join(self.dir, "vq.bzx"))
                if kept:
                    self.assertEqual(names, ["objects/object_tree/gTitleMarvaShieldLogoYKTex",
                                             "objects/object_tree/gTitleMarvaShieldLogoYKTexPal"])
                else:
                    self.assertEqual(names, ["objects/object_tree/gTitleMarvaShieldLogoTex",
                                             "objects/object_tree/gTitleMarvaShieldLogoTexPal"])

    def test_archive_options_before_the_set_is_chosen_still_count(self):
        sample = samplegen.make_sample()
        sample.write(self.dir)
        args = ["ed", "--portVer", "7.8.9", "--brxfile", "early.bzx", "-i", "xml", "-b", "rom", "-fl", "lists",
                "-rconf", "cfg.xml", "-se", "BRX"]
        result = self.run_tool(VORPEX, args)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with zipfile.ZipFile(os.path.join(self.dir, "early.bzx")) as archive:
            self.assertEqual(archive.read("portVersion"), bytes([1, 0, 7, 0, 8, 0, 9]))

    def test_existing_archive_keeps_its_other_entries(self):
        sample = samplegen.make_sample()
        with zipfile.ZipFile(os.path.join(self.dir, "mine.bzx"), "w") as archive:
            archive.writestr("aaa/kept", b"kept bytes")
            archive.writestr("version", b"old")
        self.extract(sample, extra=["--brxfile", "mine.bzx"])
        with zipfile.ZipFile(os.path.join(self.dir, "mine.bzx")) as archive:
            self.assertEqual(archive.read("aaa/kept"), b"kept bytes")
            self.assertEqual(archive.read("version"), b"\x01" + struct.pack(">I", sample.version))
            self.assertEqual(archive.namelist().count("version"), 1)

    def test_archive_that_cannot_be_written_fails_the_run(self):
        sample = samplegen.make_sample()
        sample.write(self.dir)
        for name in ("missing/folder/x.bzx", "cfg.xml"):
            with self.subTest(name=name):
                result = self.run_tool(VORPEX, ED_ARGS + ["--brxfile", name])
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(f"the archive '{name}'", result.stderr)
                self.assertIn("ZIP (BZX) file. Error:", result.stdout)

    def test_rom_images_the_reader_cannot_take(self):
        sample = samplegen.make_sample()
        sample.write(self.dir)
        unknown = bytearray(sample.rom_image())
        struct.pack_into(">I", unknown, 0x10, 0x12345678)
        cases = [
            (bytes(unknown), "identification word 0x12345678"),
            (bytes([0x80] * 0x13), "holds 19 bytes"),
        ]
        for image, expected in cases:
            with self.subTest(expected=expected):
                with open(os.path.join(self.dir, "rom"), "wb") as rom:
                    rom.write(image)
                result = self.run_tool(VORPEX, ED_ARGS)
                self.assertEqual(result.returncode, 1)
                self.assertIn("ROM image 'rom'", result.stderr)
                self.assertIn(expected, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))

        sample.write(self.dir)
        os.remove(os.path.join(self.dir, "lists", sample.list_name()))
        result = self.run_tool(VORPEX, ED_ARGS)
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"cannot read the file list 'lists/{sample.list_name()}'", result.stderr)

    def test_empty_list_folder_means_the_current_folder(self):
        sample = samplegen.make_sample()
        sample.write(self.dir)
        os.rename(os.path.join(self.dir, "lists", sample.list_name()), os.path.join(self.dir, sample.list_name()))
        args = list(ED_ARGS)
        args[args.index("-fl") + 1] = ""
        result = self.run_tool(VORPEX, args)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.check_archive(os.path.join(self.dir, "vq.bzx"), sample, "vq")

    def test_damaged_file_table_entry_is_skipped_with_a_warning(self):
        sample = samplegen.make_sample()
        sample.add_file("object_broken", b"")
        sample.write(self.dir)
        # Point the new last entry past the end of the image.
        _, _, table = samplegen.VERSIONS[sample.version]
        index = len(sample.files) - 1
        with open(os.path.join(self.dir, "rom"), "r+b") as rom:
            rom.seek(table + 16 * index)
            rom.write(struct.pack(">4I", 0, 0x20, 0x7FFFFF00, 0))
        result = self.run_tool(VORPEX, ED_ARGS)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(f"file table entry {index} ('object_broken') skipped", result.stderr)
        self.assertIn("vromStart 0x00000000, vromEnd 0x00000020, romStart 0x7FFFFF00, romEnd 0x00000000",
                      result.stderr)
        self.check_archive(os.path.join(self.dir, "vq.bzx"), sample, "vq")

    def test_names_that_would_leave_the_archive_folder_end_the_run(self):
        for attrs in ('Name="../../escape"', 'Name="/abs"'):
            with self.subTest(attrs=attrs):
                sample = samplegen.make_sample()
                sample.add_xml("objects/object_tree.xml", samplegen.file_element(
                    "object_tree", "VQ", 6, [f'<Blob {attrs} Offset="0x0" Size="4"/>']))
                sample.write(self.dir)
                result = self.run_tool(VORPEX, ED_ARGS)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn("invalid-attribute-value", result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))


class BlobBuildModeTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self, both_builds=False)

    def test_bytes_become_lines_of_sixteen_values(self):
        cases = [
            (b"", "\n"),
            (bytes([0x01, 0xAB]), "\t0x01, 0xAB, \n"),
            (bytes(range(17)), "\t" + "".join(f"0x{i:02X}, " for i in range(16)) + "\n\t0x10, \n"),
        ]
        for data, expected in cases:
            with self.subTest(size=len(data)):
                with open(os.path.join(self.dir, "in.bin"), "wb") as f:
                    f.write(data)
                result = subprocess.run([VORPEX, "bblb", "-i", "in.bin", "-o", "made/out.c"], cwd=self.dir,
                                        capture_output=True, text=True, timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(os.path.join(self.dir, "made", "out.c"), newline="") as f:
                    self.assertEqual(f.read(), expected)

    def test_an_unreadable_input_ends_the_run_and_writes_nothing(self):
        # Unlike an empty input, which still makes its one-line output.
        os.mkdir(os.path.join(self.dir, "folder.bin"))
        for name in ("missing.bin", "folder.bin"):
            with self.subTest(name=name):
                result = subprocess.run([VORPEX, "bblb", "-i", name, "-o", "made/out.c"], cwd=self.dir,
                                        capture_output=True, text=True, timeout=60)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(f"could not open file '{name}'", result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "made")))


if __name__ == "__main__":
    unittest.main()
