#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# validate_metadata.sh CMAKE BUILD_DIR: installs the build into a temporary folder and
# checks its menu entries and AppStream data there.
set -eu
cmake=$1
build=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$root/usr
status=0
for entry in "$usr"/share/applications/*.desktop; do
  desktop-file-validate "$entry" || status=1
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$usr/games/${exec_line%% *}" ] || { echo "$entry: no launcher $exec_line"; status=1; }
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 16 24 32 48 64 128 256 512; do
    png=$usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ -f "$png" ] || { echo "$entry: no $png"; status=1; }
  done
done
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml || status=1
exit $status
