#!/usr/bin/env bash
# Starts a throwaway MariaDB server for the tests, without systemd.
#   scripts/start-mariadb.sh DIR
# The server keeps its data, socket and log under DIR, listens on 127.0.0.1 at
# a free port, and has a user "mgtest" with all privileges and a password that
# holds ":" and "@" on purpose. Root reaches it through the socket only.
# Writes DIR/mariadb.env (KEY=VALUE lines) and DIR/pid. A DIR that still holds
# a running server is stopped first; anything else left in DIR is wiped.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$1"
dir="$(cd "$1" && pwd)"

user=mgtest
password='mg:p@ss'

# A server left running in DIR by an earlier run is stopped, then DIR is wiped
# (only a DIR that is empty or was made by this script).
if [ -n "$(ls -A "$dir")" ] && [ ! -e "$dir/data" ] && [ ! -e "$dir/mariadb.env" ] && [ ! -e "$dir/pid" ]; then
  echo "$dir holds other files; refusing to wipe it" >&2
  exit 1
fi
"$here/stop-mariadb.sh" "$dir"
find "$dir" -mindepth 1 -delete

# Unix socket paths are limited to about 107 bytes: fall back to a short
# directory under /tmp when DIR is deep.
sockdir="$dir"
if [ ${#dir} -gt 80 ]; then
  sockdir="$(mktemp -d /tmp/mg-mariadb.XXXXXX)"
  echo "$sockdir" >"$dir/sockdir"
fi
socket="$sockdir/mariadbd.sock"

mariadb-install-db --no-defaults --user=root --datadir="$dir/data" \
  --auth-root-authentication-method=socket --skip-test-db --skip-name-resolve \
  >"$dir/install.log" 2>&1 || {
  echo "mariadb-install-db failed; see $dir/install.log" >&2
  tail -n 20 "$dir/install.log" >&2
  exit 1
}

# A port nobody answers on, from a range away from the usual services.
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
pick_port() {
  local p
  for _ in $(seq 1 200); do
    p=$((20000 + RANDOM % 40000))
    if ! port_in_use "$p"; then
      echo "$p"
      return 0
    fi
  done
  return 1
}

start_server() {
  # --no-defaults must come first. Output goes to /dev/null so the server
  # never holds the caller's pipes open; its log is in DIR/error.log.
  setsid /usr/sbin/mariadbd --no-defaults --user=root \
    --datadir="$dir/data" --socket="$socket" --pid-file="$dir/mariadbd.pid" \
    --port="$1" --bind-address=127.0.0.1 --skip-name-resolve \
    --log-error="$dir/error.log" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=0 \
    --innodb-doublewrite=0 --max-connections=500 \
    </dev/null >/dev/null 2>&1 &
  echo $!
}

wait_ready() {
  local pid=$1
  for _ in $(seq 1 600); do
    if ! kill -0 "$pid" 2>/dev/null; then return 1; fi
    if mariadb --no-defaults --protocol=socket --socket="$socket" -uroot \
      -e 'SELECT 1' >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

pid=""
port=""
for _ in 1 2 3 4 5; do
  port="$(pick_port)" || { echo "no free port found" >&2; exit 1; }
  pid="$(start_server "$port")"
  echo "$pid" >"$dir/pid"
  if wait_ready "$pid"; then break; fi
  # Lost the race for the port, or the server failed: try once more.
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$dir/pid"
  pid=""
done
if [ -z "$pid" ]; then
  echo "mariadbd did not start; see $dir/error.log" >&2
  tail -n 20 "$dir/error.log" >&2 || true
  exit 1
fi

# The test user, reachable over TCP from the loopback address only.
sql_password="${password//\'/\'\'}"
mariadb --no-defaults --protocol=socket --socket="$socket" -uroot <<SQL
CREATE USER '$user'@'127.0.0.1' IDENTIFIED BY '$sql_password';
CREATE USER '$user'@'localhost' IDENTIFIED BY '$sql_password';
GRANT ALL PRIVILEGES ON *.* TO '$user'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO '$user'@'localhost' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL

cat >"$dir/mariadb.env" <<ENV
MG_MYSQL_HOST=127.0.0.1
MG_MYSQL_PORT=$port
MG_MYSQL_USER=$user
MG_MYSQL_PASSWORD=$password
MG_MYSQL_SOCKET=$socket
MG_MYSQL_ROOT_SOCKET=$socket
ENV
echo "mariadbd running: pid $pid, 127.0.0.1:$port, socket $socket"
