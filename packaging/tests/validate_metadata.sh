#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# validate_metadata.sh CMAKE BUILD_DIR: installs the build into a temporary folder and
# checks its menu entries and AppStream data there: each program's entry names its own
# window class, has its own AppStream component, and the catalogue composed from the
# tree gives every program its entry and its icon.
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
  id=$(basename "$entry" .desktop)
  [ "$(sed -n 's/^StartupWMClass=//p' "$entry")" = "$id" ] || { echo "$entry: StartupWMClass is not $id"; status=1; }
  [ -f "$usr/share/metainfo/$id.metainfo.xml" ] || { echo "$entry: no $id.metainfo.xml"; status=1; }
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 16 24 32 48 64 128 256 512; do
    png=$usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ -f "$png" ] || { echo "$entry: no $png"; status=1; }
  done
done
# Pedantic: the one remark left is that the ids, which are the menu entries' names,
# have capitals.
for metainfo in "$usr"/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --pedantic --no-net "$metainfo" || status=1
done
appstreamcli compose --no-net --prefix=/usr --origin=mf --result-root="$root/catalogue" "$root" \
  >"$root/compose.log" 2>&1 || { cat "$root/compose.log"; status=1; }
catalogue=$(gzip -dc "$root"/catalogue/usr/share/swcatalog/xml/mf.xml.gz 2>/dev/null || true)
for entry in "$usr"/share/applications/*.desktop; do
  id=$(basename "$entry" .desktop)
  printf '%s\n' "$catalogue" | grep -q "<id>$id</id>" || { echo "catalogue: no component $id"; status=1; }
  [ -f "$root/catalogue/usr/share/swcatalog/icons/mf/64x64/$id.png" ] ||
    { echo "catalogue: no icon for $id"; status=1; }
done
exit $status
