#!/usr/bin/env bash
# Runs modelgen on the bundled demo: builds the binary when needed (in
# ./build, installing the Debian packages first when the build tools are
# missing), creates the SQLite database demo/shop.db from demo/shop.sql,
# writes a config.yml for it into demo/out and runs the tool there. The
# formatted Go files land in ./model.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

# config.yml is looked for beside the binary first, then in the working
# directory: the demo runs from demo/out, so a build/config.yml would win.
if [ -e build/config.yml ]; then
  echo "demo: build/config.yml would be used instead of demo/out/config.yml; move it away first" >&2
  exit 1
fi

if ! scripts/install-deps.sh --check; then
  echo "demo: installing the build dependencies" >&2
  scripts/install-deps.sh
fi

# Configure once, then bring the binary up to date (quick when it is).
if [ ! -f build/CMakeCache.txt ]; then
  echo "demo: configuring the build in ./build" >&2
  cmake -S . -B build >/dev/null
fi
cmake --build build --target modelgen -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

# A fresh database each time: the script creates its tables.
rm -f demo/shop.db
sqlite3 demo/shop.db <demo/shop.sql

# YAML single-quoted text: an inner quote is doubled.
yaml_quote() { printf "'%s'" "${1//\'/\'\'}"; }

mkdir -p demo/out
cat >demo/out/config.yml <<YAML
base:
  is_dev: false
db_info:
  host: $(yaml_quote "$root/demo/shop.db")
  type: 1
out_dir: $(yaml_quote "$root/model")
is_out_func: true
is_foreign_key: false
is_web_tag: true
is_table_name: true
YAML

(cd demo/out && "$root/build/modelgen")

echo "demo: generated files in $root/model:" >&2
ls -1 "$root/model" >&2
