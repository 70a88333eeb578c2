# The start of every README test, sourced with the test's arguments
# (<modelgen binary> <source root>): strict mode, `src` for the source root,
# `fail`, and a temporary folder (removed at exit) with the binary copied
# into "$tmp/bin" and "$tmp/work" as the working directory. The binary sits
# in a folder of its own: config.yml is looked for beside it first, and none
# must be found there.
set -euo pipefail
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$tmp/bin" "$tmp/work"
cp "$bin" "$tmp/bin/modelgen"
cd "$tmp/work"
