"""Synthetic message tables of both titles: the 8-byte entries (and the
optional separate address table) that go into "code", and the message data
file whose texts they point at, laid out by hand from the format tables,
with a record of every message placed.

    table = title_a_8bit_table()
    chunk = table.code_chunk()        # the bytes to place in "code"
    table.data                        # the message data file
    table.element(name, base)         # its <Text> / <TextVQ> element, the chunk at `base`
    table.records()                   # what the archive file must hold

`encode_qtxt` and `decode_qtxt` (and their QTXM twins) write and read the
bodies of the archive files.
Standard library only.
"""

import struct

# Where each table's texts lie: segment 7, offsets from the file's start.
SEGMENT = 0x07


class Message:
    def __init__(self, msg_id, box, stored, kept, header):
        self.id = msg_id
        self.box = box  # the table entry's text-box byte
        self.stored = stored  # the bytes placed in the data file, title-B header included
        self.kept = kept  # the text the tool must keep, as the port stores it
        self.header = header  # (type, y position, icon, next id, price 1, price 2)


class Table:
    def __init__(self, element, file_name, messages, separate=False, attrs=""):
        self.element_name = element  # "Text" or "TextVQ"
        self.file_name = file_name  # the message data file's name, which picks the title-B layout
        self.messages = messages
        self.separate = separate  # addresses in a table of their own
        self.attrs = attrs
        # A few bytes first, so that no text starts at offset 0.
        data = bytearray(b"\xEE" * 3)
        self.offsets = []
        for m in messages:
            self.offsets.append(len(data))
            data += m.stored
        self.data = bytes(data)

    def entries_size(self):
        return 8 * len(self.messages)

    def code_chunk(self):
        """The entries, then the separate address words when asked for."""
        out = bytearray()
        for m, offset in zip(self.messages, self.offsets):
            address = (SEGMENT << 24) | offset
            # With a separate table the entry's own word must not be used.
            own = 0xDEADBEEF if self.separate else address
            out += struct.pack(">HBBI", m.id, m.box, 0, own)
        if self.separate:
            for offset in self.offsets:
                out += struct.pack(">I", (SEGMENT << 24) | offset)
        return bytes(out)

    def element(self, name, base):
        lang = f' LangOffset="{base + self.entries_size():X}"' if self.separate else ""
        return f'<{self.element_name} Name="{name}" Offset="0x0" CodeOffset="{base:X}"{lang}{self.attrs}/>'

    def records(self):
        """Title A: (id, type, y position, text); title B: (id, type, y
        position, icon, next id, price 1, price 2, text)."""
        out = []
        for m in self.messages:
            if m.header is None:
                out.append((m.id, m.box >> 4, m.box & 0x0F, m.kept))
            else:
                out.append((m.id, *m.header, m.kept))
        return out


def units_be(units):
    return struct.pack(f">{len(units)}H", *units)


def units_le(units):
    return struct.pack(f"<{len(units)}H", *units)


# Title A.

def a8(msg_id, box, kept, after=b""):
    """An 8-bit text: the kept bytes, then what must not be kept."""
    return Message(msg_id, box, kept + after, kept, None)


def a16(msg_id, box, kept, after=()):
    """A 16-bit text: big-endian characters, kept low byte first."""
    return Message(msg_id, box, units_be(list(kept) + list(after)), units_le(kept), None)


def title_a_8bit_table():
    return Table("Text", "kav_message_data_static", [
        # A colour code whose argument is 0, then the end code; bytes after it stay out.
        a8(0x0001, 0x23, b"Hello \x05\x00red\x02", b"XY"),
        # A zero byte in text position ends the message and is dropped.
        a8(0x0002, 0x10, b"Hi", b"\x00Z\x02"),
        # 0x07 ends the message after its two arguments.
        a8(0x0003, 0x00, b"\x07\x12\x34", b"A\x02"),
        # Arguments equal to the end code or zero; three for 0x15, two for 0x11.
        a8(0x0004, 0xF1, b"\x15\x02\x00\x02a\x11\x00\x02\x06\x02b\x02"),
        a8(0x0100, 0x00, b"\x1E\x00\x0C\x02\x0E\x00\x13\x02\x14\x00\x12\x00\x00\x02"),
        a8(0xFFFF, 0x00, b"\x02"),
    ])


