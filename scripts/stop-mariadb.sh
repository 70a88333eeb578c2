#!/usr/bin/env bash
# Stops the server that scripts/start-mariadb.sh started in DIR, by its PID,
# and waits until it has ended. Nothing to stop is not an error.
#   scripts/stop-mariadb.sh DIR
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir="$1"
[ -d "$dir" ] || exit 0

if [ -f "$dir/pid" ]; then
  pid="$(cat "$dir/pid")"
  # Only a mariadbd is ours to stop: a stale file may name a recycled PID.
  if [[ "$pid" =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null &&
    grep -q mariadbd "/proc/$pid/comm" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 600); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "mariadbd $pid did not stop in 60 s; killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
      for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
    fi
  fi
  rm -f "$dir/pid"
fi

# The short socket directory made for a deep DIR.
if [ -f "$dir/sockdir" ]; then
  sockdir="$(cat "$dir/sockdir")"
  case "$sockdir" in
    /tmp/mg-mariadb.*) rm -rf -- "$sockdir" ;;
  esac
  rm -f "$dir/sockdir"
fi
