"""Folded texture and palette loads through the dump tool: what they print and
what they report to the texture-image and palette handlers, which is all the
texture exporter learns of a texture's size and palette. Commands are packed
here from their bit fields."""

import os
import struct
import subprocess
import unittest

TOOL = os.path.join(os.environ.get("VORPEX_TOOLS", ""), "gfxdis-dump")

PLAIN_MODES = ("G_TX_NOMIRROR | G_TX_WRAP, G_TX_NOMIRROR | G_TX_WRAP, "
               "G_TX_NOMASK, G_TX_NOMASK, G_TX_NOLOD, G_TX_NOLOD")


def dump(*commands):
    run = subprocess.run([TOOL, "--trace", *commands], capture_output=True, text=True, timeout=60)
    return run


def command(hi, lo):
    return struct.pack(">II", hi, lo).hex()


def set_texture_image(fmt, siz, width, address):
    return command(0xFD << 24 | fmt << 21 | siz << 19 | (width - 1), address)


def set_tile(fmt, siz, line, tmem, tile, pal=0):
    return command(0xF5 << 24 | fmt << 21 | siz << 19 | line << 9 | tmem, tile << 24 | pal << 20)


LOAD_SYNC = command(0xE6 << 24, 0)
PIPE_SYNC = command(0xE7 << 24, 0)
TILE_SYNC = command(0xE8 << 24, 0)


def load_block(lrs, dxt):
    return command(0xF3 << 24, 7 << 24 | lrs << 12 | dxt)


def set_tile_size(tile, lrs, lrt):
    return command(0xF2 << 24, tile << 24 | lrs << 12 | lrt)


def block_load(fmt, render_siz, width, height, lrs, dxt, line, pal=0):
    """A texture-block load as the platform's macro lays it out: texels under
    16 bits are loaded in 16-bit units."""
    load_siz = max(render_siz, 2)
    return [
        set_texture_image(fmt, load_siz, 1, 0x06000000),
        set_tile(fmt, load_siz, 0, 0, 7),
        LOAD_SYNC,
        load_block(lrs, dxt),
        PIPE_SYNC,
        set_tile(fmt, render_siz, line, 0, 0, pal),
        set_tile_size(0, (width - 1) * 4, (height - 1) * 4),
    ]


class FoldedLoads(unittest.TestCase):
    def test_rgba16_block_load_folds_and_reports_its_size(self):
        run = dump("FD10000006000000", "F510000007000000", "E600000000000000", "F3000000073FF100",
                   "E700000000000000", "F510100000000000", "F20000000007C07C")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout,
                         "gsDPLoadTextureBlock(0x06000000, G_IM_FMT_RGBA, G_IM_SIZ_16b, 32, 32, 0, "
                         + PLAIN_MODES + ")\n"
                         "call: texture 0x06000000 0 2 32 32 0\n"
                         "result: 0\n")

    def test_small_8bit_load_with_rounded_up_size_folds(self):
        # 3x3 texels of 8 bits are 72 bits: 4.5 load units, loaded as 5.
        for lrs in (3, 4):
            run = dump(*block_load(4, 1, 3, 3, lrs, 2048, 1))
            self.assertEqual(run.stdout,
                             "gsDPLoadTextureBlock(0x06000000, G_IM_FMT_I, G_IM_SIZ_8b, 3, 3, 0, "
                             + PLAIN_MODES + ")\n"
                             "call: texture 0x06000000 4 1 3 3 0\n"
                             "result: 0\n", lrs)

    def test_unfolded_load_reports_no_height(self):
        run = dump(*block_load(0, 2, 32, 32, 1022, 256, 8))
        lines = run.stdout.splitlines()
        self.assertEqual(len([line for line in lines if line.startswith("gs")]), 7)
        self.assertIn("call: texture 0x06000000 0 2 1 -1 -1", lines)

    def test_ci4_block_load_reports_its_palette(self):
        run = dump(*block_load(2, 0, 64, 32, 511, 512, 4, pal=5))
        self.assertEqual(run.stdout,
                         "gsDPLoadTextureBlock_4b(0x06000000, G_IM_FMT_CI, 64, 32, 5, " + PLAIN_MODES + ")\n"
                         "call: texture 0x06000000 2 0 64 32 5\n"
                         "result: 0\n")

    def test_palette_loads_report_their_colour_count(self):
        def tlut(tmem, count):
            return [set_texture_image(0, 2, 1, 0x06000800), TILE_SYNC, set_tile(0, 0, 0, tmem, 7), LOAD_SYNC,
                    command(0xF0 << 24, 7 << 24 | count << 14), PIPE_SYNC]

        cases = [
            (0x1F0, 15, "gsDPLoadTLUT_pal16(15, 0x06000800)", "call: palette 0x06000800 15 16"),
            (0x100, 255, "gsDPLoadTLUT_pal256(0x06000800)", "call: palette 0x06000800 -1 256"),
            (0x180, 31, "gsDPLoadTLUT(32, 0x0180, 0x06000800)", "call: palette 0x06000800 -1 32"),
        ]
        for tmem, count, text, call in cases:
            run = dump(*tlut(tmem, count))
            self.assertEqual(run.stdout, text + "\n" + call + "\nresult: 0\n")


if __name__ == "__main__":
    unittest.main()
