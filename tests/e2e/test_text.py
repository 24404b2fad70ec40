"""Message tables through `vorpex ed`: tables of title A (8-bit and
"Japanese", the latter with a separate address table) and of the three
title-B layouts export as QTXT and QTXM files whose messages, terminator
included, are the ones textgen placed; the title-A build writes no QTXM.
Damaged tables and messages end the run unless the warning is lowered, and
then stop at the end of their data."""

import os
import subprocess
import unittest
import zipfile

import samplegen
import textgen
from vorpextest import ED_ARGS, VORPEX, VORPEX_KAV, remove_archives, resource_header, scratch_dir

LOWERED = ["-Wno-error=invalid-extracted-data"]

CODES = {"Text": b"QTXT", "TextVQ": b"QTXM"}


def add_tables(sample, tables):
    """Each table's entries appended to "code", its texts in its own file,
    described in text/<file>.xml; returns (archive path, table) pairs."""
    placed = []
    for index, table in enumerate(tables):
        base = sample.extend_file("code", table.code_chunk())
        sample.add_file(table.file_name, table.data)
        name = f"gMessages{index}"
        game = "KAV" if table.element_name == "Text" else "VQ"
        sample.add_xml(f"text/{table.file_name}.xml", samplegen.file_element(
            table.file_name, game, textgen.SEGMENT, [table.element(name, base)]))
        placed.append((f"text/{table.file_name}/{name}", table))
    return placed


class MessageTableTest(unittest.TestCase):
    def setUp(self):
        self.dir = scratch_dir(self)

    def run_ed(self, sample, exe=VORPEX, extra=()):
        sample.write(self.dir)
        remove_archives(self.dir)
        return subprocess.run([exe, *ED_ARGS, *extra], capture_output=True, text=True, cwd=self.dir, timeout=120)

    def read_entries(self, archive_name):
        with zipfile.ZipFile(os.path.join(self.dir, archive_name)) as archive:
            return {name: archive.read(name) for name in archive.namelist()}

    def check_table(self, data, table, code):
        self.assertEqual(data[:64], resource_header(code))
        decode = textgen.decode_qtxt if code == b"QTXT" else textgen.decode_qtxm
        self.assertEqual(decode(data[64:]), table.records())

    def test_tables_of_both_titles_export_every_message_with_the_terminator(self):
        sample = samplegen.Sample()
        placed = add_tables(sample, textgen.all_tables())
        # Every layout is there, and each table ends with its terminator.
        self.assertEqual({t.file_name for _, t in placed},
                         {"kav_message_data_static", "jpn_message_data_static", "message_data_static",
                          "message_data_static_jp", "staff_message_data_static"})
        for _, table in placed:
            self.assertIn(table.messages[-1].id, (0xFFFC, 0xFFFF))

        result = self.run_ed(sample)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        entries = self.read_entries("vq.bzx")
        for path, table in placed:
            with self.subTest(build="vq", file=table.file_name):
                self.check_table(entries[path], table, CODES[table.element_name])

        # The title-A build has no QTXM exporter: its named title-B tables
        # are empty entries, its title-A tables the same QTXT files.
        result = self.run_ed(sample, VORPEX_KAV)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        entries = self.read_entries("kav.bzx")
        for path, table in placed:
            with self.subTest(build="kav", file=table.file_name):
                if table.element_name == "TextVQ":
                    self.assertEqual(entries[path], b"")
                else:
                    self.check_table(entries[path], table, b"QTXT")
        self.assertFalse(any(data[4:8] == b"MXTQ" for data in entries.values()))

    def test_the_examples_worked_out_by_hand(self):
        # The first title-B message's header (6, 0, 254, then 0xFFFF three
        # times) and QTXM record, independent of textgen's encoder.
        table = textgen.title_b_8bit_table()
        self.assertEqual(table.data[3:3 + 9], bytes([0x06, 0x00, 0xFE] + [0xFF] * 6))
        record = textgen.encode_qtxm(table.records()[:1])
        self.assertEqual(record, bytes([1, 0, 0, 0, 1, 0, 6, 0, 0xFE, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                        6, 0, 0, 0]) + b"Hi\x14\xBF!\xBF")
        # A title-A Japanese message of 0x82A0 0x8170 is kept as A0 82 70 81.
        self.assertEqual(textgen.title_a_16bit_table().records()[0][3], bytes([0xA0, 0x82, 0x70, 0x81]))

    def test_damaged_tables_end_the_run_or_stop_at_the_end_of_their_data(self):
        intact = textgen.title_a_8bit_table()
        # A table whose last entry is not a terminator, placed last in "code".
        unterminated = textgen.Table("Text", "cut_message_data_static", intact.messages[:3])
        # A terminator whose text has no end code, last in its file.
        open_ended = textgen.Table("Text", "open_message_data_static",
                                   intact.messages[:2] + [textgen.a8(0xFFFF, 0x00, b"\x05\x00AB")])
        cases = [
            ("no terminator", unterminated, "has no terminating entry", unterminated.records()),
            ("no end code", open_ended, "has no end code", open_ended.records()),
        ]
        for what, table, expected, records in cases:
            with self.subTest(what):
                sample = samplegen.Sample()
                ((path, _),) = add_tables(sample, [table])

                result = self.run_ed(sample)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(expected, result.stderr)
                self.assertIn("invalid-extracted-data", result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "vq.bzx")))

                result = self.run_ed(sample, extra=LOWERED)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn(expected, result.stderr)
                data = self.read_entries("vq.bzx")[path]
                self.assertEqual(textgen.decode_qtxt(data[64:]), records)


if __name__ == "__main__":
    unittest.main()
