#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates everything under assets/ (and the generated test data) from a fixed seed.
# Needs: WITH_ASSET_TOOLS=1 scripts/setup-deps
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for gen in "$here"/*/generate.py; do
  [ -e "$gen" ] || continue
  echo "== ${gen#$here/}"
  /usr/bin/python3 "$gen"
done
