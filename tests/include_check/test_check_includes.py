#!/usr/bin/env python3
"""The include checker run on small trees: each fault it must name, and a
tree it must pass."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "scripts", "check_includes.py")

# (fixture, exit status, lines the report must hold, lines it must not)
CASES = [
    ("pair", 1, ["folder cycle: alpha -> beta -> alpha",
                 "alpha/a.hpp:2 includes beta/b.hpp",
                 "beta/b.cpp:3 includes alpha/a.hpp"], []),
    # No two folders include each other, but three make a loop; its last
    # step is an include written beside the file ("../one/o.hpp").
    ("loop", 1, ["folder cycle: one -> two -> three -> one",
                 "three/h.hpp:2 includes one/o.hpp"], []),
    # Half the sources reach zoo's state, one through another header; the
    # base's record reaches as many and is not counted.
    ("reach", 1, ["zoo/state.hpp: 2  TOO FAR",
                  "through 1 in farm/, 1 in zoo/",
                  "game/state.hpp: 2  (the base's"], ["folder cycle"]),
    # One way only; a quarter or less; system and unknown includes ignored.
    ("clean", 0, ["folders: 2, no cycle", "low/state.hpp: 2"], ["TOO FAR", "folder cycle"]),
]


class CheckIncludes(unittest.TestCase):
    def test_fixtures(self):
        for name, status, present, absent in CASES:
            with self.subTest(fixture=name):
                run = subprocess.run([sys.executable, CHECK, "--src", os.path.join(HERE, "fixtures", name)],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                lines = [l.strip() for l in run.stdout.splitlines()]
                for want in present:
                    self.assertTrue(any(l.startswith(want) for l in lines), f"{want!r} not in\n{run.stdout}")
                for unwanted in absent:
                    self.assertNotIn(unwanted, run.stdout)


if __name__ == "__main__":
    unittest.main()
