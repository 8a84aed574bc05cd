#!/usr/bin/env bash
# Installs everything, builds every deliverable, installs the plug-in bundle and
# the resources where a Linux VST3 host and the plug-in look for them, then runs
# the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}

./scripts/install-deps.sh

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-release -j "$JOBS"

DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}
# The plug-in looks for its resources in the maker's shared data folder, in the
# folder named after the module.
RES="$DATA_HOME/Velbrin/quarveleditor_vst3/resources"
mkdir -p "$RES"
cp -r resources/. "$RES/"
echo "Resources installed in $RES"

if [ -d build-release/quarveleditor_vst3.vst3 ]; then
  mkdir -p "$HOME/.vst3"
  rm -rf "$HOME/.vst3/quarveleditor_vst3.vst3"
  cp -r build-release/quarveleditor_vst3.vst3 "$HOME/.vst3/"
  echo "Plug-in installed in $HOME/.vst3/quarveleditor_vst3.vst3"
fi

if [ -x build-release/tools/qvhost ]; then
  xvfb-run -a build-release/tools/qvhost "$HOME/.vst3/quarveleditor_vst3.vst3"
elif [ -x build-release/tools/qvinfo ]; then
  build-release/tools/qvinfo
fi