def title_a_16bit_table():
    """The "Japanese" table, its addresses in a separate table."""
    return Table("Text", "jpn_message_data_static", [
        a16(0x0001, 0x12, [0x82A0, 0x8170], [0x82A2]),
        # A zero character does not end; 0x000B takes the end code as argument.
        a16(0x0002, 0x00, [0x0000, 0x000B, 0x8170, 0x82A2, 0x8170]),
        # 0x81CB ends after its argument.
        a16(0x0003, 0x31, [0x81CB, 0x0001], [0x82A0, 0x8170]),
        a16(0x0004, 0x00, [0x86B3, 0x8170, 0x8170, 0x819A, 0x0000, 0x86C9, 0x8170, 0x8170]),
        a16(0xFFFC, 0x00, [0x8170]),
    ], separate=True, attrs=' Language="Japanese"')


# Title B.

def b8(msg_id, header, kept, after=b""):
    """An ordinary file's message: the 11-byte header, then 8-bit text."""
    t, y, icon, nxt, p1, p2 = header
    head = struct.pack(">BBBHHH", t, y, icon, nxt, p1, p2) + b"\x99\x99"
    return Message(msg_id, 0xAB, head + kept + after, kept, header)


def b16(msg_id, header, kept, after=()):
    """A "message_data_static_jp" message: the 12-byte header of 16-bit
    fields, then 16-bit text."""
    t, y, icon, nxt, p1, p2 = header
    head = struct.pack(">BBHHHH", t, y, icon, nxt, p1, p2) + b"\x77\x77"
    return Message(msg_id, 0xCD, head + units_be(list(kept) + list(after)), units_le(kept), header)


def staff(msg_id, box, kept, after=b""):
    """A staff-roll message: no header; the y position comes from the table."""
    return Message(msg_id, box, kept + after, kept, (0, box & 0x0F, 0, 0, 0, 0))


def title_b_8bit_table():
    return Table("TextVQ", "message_data_static", [
        b8(0x0001, (6, 0, 254, 0xFFFF, 0xFFFF, 0xFFFF), b"Hi\x14\xBF!\xBF", b"junk"),
        # Two arguments after 0x1B to 0x1F; zero bytes do not end.
        b8(0x0002, (0, 1, 3, 0x0004, 10, 20), b"\x1B\xBF\x00\x00\x1F\x00\xBF\x1C\x01\x02\x1D\x03\x04\x1E\x05\x06\xBF"),
        b8(0xFFFF, (0, 0, 0, 0, 0, 0), b"\xBF"),
    ])


def title_b_16bit_table():
    return Table("TextVQ", "message_data_static_jp", [
        b16(0x0001, (1, 2, 0x0003, 0x0004, 0x0105, 0xFFFE), [0x82A0, 0x001F, 0x0500, 0x0128, 0x0000, 0x0500],
            [0x8170]),
        b16(0x0002, (0, 0, 0, 0x0001, 0, 0), [0x0110, 0x0111, 0x0111, 0x0112, 0x0120, 0x0000, 0x0500]),
        b16(0xFFFF, (0, 0, 0, 0, 0, 0), [0x0500]),
    ])


def title_b_staff_table():
    return Table("TextVQ", "staff_message_data_static", [
        # 0x07 takes two arguments and goes on; zero bytes do not end.
        staff(0x0500, 0x37, b"\x07\x00\x02\x00A\x02", b"B"),
        staff(0x0501, 0xF2, b"\x15\x02\x02\x02\x0C\x02\x02\x05\x02\x11\x00\x00\x12\x02\x02\x02"),
        staff(0xFFFF, 0x00, b"\x02"),
    ])


def all_tables():
    return [title_a_8bit_table(), title_a_16bit_table(), title_b_8bit_table(), title_b_16bit_table(),
            title_b_staff_table()]


def decode_string(body, at):
    (length,) = struct.unpack_from("<I", body, at)
    at += 4
    return body[at:at + length], at + length


def decode_qtxt(body):
    (count,) = struct.unpack_from("<I", body, 0)
    at, out = 4, []
    for _ in range(count):
        msg_id, t, y = struct.unpack_from("<HBB", body, at)
        text, at = decode_string(body, at + 4)
        out.append((msg_id, t, y, text))
    if at != len(body):
        raise ValueError(f"{len(body) - at} bytes after the last message")
    return out


def decode_qtxm(body):
    (count,) = struct.unpack_from("<I", body, 0)
    at, out = 4, []
    for _ in range(count):
        fields = struct.unpack_from("<HBBHHHH", body, at)
        text, at = decode_string(body, at + 12)
        out.append((*fields, text))
    if at != len(body):
        raise ValueError(f"{len(body) - at} bytes after the last message")
    return out


def encode_qtxt(records):
    return struct.pack("<I", len(records)) + b"".join(
        struct.pack("<HBBI", msg_id, t, y, len(text)) + text for msg_id, t, y, text in records)


def encode_qtxm(records):
    return struct.pack("<I", len(records)) + b"".join(
        struct.pack("<HBB4HI", *fields, len(text)) + text for *fields, text in records)
