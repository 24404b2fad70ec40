"""Helpers shared by the end-to-end tests: the executables under test and the
main job's arguments, the 64-byte resource header worked out from its table,
and a scratch folder."""

import os
import struct
import tempfile

VORPEX = os.environ.get("VORPEX")
VORPEX_KAV = os.environ.get("VORPEX_KAV")

# The main job on a sample written by samplegen, into "out".
ED_ARGS = ["ed", "-i", "xml", "-b", "rom", "-fl", "lists", "-rconf", "cfg.xml", "-se", "BRX",
           "-o", "out", "-osf", "out"]


def resource_header(code, version=0):
    """Four zero bytes, the code as a little-endian word (letters reversed),
    the version, the DEADBEEF word twice, table version 0, then zeros up to
    64 bytes."""
    return bytes(4) + code[::-1] + struct.pack("<I", version) + bytes.fromhex("EFBEADDEEFBEADDE") + bytes(4 + 8 + 32)


def scratch_dir(test, both_builds=True):
    """Skips the test unless the executables it runs are given; otherwise
    makes a temporary folder, removed after the test, and returns its path."""
    if not VORPEX or (both_builds and not VORPEX_KAV):
        test.skipTest("VORPEX and VORPEX_KAV are not set" if both_builds else "VORPEX is not set")
    tmp = tempfile.TemporaryDirectory()
    test.addCleanup(tmp.cleanup)
    return tmp.name


def remove_archives(folder):
    """Removes the archives an earlier run left in the folder, so that the
    next run's archive holds only what that run wrote."""
    for name in ("vq.bzx", "kav.bzx"):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
