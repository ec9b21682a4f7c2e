#!/usr/bin/env python3
"""Checks of what the build installs and packages, run by CTest.

  check_package.py install --build DIR --source DIR --version V [--shots DIR]
      cmake --install of the build into a scratch prefix: the installed files against the manifest,
      no run path into the build, both validators, the icon sizes, and the installed program started
      from another folder with a fresh HOME under a private Xvfb, up to the main menu.
  check_package.py deb --release DIR --source DIR --version V [--shots DIR]
      cpack -G DEB in the release build: the package's fields, that its dependencies resolve here,
      its file list, and the program of the unpacked package started the same way. Exits with 77
      (CTest: skipped) when there is no release build.

The screenshot of each start is kept in the shots folder (ZENTRI_TEST_SHOT_FOLDER when it is set).
"""

import argparse
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

APP_ID = "example.hollin.ZentriAlto"
PROGRAM = "zentri-alto"
ICON_SIZES = (48, 64, 128, 256)
SKIPPED = 77

ARGS = None


# --- the manifest ---------------------------------------------------------------------------------


def expected_tree(source):
    """Every file the install must hold, relative to the prefix."""
    files = {"bin/" + PROGRAM,
             "share/applications/%s.desktop" % APP_ID,
             "share/metainfo/%s.metainfo.xml" % APP_ID,
             "share/icons/hicolor/scalable/apps/%s.svg" % APP_ID}
    files |= {"share/icons/hicolor/%dx%d/apps/%s.png" % (n, n, APP_ID) for n in ICON_SIZES}
    files |= {"share/doc/zentri-alto/" + name for name in LICENCES}
    data = os.path.join(source, "data")
    for folder, _, names in os.walk(data):
        for name in names:
            files.add("share/zentri-alto/data/" + os.path.relpath(os.path.join(folder, name), data))
    return files


# The licence texts beside the data, by their installed name: where each comes from in the sources.
LICENCES = {"LICENSE": "LICENSE", "EMOJI_LICENSE": "data/EMOJI_LICENSE", "FONTS_LICENSE": "data/fonts/LICENSE"}


def installed_tree(prefix):
    files = set()
    for folder, _, names in os.walk(prefix):
        for name in names:
            files.add(os.path.relpath(os.path.join(folder, name), prefix))
    return files


# --- helpers --------------------------------------------------------------------------------------


def run(command, **options):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **options)


def png_size(path):
    with open(path, "rb") as picture:
        head = picture.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    keys = {}
    group = None
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                keys[key.strip()] = value.strip()
    return keys


def shots_folder():
    kept = os.environ.get("ZENTRI_TEST_SHOT_FOLDER") or ARGS.shots
    os.makedirs(kept, exist_ok=True)
    return kept


