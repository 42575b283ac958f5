#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Rebuilds the shipped bitmap fonts (the core's test fonts, sparkfuse's font and texture).
Runs before the sparkfuse generator, which packs the texture folder into its archive."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import fontgen  # noqa: E402

if __name__ == "__main__":
    for name, paths in fontgen.project_fonts().items():
        print("  %s: %s" % (name, ", ".join(sorted(os.path.relpath(p, fontgen.REPO)
                                                   for p in paths.values()))))
