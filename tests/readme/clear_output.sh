#!/usr/bin/env bash
# The README's command that clears the output folder before a run, taken from
# the README itself and run as a user would: after a table is renamed, a run
# alone leaves the old table's file, as the README says; the command and a
# run leave the files of the schema as it now is, and a file of the user's
# own in the folder stays.
#   clear_output.sh <modelgen binary> <source root>
set -euo pipefail
source "$(dirname "$0")/setup.sh" "$@"

# The indented command line after the README's paragraph on clearing the
# output folder.
clear=$(awk '/^A run writes its files over those of the last run/ { sec = 1 }
             sec && /^    rm / { sub(/^    /, ""); print; exit }' "$src/README.md")
[ -n "$clear" ] || fail "no command to clear the output folder in the README"

run() {
  "$tmp/bin/modelgen" >out.txt 2>&1 || fail "$1: the run failed: $(cat out.txt)"
}
listing() { (cd model && ls -1 | tr '\n' ' '); }

# The demo's database name and output folder, which the README's command names.
sqlite3 shop.db 'CREATE TABLE user (id integer PRIMARY KEY, name text);
                 CREATE TABLE note (id integer PRIMARY KEY, body text);'
printf 'db_info:\n  host: shop.db\n  type: 1\nout_dir: ./model\nis_out_func: true\n' >config.yml
run "first run"
printf 'package model\n\n// Mine is a file of the user.\ntype Mine struct{}\n' >model/mine.go

sqlite3 shop.db 'ALTER TABLE note RENAME TO memo;'
run "after the rename"
[ "$(listing)" = "gen.base.go mine.go shop.gen.memo.go shop.gen.note.go shop.gen.user.go shop.go " ] ||
  fail "after the rename, without the command: $(listing)"

bash -c "$clear" || fail "the README's command failed: $clear"
run "after the README's command"
[ "$(listing)" = "gen.base.go mine.go shop.gen.memo.go shop.gen.user.go shop.go " ] ||
  fail "after the README's command: $(listing)"
echo "ok: the README's command clears the generated files and leaves the user's own"
