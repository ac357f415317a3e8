#!/usr/bin/env python3
"""Tests of check_layers.py on small trees: each rule must fail on the edge that breaks it."""
import io
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # leaves no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

CMAKE = """corvane_layer(progress corvane_engine)
corvane_layer(weapons layer_progress)
corvane_layer(flight layer_weapons)
corvane_layer(ai layer_flight)
corvane_layer(hud layer_flight)
corvane_layer(game layer_ai layer_hud)
corvane_layer(ads layer_game)
corvane_layer(extras layer_ads)
corvane_layer(harness layer_extras)
"""

# A tree that keeps every rule: each folder includes the one below it, ai and hud side by side,
# a header generated from a template, includes beside the file and system headers in quotes.
CLEAN = {
    "src/CMakeLists.txt": CMAKE,
    "src/engine/math/Vector3.h": "#pragma once\n",
    "src/engine/core/AssetPaths.h.in": "#pragma once\n",
    "src/engine/core/World.h": '#include "engine/math/Vector3.h"\n#include "Local.h"\n#include "engine/core/AssetPaths.h"\n',
    "src/engine/core/Local.h": '#include "zlib.h"\n',
    "src/engine/audio/Audio.cpp": '#include "engine/core/World.h"\n',
    "src/progress/SavedProgress.h": '#include "engine/core/World.h"\n',
    "src/weapons/GameSeams.h": '#include "progress/SavedProgress.h"\n',
    "src/flight/FlightSystem.h": '#include "weapons/GameSeams.h"\n',
    "src/ai/AIController.cpp": '#include "flight/FlightSystem.h"\n',
    "src/hud/Indicator.cpp": '#include "flight/FlightSystem.h"\n#include "weapons/GameSeams.h"\n',
    "src/game/GameController.cpp": '#include "hud/Indicator.h"\n#include "ai/AIController.h"\n',
    "src/hud/Indicator.h": "#pragma once\n",
    "src/ai/AIController.h": "#pragma once\n",
    "src/ads/AdManager.cpp": '#include "game/GameController.h"\n',
    "src/game/GameController.h": "#pragma once\n",
    "src/harness/ChaseBot.cpp": '#include "flight/FlightSystem.h"\n#include "ads/AdManager.h"\n',
    "src/ads/AdManager.h": "#pragma once\n",
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        out = io.StringIO()
        ok = check_layers.check(root, out=out)
        return ok, out.getvalue()


def with_(changes):
    """CLEAN with lines appended to (or new) files, paths under src/."""
    files = dict(CLEAN)
    for path, text in changes.items():
        files["src/" + path] = files.get("src/" + path, "") + text
    return files


class CheckLayers(unittest.TestCase):
    def test_a_tree_in_layers_passes(self):
        ok, out = run(CLEAN)
        self.assertTrue(ok, out)

    def test_each_broken_rule_fails_naming_the_include(self):
        cases = [
            # (what, changes, words the message must hold)
            ("back edge", {"weapons/Damage.cpp": '#include "flight/FlightSystem.h"\n'},
             ["weapons -> flight is against the layer order", "src/weapons/Damage.cpp:1"]),
            ("side by side", {"ai/AIController.cpp": '#include "hud/Indicator.h"\n'},
             ["ai -> hud is against the layer order"]),
            ("game cycle", {"flight/FightOver.cpp": '#include "hud/Indicator.h"\n'},
             ["a cycle among game folders: flight, hud", "src/flight/FightOver.cpp:1"]),
            ("harness is on top", {"ads/Ads.cpp": '#include "harness/ChaseBot.h"\n', "harness/ChaseBot.h": ""},
             ["ads -> harness is against the layer order"]),
            ("engine includes game", {"engine/core/World.cpp": '#include "weapons/GameSeams.h"\n'},
             ["the engine includes game code: engine/core -> weapons", "src/engine/core/World.cpp:1"]),
            ("engine cycle", {"engine/math/Vector3.cpp": '#include "engine/prefs/Store.h"\n',
                              "engine/prefs/Store.h": '#include "engine/math/Vector3.h"\n'},
             ["a cycle among engine folders: engine/math, engine/prefs"]),
            ("unknown folder", {"tools/Thing.cpp": '#include "engine/core/World.h"\n'},
             ["src/tools is neither an engine folder nor in the layers"]),
        ]
        for what, changes, words in cases:
            with self.subTest(what):
                ok, out = run(with_(changes))
                self.assertFalse(ok, out)
                for w in words:
                    self.assertIn(w, out)

    def test_cmake_libraries_must_match_the_layers(self):
        files = dict(CLEAN)
        files["src/CMakeLists.txt"] = CMAKE.replace("corvane_layer(flight layer_weapons)",
                                                    "corvane_layer(flight layer_weapons layer_hud)")
        ok, out = run(files)
        self.assertFalse(ok, out)
        self.assertIn("src/CMakeLists.txt lets flight see", out)


if __name__ == "__main__":
    unittest.main()
