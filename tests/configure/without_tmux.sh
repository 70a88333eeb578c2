#!/usr/bin/env bash
# Configuring with the tests on a machine without tmux stops with an error
# that names tmux and the dependency script, so the tests on a real terminal
# never silently disappear; turned off on purpose, they are left out and the
# configure output says so.
#   without_tmux.sh <source root> <cmake> <C++ compiler>
set -euo pipefail
src=$1
cmake=$2
cxx=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The PATH as it is, each folder that holds tmux replaced by a copy made of
# links to everything else in it.
path=
n=0
IFS=: read -ra dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
  if [ -e "$dir/tmux" ]; then
    n=$((n + 1))
    mkdir "$tmp/path$n"
    cp -s "$dir"/* "$tmp/path$n/" 2>/dev/null || true  # folders in it are skipped
    rm -f "$tmp/path$n/tmux"
    dir=$tmp/path$n
  fi
  path=${path:+$path:}$dir
done
if PATH="$path" command -v tmux >/dev/null; then fail "tmux is still on the PATH"; fi

configure() {
  PATH="$path" "$cmake" -S "$src" -B "$tmp/build" -DCMAKE_CXX_COMPILER="$cxx" -DMODELGEN_TESTS=ON "$@" \
    >"$tmp/out" 2>&1
}

if configure; then fail "configuring without tmux succeeded:"$'\n'"$(cat "$tmp/out")"; fi
grep -q 'tmux not found' "$tmp/out" || fail "the error does not name tmux:"$'\n'"$(cat "$tmp/out")"
grep -q 'scripts/install-deps.sh' "$tmp/out" || fail "the error does not name scripts/install-deps.sh"

# The targets CMake made, read from its file API's code model, so that the
# check holds for every generator (a Ninja build has no Makefiles to look in).
targets() {
  cat "$tmp"/build/.cmake/api/v1/reply/codemodel-v2-*.json | grep -o '"name" *: *"[^"]*"' |
    sed 's/^"name" *: *"\(.*\)"$/\1/'
}

generators=("Unix Makefiles")
if PATH="$path" command -v ninja >/dev/null; then generators+=(Ninja); fi
for generator in "${generators[@]}"; do
  rm -rf "$tmp/build"
  mkdir -p "$tmp/build/.cmake/api/v1/query"
  touch "$tmp/build/.cmake/api/v1/query/codemodel-v2"
  configure -G "$generator" -DMODELGEN_TERMINAL_TESTS=OFF ||
    fail "configuring with the opt-out failed ($generator):"$'\n'"$(cat "$tmp/out")"
  grep -q 'Tests on a real terminal: OFF (MODELGEN_TERMINAL_TESTS=OFF)' "$tmp/out" ||
    fail "the opt-out is not reported ($generator):"$'\n'"$(cat "$tmp/out")"
  made=$(targets || true)
  grep -qx dlg_window_test <<<"$made" || fail "the code model lists no test targets ($generator):"$'\n'"$made"
  for test in term_tmux_test dlg_tmux_test; do
    if grep -qx "$test" <<<"$made"; then fail "$test is still built ($generator)"; fi
  done
done
echo "configure without tmux: error, opt-out reported (${generators[*]})"
