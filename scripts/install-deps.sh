#!/usr/bin/env bash
# Installs every build, test and run-time dependency from Debian 12's packages.
# Run as root (or through sudo) on a fresh machine; safe to run again.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  # toolchain
  build-essential cmake pkg-config ninja-build ccache git clang libclang-rt-14-dev
  # libraries
  libboost1.74-dev libboost-serialization1.74-dev libboost-filesystem1.74-dev
  libpoco-dev libssl-dev libsqlite3-dev libsqlite3-0 libsndfile1-dev libsndfile1
  libusb-1.0-0-dev libhunspell-dev hunspell-en-us nlohmann-json3-dev librapidxml-dev
  libutfcpp-dev libmsgpack-cxx-dev zlib1g-dev
  # JUCE (modules, VST3 interfaces, juceaide) and what its Linux back ends need
  juce-modules-source libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
  libfreetype-dev libfontconfig-dev libasound2-dev libgl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri mesa-utils openbox x11-apps x11-utils imagemagick
  lame sqlite3 unzip zip
  # a third-party VST3 scanner used to check the bundle
  ardour
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
