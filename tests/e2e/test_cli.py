"""Command line of both executables: usage, version, help, modes, options,
warning flags and configuration-file faults."""

import os
import subprocess
import tempfile
import unittest

PROGRAMS = [p for p in (os.environ.get("VORPEX"), os.environ.get("VORPEX_KAV")) if p]

USAGE = "Vorpex.out () [mode (btex/bovl/bsf/bblb/bmdlintr/bamnintr/e)] ...\n"
NO_SET = "Error: No exporter set, unable to make custom brx.\n"
WARNING = "\033[1;35mwarning: \033[m"
BOLD = "\033[1;37m"
RESET = "\033[m"

# Written out by hand from the warning table: flag words in byte order, the
# enabled-by-default ones marked, long words pushing the description down.
HELP = (
    "Congratulations!\n"
    "You just found the (unimplemented and undocumented) Vorpex's help message.\n"
    "Feel free to implement it if you want :D\n"
    "\nWarning types ( * means enabled by default)\n"
    "  -Wdeprecated             Deprecated features\n"
    "  -Whardcoded-generic-pointer\n"
    "                           A generic segmented pointer must be produced\n"
    "  -Whardcoded-pointer *    Vorpex lacks the info to make a symbol, so must output a hardcoded pointer\n"
    "  -Wintersection *         Two assets intersect\n"
    "  -Wmissing-attribute *    Required attribute missing in XML tag\n"
    "  -Wmissing-offsets *      Offset attribute missing in XML tag\n"
    "  -Wmissing-segment *      Segment not given in File tag in XML\n"
    "  -Wnot-implemented *      Vorpex does not currently support this feature\n"
    "  -Wunaccounted            Large blocks of unaccounted\n"
    "  -Wunknown-attribute *    Unknown attribute in XML entry tag\n"
    "\nDefault errors\n"
    "  -Winvalid-attribute-value\n"
    "                           Attribute declared in XML is wrong\n"
    "  -Winvalid-extracted-data \n"
    "                           Extracted data does not have correct form\n"
    "  -Winvalid-jpeg           JPEG file does not conform to the game's format requirements\n"
    "  -Winvalid-png            Issues arising when processing PNG data\n"
    "  -Winvalid-xml            XML has syntax errors\n"
    "\nOther\n"
    "  -Weverything will enable all existing warnings.\n"
    "  -Werror will promote all warnings to errors.\n"
    "\n"
    "Warnings can be disabled using -Wno-... instead of -W...; -Weverything will override any -Wno-... flags passed before it.\n"
)

CONFIG_FAULT = "Parse: Fatal error in configuration file.\n\t "


def run(program, *args, cwd=None):
    return subprocess.run([program, *args], capture_output=True, text=True, cwd=cwd, timeout=60)


class CliTest(unittest.TestCase):
    def setUp(self):
        if not PROGRAMS:
            self.skipTest("VORPEX is not set")

    def check(self, args, stdout, stderr, status, cwd=None):
        for program in PROGRAMS:
            with self.subTest(program=os.path.basename(program), args=args):
                result = run(program, *args, cwd=cwd)
                self.assertEqual(result.stdout, stdout)
                self.assertEqual(result.stderr, stderr)
                self.assertEqual(result.returncode, status)

    def test_no_argument_prints_usage(self):
        self.check([], USAGE, "", 1)

    def test_invalid_mode_words(self):
        # Words the usage line names but no mode takes, a case variant, and the
        # exporter's word without its exporter set.
        for word in ["bovl", "bmdlintr", "bamnintr", "E", "gbrx", "x"]:
            self.check([word], "Error: Invalid file mode '%s'\n" % word, "", 1)

    def test_version_and_help(self):
        cases = [
            (["e", "--version", "--help"], "Vorpex.out \n"),
            (["e", "--help", "--version"], HELP),
            (["--version"], "Vorpex.out \n"),
            (["--help"], HELP),
            (["e", "--help"], HELP),
            (["bovl", "-o", "out", "-h"], HELP),
        ]
        for args, stdout in cases:
            self.check(args, stdout, "", 0)

    def test_norom_without_exporter_set(self):
        # The mode word is not looked at on this path.
        self.check(["x", "--norom"], NO_SET, "", 0)

    def test_unknown_warning_flag_is_only_reported(self):
        header = "unknown warning flag '-Wfoo'"
        self.check(["x", "-Wfoo", "--norom"], NO_SET,
                   "\n" + WARNING + BOLD + header + RESET + "\n", 0)

    def test_warning_words_are_not_options(self):
        # "-W" alone is not a warning word; the others are skipped by the parser.
        self.check(["x", "-Wno-missing-offsets", "-Werror=unaccounted", "-W", "--norom"], NO_SET,
                   "Unsupported argument: -W\n", 0)

    def test_unknown_options_are_reported_and_parsing_goes_on(self):
        self.check(["x", "--brxfile", "a.bzx", "-vu", "--gcc-compat", "-eh", "--norom"], NO_SET,
                   "Unsupported argument: --brxfile\nUnsupported argument: a.bzx\n", 0)

    def test_value_option_given_last(self):
        for option in ["-o", "--outputpath", "-i", "--inputpath", "-b", "--baserompath", "-osf",
                       "-fl", "-gsf", "-ulzdl", "-profile", "-tm", "-uer", "-tt", "-rconf", "-v",
                       "-se", "--set-exporter", "-oxml"]:
            self.check(["x", "--norom", option], "",
                       "Error: option '%s' needs a value\n" % option, 1)
        # The exporter set's options: the parser reports the word, then the
        # set's hook finds no value behind it.
        for args in [["e", "-se", "BRX", "--brxfile"], ["e", "-se", "BRX", "--portVer"],
                     ["x", "--norom", "-se", "BRX", "--brxfile"],
                     ["x", "--norom", "-se", "BRX", "--customBrxFile"],
                     ["ed", "-se", "BRX", "--customAssetsPath"]]:
            option = args[-1]
            self.check(args, "", "Unsupported argument: %s\nError: option '%s' needs a value\n"
                       % (option, option), 1)

    def test_switch_values_are_consumed(self):
        # Each value belongs to its option and draws no unsupported line.
        self.check(["x", "-gsf", "yes", "-tm", "1", "-uer", "0", "-ulzdl", "true", "-profile", "1",
                    "-oxml", "asq,xyz", "-s", "-brt", "-o", "out", "-osf", "hdr", "--norom"],
                   NO_SET, "", 0)

    def test_verbosity_is_hexadecimal(self):
        for program in PROGRAMS:
            # "10" is sixteen: the banner and the warning status are printed.
            result = run(program, "e", "-v", "10", "-Wdeprecated")
            self.assertTrue(result.stdout.startswith("Vorpex: Vorpexan: \nWarnings status:\n"),
                            result.stdout)
            self.assertIn("  %-25s\033[33mWarn\033[m\n" % "deprecated: ", result.stdout)
            result = run(program, "e", "-v", "1")
            self.assertTrue(result.stdout.startswith("Vorpex: Vorpexan: \n"), result.stdout)
            self.assertNotIn("Warnings status", result.stdout)
            result = run(program, "e", "-v", "0")
            self.assertNotIn("Vorpex: Vorpexan", result.stdout)


