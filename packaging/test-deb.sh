#!/usr/bin/env bash
# Installs the Debian package given as $1 on this machine, checks that it plays and that
# lintian finds no error in it, then removes it and checks that nothing it installed is left.
# Needs root (SUDO="sudo" when not root). Exit 0 only when every step held.
set -euo pipefail
deb=${1:?usage: test-deb.sh PACKAGE.deb}
sudo=${SUDO:-}
name=thrustwick
fail() { echo "deb-test: FAIL: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
  fail "$name is already installed on this machine; remove it first (dpkg -r $name)"
fi

echo "== lintian $deb"
# Errors fail the test; warnings and notes are printed for the reader.
lintian_out=$(lintian --tag-display-limit 0 "$deb" || true)
[ -n "$lintian_out" ] && echo "$lintian_out"
if echo "$lintian_out" | grep -q '^E:'; then fail "lintian reports errors"; fi
echo "lintian: no errors"

echo "== install"
$sudo dpkg -i "$deb"
files=$(dpkg -L "$name")
trap '$sudo dpkg -r "$name" >/dev/null 2>&1 || true' EXIT

binary=/usr/games/$name
[ -x "$binary" ] || fail "$binary is missing or not executable"
for f in /usr/share/applications/$name.desktop /usr/share/icons/hicolor/256x256/apps/$name.png \
         /usr/share/man/man6/$name.6.gz /usr/share/doc/$name/copyright; do
  [ -f "$f" ] || fail "$f is missing"
done
grep -qx "Exec=$binary" /usr/share/applications/$name.desktop || fail "the launcher does not start $binary"
man -l /usr/share/man/man6/$name.6.gz >/dev/null 2>&1 || zcat /usr/share/man/man6/$name.6.gz | grep -q '^.TH THRUSTWICK 6' \
  || fail "the manual page does not read"

echo "== play 60 frames from the installed resources"
work=$(mktemp -d)
"$binary" --version
(cd / && "$binary" --headless --frames 60 --profile-dir "$work/profile" --screenshot "$work/frame.png" \
  --log "$work/play.log") || fail "the installed game did not play 60 frames"
grep -q "resources from /usr/games/../share/$name/resources" "$work/play.log" \
  || fail "the installed game did not play from the installed resources: $(cat "$work/play.log")"
[ -s "$work/frame.png" ] || fail "no screenshot written"
rm -rf "$work"

echo "== remove"
trap - EXIT
$sudo dpkg -r "$name"
left=0
while IFS= read -r f; do
  [ -f "$f" ] && { echo "left behind: $f" >&2; left=1; }
done <<< "$files"
[ "$left" = 0 ] || fail "files are left after removal"
[ -e /usr/share/$name ] && fail "/usr/share/$name is left after removal"
echo "deb-test: the package installs, plays, passes lintian and removes cleanly"