def start_program(test, program, scratch, shot):
    """Starts the program from an empty folder with a fresh HOME under a private Xvfb, takes a shot
    once it shows the main menu and waits for it to leave."""
    home = os.path.join(scratch, "home")
    elsewhere = os.path.join(scratch, "elsewhere")
    control = os.path.join(scratch, "control")
    for folder in (home, elsewhere, control):
        os.makedirs(folder)
    environment = {key: value for key, value in os.environ.items() if not key.startswith(("XDG_", "ZENTRI_"))}
    environment.update(HOME=home, ALSOFT_DRIVERS="null", ASAN_OPTIONS="detect_leaks=0",
                       ZENTRI_TEST_AFTER_SPLASH="360", ZENTRI_TEST_CONTROL=control)
    log = os.path.join(scratch, "printed.txt")
    with open(log, "w") as printed:
        child = subprocess.Popen([os.path.join(ARGS.source, "scripts", "with-xvfb"), program], cwd=elsewhere,
                                 env=environment, stdout=printed, stderr=subprocess.STDOUT, start_new_session=True)
    state = os.path.join(control, "state.txt")

    def screen():
        try:
            with open(state) as lines:
                first = lines.readline().strip()
        except OSError:
            return ""
        return first[len("screen "):] if first.startswith("screen ") else ""

    def wait_for(condition, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end and child.poll() is None:
            if condition():
                return True
            time.sleep(0.1)
        return condition()

    menu = taken = False
    status = None
    try:
        menu = wait_for(lambda: screen() == "MainMenu", 180)
        if menu:
            time.sleep(3)  # for the picture only: what opens over the menu has finished fading in
            if os.path.exists(shot):
                os.remove(shot)
            with open(os.path.join(control, "shot.part"), "w") as request:
                request.write(shot + "\n")
            os.rename(os.path.join(control, "shot.part"), os.path.join(control, "shot"))
            taken = wait_for(lambda: os.path.exists(shot), 60)
        status = child.wait(timeout=180)
    except subprocess.TimeoutExpired:
        pass
    finally:
        if child.poll() is None:
            os.killpg(child.pid, signal.SIGKILL)  # the program and its Xvfb too
            child.wait()
    with open(log, errors="replace") as printed:
        output = printed.read()
    test.assertTrue(menu, "the main menu never showed (last screen %r):\n%s" % (screen(), output))
    test.assertEqual(status, 0, output)
    test.assertTrue(taken, "no screenshot of the main menu:\n" + output)
    test.assertEqual(png_size(shot), (1366, 768), shot)
    test.assertIn("first screen frame:", output)
    # The progress went to the fresh HOME's data folder.
    test.assertTrue(os.path.isfile(os.path.join(home, ".local", "share", "Hollin", "ZentriAltoHOG", "profile.json")),
                    output)


def check_tree(test, prefix):
    expected = expected_tree(ARGS.source)
    found = installed_tree(prefix)
    test.assertEqual(sorted(expected - found), [], "missing from %s" % prefix)
    test.assertEqual(sorted(found - expected), [], "installed but not in the manifest, in %s" % prefix)
    for installed, origin in LICENCES.items():
        with open(os.path.join(prefix, "share", "doc", "zentri-alto", installed), "rb") as a, \
             open(os.path.join(ARGS.source, origin), "rb") as b:
            test.assertEqual(a.read(), b.read(), installed)


def check_no_build_paths(test, program, build):
    """No run path of the program reaches into the build or the sources."""
    dynamic = run(["readelf", "--dynamic", program])
    test.assertEqual(dynamic.returncode, 0, dynamic.stdout)
    folders = [os.path.realpath(build), os.path.realpath(ARGS.source)]
    for line in dynamic.stdout.splitlines():
        if "(RPATH)" in line or "(RUNPATH)" in line:
            for entry in line.split("[", 1)[1].rstrip("]").split(":"):
                test.assertTrue(entry.startswith("$ORIGIN"), "run path %r in %s" % (entry, program))
                test.assertFalse(any(entry.startswith(folder) for folder in folders), line)


# --- cmake --install ------------------------------------------------------------------------------


class InstallTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="zentri-install-")
        cls.prefix = os.path.join(cls.scratch, "prefix")
        installed = run(["cmake", "--install", ARGS.build, "--prefix", cls.prefix])
        if installed.returncode != 0:
            shutil.rmtree(cls.scratch)
            raise AssertionError("cmake --install failed:\n" + installed.stdout)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_holds_the_manifest_and_nothing_else(self):
        check_tree(self, self.prefix)

    def test_program_has_no_run_path_into_the_build(self):
        check_no_build_paths(self, self.path("bin", PROGRAM), ARGS.build)

    def test_desktop_entry_passes_the_validator_and_names_what_is_installed(self):
        entry = self.path("share", "applications", APP_ID + ".desktop")
        checked = run(["desktop-file-validate", entry])
        self.assertEqual((checked.returncode, checked.stdout), (0, ""))
        keys = desktop_entry(entry)
        self.assertTrue(os.path.isfile(self.path("bin", keys.get("Exec", "?"))), keys)
        self.assertTrue(os.path.isfile(self.path("share", "icons", "hicolor", "scalable", "apps",
                                                 keys.get("Icon", "?") + ".svg")), keys)

    def test_metainfo_passes_the_validator_and_names_what_is_installed(self):
        metainfo = self.path("share", "metainfo", APP_ID + ".metainfo.xml")
        checked = run(["appstreamcli", "validate", "--no-net", "--format=yaml", metainfo])
        severities = re.findall(r"^\s*-?\s*tag: (\S+)\n\s*severity: (\S+)", checked.stdout, re.M)
        print("appstreamcli:", ", ".join("%s (%s)" % issue for issue in severities) or "no remarks")
        self.assertEqual([issue for issue in severities if issue[1] not in ("info", "pedantic")], [], checked.stdout)
        self.assertEqual(checked.returncode, 0, checked.stdout)
        self.assertIn("Passed: yes", checked.stdout)
        with open(metainfo, encoding="utf-8") as text:
            xml = text.read()
        self.assertIn("<id>%s</id>" % APP_ID, xml)
        launchable = re.search(r'<launchable type="desktop-id">([^<]+)</launchable>', xml)
        self.assertTrue(launchable and os.path.isfile(self.path("share", "applications", launchable.group(1))), xml)
        binary = re.search(r"<binary>([^<]+)</binary>", xml)
        self.assertTrue(binary and os.path.isfile(self.path("bin", binary.group(1))), xml)
        release = re.search(r'<release version="([^"]+)" date="(\d{4}-\d\d-\d\d)"', xml)
        self.assertTrue(release, xml)
        self.assertEqual(release.group(1), ARGS.version)

    def test_icon_pictures_are_square_at_their_sizes(self):
        for n in ICON_SIZES:
            with self.subTest(size=n):
                self.assertEqual(png_size(self.path("share", "icons", "hicolor", "%dx%d" % (n, n), "apps",
                                                    APP_ID + ".png")), (n, n))

    def test_installed_program_starts_from_elsewhere_and_reaches_the_main_menu(self):
        scratch = os.path.join(self.scratch, "run")
        start_program(self, self.path("bin", PROGRAM), scratch, os.path.join(shots_folder(), "installed-main-menu.png"))