class ConfigFaultTest(unittest.TestCase):
    """Each kind of configuration fault ends the run with its own text."""

    def setUp(self):
        if not PROGRAMS:
            self.skipTest("VORPEX is not set")
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.dir, name), "w", newline="") as f:
            f.write(text)

    def run_config(self, program, config="cfg.xml"):
        return run(program, "e", "-rconf", config, "--norom", cwd=self.dir)

    def test_fatal_faults(self):
        prolog = '<?xml version="1.0" encoding="UTF-8"?>\n<!-- project settings -->\n'
        cases = [
            ("unreadable", None, "Error: Unable to read config file.\n"),
            ("malformed", "<Root><ActorList File='a.txt'></Root>",
             "Error: Unable to read config file.\n"),
            ("folder without path", prolog + "<Root><ExternalXMLFolder/></Root>",
             CONFIG_FAULT + "Missing 'Path' attribute in `ExternalXMLFolder` element.\n"),
            ("folder twice", "<Root><ExternalXMLFolder Path='a'/><ExternalXMLFolder Path='b'/></Root>",
             CONFIG_FAULT + "`ExternalXMLFolder` is duplicated.\n"),
            ("file without xml path", "<Root><ExternalFile OutPath='o'/></Root>",
             CONFIG_FAULT + "Missing 'XmlPath' attribute in `ExternalFile` element.\n"),
            ("file without out path", "<Root><ExternalFile XmlPath='x.xml'/></Root>",
             CONFIG_FAULT + "Missing 'OutPath' attribute in `ExternalFile` element.\n"),
            ("enum data missing", "<Root><EnumData File='nowhere.xml'/></Root>",
             "Error: Unable to read enum data.\n"),
            ("list without file", "<Root><ActorList/></Root>",
             CONFIG_FAULT + "Missing 'File' attribute in `ActorList` element.\n"),
        ]
        for name, text, stderr in cases:
            if text is not None:
                self.write("cfg.xml", text)
            elif os.path.exists(os.path.join(self.dir, "cfg.xml")):
                os.remove(os.path.join(self.dir, "cfg.xml"))
            for program in PROGRAMS:
                with self.subTest(case=name, program=os.path.basename(program)):
                    result = self.run_config(program)
                    self.assertEqual(result.stdout, "")
                    self.assertEqual(result.stderr, stderr)
                    self.assertEqual(result.returncode, 1)

    def test_unsupported_element_is_skipped(self):
        # The element after the unknown one is still handled: its fault shows.
        self.write("cfg.xml", "<Root><Foo/><ExternalXMLFolder/></Root>")
        for program in PROGRAMS:
            result = self.run_config(program)
            self.assertEqual(result.stderr, "Unsupported configuration variable: Foo\n" + CONFIG_FAULT
                             + "Missing 'Path' attribute in `ExternalXMLFolder` element.\n")
            self.assertEqual(result.returncode, 1)

    def test_valid_configuration_loads(self):
        self.write("actors.txt", "ACTOR_A\nACTOR_B\n")
        self.write("pool.xml", "<Pool><Texture CRC='1A2B' Path='t.png'/></Pool>")
        self.write("enums.xml", "<Enums><Group Key='cmd'><Item Index='1' ID='CS_CMD'/></Group></Enums>")
        self.write("cfg.xml", "<Root><ActorList File='actors.txt'/><TexturePool File='pool.xml'/>"
                              "<EnumData File='enums.xml'/><BGConfig ScreenWidth='640'/>"
                              "<ExternalXMLFolder Path='xml'/>"
                              "<ExternalFile XmlPath='a.xml' OutPath='out'/></Root>")
        for program in PROGRAMS:
            result = self.run_config(program)
            self.assertEqual((result.stdout, result.stderr, result.returncode), (NO_SET, "", 0))

    def test_unreadable_texture_pool_only_warns(self):
        self.write("cfg.xml", "<Root><TexturePool File='missing.xml'/></Root>")
        for program in PROGRAMS:
            result = self.run_config(program)
            self.assertEqual(result.stderr,
                             "Warning: Unable to read texture pool XML with error code 3\n")
            self.assertEqual(result.returncode, 0)


if __name__ == "__main__":
    unittest.main()
