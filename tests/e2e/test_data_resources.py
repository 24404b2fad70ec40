"""Scalars, vectors, vertices, matrices, arrays, symbols, strings and pointers
through `vorpex ed`: the archive files of vertices, matrices and arrays
rebuilt here from the ROM bytes the sample placed, the empty entries of named
resources that no exporter writes, the header lines (archive path defines,
extern lines, string macros) compiled by gcc, and the errors of bad
descriptions."""

import os
import shutil
import subprocess
import unittest
import zipfile

import samplegen
from vorpextest import ED_ARGS, VORPEX, VORPEX_KAV, remove_archives, resource_header, scratch_dir

# What the header needs from the game's own headers to stand alone.
STUB_ALIGN_HEADER = """#pragma once
#define ALIGN_ASSET(x) __attribute__((aligned(x)))
typedef unsigned int u32;
typedef struct { u32 words[2]; } Gfx;
"""


def data_sample():
    sample = samplegen.Sample()
    samplegen.add_common(sample)
    samplegen.add_data(sample)
    samplegen.add_data_plain(sample)
    return sample


class DataResourcesTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, sample, exe=VORPEX, extra=()):
        sample.write(self.dir)
        remove_archives(self.dir)
        return subprocess.run([exe, *ED_ARGS, *extra], capture_output=True, text=True, cwd=self.dir, timeout=120)

    def test_archive_files_rebuilt_from_the_rom_bytes(self):
        sample = data_sample()
        for exe, archive_name, build in ((VORPEX, "vq.bzx", "vq"), (VORPEX_KAV, "kav.bzx", "kav")):
            with self.subTest(build=build):
                result = self.run_ed(sample, exe)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                expected = {r.paths[build]: r for r in sample.resources}
                with zipfile.ZipFile(os.path.join(self.dir, archive_name)) as archive:
                    names = archive.namelist()
                    self.assertEqual(names, ["version", "portVersion"] + sorted(expected, key=str.encode))
                    for path, res in expected.items():
                        want = resource_header(res.type_code) + res.body if res.type_code else b""
                        self.assertEqual(archive.read(path), want, path)
                    # Symbols are kept apart from the file's resources: no entry at all.
                    self.assertNotIn("objects/object_data/gDataSymbol", names)

    def test_the_examples_of_the_array_records(self):
        # Worked out by hand, apart from the generator's tables.
        sample = data_sample()
        bodies = {r.name: r.body for r in sample.resources}
        self.assertEqual(bodies["gDataVtxList"][:8], bytes([25, 0, 0, 0, 1, 0, 0, 0]))
        self.assertEqual(len(bodies["gDataVtxList"]), 8 + 16)
        self.assertEqual(bodies["gDataVec3s"][8:22],
                         bytes([4, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0xFE, 0xFF, 3, 0]))
        self.assertEqual(bodies["gDataVec3f"], bytes([24, 0, 0, 0, 2, 0, 0, 0]) + bytes([13, 0, 0, 0, 3, 0, 0, 0]) * 2)
        self.assertEqual(bodies["gDataBytes"], bytes([16, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 0xFF,
                                                      3, 0, 0, 0, 0x00, 3, 0, 0, 0, 0x7F]))
        self.assertEqual(bodies["gDataVtx"], bytes([1, 0, 0, 0, 0x9C, 0xFF, 10, 0, 0, 0, 0x34, 0x12,
                                                    0, 4, 0, 2, 255, 128, 0, 255]))

    def test_elements_without_a_record_are_a_warning_the_flags_govern(self):
        # The pointer array's elements have no archive record: a run that
        # writes its archive reports that as a warning, not as an error.
        sample = data_sample()
        context = "in input binary file object_data, resource 'gDataPointers' at offset 0x0000C8:"
        headline = "elements of resource type 29 have no record in the archive"
        cases = [
            ((), 0, "warning: "),
            (("-Wno-not-implemented",), 0, None),
            (("-Werror=not-implemented",), 1, "error: "),
        ]
        for flags, code, level in cases:
            with self.subTest(flags=flags):
                result = self.run_ed(sample, extra=flags)
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertNotIn("[error]", result.stderr)
                self.assertEqual(os.path.exists(os.path.join(self.dir, "vq.bzx")), code == 0)
                if level is None:
                    self.assertNotIn(headline, result.stderr)
                    continue
                self.assertEqual(result.stderr.count(headline), 1, result.stderr)
                self.assertIn(context, result.stderr)
                self.assertIn(f"{level}\x1b[m\x1b[1;37m{headline} [-Wnot-implemented]", result.stderr)

    def test_header_lines_and_that_the_header_compiles(self):
        sample = data_sample()
        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(os.path.join(self.dir, samplegen.DATA_HEADER)) as f:
            text = f.read()
        lines = text.splitlines()
        for res in sample.resources:
            if res.header != samplegen.DATA_HEADER:
                continue
            define = f'#define d{res.name} "__BRX__{res.paths["vq"]}"'
            with self.subTest(name=res.name):
                # Matrices and arrays get a define; vertices, scalars, vectors and strings none.
                if res.type_code in (b"QMTX", b"QARR"):
                    self.assertIn(define, lines)
                    self.assertIn(f"static const ALIGN_ASSET(2) char {res.name}[] = d{res.name};", lines)
                else:
                    self.assertNotIn(f"d{res.name} ", text)
        for line in samplegen.DATA_PLAIN_HEADER_LINES:
            self.assertIn(line, lines)

        if shutil.which("gcc") is None:
            self.skipTest("gcc is not installed")
        stub = os.path.join(self.dir, "stub")
        os.makedirs(stub)
        with open(os.path.join(stub, "align_asset_macro.h"), "w") as f:
            f.write(STUB_ALIGN_HEADER)
        use = os.path.join(self.dir, "use.c")
        with open(use, "w") as f:
            # The string macro must be a string literal of the exact bytes.
            f.write('#include "object_data.h"\n'
                    'static const char text[] = gDataString_macro;\n'
                    '_Static_assert(sizeof(text) == 12, "all eleven bytes and the terminator");\n'
                    '_Static_assert(sizeof(gDataMtx) > 1, "a define per matrix");\n')
        compiled = subprocess.run(["gcc", "-fsyntax-only", "-Wall", "-Werror", "-I", stub, "-I",
                                   os.path.join(self.dir, os.path.dirname(samplegen.DATA_HEADER)), use],
                                  capture_output=True, text=True, timeout=60)
        self.assertEqual(compiled.returncode, 0, compiled.stderr + text)

    def test_bad_descriptions_end_the_run(self):
        cases = [
            ('<Array Name="gBig" Offset="0x0" Count="0x7FFFFFFF"><Scalar Type="u8"/></Array>',
             "invalid value found for 'Count' attribute", "invalid-attribute-value"),
            ('<Array Name="gZero" Offset="0x0" Count="0"><Scalar Type="u8"/></Array>',
             "invalid value found for 'Count' attribute", "invalid-attribute-value"),
            ('<Array Name="gTex" Offset="0x0" Count="2"><Texture Format="i8" Width="4" Height="4"/></Array>',
             "resource <Texture> does not support being wrapped in an <Array>", "invalid-xml"),
            ('<Array Name="gNone" Offset="0x0" Count="2"></Array>',
             "<Array> needs one sub-element", "invalid-xml"),
            ('<Scalar Name="gCase" Offset="0x0" Type="S16"/>',
             "invalid value found for 'Type' attribute", "invalid-attribute-value"),
            ('<Vector Name="gU16" Offset="0x0" Type="u16" Dimensions="3"/>',
             "encountered unsupported vector type: 3 dimensions, u16 type", "not-implemented"),
            ('<Vector Name="gLong" Offset="0x100" Type="s32" Dimensions="10"/>',
             "invalid value found for 'Dimensions' attribute", "invalid-attribute-value"),
            ('<Vtx Name="gPast" Offset="0x108"/>', "", "invalid-extracted-data"),
            ('<Symbol Name="gStatic" Offset="0x0" Type="u8" TypeSize="1" Static="On"/>',
             "a <Symbol> cannot be marked as static", "-Winvalid-attribute-value"),
        ]
        for child, headline, flag in cases:
            with self.subTest(child=child):
                sample = samplegen.Sample()
                samplegen.add_common(sample)
                samplegen.add_data(sample)
                sample.resources = []
                sample.add_xml("objects/object_data.xml", samplegen.file_element("object_data", "VQ", 6, [child]))
                result = self.run_ed(sample)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(headline, result.stderr)
                self.assertIn(f"[{flag}]", result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))


if __name__ == "__main__":
    unittest.main()
