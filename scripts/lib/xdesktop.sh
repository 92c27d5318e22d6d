# A throwaway X desktop: Xvfb on a free display with the openbox window manager.
# Source it, call desktop_start, and desktop_stop when done. desktop_start sets
# DISPLAY and exports it; it fails if the desktop does not come up.

# Waits up to a minute (a loaded machine starts many desktops at once) for the
# command to succeed while the process lives.
desktop_wait() {
  local pid=$1
  shift
  for _ in $(seq 1200); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

desktop_try() {
  local geometry=$1
  desktop_dir=$(mktemp -d)
  # -displayfd makes Xvfb pick a free display itself, so parallel desktops
  # never race for the same number.
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$desktop_dir/display" \
    >"$desktop_dir/xvfb.log" 2>&1 &
  desktop_xvfb=$!
  desktop_wait "$desktop_xvfb" grep -q '[0-9]' "$desktop_dir/display" || return 1
  export DISPLAY=":$(tr -dc 0-9 <"$desktop_dir/display")"
  # The number is written as the server starts; a display that a server of a
  # moment ago is still leaving can refuse the first connections.
  desktop_wait "$desktop_xvfb" xprop -root -len 0 _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 || return 1
  openbox --sm-disable >"$desktop_dir/openbox.log" 2>&1 &
  desktop_wm=$!
  # The window manager is up once it has claimed the root window.
  desktop_wait "$desktop_wm" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

desktop_start() {
  local geometry=${1:-1600x1000x24}
  local attempt
  for attempt in 1 2 3; do
    desktop_try "$geometry" && return 0
    echo "no desktop on ${DISPLAY:-?} (attempt $attempt):" >&2
    cat "$desktop_dir"/*.log >&2 2>/dev/null
    desktop_stop
  done
  return 1
}

desktop_stop() {
  local pid
  for pid in "${desktop_wm:-}" "${desktop_xvfb:-}"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  if [ -n "${desktop_dir:-}" ]; then rm -rf "$desktop_dir"; fi
  desktop_wm="" desktop_xvfb="" desktop_dir=""
}
