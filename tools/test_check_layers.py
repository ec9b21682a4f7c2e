#!/usr/bin/env python3
"""Tests of check_layers.py on small made-up source trees."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


class LayerCheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.src = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def write(self, relative, text):
        path = os.path.join(self.src, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)

    def run_check(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = check_layers.main(["check_layers.py", self.src])
        return code, out.getvalue()

    def test_each_include_is_judged_by_the_two_layers(self):
        # (including file, included path, flagged)
        cases = [
            ("screens/widgets/Slot.cpp", "minigames/common/Widget.h", True),
            ("screens/Tutorials.cpp", "planet/Layout.h", True),
            ("screens/Hint.cpp", "shop/Hint.h", True),
            ("menus/Host.h", "app/CheatCodes.h", True),
            ("kit/Window.h", "foundation/Log.h", True),
            ("graphics/Image.h", "ui/Widget.h", True),
            ("foundation/Log.cpp", "kit/Window.h", False),
            ("shop/Hint.cpp", "screens/Dialog.h", False),
            ("screens/a/A.cpp", "screens/b/B.h", False),
            ("graphics/Image.cpp", "sound/Sound.h", False),
            ("sound/Sound.cpp", "graphics/Image.h", False),
            ("app/Application.cpp", "online/Client.h", False),
            ("ui/Widget.cpp", "app/Application.h", True),
            ("kit/Window.cpp", "app/ApplicationServices.h", True),
            ("online/Networking.h", "app/ApplicationServices.h", True),
            ("planet/Host.cpp", "app/Application.h", True),
            ("ui/Widget.cpp", "app/ApplicationState.h", True),
            ("main.cpp", "app/Program.h", False),
            ("ui/Widget.cpp", "Widget.h", False),
            ("ui/Widget.cpp", "GL/gl.h", False),
        ]
        for including, included, flagged in cases:
            with self.subTest(including=including, included=included), \
                    tempfile.TemporaryDirectory() as self.src:
                self.write(including, '#include "%s"\n' % included)
                code, out = self.run_check()
                self.assertEqual(code, 1 if flagged else 0, out)
                self.assertEqual('src/%s:1: includes "%s"' % (including, included) in out, flagged, out)

    def test_names_every_offending_include_with_its_line(self):
        self.write("screens/Badge.cpp",
                   '#include "screens/Badge.h"\n'
                   '#include <modes/Artifacts.h>\n'
                   '  #  include "shop/Hint.h"\n')
        self.write("ui/Dialog.h", '#pragma once\n#include "menus/Menu.h"\n')
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn('src/screens/Badge.cpp:2: includes "modes/Artifacts.h"', out)
        self.assertIn('src/screens/Badge.cpp:3: includes "shop/Hint.h"', out)
        self.assertIn('src/ui/Dialog.h:2: includes "menus/Menu.h"', out)
        self.assertNotIn("screens/Badge.h", out)
        self.assertIn("3 upward include(s)", out)

    def test_commented_includes_are_skipped(self):
        self.write("ui/Widget.cpp",
                   '/* once\n#include "shop/Hint.h"\n*/\n'
                   '// #include "shop/Hint.h"\n'
                   '#include "ui/Widget.h" /* and\n#include "planet/Layout.h"\n */\n')
        code, out = self.run_check()
        self.assertEqual(code, 0, out)

    def test_an_unknown_folder_fails(self):
        self.write("extras/Thing.cpp", '#include "kit/Window.h"\n')
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("src/extras: a folder that is not in the layer order", out)

    def test_other_files_are_not_read(self):
        self.write("kit/notes.txt", '#include "app/Program.h"\n')
        self.write("kit/CMakeLists.txt", '#include "app/Program.h"\n')
        code, out = self.run_check()
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
