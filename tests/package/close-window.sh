#!/usr/bin/env bash
# Starts a window program on the current X display, waits for its window, closes
# it with Esc as a user would and exits with the program's own status.
# Usage: close-window.sh TITLE PROGRAM [ARGS...]   (run under xvfb-run)
set -u
title=$1; shift
"$@" &
pid=$!
window=""
for _ in $(seq 200); do
  window=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window opened" >&2; wait "$pid"; exit 90; }
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "no window titled '$title' within 20 s" >&2
  kill "$pid" 2>/dev/null; wait "$pid"
  exit 91
fi
sleep 1  # let the window take its first focus before the key arrives
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || { wait "$pid"; exit $?; }
  sleep 0.1
done
echo "the window did not close on Esc within 10 s" >&2
kill "$pid" 2>/dev/null; wait "$pid"
exit 92
