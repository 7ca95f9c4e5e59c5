#!/usr/bin/env bash
# Installs the built game into a scratch prefix and checks that the game, its desktop entry and
# its icon land in their usual places and that the installed game runs from there.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/highway share/applications/highway-rider.desktop \
         share/icons/hicolor/scalable/apps/highway-rider.svg \
         share/icons/hicolor/256x256/apps/highway-rider.png; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
grep -qx 'Exec=highway' "$prefix/share/applications/highway-rider.desktop"
grep -qx 'Icon=highway-rider' "$prefix/share/applications/highway-rider.desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/highway-rider.desktop"
fi
# Run from somewhere else, so nothing is found through the source or build folder.
cd "$prefix"
out="$(printf 'frames 3\nget frame\n' | "$prefix/bin/highway" --headless --data-dir "$prefix/data" --script -)"
[ "$out" = "frame=3" ] || { echo "installed game printed: $out"; exit 1; }
echo "install layout ok"
