# A throwaway X desktop: Xvfb on a free display with the openbox window manager.
# Source it, call desktop_start, and desktop_stop when done. desktop_start sets
# DISPLAY and exports it; it fails if either program does not come up within a
# minute (generous: a loaded machine starts many desktops at once).

desktop_start() {
  local geometry=${1:-1600x1000x24}
  desktop_dir=$(mktemp -d)
  # -displayfd makes Xvfb pick a free display itself, so parallel desktops
  # never race for the same number.
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$desktop_dir/display" \
    >"$desktop_dir/xvfb.log" 2>&1 &
  desktop_xvfb=$!
  local n=""
  for _ in $(seq 1200); do
    n=$(tr -dc 0-9 <"$desktop_dir/display")
    [ -n "$n" ] && break
    kill -0 "$desktop_xvfb" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$n" ]; then
    echo "Xvfb did not start:" >&2
    cat "$desktop_dir/xvfb.log" >&2
    desktop_stop
    return 1
  fi
  export DISPLAY=":$n"
  openbox --sm-disable >"$desktop_dir/openbox.log" 2>&1 &
  desktop_wm=$!
  # The window manager is up once it has claimed the root window.
  for _ in $(seq 1200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$desktop_wm" 2>/dev/null || break
    sleep 0.05
  done
  echo "openbox did not start on $DISPLAY:" >&2
  cat "$desktop_dir/openbox.log" >&2
  desktop_stop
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
