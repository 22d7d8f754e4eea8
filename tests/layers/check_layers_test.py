"""The layer check on small planted trees: what it must refuse, what it must let through, and
the exact line it prints. ctest runs it (LayerCheck.PlantedTrees) next to the check of the real
tree (LayerCheck.Tree)."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")


def run_check(*arguments):
    done = subprocess.run([sys.executable, SCRIPT, *arguments], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


class PlantedTree(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="check-layers-")
        self.addCleanup(shutil.rmtree, self.root)

    def plant(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)

    def check(self):
        return run_check("--root", self.root)


class IncludesTest(PlantedTree):
    # (file, its text, the lines the check must print: none for a file it lets through)
    CASES = [
        ("src/board/map_board.cpp", '#include "board/map_board.h"\n#include "scene/board_view.h"\n',
         ["src/board/map_board.cpp:2: board may not include scene/board_view.h"]),
        ("src/ui/public_pop_win.cpp", '#include "world/main_view.h"\n#include "scene/victory_pop_win.h"\n',
         ["src/ui/public_pop_win.cpp:1: ui may not include world/main_view.h",
          "src/ui/public_pop_win.cpp:2: ui may not include scene/victory_pop_win.h"]),
        ("src/ui/box.cpp", '#include "battle/enemy_board.h"\n', ["src/ui/box.cpp:1: ui may not include battle/enemy_board.h"]),
        ("src/data/sys_map.cpp", '  #  include "foundation/global.h"\n',
         ["src/data/sys_map.cpp:1: data may not include foundation/global.h"]),
        ("src/data/formats/level_binary.cpp", '#include "data/sys.h"\n',
         ["src/data/formats/level_binary.cpp:1: data/formats may not include data/sys.h"]),
        ("src/scene/bots.cpp", '#include "robot/touch.h"\n', ["src/scene/bots.cpp:1: scene may not include robot/touch.h"]),
        ("engine/src/node.cpp", '#include "engine/node.h"\n#include "foundation/res.h"\n',
         ["engine/src/node.cpp:2: engine may not include foundation/res.h"]),
        ("src/lobby/room.cpp", '#include "engine/node.h"\n',
         ["src/lobby/room.cpp:1: src/lobby is not a layer of scripts/check-layers"]),
        # The board's insides are the board's own: everyone else includes its public face.
        ("tools/robot/bots.cpp", '#include "board/board.h"\n#include "board/map_board.h"\n',
         ["tools/robot/bots.cpp:2: only src/board may include board/map_board.h; use board/board.h"]),
        ("src/scene/board_view.cpp", '#include "board/map_board.h"\n',
         ["src/scene/board_view.cpp:1: only src/board may include board/map_board.h; use board/board.h"]),
        ("src/board/map_grid.cpp", '#include "board/map_board.h"\n', []),
        # Down the layers, inside a layer, the engine, the system and comments are all let through.
        ("src/app/loading.cpp",
         '#include "app/loading.h"\n#include "scene/board_view.h"\n#include "base/chapters.h"\n#include <vector>\n',
         []),
        ("src/scene/board_view.cpp", '#include "battle/enemy_board.h"\n#include "guide/new_guild.h"\n', []),
        ("src/data/sys_map.cpp", '#include "data/formats/level_binary.h"\n#include "engine/log.h"\n', []),
        ("src/board/map_board.h", '// the HUD reads it (#include "scene/board_view.h" would climb)\n', []),
    ]

    def test_each_planted_file_gets_exactly_its_lines(self):
        for path, text, expected in self.CASES:
            with self.subTest(path=path, text=text):
                shutil.rmtree(self.root)
                self.plant("src/base/keep.cpp", "")
                self.plant(path, text)
                code, lines = self.check()
                self.assertEqual(lines, expected)
                self.assertEqual(code, 1 if expected else 0)

    def test_every_offence_of_a_tree_is_reported_not_only_the_first(self):
        self.plant("src/board/a.cpp", '#include "ui/base_ui.h"\n')
        self.plant("src/player/b.cpp", '#include "foundation/global.h"\n')
        code, lines = self.check()
        self.assertEqual(code, 1)
        self.assertEqual(sorted(lines), ["src/board/a.cpp:1: board may not include ui/base_ui.h",
                                         "src/player/b.cpp:1: player may not include foundation/global.h"])

    def test_a_tree_without_src_is_refused(self):
        code, lines = self.check()
        self.assertEqual((code, lines), (1, []))


class TargetsTest(PlantedTree):
    GOOD = """pellmoor_layer(base ON engine)
