"""Segment files described by XML: the "File" element and its children, the
configured and nested external files, and the XML description errors, run
through `vorpex e` / `vorpex bsf` over segment files in a base folder."""

import os
import struct
import subprocess
import tempfile
import unittest

VORPEX = os.environ.get("VORPEX")

ERROR = "\033[1;31merror: \033[m"
WARNING = "\033[1;35mwarning: \033[m"
BOLD = "\033[1;37m"
RESET = "\033[m"


def composed(prefix, header, suffix="", body=""):
    """The diagnostic layout: prefix, bold header with its flag suffix, then
    the body with every line indented by 16 spaces."""
    text = prefix + BOLD + header + suffix + RESET + "\n"
    if body:
        text += " " * 16 + body.replace("\n", "\n" + " " * 16) + "\n"
    return text


def error(header, flag=None, body=""):
    return composed(ERROR, header, f" [{flag}]" if flag else "", body)


def warning(header, flag, body=""):
    return composed(WARNING, header, f" [-W{flag}]", body)


# 0x80 bytes: sixteen words 0..15, then sixteen words of -1.
SEGMENT_BYTES = struct.pack(">16i", *range(16)) + struct.pack(">16i", *([-1] * 16))


class Workspace:
    """A folder with the configuration, the XML folder and the base folder of
    segment files; every run happens inside it."""

    def __init__(self, test):
        self.tmp = tempfile.TemporaryDirectory()
        test.addCleanup(self.tmp.cleanup)
        self.root = self.tmp.name
        os.makedirs(os.path.join(self.root, "xml"))
        os.makedirs(os.path.join(self.root, "base"))
        self.write("base/obj", SEGMENT_BYTES)

    def write(self, rel, data):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data.encode() if isinstance(data, str) else data)

    def config(self, *xml_names):
        entries = "".join(f'<ExternalFile XmlPath="{n}" OutPath="out"/>' for n in xml_names)
        self.write("config.xml", f'<Root><ExternalXMLFolder Path="xml"/>{entries}</Root>')

    def run(self, *args, mode="e"):
        return subprocess.run([VORPEX, mode, "-b", "base", "-rconf", "config.xml", *args],
                              capture_output=True, text=True, cwd=self.root, timeout=60)


def file_xml(attrs, children=""):
    return f"<Root>\n  <File {attrs}>\n{children}  </File>\n</Root>\n"