# --- the Debian package ---------------------------------------------------------------------------


def fields(deb):
    """The control fields of the package, continuation lines kept."""
    shown = run(["dpkg-deb", "--field", deb])
    out = {}
    key = None
    for line in shown.stdout.splitlines():
        if line.startswith(" ") and key:
            out[key] += "\n" + line
        elif ":" in line:
            key, value = line.split(":", 1)
            out[key] = value.strip()
    return out


def resolves(alternatives):
    """Whether one of 'name (op version) | ...' is installed, or can be, in a version that fits."""
    for alternative in alternatives.split("|"):
        match = re.match(r"\s*([^\s(:]+)(?::\S+)?\s*(?:\(\s*([<>=]+)\s*([^)\s]+)\s*\))?\s*$", alternative)
        if not match:
            continue
        name, op, wanted = match.groups()
        policy = run(["apt-cache", "policy", name], env=dict(os.environ, LC_ALL="C")).stdout
        for label in ("Installed", "Candidate"):
            have = re.search(r"^\s*%s: (\S+)" % label, policy, re.M)
            if not have or have.group(1) == "(none)":
                continue
            if op is None or subprocess.run(["dpkg", "--compare-versions", have.group(1),
                                             {"<<": "lt", "<=": "le", "=": "eq", ">=": "ge", ">>": "gt"}[op],
                                             wanted]).returncode == 0:
                return True
    return False


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="zentri-deb-")
        made = run(["cpack", "-G", "DEB", "--config", os.path.join(ARGS.release, "CPackConfig.cmake"),
                    "-B", os.path.join(cls.scratch, "out")], cwd=ARGS.release)
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        cls.deb = os.path.join(cls.scratch, "out", "%s_%s_%s.deb" % (PROGRAM, ARGS.version, arch))
        if made.returncode != 0 or not os.path.isfile(cls.deb):
            listing = os.listdir(os.path.join(cls.scratch, "out")) if os.path.isdir(os.path.join(cls.scratch, "out")) else []
            shutil.rmtree(cls.scratch)
            raise AssertionError("cpack made no %s (made %s):\n%s" % (os.path.basename(cls.deb), listing, made.stdout))
        print("package %s: %d KB" % (os.path.basename(cls.deb), os.path.getsize(cls.deb) // 1024))
        cls.arch = arch
        cls.fields = fields(cls.deb)
        cls.root = os.path.join(cls.scratch, "root")
        unpacked = run(["dpkg-deb", "-x", cls.deb, cls.root])
        if unpacked.returncode != 0:
            shutil.rmtree(cls.scratch)
            raise AssertionError("dpkg-deb -x failed:\n" + unpacked.stdout)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_fields(self):
        f = self.fields
        for key, wanted in (("Package", PROGRAM), ("Version", ARGS.version), ("Architecture", self.arch),
                            ("Section", "games"), ("Recommends", "xdg-utils")):
            with self.subTest(field=key):
                self.assertEqual(f.get(key), wanted, f)
        self.assertRegex(f.get("Maintainer", ""), r"^Hollin <[^@<>\s]+@([a-z0-9-]+\.)*example>$")
        summary, _, long = f.get("Description", "").partition("\n")
        self.assertTrue(summary.strip(), f)
        self.assertTrue(long.strip(), "no long description: %s" % f)

    def test_dependencies_come_from_the_program_and_resolve_here(self):
        depends = [group.strip() for group in self.fields.get("Depends", "").split(",") if group.strip()]
        self.assertIn("libc6", [re.split(r"[\s(]", group)[0] for group in depends], depends)
        for group in depends:
            with self.subTest(depends=group):
                self.assertTrue(resolves(group), group)
        print("depends:", ", ".join(depends))

    def test_files_lie_under_usr_and_are_the_install_tree(self):
        listing = run(["dpkg-deb", "--contents", self.deb])
        self.assertEqual(listing.returncode, 0, listing.stdout)
        paths = [line.split(None, 5)[5].split(" -> ")[0] for line in listing.stdout.splitlines() if line.strip()]
        self.assertTrue(paths)
        outside = [p for p in paths if p not in ("./", "./usr/") and not p.startswith("./usr/")]
        self.assertEqual(outside, [])
        self.assertEqual(sorted(os.listdir(self.root)), ["usr"])
        check_tree(self, os.path.join(self.root, "usr"))
        program = os.path.join(self.root, "usr", "bin", PROGRAM)
        check_no_build_paths(self, program, ARGS.release)
        # Nor does any text in it name a folder of the build machine.
        with open(program, "rb") as binary:
            content = binary.read()
        for folder in {os.path.realpath(ARGS.release), os.path.realpath(ARGS.source)}:
            self.assertNotIn(folder.encode(), content)

    def test_unpacked_program_finds_its_data_and_reaches_the_main_menu(self):
        start_program(self, os.path.join(self.root, "usr", "bin", PROGRAM), os.path.join(self.scratch, "run"),
                      os.path.join(shots_folder(), "package-main-menu.png"))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=("install", "deb"))
    parser.add_argument("--build")
    parser.add_argument("--release")
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--shots", default=os.path.join(os.getcwd(), "program-shots", "package"))
    ARGS = parser.parse_args()
    if ARGS.what == "install":
        suite = InstallTree
    else:
        if not os.path.isfile(os.path.join(ARGS.release or "", "CPackConfig.cmake")):
            print("skipped: no release build in %s (cmake --preset release && cmake --build --preset release "
                  "makes it; scripts/test does)" % ARGS.release)
            return SKIPPED
        suite = DebianPackage
    result = unittest.TextTestRunner(verbosity=2).run(unittest.defaultTestLoader.loadTestsFromTestCase(suite))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
