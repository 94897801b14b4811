#!/usr/bin/env bash
# Installs the Debian packages that building and testing Korvastel needs,
# only when one of them is missing. Runs apt-get update at most once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev
  libsqlite3-dev libpng-dev libjpeg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libgsm1-dev
  cups-client
  fonts-ipafont-gothic fonts-ipafont-mincho
  qt6-translations-l10n
  xvfb xauth
)
# A target that needs more (the fuzz target's clang) names it.
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Korvastel needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "Run this command again as root (or: sudo apt-get install ${missing[*]})." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