class FrameworkTest(unittest.TestCase):
    def setUp(self):
        if not VORPEX:
            self.skipTest("VORPEX is not set")
        self.ws = Workspace(self)

    def run_description(self, text, *args, mode="e"):
        self.ws.write("xml/a.xml", text)
        self.ws.config("a.xml")
        return self.ws.run(*args, mode=mode)

    def test_verbose_lines_and_running_offset(self):
        children = ('    <Mtx Name="gFirst" Offset="0x0"/>\n'
                    '    <Mtx Name="gSecond"/>\n')
        for mode in ("e", "bsf"):
            with self.subTest(mode=mode):
                r = self.run_description(file_xml('Name="obj" Segment="6" Game="VQ"', children),
                                         "-v", "1", mode=mode)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(r.stdout.splitlines()[-4:], [
                    "Parsing external file from config: 'xml/a.xml'",
                    "File 'obj' using segment 6.",
                    "gFirst: 0x000000",
                    # A matrix is 0x40 bytes: the child without "Offset" follows it.
                    "gSecond: 0x000040",
                ])
                self.assertEqual(r.stderr, "\nin input binary file obj, offset 0x000040:\n\t"
                                 + warning("no offset specified for gSecond.", "missing-offsets"))

    def test_missing_offset_warning_can_be_silenced(self):
        r = self.run_description(file_xml('Name="obj"', '    <Mtx Name="gM"/>\n'),
                                 "-Wno-missing-offsets")
        self.assertEqual((r.returncode, r.stderr), (0, ""))

    def test_accepted_segments(self):
        cases = [('Segment="0"', "File 'obj' using segment 0."),
                 ('Segment="15"', "File 'obj' using segment F."),
                 ('Segment="128"', "File 'obj' using virtual addresses."),
                 ('Segment=""', "File 'obj' using segment 0."),
                 ("", "File 'obj' using virtual addresses."),
                 ('RangeStart="0x100" RangeEnd="0x100"', "File 'obj' using virtual addresses.")]
        for attrs, line in cases:
            with self.subTest(attrs=attrs):
                r = self.run_description(file_xml(f'Name="obj" {attrs}'), "-v", "1")
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertIn(line, r.stdout.splitlines())

    def test_file_and_child_errors(self):
        mtx = '    <Mtx Name="gM" Offset="0x0"/>\n'
        input_error = lambda header, flag=None: "\n" + error(header, flag)
        cases = [
            ('Name="obj" Game="NES"', "",
             input_error("'Game' type 'NES' is not supported.", "invalid-attribute-value")),
            ('Name="obj" RangeStart="0x200" RangeEnd="0x100"', "",
             input_error("'RangeStart' 0x000200 must be before 'RangeEnd' 0x000100")),
            ('Name="obj" Segment="0x6"', "", input_error(
                "error: Invalid segment value '0x6': must be a decimal between 0 and 15 inclusive")),
            ('Name="obj" Segment="-1"', "", input_error(
                "error: Invalid segment value '-1': must be a decimal between 0 and 15 inclusive")),
            ('Name="obj" Segment="16"', "", input_error(
                "error: invalid segment value '16': must be a decimal number between 0 and 15 inclusive")),
            ('Name="obj" Segment="127"', "", input_error(
                "error: invalid segment value '127': must be a decimal number between 0 and 15 inclusive")),
            ('Name="missing"', "", input_error("binary file 'base/missing' does not exist.")),
            ('Name="obj"', '    <Mtx Name="gM" Offset="16"/>\n',
             input_error("Invalid offset 16 entered", "invalid-xml")),
            ('Name="obj"', '    <Mtx Name="gA" Offset="0x10"/>\n    <Mtx Name="gB" Offset="0x10"/>\n',
             input_error("repeated 'Offset' attribute: 0x10", "invalid-xml")),
            ('Name="obj"', mtx + '    <Mtx Name="gM" Offset="0x40"/>\n',
             input_error("repeated 'Name' attribute: gM", "invalid-xml")),
            ('Name="obj"', '    <Mtx Name="gA" OutName="o" Offset="0x0"/>\n'
                           '    <Mtx Name="gB" OutName="o" Offset="0x40"/>\n',
             input_error("repeated 'OutName' attribute: o", "invalid-xml")),
            ('Name="obj"', '    <File Name="inner" Offset="0x0"/>\n',
             input_error("Can't declare a <File> inside a <File>", "invalid-xml")),
            ('Name="obj"', '    <Textures Name="gT" Offset="0x0"/>\n',
             input_error("Unknown element found inside a <File> element: Textures", "invalid-xml")),
            ('Name="obj"', '    <mtx Name="gT" Offset="0x0"/>\n',
             input_error("Unknown element found inside a <File> element: mtx", "invalid-xml")),
            ('Name="obj" OutName="../up"', "", input_error(
                "invalid value '../up' for 'OutName' attribute of <File>: the path leaves its folder",
                "invalid-attribute-value")),
            ('Name="obj" OutName="/tmp/abs"', "", input_error(
                "invalid value '/tmp/abs' for 'OutName' attribute of <File>: the path leaves its folder",
                "invalid-attribute-value")),
            # The port reads '\\' as a separator too, and an empty name makes
            # a header and archive paths without a name.
            ('Name="obj" OutName="..\\q"', "", input_error(
                "invalid value '..\\q' for 'OutName' attribute of <File>: the path leaves its folder",
                "invalid-attribute-value")),
            ('Name="obj" OutName=""', mtx, input_error(
                "invalid value '' for 'OutName' attribute of <File>: the path is empty",
                "invalid-attribute-value")),
            ('Name="obj" OutName="" Compilable="1"', mtx, input_error(
                "invalid value '' for 'OutName' attribute of <File>: the path is empty",
                "invalid-attribute-value")),
            ('Name="obj"', '    <Mtx Offset="0x0"/>\n',
             "\nin input binary file obj, resource '' at offset 0x000000:\n\t"
             + error("missing required attribute 'Name' in resource <Mtx>", "missing-attribute")),
            ('Name="obj"', '    <Mtx Name="gM" Static="on" Offset="0x0"/>\n',
             "\nin input binary file obj, resource 'gM' at offset 0x000000:\n\t"
             + error("invalid value 'on' for 'Static' attribute", "invalid-attribute-value")),
        ]
        for attrs, children, expected in cases:
            with self.subTest(attrs=attrs, children=children):
                r = self.run_description(file_xml(attrs, children))
                self.assertEqual((r.returncode, r.stderr), (1, expected))

    def test_unknown_attribute_warns_and_parsing_goes_on(self):
        r = self.run_description(file_xml(
            'Name="obj"', '    <Mtx Name="gM" Offset="0x0" name="x" Colour="red"/>\n'))
        context = "\nin input binary file obj, resource '' at offset 0x000000:\n\t"
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr,
                         context + warning("unexpected 'name' attribute in resource <Mtx>",
                                           "unknown-attribute")
                         + context + warning("unexpected 'Colour' attribute in resource <Mtx>",
                                             "unknown-attribute"))

    def test_same_offset_written_differently_is_not_a_repeat(self):
        r = self.run_description(file_xml(
            'Name="obj"', '    <Mtx Name="gA" Offset="0x10"/>\n    <Mtx Name="gB" Offset="0x010"/>\n'))
        self.assertEqual((r.returncode, r.stderr), (0, ""))

    def test_compilable_file_creates_resources_without_reading_them(self):
        # Nothing is parsed, so neither the unknown attribute nor the missing
        # name is noticed.
        r = self.run_description(file_xml('Name="obj" Compilable="1"',
                                          '    <Mtx Offset="0x0" Colour="red"/>\n    <Mtx Offset="0x40"/>\n'))
        self.assertEqual((r.returncode, r.stderr), (0, ""))

    def test_description_errors(self):
        ws = self.ws
        cases = [
            ("not markup at all", "\n" + error("invalid XML file: 'xml/a.xml'", "invalid-xml")),
            ("<Root>\n  <Texture Name=\"gT\"/>\n</Root>\n",
             "\n" + error("when parsing file 'xml/a.xml'", "invalid-xml",
                          "Found a resource outside a File element: 'Texture'")),
            ("<Root><ExternalFile OutPath=\"o\"/></Root>",
             "Parse: Fatal error in 'xml/a.xml'.\n\t Missing 'XmlPath' attribute in `ExternalFile` element.\n"),
            ("<Root><ExternalFile XmlPath=\"b.xml\"/></Root>",
             "Parse: Fatal error in 'xml/a.xml'.\n\t Missing 'OutPath' attribute in `ExternalFile` element.\n"),
            # A description without any element: the warning stands at the error level.
            ("<!-- nothing here -->\n",
             "\n" + composed(ERROR, "missing Root tag in xml file: 'xml/a.xml'", " [-Winvalid-xml]")),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                r = self.run_description(text)
                self.assertEqual((r.returncode, r.stderr), (1, expected))

    def test_missing_root_lowered_to_a_warning_fails_the_run(self):
        r = self.run_description("<!-- nothing here -->\n", "-Wno-error=invalid-xml")
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr, "\n" + warning("missing Root tag in xml file: 'xml/a.xml'",
                                                  "invalid-xml"))

    def test_leading_declaration_or_comment_still_parses(self):
        body = file_xml('Name="obj" Segment="5"')
        for lead in ('<?xml version="1.0" encoding="UTF-8"?>\n', "<!-- generated -->\n"):
            with self.subTest(lead=lead):
                r = self.run_description(lead + body, "-v", "1")
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertIn("File 'obj' using segment 5.", r.stdout.splitlines())

    def test_nested_external_files_are_followed(self):
        ws = self.ws
        ws.write("xml/inner.xml", file_xml('Name="obj" Segment="4"'))
        ws.write("xml/a.xml", '<Root><ExternalFile XmlPath="inner.xml" OutPath="o"/>'
                              + file_xml('Name="obj" Segment="3"')[6:])
        ws.config("a.xml")
        r = ws.run("-v", "1")
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = r.stdout.splitlines()
        self.assertEqual(lines[lines.index("Parsing external file: 'xml/inner.xml'") + 1],
                         "File 'obj' using segment 4.")
        self.assertIn("File 'obj' using segment 3.", lines)

    def test_external_file_cycle_is_an_error(self):
        ws = self.ws
        ws.write("xml/a.xml", '<Root><ExternalFile XmlPath="b.xml" OutPath="o"/></Root>')
        ws.write("xml/b.xml", '<Root><ExternalFile XmlPath="a.xml" OutPath="o"/></Root>')
        ws.config("a.xml")
        r = ws.run()
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr, "\n" + error(
            "'ExternalFile' leads back to 'xml/a.xml', which is being parsed", "invalid-xml"))

    def test_every_configured_external_file_is_parsed_in_order(self):
        ws = self.ws
        ws.write("xml/a.xml", file_xml('Name="obj" Segment="1"'))
        ws.write("xml/b.xml", file_xml('Name="obj" Segment="2"'))
        ws.config("a.xml", "b.xml")
        r = ws.run("-v", "1")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual([l for l in r.stdout.splitlines() if l.startswith("File ")],
                         ["File 'obj' using segment 1.", "File 'obj' using segment 2."])


if __name__ == "__main__":
    unittest.main()
