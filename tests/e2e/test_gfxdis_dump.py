"""The display-list disassembler through its dump tool: commands encoded here
from their bit fields, expected text written out independently."""

import os
import struct
import subprocess
import unittest

TOOL = os.path.join(os.environ.get("VORPEX_TOOLS", ""), "gfxdis-dump")


def dump(*args, stdin=None):
    return subprocess.run([TOOL, *args], input=stdin, capture_output=True, text=True, timeout=60)


def command(hi, lo):
    """One command as the tool takes it: its 8 big-endian bytes in hex."""
    return struct.pack(">II", hi, lo).hex()


def vertex(address, n, v0):
    return command(0x01 << 24 | n << 12 | (v0 + n) << 1, address)


def triangle(v0, v1, v2):
    return command(0x05 << 24 | v0 * 2 << 16 | v1 * 2 << 8 | v2 * 2, 0)


def two_triangles(a, b):
    hi = 0x06 << 24 | a[0] * 2 << 16 | a[1] * 2 << 8 | a[2] * 2
    lo = b[0] * 2 << 16 | b[1] * 2 << 8 | b[2] * 2
    return command(hi, lo)


def display_list(address, branch=False):
    return command(0xDE << 24 | (1 if branch else 0) << 16, address)


def segment(number, base):
    return command(0xDB << 24 | 6 << 16 | number * 4, base)


END = command(0xDF << 24, 0)


class DumpContract(unittest.TestCase):
    def test_worked_list(self):
        run = dump("0100300606000000", "0500020400000000", "DF00000000000000")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout,
                         "gsSPVertex(0x06000000, 3, 0)\n"
                         "gsSP1Triangle(0, 1, 2, 0)\n"
                         "gsSPEndDisplayList()\n"
                         "result: 0\n")

    def test_unknown_first_opcode_prints_nothing(self):
        for opcode in (0x09, 0x7F, 0xD2):
            run = dump(command(opcode << 24, 0), END)
            self.assertEqual(run.stdout, "result: -1\n", hex(opcode))

    def test_rejected_word_ends_reading(self):
        odd_triangle = command(0x05 << 24 | 0x030406, 0)
        run = dump(triangle(0, 1, 2), odd_triangle, triangle(3, 4, 5), END)
        self.assertEqual(run.stdout, "gsSP1Triangle(0, 1, 2, 0)\nresult: -1\n")

    def test_standard_input(self):
        text = "0100300606000000\n  0500020400000000\tDF00000000000000\n"
        self.assertEqual(dump(stdin=text).stdout, dump("0100300606000000", "0500020400000000", END).stdout)
        self.assertEqual(dump(stdin="").stdout, "result: 0\n")

    def test_malformed_words_are_refused(self):
        for word in ("01003006060000", "0100300606000000FF", "01003006060000GG"):
            run = dump(word)
            self.assertEqual(run.returncode, 2, word)
            self.assertIn(word, run.stderr)
            self.assertEqual(run.stdout, "")

    def test_list_end_stops_the_list(self):
        run = dump(display_list(0x06001000), display_list(0x06002000, branch=True), triangle(0, 1, 2))
        self.assertEqual(run.stdout,
                         "gsSPDisplayList(0x06001000)\n"
                         "gsSPBranchList(0x06002000)\n"
                         "result: 0\n")


class EncodedLists(unittest.TestCase):
    def test_round_trip_of_encoded_fields(self):
        words, expected = [], []
        for i in range(12):
            n, v0 = 1 + (i * 5) % 32, (i * 7) % 16
            address = 0x06000000 + i * 0x140
            words.append(vertex(address, n, v0))
            expected.append("gsSPVertex(0x%08X, %d, %d)" % (address, n, v0))
            a = (i % 30, (i + 1) % 30, (i + 2) % 30)
            b = ((i * 3) % 30, (i * 3 + 5) % 30, (i * 3 + 9) % 30)
            words.append(two_triangles(a, b))
            expected.append("gsSP2Triangles(%d, %d, %d, 0, %d, %d, %d, 0)" % (*a, *b))
            words.append(segment(i % 16, 0x00100000 * i))
            expected.append("gsSPSegment(0x%02X, 0x%08X)" % (i % 16, 0x00100000 * i))
        words.append(END)
        expected.append("gsSPEndDisplayList()")
        run = dump(*words)
        self.assertEqual(run.stdout.splitlines(), expected + ["result: 0"])

    def test_extended_macros_option(self):
        half = command(0xE1 << 24, 0x12345678)
        self.assertEqual(dump(half).stdout, "(Gfx){0xE1000000, 0x12345678}\nresult: 0\n")
        self.assertEqual(dump("--extended", half).stdout, "gsDPHalf1(0x12345678)\nresult: 0\n")

    def test_decimal_colors_option(self):
        fog = command(0xF8 << 24, 0xFF8000FF)
        self.assertEqual(dump(fog).stdout, "gsDPSetFogColor(0xFF, 0x80, 0x00, 0xFF)\nresult: 0\n")
        self.assertEqual(dump("--decimal-colors", fog).stdout, "gsDPSetFogColor(255, 128, 0, 255)\nresult: 0\n")


