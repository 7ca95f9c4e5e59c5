#!/usr/bin/env bash
# Installs the built game into a scratch prefix and checks that the game, its shipped files, its
# desktop entry, its icon and its AppStream file land in their usual places and that the
# installed game runs there and reads its shipped files.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tarmac-comet share/tarmac-comet/remote-config.json \
         share/applications/tarmac-comet.desktop \
         share/icons/hicolor/scalable/apps/tarmac-comet.svg \
         share/icons/hicolor/256x256/apps/tarmac-comet.png \
         share/metainfo/studio.tarmaccomet.TarmacComet.metainfo.xml; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
grep -qx 'Exec=tarmac-comet' "$prefix/share/applications/tarmac-comet.desktop"
grep -qx 'Icon=tarmac-comet' "$prefix/share/applications/tarmac-comet.desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/tarmac-comet.desktop"
fi
# Run from somewhere else, so nothing is found through the source or build folder.
cd "$prefix"
out="$(printf 'frames 3\nget frame\n' | "$prefix/bin/tarmac-comet" --headless --data-dir "$prefix/data" --script -)"
[ "$out" = "frame=3" ] || { echo "installed game printed: $out"; exit 1; }
# The installed game finds the publisher's values installed beside it.
caps="$(printf 'seconds 20\nget AdsManagerAdmob.Instance.InterstitialPerSession\n' |
        "$prefix/bin/tarmac-comet" --headless --autopilot --local-services --data-dir "$prefix/data2" \
            --script - 2>&1)"
[ "$caps" = "AdsManagerAdmob.Instance.InterstitialPerSession=3" ] ||
    { echo "installed game's interstitial cap: $caps"; exit 1; }
echo "install layout ok"
