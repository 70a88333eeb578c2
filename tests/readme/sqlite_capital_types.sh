#!/usr/bin/env bash
# The README's self_type_define example for SQLite schemas, taken from the
# README itself, lets the bundled demo's schema run when its types are
# written the way most SQLite schemas write them (INTEGER, TEXT, REAL,
# NUMERIC, BLOB); without it the run stops at the first such column.
#   sqlite_capital_types.sh <modelgen binary> <source root>
set -euo pipefail
source "$(dirname "$0")/setup.sh" "$@"

# The demo's schema with capital SQLite types, plus one BLOB column.
sed -E \
  -e 's/^(  [a-z_]+ )tinyint\(1\)/\1INTEGER/' \
  -e 's/^(  [a-z_]+ )(integer|int)\b/\1INTEGER/' \
  -e 's/^(  [a-z_]+ )varchar\([0-9]+\)/\1TEXT/' \
  -e 's/^(  [a-z_]+ )(text|datetime)\b/\1TEXT/' \
  -e 's/^(  [a-z_]+ )decimal\([0-9]+,[0-9]+\)/\1NUMERIC/' \
  -e 's/^(  [a-z_]+ )double\b/\1REAL/' \
  -e 's/^(  body TEXT)/  photo BLOB,\n\1/' \
  "$src/demo/shop.sql" >shop.sql
if grep -En '^  [a-z_]+ [a-z]' shop.sql; then fail "a lower-case type is left in the schema copy"; fi
grep -q '^  photo BLOB,$' shop.sql || fail "no BLOB column in the schema copy"
sqlite3 shop.db <shop.sql

# The example block: from "self_type_define:" to the end of its code fence,
# in the README's section on capital SQLite types.
example=$(awk '/^### SQLite schemas with capital types/ { sec = 1 }
               sec && /^self_type_define:/ { on = 1 }
               on && /^```/ { exit }
               on { print }' "$src/README.md")
[ -n "$example" ] || fail "no self_type_define example in the README"
for t in INTEGER TEXT REAL BLOB NUMERIC; do
  grep -q "^    $t: " <<<"$example" || fail "the example has no $t"
done

base='db_info:
  host: shop.db
  type: 1
is_out_func: true
is_foreign_key: false
is_web_tag: true
is_table_name: true'

# Without the mapping: the fatal stop on the first column, nothing written.
printf '%s\n' "$base" >config.yml
set +e
"$tmp/bin/modelgen" >out.txt 2>err.txt
status=$?
set -e
[ "$status" = 2 ] || fail "without the mapping: status $status, want 2"
grep -q '^type (INTEGER) not match in any way\.maybe need to add on (' err.txt ||
  fail "without the mapping: no unmatched-type message: $(cat err.txt)"
[ ! -e model ] || fail "without the mapping: files were written"

# With the README's mapping: a whole run, every file formatted.
printf '%s\n%s\n' "$base" "$example" >config.yml
set +e
"$tmp/bin/modelgen" >out.txt 2>err.txt
status=$?
set -e
[ "$status" = 0 ] || fail "with the mapping: status $status: $(cat err.txt)"
model=$(ls model/*.go | grep -Ev '/gen\.|\.gen\.' | head -n 1)
for want in 'ID +int64 ' 'Price +float64 ' 'Total +float64 ' 'Photo +\[\]byte ' 'Email +string '; do
  grep -Eq "^	$want" "$model" || fail "with the mapping: no field /$want/ in $model"
done
[ -e model/gen.base.go ] || fail "with the mapping: no data-access base file"
gofmt -l model | grep . && fail "with the mapping: files not gofmt-clean"
echo "ok: the README's self_type_define example runs the demo schema with capital types"
