#!/usr/bin/env bash
# Velotamix on a Debian 12 machine: install what is missing, build, and
# start the program, run every test, or install the Debian package.
#
#   tools/dev.sh run      install, build and start the program
#   tools/dev.sh test     install, build and run all tests
#   tools/dev.sh install  install, build the Debian package and install it
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELOTAMIX_BUILD_DIR:-$root/build}

# Build tools and libraries.
build_packages=(
  build-essential cmake pkg-config clang-format fonts-dejavu-core fonts-dejavu-extra
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libxcb1-dev libsm-dev libcurl4-openssl-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev libpulse-dev
  libzip-dev qt6-svg-dev
)
# What the tests start: a throw-away X desktop with a window manager and a
# notification area, and the tools that look at it; a sound server with a null
# sink to listen to; an Icecast server fed by ezstream with generated tones,
# and a station of our own over HTTPS with a certificate openssl makes;
# gdb, with which a failed end-to-end run prints the program's thread stacks;
# clang with its libFuzzer runtime for the fuzz targets' smoke runs; the
# desktop's checkers of launcher entries and metainfo.
test_packages=(
  python3 unzip xvfb xauth x11-utils xdotool openbox trayer imagemagick faketime
  pulseaudio pulseaudio-utils icecast2 ezstream ffmpeg openssl gdb clang libclang-rt-14-dev
  dbus-daemon python3-dbusmock desktop-file-utils appstream
)

# The radio engine's own test programs, which also run under the sanitizers;
# their ctest entries carry the label "engine".
engine_tests=(test_radio_parsing test_resampler test_audio_engine test_stream_connection)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# A desktop whose sound runs on PipeWire's pulse server keeps it: installing
# PulseAudio there would put a second server on the user's own sound socket.
pipewire_desktop() {
  installed pipewire-pulse && ! installed pulseaudio
}

install_missing() {
  local missing=()
  for package in "$@"; do
    if [ "$package" = pulseaudio ] && pipewire_desktop; then
      continue
    fi
    installed "$package" || missing+=("$package")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
      "${missing[@]}"
  fi
}

# On such a desktop the tests run PulseAudio's program unpacked into the build
# folder, never installed, with the libraries it needs; each test starts its
# own server on a socket of its own, so the user's sound is not touched.
provide_private_pulseaudio() {
  local folder=$build/private-pulseaudio
  # shellcheck disable=SC2046 # one word per library
  install_missing $(apt-cache depends --no-recommends --no-suggests pulseaudio |
    awk '$1 ~ /^(Pre)?Depends:$/ && $2 ~ /^lib/ {print $2}')
  if [ ! -x "$folder/root/usr/bin/pulseaudio" ]; then
    rm -rf "$folder" && mkdir -p "$folder"
    (cd "$folder" &&
      { apt-get download pulseaudio || { as_root apt-get update -qq && apt-get download pulseaudio; }; } &&
      dpkg-deb -x pulseaudio_*.deb root)
  fi
  export VELOTAMIX_PULSEAUDIO_ROOT=$folder/root
}

build_program() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j"$(nproc)"
}

# Builds the engine's tests with one sanitizer in a folder of its own and runs
# them. It is called after "||", where bash's -e does not apply, so each step
# hands on its own failure.
run_sanitized() {
  local sanitized=$build-$1
  cmake -S "$root" -B "$sanitized" -DCMAKE_BUILD_TYPE=Debug \
    -DVELOTAMIX_SANITIZE="$1" >/dev/null || return
  cmake --build "$sanitized" -j"$(nproc)" --target "${engine_tests[@]}" || return
  (cd "$sanitized" && ctest --output-on-failure -j"$(nproc)" -L '^engine$')
}

# The parsers of outside bytes under libFuzzer, in a clang build of their own:
# each target runs over its corpus and fuzzes on for a few seconds.
run_fuzz_smoke() {
  local fuzz=$build-fuzz
  cmake -S "$root" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELOTAMIX_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null || return
  cmake --build "$fuzz" -j"$(nproc)" --target fuzz_all || return
  (cd "$fuzz" && ctest --output-on-failure -L '^fuzz$')
}

case "${1:-}" in
  run)
    install_missing "${build_packages[@]}"
    build_program
    exec "$build/app/velotamix"
    ;;
  test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    if pipewire_desktop; then provide_private_pulseaudio; fi
    build_program
    failed=()
    # Every test starts and stops the servers and the display it needs.
    (cd "$build" && ctest --output-on-failure -j"$(nproc)") || failed+=("tests")
    # The radio engine runs threads of its own: its tests run again built
    # with AddressSanitizer and with ThreadSanitizer. They run whatever became
    # of the tests above, so that one run shows every failure.
    for sanitizer in address thread; do
      run_sanitized "$sanitizer" || failed+=("$sanitizer sanitizer")
    done
    run_fuzz_smoke || failed+=("fuzz smoke")
    if [ "${#failed[@]}" -gt 0 ]; then
      printf 'Failed: %s\n' "${failed[@]}" >&2
      exit 1
    fi
    ;;
  install)
    install_missing "${build_packages[@]}"
    build_program
    rm -f "$build"/velotamix_*.deb
    (cd "$build" && cpack -G DEB)
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "$build"/velotamix_*.deb
    ;;
  *)
    echo "usage: $0 run|test|install" >&2
    exit 2
    ;;
esac
