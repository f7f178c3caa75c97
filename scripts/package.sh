#!/usr/bin/env bash
# Builds the Debian package of Tabulomat (a Release build in build-package/,
# then cpack -G DEB) and checks it: lintian reports no errors, the desktop
# entry passes desktop-file-validate, the package unpacked into a scratch
# root holds the expected files, its SQLite library is a link to the system's
# libsqlite3.so.0, it declares its dependencies on Qt 6, QScintilla, SQLite
# and the Czech translations of Qt and QScintilla, and the program unpacked
# there answers --version with the SQLite library of its own folder. Prints
# the path of the package at the end.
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

for f in usr/lib/tabulomat/tabulomat usr/lib/tabulomat/napoveda.html \
         usr/share/applications/tabulomat.desktop \
         usr/share/icons/hicolor/16x16/apps/tabulomat.png usr/share/icons/hicolor/22x22/apps/tabulomat.png \
         usr/share/doc/tabulomat/copyright usr/share/doc/tabulomat/changelog.gz \
         usr/share/man/man1/tabulomat.1.gz; do
  [ -f "$root/$f" ] || fail "$f is missing"
done
# The SQLite library of the program's folder: a relative link to the file
# that the system's package libsqlite3-0 holds, not a copy.
sqlite_link=usr/lib/tabulomat/libsqlite3.so.0
[ -L "$root/$sqlite_link" ] || fail "$sqlite_link is not a link"
sqlite_target=$(readlink "$root/$sqlite_link")
[ "${sqlite_target#/}" = "$sqlite_target" ] || fail "$sqlite_link is an absolute link: $sqlite_target"
sqlite_system=$(realpath -ms "/usr/lib/tabulomat/$sqlite_target")
[ "$(basename "$sqlite_system")" = libsqlite3.so.0 ] || fail "$sqlite_link points to $sqlite_target"
dpkg -S "$sqlite_system" 2>/dev/null | grep -q '^libsqlite3-0[:,]' || fail "$sqlite_system is not libsqlite3-0's"
# The scratch root stands for a system with libsqlite3-0: its library is
# linked in where the package's link points.
mkdir -p "$root$(dirname "$sqlite_system")"
ln -s "$sqlite_system" "$root$sqlite_system"
[ -x "$root/usr/lib/tabulomat/tabulomat" ] || fail "the program is not executable"
[ -L "$root/usr/bin/tabulomat" ] || fail "usr/bin/tabulomat is not a link"
[ "$(readlink "$root/usr/bin/tabulomat")" = ../lib/tabulomat/tabulomat ] || fail "usr/bin/tabulomat points elsewhere"
desktop-file-validate "$root/usr/share/applications/tabulomat.desktop" || fail "desktop entry"
grep -qx 'MimeType=application/vnd.sqlite3;application/x-sqlite3;' "$root/usr/share/applications/tabulomat.desktop" \
  || fail "the desktop entry does not name the SQLite MIME types"
grep -qx 'Exec=tabulomat %f' "$root/usr/share/applications/tabulomat.desktop" || fail "Exec line"

[ "$(dpkg-deb -f "$deb" Version)" = "$expected_version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6core6 libqscintilla2-qt6 libsqlite3-0 qt6-translations-l10n libqscintilla2-qt6-l10n; do
  grep -Eq "(^|[ ,])$lib(-[0-9]+)?([ (,]|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
if grep -Eq '(^|[ ,])tabulomat([ (,]|$)' <<<"$depends"; then
  fail "Depends names the package itself: $depends"
fi

# Started through the link, without a display and without help from
# LD_LIBRARY_PATH: the program finds its SQLite copy in its own folder.
version=$(env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/tabulomat" --version) \
  || fail "--version failed"
grep -qx "Tabulomat $expected_version" <<<"$version" || fail "--version printed: $version"
grep -Eqx "SQLite 3\.[0-9.]+ \($root/usr/lib/tabulomat/libsqlite3\.so\.0\)" <<<"$version" \
  || fail "--version did not find the SQLite library of its folder: $version"

# Debian's checks of the package: no errors; warnings and notes are shown.
set +e
lintian_out=$(lintian --fail-on error "$deb" 2>&1)
lintian_rc=$?
set -e
lintian_out=$(grep -v 'running with root privileges is not recommended' <<<"$lintian_out" || true)
[ "$lintian_rc" -eq 0 ] || { echo "$lintian_out" >&2; fail "lintian reports errors"; }

echo "Package: $deb"
dpkg-deb -f "$deb" Package Version Architecture Depends
dpkg-deb -c "$deb" | awk '{ print $1, $6, $7, $8 }'
echo "$version"
echo "lintian: ${lintian_out:-no errors, no warnings}"
echo "Package checks passed."
