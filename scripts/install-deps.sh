#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# A true no-op (one dpkg-query, no apt-get) when everything is present.
set -euo pipefail

# Real package names only: dpkg-query never reports a virtual name as installed.
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins
  libpugixml-dev rapidjson-dev libcurl4-openssl-dev libssl-dev zlib1g-dev libpsl-dev publicsuffix
  libgtest-dev libgmock-dev libbenchmark-dev
  # pdftotext: the contract print test reads the PDF it wrote.
  poppler-utils
  # Xvfb and the X client library: the real program closed on an X display.
  xvfb libxcb1-dev
  fonts-liberation xdg-utils
  # Qt's own German texts (qtbase_de) for the standard dialogs.
  qt6-translations-l10n
  # Test peers (real servers the "peers" tests start on 127.0.0.1) and the fuzzer.
  nginx-light squid vsftpd openssl afl++
)

# Installed means the status letter "i", whatever the wanted state ("ii", or
# "hi" for a package on hold).
mapfile -t installed < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${PACKAGES[@]}" 2>/dev/null |
                         awk 'substr($1, 2, 1) == "i" { sub(/:.*/, "", $2); print $2 }')
missing=()
for p in "${PACKAGES[@]}"; do
  found=0
  for q in "${installed[@]}"; do [ "$p" = "$q" ] && { found=1; break; }; done
  [ $found -eq 1 ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
