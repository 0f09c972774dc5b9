#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop expects of it: the files in their
# freedesktop places, valid desktop entry and AppStream data, and a game that runs from there alone.
set -euo pipefail
build="$1"
version="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

app=com.quillfen.Inward
for f in bin/inward "share/applications/$app.desktop" "share/metainfo/$app.metainfo.xml" \
         share/inward/assets/manifest.json share/inward/assets/Levels/dataf.json; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png"
  [ -s "$icon" ] || fail "missing icon $icon"
  # PNG width and height sit at bytes 16..23 of the header.
  dims="$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')"
  want="$(printf ' 0 0 %d %d 0 0 %d %d' $((size / 256)) $((size % 256)) $((size / 256)) $((size % 256)))"
  [ "$dims" = "$want" ] || fail "icon $size has header size$dims"
done
if ls "$prefix/share/inward/assets" | grep -q contact_sheet; then fail "contact sheets installed"; fi

desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app.metainfo.xml" || fail "metainfo invalid"
grep -q "version=\"$version\"" "$prefix/share/metainfo/$app.metainfo.xml" || fail "metainfo lacks version $version"

out="$("$prefix/bin/inward" --version)"
[ "$out" = "inward $version" ] || fail "--version printed '$out'"

# The installed game, started with no --assets, plays from its own share folder.
data="$prefix/data"
ALSOFT_DRIVERS=null "$prefix/bin/inward" --headless --skip-menu --frames 180 --data-dir "$data" \
  --state-out "$prefix/state.json" 2>"$prefix/run.log" || { cat "$prefix/run.log" >&2; fail "installed game exited $?"; }
grep -q "Assets from $prefix/share/inward/assets" "$prefix/run.log" || { cat "$prefix/run.log" >&2; fail "assets not taken from the install"; }
grep -q '"screen": "play"' "$prefix/state.json" || { cat "$prefix/state.json" >&2; fail "installed game is not in play"; }
[ -s "$data/data/dataf.json" ] || fail "installed game saved no level state"
echo "install: all checks passed in $prefix"
