"""Cutscenes for the sample and the tests: each builder returns one command
as the game stores it (big-endian, id first) and the words the QCVT file
holds for it, both worked out from the format tables. Standard library only.
"""

import struct

END = 0xFFFFFFFF


def be(fmt, *values):
    return struct.pack(">" + fmt, *values)


def le(fmt, *values):
    return struct.pack("<" + fmt, *values)


def halves(low, high):
    """[A, B]: the 16-bit A in the low half."""
    return le("HH", low & 0xFFFF, high & 0xFFFF)


def half_bytes(low, b, c):
    """[A, b, c]: a 16-bit value, then two bytes."""
    return le("HBB", low & 0xFFFF, b, c)


def bytes_half(a, b, high):
    """[a, b, C]: two bytes, then a 16-bit value."""
    return le("BBH", a, b & 0xFF, high & 0xFFFF)


class Command:
    def __init__(self, raw, exported, text=None):
        self.raw = raw  # id and body as stored
        self.exported = exported  # the bytes of its QCVT form
        self.text = text


def cutscene(commands, end_frame, count=None, title_a=True):
    """The stored cutscene and the QCVT body (behind the resource header)."""
    count = len(commands) if count is None else count
    raw = be("iI", count, end_frame) + b"".join(c.raw for c in commands) + be("I", END)
    if title_a:
        raw += bytes(4)  # title A counts 8 bytes of end marker
    words = le("iI", count, end_frame) + b"".join(c.exported for c in commands) + le("II", END, 0)
    return raw, le("I", len(words) // 4) + words


# Commands of both titles.

def actor_cue(cmd_id, entries):
    """entries: (w0..w5, l3..l8, f9..f11); 48 bytes each, the same form in both titles."""
    raw = be("II", cmd_id, len(entries))
    out = le("II", cmd_id, len(entries))
    for e in entries:
        raw += be("6H6i3f", *e)
        out += halves(e[0], e[1]) + halves(e[2], e[3]) + halves(e[4], e[5]) + le("6i3f", *e[6:])
    return Command(raw, out)


def time(cmd_id, entries):
    """entries: (w0, w1, w2, b6, b7); 12 bytes each."""
    raw = be("II", cmd_id, len(entries))
    out = le("II", cmd_id, len(entries))
    for w0, w1, w2, b6, b7 in entries:
        raw += be("3HBB4x", w0, w1, w2, b6, b7)
        out += halves(w0, w1) + half_bytes(w2, b6, b7) + le("I", 0)
    return Command(raw, out)


# Title A.

def kav_camera(cmd_id, word1, word2, points):
    """points: (byte0, byte1 signed, word1s, float1, word4..word7 signed); the
    last one's byte0 must be 0xFF."""
    raw = be("I4H", cmd_id, 0, word1, word2, 0)
    out = le("I", cmd_id) + halves(1, word1) + le("I", word2)
    for b0, b1, w1s, f1, w4, w5, w6, w7 in points:
        raw += be("Bbhf4h", b0, b1, w1s, f1, w4, w5, w6, w7)
        out += bytes_half(b0, b1, w1s) + le("f", f1) + halves(w4, w5) + halves(w6, w7)
    return Command(raw, out)


def kav_generic(cmd_id, entries):
    """entries: twelve u32 each. Ids 3, 4, 86, 87, 124 have forms: id 3
    writes longs 2 to 11, the others 2 to 8 and three zeros; other ids write
    nothing."""
    raw = be("II", cmd_id, len(entries)) + b"".join(be("12I", *e) for e in entries)
    if cmd_id not in (3, 4, 86, 87, 124):
        return Command(raw, b"")
    out = le("II", cmd_id, len(entries))
    for e in entries:
        out += halves(e[0] >> 16, e[0]) + halves(e[1] >> 16, e[1])
        out += le("10I", *e[2:]) if cmd_id == 3 else le("7I", *e[2:9]) + bytes(12)
    return Command(raw, out)


def kav_rumble(entries):
    """entries: (w0, w1, w2, b6, b7, b8, b9, b10, b11)."""
    raw = be("II", 9, len(entries))
    out = le("II", 9, len(entries))
    for w0, w1, w2, b6, b7, b8, b9, b10, b11 in entries:
        raw += be("3H6B", w0, w1, w2, b6, b7, b8, b9, b10, b11)
        out += halves(w0, w1) + half_bytes(w2, b6, b7) + le("BBH", b8, b9, b10)
    return Command(raw, out)


def kav_text(entries):
    """entries: (w0..w5); word0 0xFFFF takes the fixed form."""
    raw = be("II", 19, len(entries))
    out = le("II", 19, len(entries))
    for e in entries:
        raw += be("6H", *e)
        if e[0] == 0xFFFF:
            out += halves(0xFFFF, e[1]) + halves(e[2], 0xFFFF) + le("I", END)
        else:
            out += halves(e[0], e[1]) + halves(e[2], e[3]) + halves(e[4], e[5])
    return Command(raw, out)


def kav_single(cmd_id, w2, w3, w4, w5=0):
    """Transition (45) or destination (1000): the end value fills both halves."""
    raw = be("II4H", cmd_id, 1, w2, w3, w4, w5)
    return Command(raw, le("II", cmd_id, 1) + halves(w2, w3) + halves(w4, w4))


def kav_unimplemented(cmd_id, entries):
    """Ids 7 and 8: read as 8-byte entries, written as nothing."""
    return Command(be("II", cmd_id, len(entries)) + b"".join(be("4H", *e) for e in entries), b"")


# Title B.

def vq_generic(cmd_id, entries):
    """entries: (w0..w3)."""
    raw = be("II", cmd_id, len(entries))
    out = le("II", cmd_id, len(entries))
    for e in entries:
        raw += be("4H", *e)
        out += halves(e[0], e[1]) + halves(e[2], e[3])
    return Command(raw, out)


def vq_text(entries):
    """entries: (w0..w5)."""
    raw = be("II", 10, len(entries))
    out = le("II", 10, len(entries))
    for e in entries:
        raw += be("6H", *e)
        out += halves(e[0], e[1]) + halves(e[2], e[3]) + halves(e[4], e[5])
    return Command(raw, out)


def vq_three_bytes(cmd_id, entries):
    """General transition (155) or rumble (400): (w0, w1, w2, b6, b7, b8);
    12 bytes each, the last three not written."""
    raw = be("II", cmd_id, len(entries))
    out = le("II", cmd_id, len(entries))
    for w0, w1, w2, b6, b7, b8 in entries:
        raw += be("3H3B3x", w0, w1, w2, b6, b7, b8) if cmd_id == 400 else be("3H6B", w0, w1, w2, b6, b7, b8, 9, 9, 9)
        out += halves(w0, w1) + half_bytes(w2, b6, b7) + le("I", b8)
    return Command(raw, out)


def vq_fade_out_seq(entries):
    """entries: (w0..w3, long2); long2 is not written."""
    raw = be("II", 156, len(entries))
    out = le("II", 156, len(entries))
    for w0, w1, w2, w3, long2 in entries:
        raw += be("4HI", w0, w1, w2, w3, long2)
        out += halves(w0, w1) + halves(w2, w3) + le("I", 0)
    return Command(raw, out)


def vq_spline(num_entries, splines, footer=(0xFFFF, 4)):
    """splines: (header words, 2n camera points (b0, b1, w1..w5), n misc
    points (w0..w3)); the header's first word is n."""
    raw = be("II", 90, num_entries)
    out = le("II", 90, num_entries)
    for header, cams, miscs in splines:
        raw += be("4H", *header)
        out += halves(header[0], header[1]) + halves(header[2], header[3])
        for b0, b1, w1, w2, w3, w4, w5 in cams:
            raw += be("BB5H", b0, b1, w1, w2, w3, w4, w5)
            out += bytes_half(b0, b1, w1) + halves(w2, w3) + halves(w4, w5)
        for m in miscs:
            raw += be("4H", *m)
            out += halves(m[0], m[1]) + halves(m[2], m[3])
    raw += be("HH", *footer)
    out += le("HH", 0xFFFF, 4)
    return Command(raw, out)


def sample_kav():
    """A title-A cutscene with a command of every written form and one
    generic id without a form (12), which writes nothing."""
    return [
        kav_camera(1, 5, 40, [(0, -3, -2, 45.5, -1, 2, 3, 4), (0xFF, 0x7F, 300, -0.25, 5, -6, 7, -8)]),
        kav_generic(3, [[0x00020001, 0x00030004] + [0x1000 + i for i in range(10)]]),
        kav_generic(86, [[0x00050006, 0x00070008] + [0x80000000 + i for i in range(10)]]),
        kav_rumble([(1, 2, 3, 4, 5, 6, 7, 8, 9)]),
        kav_text([(0xFFFF, 10, 20, 0, 0x11, 0x22), (0x1234, 30, 40, 1, 0x55, 0x66)]),
        kav_single(45, 3, 10, 25, 0x7777),
        time(140, [(1, 2, 3, 12, 30)]),
        kav_single(1000, 6, 100, 110, 0x4444),
        actor_cue(15, [(1, 2, 3, 0x4000, 0x8000, 0xC000, -1, 2, -3, 4, -5, 6, 0.5, -1.5, 1e10)]),
        kav_generic(12, [[i for i in range(12)]]),
    ]


def sample_vq():
    """A title-B cutscene with a command of every form, a spline without
    points among them (points need enum names for their text)."""
    return [
        vq_text([(0x10, 1, 2, 0, 0x30, 0x40), (0, 5, 6, 0xFFFF, 0, 0)]),
        vq_spline(3, []),
        actor_cue(100, [(1, 2, 3, 4, 5, 6, 7, -8, 9, -10, 11, -12, 1.0, 2.0, -3.0)]),
        actor_cue(200, [(7, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0)]),
        vq_three_bytes(155, [(1, 20, 40, 0xFF, 0x80, 0x7F)]),
        vq_fade_out_seq([(1, 2, 3, 4, 0xDEADBEEF)]),
        time(157, [(9, 8, 7, 6, 5)]),
        vq_three_bytes(400, [(2, 3, 4, 5, 6, 7)]),
        vq_generic(254, [(1, 2, 3, 4), (0xFFFF, 0x8000, 0, 1)]),
        vq_generic(300, [(5, 1, 2, 0)]),
    ]
