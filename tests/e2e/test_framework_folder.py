"""Folder extraction (`vorpex ed`) as the framework drives it: one pass per
input file with its progress line, the folder extracted once whatever the
number of configured external files, and the header of archive path defines
written for each File element."""

import os
import struct
import subprocess
import unittest

import samplegen
from vorpextest import VORPEX, scratch_dir

MATRIX = struct.pack(">16i", *range(16))


class FolderExtractionTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self, both_builds=False)

    def make_sample(self, external_count):
        sample = samplegen.Sample()
        sample.add_file("object_mtx", MATRIX * 2)
        sample.add_file("shared", MATRIX)
        sample.add_xml("objects/object_mtx.xml", samplegen.file_element(
            "object_mtx", "VQ", 6, ['<Mtx Name="gFirstMtx" Offset="0x0"/>',
                                    '<Mtx Name="gSecondMtx" Offset="0x40"/>']))
        sample.add_xml("misc/plain.xml", samplegen.file_element("shared", "VQ", 5, [],
                                                                out_name="plain"))
        for i in range(external_count):
            sample.add_xml(f"ext{i}.xml", samplegen.file_element(
                "shared", "VQ", 4, [f'<Mtx Name="gShared{i}" Offset="0x0"/>']), external=True)
        sample.write(self.dir)

    def run_ed(self, *extra):
        return subprocess.run([VORPEX, "ed", "-i", "xml", "-b", "rom", "-fl", "lists",
                               "-rconf", "cfg.xml", *extra],
                              capture_output=True, text=True, cwd=self.dir, timeout=120)

    def progress_lines(self, stdout):
        return [l for l in stdout.splitlines() if l.startswith("(") or l.startswith("Generated")]

    def test_the_folder_is_extracted_once_whatever_the_external_files(self):
        for count in (0, 1, 2):
            with self.subTest(external_files=count):
                self.make_sample(count)
                r = self.run_ed()
                self.assertEqual(r.returncode, 0, r.stderr)
                lines = self.progress_lines(r.stdout)
                self.assertEqual(sorted(lines[:2]), ["(1 / 2): xml/misc/plain.xml",
                                                     "(2 / 2): xml/objects/object_mtx.xml"])
                self.assertRegex(lines[2], r"^Generated BRX File Data in \d+ seconds$")
                self.assertEqual(len(lines), 3)

    def test_configured_external_files_are_parsed_before_every_input_file(self):
        self.make_sample(2)
        r = self.run_ed("-v", "1")
        self.assertEqual(r.returncode, 0, r.stderr)
        parsed = [l for l in r.stdout.splitlines() if l.startswith("Parsing external file from config")]
        self.assertEqual(parsed, ["Parsing external file from config: 'ext/ext0.xml'",
                                  "Parsing external file from config: 'ext/ext1.xml'"] * 2)

    def test_headers_are_written_beside_the_xml_folders(self):
        self.make_sample(1)
        r = self.run_ed("-osf", "out")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(self.dir, "objects", "object_mtx", "object_mtx.h"), "rb") as f:
            self.assertEqual(f.read().decode(), (
                "#ifndef OBJECTS_OBJECT_MTX_H\n"
                "#define OBJECTS_OBJECT_MTX_H 1\n"
                "\n"
                "#include \"align_asset_macro.h\"\n"
                "\n"
                "#define dgFirstMtx \"__BRX__objects/object_mtx/gFirstMtx\"\n"
                "static const ALIGN_ASSET(2) char gFirstMtx[] = dgFirstMtx;\n"
                "\n"
                "#define dgSecondMtx \"__BRX__objects/object_mtx/gSecondMtx\"\n"
                "static const ALIGN_ASSET(2) char gSecondMtx[] = dgSecondMtx;\n"
                "#endif // OBJECTS_OBJECT_MTX_H\n"))
        with open(os.path.join(self.dir, "misc", "plain", "plain.h"), "rb") as f:
            self.assertEqual(f.read().decode(), (
                "#ifndef MISC_PLAIN_H\n#define MISC_PLAIN_H 1\n\n"
                "#include \"align_asset_macro.h\"\n"
                "\n#endif // MISC_PLAIN_H\n"))
        # The configured external file is declared, never extracted.
        self.assertFalse(os.path.exists(os.path.join(self.dir, "ext0")))

    def test_a_compilable_file_is_passed_through_untouched(self):
        sample = samplegen.Sample()
        sample.add_file("object_c", MATRIX)
        sample.add_xml("objects/object_c.xml", samplegen.file_element(
            "object_c", "VQ", 6, ['<Mtx Offset="0x0"/>', '<Mtx Name="gM" Offset="0x40"/>'])
            .replace('Segment="6"', 'Segment="6" Compilable="1"'))
        sample.write(self.dir)
        r = self.run_ed("-osf", "out", "-se", "BRX")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, "")
        with open(os.path.join(self.dir, "objects", "object_c", "object_c.h"), "rb") as f:
            self.assertEqual(f.read().decode(), (
                "#ifndef OBJECTS_OBJECT_C_H\n#define OBJECTS_OBJECT_C_H 1\n\n"
                "#include \"align_asset_macro.h\"\n"
                "\n#endif // OBJECTS_OBJECT_C_H\n"))

    def test_without_a_source_folder_no_header_is_written(self):
        self.make_sample(0)
        r = self.run_ed("-v", "1")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn(f"Writing H file: {self.dir}/object_mtx.h", r.stdout.splitlines())
        self.assertFalse(os.path.exists(os.path.join(self.dir, "objects")))

    def test_an_unwritable_header_fails_the_run(self):
        self.make_sample(0)
        with open(os.path.join(self.dir, "objects"), "w") as f:
            f.write("a file where the header folder should be")
        r = self.run_ed("-osf", "out")
        self.assertEqual(r.returncode, 1)
        self.assertIn("could not write the header file 'objects/object_mtx/object_mtx.h'", r.stderr)

    def test_a_description_that_is_not_xml_ends_the_run_after_its_progress_line(self):
        self.make_sample(0)
        with open(os.path.join(self.dir, "xml", "notes.txt"), "w") as f:
            f.write("not markup")
        r = self.run_ed()
        self.assertEqual(r.returncode, 1)
        self.assertIn("(2 / 3): xml/notes.txt", r.stdout.splitlines())
        self.assertIn("invalid XML file: 'xml/notes.txt' [invalid-xml]", r.stderr)


if __name__ == "__main__":
    unittest.main()
