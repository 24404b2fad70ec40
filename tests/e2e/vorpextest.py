"""Helpers shared by the end-to-end tests: the executables under test, the
64-byte resource header worked out from its table, and a scratch folder."""

import os
import struct
import tempfile

VORPEX = os.environ.get("VORPEX")
VORPEX_KAV = os.environ.get("VORPEX_KAV")


def resource_header(code, version=0):
    """Four zero bytes, the code as a little-endian word (letters reversed),
    the version, the DEADBEEF word twice, table version 0, then zeros up to
    64 bytes."""
    return bytes(4) + code[::-1] + struct.pack("<I", version) + bytes.fromhex("EFBEADDEEFBEADDE") + bytes(4 + 8 + 32)
