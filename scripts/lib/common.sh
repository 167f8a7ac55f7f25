# Shared by scripts/play, scripts/test and scripts/bench: installs the Debian
# packages the build needs when they are missing, then configures and builds.
# shellcheck shell=bash

DW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Packages for building and running the game.
DW_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libsqlite3-dev
  libglm-dev libfmt-dev nlohmann-json3-dev libstb-dev libfreetype-dev fonts-dejavu-core
)
# Extra packages for the tests and the benchmarks.
# The window tests run the game on an X server of their own (xvfb), click and type with
# xdotool and take screenshots with ImageMagick's import.
DW_TEST_PACKAGES=(libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth python3 xdotool imagemagick)

dw_say() { printf 'drivewright: %s\n' "$*" >&2; }

# dw_install_missing PACKAGE...: installs the ones dpkg does not list as installed.
dw_install_missing() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  dw_say "installing missing packages: ${missing[*]}"
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    run=()
  elif command -v sudo >/dev/null 2>&1; then
    run=(sudo)
  else
    dw_say "these Debian packages are needed: ${missing[*]}"
    dw_say "install them as root (apt-get install ${missing[*]}) and run this again."
    exit 1
  fi
  if ! "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >/dev/null; then
    dw_say "apt-get install failed; updating the package lists and trying once more"
    "${run[@]}" apt-get update -q >/dev/null || true
    if ! "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"; then
      dw_say "could not install: ${missing[*]}"
      exit 1
    fi
  fi
}

# dw_build PRESET: configures (once) and builds the preset.
dw_build() {
  local preset="$1"
  cd "$DW_ROOT" || exit 1
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    cmake --preset "$preset" >/dev/null || { dw_say "configuring the $preset build failed"; exit 1; }
  fi
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake --build --preset "$preset" -j "$jobs" || { dw_say "the $preset build failed"; exit 1; }
}
