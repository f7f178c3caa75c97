#!/usr/bin/env bash
# Builds the Debian package of Tabulomat (a Release build in build-package/,
# then cpack -G DEB) and checks it: the desktop entry passes
# desktop-file-validate, the package unpacked into a scratch root holds the
# expected files, declares its dependencies on Qt 6 and QScintilla, and the
# program unpacked there answers --version with the SQLite copy of its own
# folder. Prints the path of the package at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DTABULOMAT_TESTS=OFF -DTABULOMAT_SANITIZE=OFF \
  -DTABULOMAT_BENCH=OFF >/dev/null
cmake --build build-package --parallel "$(nproc)" >/dev/null
rm -f build-package/tabulomat_*.deb
(cd build-package && cpack -G DEB >/dev/null)
debs=(build-package/tabulomat_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "No package was built." >&2; exit 1; }
deb=$(realpath "${debs[0]}")

expected_version=$(sed -n 's/^project(Tabulomat VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
fail() { echo "package check failed: $*" >&2; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

for f in usr/lib/tabulomat/tabulomat usr/lib/tabulomat/libsqlite3.so.0 usr/lib/tabulomat/napoveda.html \
         usr/share/applications/tabulomat.desktop \
         usr/share/icons/hicolor/16x16/apps/tabulomat.png usr/share/icons/hicolor/22x22/apps/tabulomat.png; do
  [ -f "$root/$f" ] || fail "$f is missing"
done
[ -x "$root/usr/lib/tabulomat/tabulomat" ] || fail "the program is not executable"
[ -L "$root/usr/bin/tabulomat" ] || fail "usr/bin/tabulomat is not a link"
[ "$(readlink "$root/usr/bin/tabulomat")" = ../lib/tabulomat/tabulomat ] || fail "usr/bin/tabulomat points elsewhere"
desktop-file-validate "$root/usr/share/applications/tabulomat.desktop" || fail "desktop entry"
grep -qx 'MimeType=application/vnd.sqlite3;application/x-sqlite3;' "$root/usr/share/applications/tabulomat.desktop" \
  || fail "the desktop entry does not name the SQLite MIME types"
grep -qx 'Exec=tabulomat %f' "$root/usr/share/applications/tabulomat.desktop" || fail "Exec line"

[ "$(dpkg-deb -f "$deb" Version)" = "$expected_version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6core6 libqscintilla2-qt6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
if grep -Eq '(^|[ ,])(tabulomat|libsqlite3-0)([ (,]|$)' <<<"$depends"; then
  fail "Depends names the package itself or the system SQLite: $depends"
fi

# Started through the link, without a display and without help from
# LD_LIBRARY_PATH: the program finds its SQLite copy in its own folder.
version=$(env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/tabulomat" --version) \
  || fail "--version failed"
grep -qx "Tabulomat $expected_version" <<<"$version" || fail "--version printed: $version"
grep -Eqx "SQLite 3\.[0-9.]+ \($root/usr/lib/tabulomat/libsqlite3\.so\.0\)" <<<"$version" \
  || fail "--version did not find the SQLite copy: $version"

echo "Package: $deb"
dpkg-deb -f "$deb" Package Version Architecture Depends
dpkg-deb -c "$deb" | awk '{ print $1, $6, $7, $8 }'
echo "$version"
echo "Package checks passed."
