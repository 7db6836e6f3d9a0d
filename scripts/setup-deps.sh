#!/usr/bin/env bash
# Installs every Debian package the build, tests, demo and benchmarks need.
# Idempotent: installs only what is missing; refreshes the package lists once, only then.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build ccache make pkg-config binutils file clang-format clang-tidy
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # framework dependencies
  libboost-filesystem-dev libboost-system-dev libboost-thread-dev libboost-dev
  libxml2-dev libxml2-utils zlib1g-dev libicu-dev libfmt-dev
  # drawing and text
  libcairo2-dev libpango1.0-dev fonts-liberation fonts-ipafont-gothic fontconfig
  # the bridge's editor windows for plug-in views on an X11 display, and a display for its tests
  libx11-dev xvfb xauth
  # host tool: audio files
  libsndfile1-dev sox
  # oracles
  libfftw3-dev libltc-dev python3 python3-numpy python3-scipy python3-mido aubio-tools imagemagick xxd
  gzip coreutils locales
  # artwork scripts of the product bundles
  python3-pil python3-cairo
  # allocator benchmarks: the peers, loaded with LD_PRELOAD
  libjemalloc2 libmimalloc2.0 libtcmalloc-minimal4
  # profiling the hot paths
  linux-perf valgrind
)
# `setup-deps.sh fuzz`: also clang and its libFuzzer runtime, for `make fuzz`.
if [ "${1:-}" = fuzz ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
