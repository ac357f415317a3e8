#!/usr/bin/env python3
"""Tests of check_layout.py on small layouts: each rule must fail on the element that breaks it, and
name it."""
import os
import sys
import unittest

sys.dont_write_bytecode = True  # leaves no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layout  # noqa: E402

# A 2532x1170@3 phone: 44 pt is 132 device pixels, 10 pt text 30.
SCREEN = {"w": 2532, "h": 1170, "density": 3}


def el(kind, rect, owner, tap=False, text=None, font_px=None):
    e = {"kind": kind, "rect": rect, "owner": owner, "tap": tap}
    if text is not None:
        e["text"] = text
    if font_px is not None:
        e["font_px"] = font_px
    return e


# Zones under everything, a HUD button inside the fire zone, a label inside the button, a marker
# touching a corner of it, text at 10 pt.
CLEAN = [
    el("zone", [0, 0, 1266, 1170], "Jet", True, "steer"),
    el("zone", [0, 1088, 1266, 82], "Jet", True, "throttle"),  # inside the steering zone
    el("zone", [1266, 0, 1266, 1170], "Jet", True, "fire"),
    el("button", [2370, 13, 141, 141], "Pause", True, "II", 59),
    el("texture", [2350, 140, 30, 30], "Jet"),  # covers under a tenth of II
    el("label", [2380, 20, 100, 100], "Pause", False, "II", 30),  # inside II
    el("text", [100, 100, 400, 60], "Ammo", False, ""),  # shows nothing
]


class CheckLayout(unittest.TestCase):
    def faults(self, gui):
        return check_layout.check({"screen": SCREEN, "gui": gui}, "phone level")

    def test_a_layout_that_keeps_every_rule_passes(self):
        self.assertEqual(self.faults(CLEAN), [])

    def test_each_rule_fails_and_names_the_elements(self):
        cases = [
            ("a small button", [el("button", [0, 0, 400, 120], "Setting", True, "SETTINGS", 50)],
             ["'Setting' button \"SETTINGS\" is 40.0 pt"]),
            ("two buttons overlapping", [el("button", [0, 0, 200, 200], "Play", True),
                                         el("button", [150, 150, 200, 200], "Exit", True)],
             ["controls overlap: 'Play' button", "'Exit' button"]),
            ("a button over a zone it does not lie inside", [el("zone", [0, 0, 1266, 1170], "Jet", True, "steer"),
                                                             el("button", [1200, 0, 200, 200], "SwitchWeapon", True)],
             ["controls overlap: 'Jet' zone \"steer\""]),
            ("a radar over the pause button", [el("button", [2370, 13, 141, 141], "Pause", True, "II", 59),
                                               el("texture", [2140, 100, 360, 360], "Jet")],
             ["'Jet' texture drawn over 'Pause' button \"II\" covers"]),
            ("small text", [el("label", [0, 0, 600, 60], "Jet", False, "Steer: drag the left half", 26)],
             ["'Jet' label \"Steer: drag the left half\" has text 8.7 pt"]),
        ]
        for name, gui, wanted in cases:
            with self.subTest(name):
                got = self.faults(gui)
                self.assertEqual(len(got), 1, got)
                for part in wanted:
                    self.assertIn(part, got[0])
                self.assertTrue(got[0].startswith("phone level: "))

    def test_a_report_without_the_layout_fails(self):
        self.assertEqual(len(check_layout.check({"frames": 1})), 1)


if __name__ == "__main__":
    unittest.main()
