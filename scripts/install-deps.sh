#!/usr/bin/env bash
# Installs every Debian package that building modelgen and running its tests needs.
# Safe to run again: apt-get skips what is already installed.
#   scripts/install-deps.sh           install (apt-get update first)
#   scripts/install-deps.sh --check   exit 0 when every package is installed
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  libmariadb-dev libsqlite3-dev libyaml-cpp-dev libcli11-dev libre2-dev
  libfmt-dev nlohmann-json3-dev libboost-stacktrace-dev libncurses-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # tests: a throwaway database server, the formatters, terminal driving
  mariadb-server-core mariadb-client-core sqlite3
  golang-go golang-golang-x-tools tmux
)

if [ "${1:-}" = "--check" ]; then
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || exit 1
  done
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${packages[@]}"
