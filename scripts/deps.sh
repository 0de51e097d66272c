#!/usr/bin/env bash
# Installs the Debian packages bubblejar builds and runs with, only those that are missing.
# Safe to run again: with everything present it does nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  libbox2d-dev rapidjson-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libpugixml-dev libcairo2-dev libmp3lame-dev
  fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
)
# Wanted but not required: without a JDK the Java VM test of the shared library is skipped.
optional=(openjdk-17-jdk-headless)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
missing_optional=()
for p in "${optional[@]}"; do
  installed "$p" || missing_optional+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
elif [ ${#missing[@]} -eq 0 ]; then
  echo "deps.sh: ${missing_optional[*]} missing and neither root nor sudo is available;" \
       "the tests that need it will be skipped" >&2
  exit 0
else
  echo "deps.sh: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
for p in "${missing_optional[@]}"; do
  echo "deps.sh: installing $p"
  if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$p"; then
    echo "deps.sh: could not install $p; the tests that need it will be skipped" >&2
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "deps.sh: installing ${missing[*]}"
for p in "${missing[@]}"; do
  if ! apt-cache show "$p" >/dev/null 2>&1; then
    echo "deps.sh: package '$p' cannot be found in the configured Debian archives" >&2
    exit 1
  fi
done
if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "deps.sh: apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
