#!/usr/bin/env bash
# Builds the Debian package from a built tree, checks what it holds and what it depends on, then
# unpacks it into a scratch root (as dpkg would install it, without touching the system) and runs
# the game installed there, headless, with a scratch data folder.
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
debs=("$scratch"/out/tarmac-comet_*.deb)
[ -f "${debs[0]}" ] && [ "${#debs[@]}" = 1 ] ||
  { echo "expected one tarmac-comet_*.deb, found: $(ls "$scratch/out")"; exit 1; }
deb="${debs[0]}"
[ "$(dpkg-deb -f "$deb" Package)" = tarmac-comet ] || { echo "package name is wrong"; exit 1; }
[ "$(dpkg-deb -f "$deb" Section)" = games ] || { echo "section is not games"; exit 1; }

contents="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/tarmac-comet ./usr/share/applications/tarmac-comet.desktop \
         ./usr/share/icons/hicolor/scalable/apps/tarmac-comet.svg \
         ./usr/share/icons/hicolor/256x256/apps/tarmac-comet.png \
         ./usr/share/metainfo/studio.tarmaccomet.TarmacComet.metainfo.xml; do
  grep -q " $f\$" <<<"$contents" || { echo "missing from the package: $f"; exit 1; }
done

# Every shared library the game links against comes from a package it depends on, and so do the
# fonts and the GL loaders it opens at run time.
depends="$(dpkg-deb -f "$deb" Depends)"
declare -A listed=()
IFS=',' read -ra parts <<<"$depends"
for part in "${parts[@]}"; do
  for alt in ${part//|/ }; do
    [[ "$alt" =~ ^[a-z0-9][a-z0-9.+-]+$ ]] && listed[$alt]=1
  done
done
root="$scratch/root"
dpkg -x "$deb" "$root"
game="$root/usr/bin/tarmac-comet"
# A library's package may be depended on by a name it provides (libspdlog1.10-fmt9).
for lib in $(readelf -d "$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path="$(ldd "$game" | sed -n "s|^[[:space:]]*$lib => \(/[^ ]*\).*|\1|p" | head -n 1)"
  [ -n "$path" ] || { echo "$lib is not found on this system"; exit 1; }
  owner=""
  for p in "$path" "$(realpath "$path")"; do  # /lib or /usr/lib, as the package recorded it
    [ -n "$owner" ] || owner="$(dpkg -S "$p" 2>/dev/null | head -n 1 | cut -d: -f1 || true)"
  done
  [ -n "$owner" ] || { echo "no Debian package holds $lib ($path)"; exit 1; }
  found=""
  for name in "$owner" $(dpkg-query -W -f='${Provides}' "$owner" | sed 's/([^)]*)//g; s/,/ /g'); do
    [ -n "${listed[$name]:-}" ] && found=1
  done
  [ -n "$found" ] || { echo "Depends lacks $owner (for $lib): $depends"; exit 1; }
done
for p in fonts-dejavu-core libgl1 libegl1; do
  [ -n "${listed[$p]:-}" ] || { echo "Depends lacks $p: $depends"; exit 1; }
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/tarmac-comet.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --no-color \
    "$root/usr/share/metainfo/studio.tarmaccomet.TarmacComet.metainfo.xml" >"$scratch/as.log" ||
    { cat "$scratch/as.log"; exit 1; }
fi

# Run from somewhere else, so nothing is found through the source or build folder.
cd "$scratch"
out="$("$game" --headless --demo --demo-seconds 2 --data-dir "$scratch/data")" ||
  { echo "the packaged game failed: $out"; exit 1; }
grep -q "^Tarmac Comet demo: 2 s" <<<"$out" || { echo "the packaged game printed: $out"; exit 1; }
[ -f "$scratch/data/settings.db" ] || { echo "the packaged game saved nothing"; exit 1; }
echo "package $(basename "$deb") ok; Depends: $depends"
