#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tabulomat need, when
# any is missing. Quiet when everything is there. With --package also what
# scripts/package.sh needs to build and check the Debian package; with --fuzz
# also clang and its compiler runtime (libFuzzer and the sanitizers) for the
# fuzz targets (fuzz/run.sh).
set -euo pipefail
packages=(
  build-essential cmake ninja-build lld
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  # Qt's platform interface: the window tests send close events and screen
  # changes as the window system does.
  qt6-base-private-dev
  libqscintilla2-qt6-dev
  libsqlite3-dev sqlite3
  libexpat1-dev rapidjson-dev libicu-dev
  python3
  # The grid's Czech order is tested against glibc's cs_CZ.UTF-8 collation.
  locales
)
if [ "${1:-}" = "--package" ]; then
  # dpkg-shlibdeps (dpkg-dev) and file find the package's dependencies;
  # desktop-file-validate checks the desktop entry, lintian the package.
  packages+=(dpkg-dev file desktop-file-utils lintian)
elif [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# The Czech locale for that test, generated once (kept in /etc/locale.gen).
if ! locale -a 2>/dev/null | grep -qiE '^cs_CZ\.utf-?8$'; then
  echo "Generating the locale cs_CZ.UTF-8"
  $sudo sed -i -E 's/^# *(cs_CZ\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  grep -qE '^cs_CZ\.UTF-8 UTF-8' /etc/locale.gen || echo 'cs_CZ.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