class HandlerTrace(unittest.TestCase):
    LIST = (vertex(0x06000000, 3, 0), command(0xDA380003, 0x0D000040), display_list(0x06001000),
            command(0xFD << 24 | 4 << 21 | 2 << 19 | 63, 0x06000800), END)

    def test_trace_lists_every_call_and_leaves_the_text(self):
        plain = dump(*self.LIST).stdout
        run = dump("--trace", *self.LIST)
        self.assertEqual(run.stdout,
                         "gsSPVertex(0x06000000, 3, 0)\n"
                         "call: vertex 0x06000000 3\n"
                         "gsSPMatrix(0x0D000040, G_MTX_NOPUSH | G_MTX_LOAD | G_MTX_MODELVIEW)\n"
                         "call: matrix 0x0D000040\n"
                         "gsSPDisplayList(0x06001000)\n"
                         "call: displaylist 0x06001000\n"
                         "gsDPSetTextureImage(G_IM_FMT_I, G_IM_SIZ_16b, 64, 0x06000800)\n"
                         "call: texture 0x06000800 4 2 64 -1 -1\n"
                         "gsSPEndDisplayList()\n"
                         "result: 0\n")
        self.assertEqual([l for l in run.stdout.splitlines() if not l.startswith("call: ")], plain.splitlines())

    def test_claimed_arguments_print_once(self):
        run = dump("--claim", *self.LIST)
        self.assertEqual(run.stdout.splitlines()[0::2][:4],
                         ["gsSPVertex(<vertex>, 3, 0)",
                          "gsSPMatrix(<matrix>, G_MTX_NOPUSH | G_MTX_LOAD | G_MTX_MODELVIEW)",
                          "gsSPDisplayList(<displaylist>)",
                          "gsDPSetTextureImage(G_IM_FMT_I, G_IM_SIZ_16b, 64, <texture>)"])

    def test_folded_loads_pass_their_geometry(self):
        # A 32 by 32 16-bit block load and a 16-colour palette load, written
        # out command by command from the load rules.
        texture = [command(0xFD100000, 0x06000000), command(0xF5100000, 0x07000000), command(0xE6000000, 0),
                   command(0xF3000000, 7 << 24 | 1023 << 12 | 256), command(0xE7000000, 0),
                   command(0xF5 << 24 | 2 << 19 | 8 << 9, 0), command(0xF2000000, 124 << 12 | 124)]
        palette = [command(0xFD100000, 0x06001000), command(0xE8000000, 0), command(0xF50001F0, 0x07000000),
                   command(0xE6000000, 0), command(0xF0000000, 7 << 24 | 15 << 14), command(0xE7000000, 0)]
        run = dump("--trace", *texture, *palette, END)
        self.assertEqual(run.stdout,
                         "gsDPLoadTextureBlock(0x06000000, G_IM_FMT_RGBA, G_IM_SIZ_16b, 32, 32, 0, "
                         "G_TX_NOMIRROR | G_TX_WRAP, G_TX_NOMIRROR | G_TX_WRAP, G_TX_NOMASK, G_TX_NOMASK, "
                         "G_TX_NOLOD, G_TX_NOLOD)\n"
                         "call: texture 0x06000000 0 2 32 32 0\n"
                         "gsDPLoadTLUT_pal16(15, 0x06001000)\n"
                         "call: palette 0x06001000 15 16\n"
                         "gsSPEndDisplayList()\n"
                         "result: 0\n")


if __name__ == "__main__":
    unittest.main()