pellmoor_layer(data ON base formats)
pellmoor_layer(player ON data)
pellmoor_layer(foundation ON player)
pellmoor_layer(board ON foundation)
pellmoor_layer(battle ON board)
pellmoor_layer(ui ON board)
pellmoor_layer(world ON ui)
pellmoor_layer(guide ON world)
pellmoor_layer(scene ON guide battle)   # the battle scene
pellmoor_layer(app ON scene)
"""

    def test_the_targets_must_link_as_the_table_says(self):
        cases = [
            (self.GOOD, []),
            (self.GOOD.replace("scene ON guide battle", "scene ON guide"),
             ["src/CMakeLists.txt:10: pellmoor_scene links guide, the layer table says guide battle"]),
            (self.GOOD.replace("ui ON board", "ui ON board scene"),
             ["src/CMakeLists.txt:7: pellmoor_ui links board scene, the layer table says board"]),
            (self.GOOD.replace("pellmoor_layer(app ON scene)\n", ""),
             ["src/CMakeLists.txt:1: app has no pellmoor_layer(app ...) line"]),
        ]
        for cmake, expected in cases:
            with self.subTest(expected=expected):
                self.plant("src/base/keep.cpp", "")
                self.plant("src/CMakeLists.txt", cmake)
                code, lines = self.check()
                self.assertEqual(lines, expected)
                self.assertEqual(code, 1 if expected else 0)


@unittest.skipUnless(shutil.which("c++") and shutil.which("ar") and shutil.which("nm"), "needs c++, ar and nm")
class LibrariesTest(PlantedTree):
    """A declaration in a low header whose definition sits higher passes the include check; the
    libraries show it."""

    def library(self, folder, layer, source):
        os.makedirs(folder, exist_ok=True)
        cpp = os.path.join(self.root, f"{layer}.cpp")
        obj = os.path.join(self.root, f"{layer}.o")
        with open(cpp, "w", encoding="utf-8") as out:
            out.write(source)
        subprocess.run(["c++", "-c", cpp, "-o", obj], check=True)
        subprocess.run(["ar", "rcs", os.path.join(folder, f"libpellmoor_{layer}.a"), obj], check=True)

    def build(self, board_source):
        folder = os.path.join(self.root, "libs")
        layers = ["formats", "base", "data", "player", "foundation", "board", "battle", "ui", "world", "guide",
                  "scene", "app"]
        for layer in layers:
            if layer == "board":
                self.library(folder, layer, board_source)
            elif layer == "scene":
                self.library(folder, layer, "int showVictory(int kind) { return kind + 1; }\n")
            elif layer == "foundation":
                self.library(folder, layer, "int chapterOf(int level) { return level / 10; }\n")
            else:
                self.library(folder, layer, f"int {layer}Marker() {{ return 0; }}\n")
        self.plant("src/base/keep.cpp", "")
        return folder

    def test_a_use_of_a_higher_layers_function_is_reported_and_of_a_lower_one_is_not(self):
        cases = [
            ("int showVictory(int kind);\nint won() { return showVictory(2); }\n",
             ["libpellmoor_board.a: board uses showVictory(int) of scene"]),
            ("int chapterOf(int level);\nint chapter() { return chapterOf(12); }\n", []),
        ]
        for source, expected in cases:
            with self.subTest(expected=expected):
                folder = self.build(source)
                code, lines = run_check("--root", self.root, "--libraries", folder)
                self.assertEqual(lines, expected)
                self.assertEqual(code, 1 if expected else 0)
                shutil.rmtree(folder)

    def test_a_missing_library_is_reported(self):
        folder = self.build("int boardMarker() { return 0; }\n")
        os.remove(os.path.join(folder, "libpellmoor_world.a"))
        code, lines = run_check("--root", self.root, "--libraries", folder)
        self.assertEqual(code, 1)
        self.assertEqual(lines, [f"{os.path.join(folder, 'libpellmoor_world.a')}:1: world has no library to check"])


if __name__ == "__main__":
    unittest.main()
