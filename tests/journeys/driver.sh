# Drives the real Tastix window as a user does: Xvfb with openbox as the window manager, X input
# events from xdotool, widgets found by their names on the accessibility bus (widgets.py).
# Sourced by each journey, whose arguments are the paths of tastix and tastix-cli. On failure it
# prints what the screen showed: window titles, the widgets of every window, a screenshot and
# the log.
#
#   j_open KIND [tastix args...]  a layout from "tastix-cli KIND" (new, test-layout) as $J_BASE,
#                               its copy $J_FILE opened in the window
#   j_start [tastix args...]    start everything with a private home; waits for the main window
#   j_wait_window TITLE [secs]  wait until a window whose title matches (extended regex) shows
#                               and has the focus
#   j_wait_gone TITLE [secs]    wait until no such window shows
#   j_find STEP...              wait for a widget (see widgets.py), print "X Y WIDTH HEIGHT"
#   j_click STEP...             click the middle of that widget
#   j_text STEP...              print a field's text
#   j_key KEYS...               xdotool keys to the focused window (ctrl+s F5 Escape)
#   j_shortcut KEYS...          keys to the main window, once it has the focus
#   j_type TEXT                 type text into the focused widget
#   j_wait_file FILE OLD-SUM    wait until FILE exists with a checksum other than OLD-SUM
#   j_check WHAT COMMAND...     run COMMAND, fail the journey naming WHAT when it fails
#   j_fail MESSAGE              report what the screen shows and end the journey with failure
#   j_shot NAME                 with JOURNEY_SHOTS=DIR, screenshots of the screen and of the
#                               active window, DIR/JOURNEY-SCALEx-NN-NAME[-window].png
# JOURNEY_SCALE=2 runs the window at 200%.

set -uo pipefail
TASTIX=${1:?usage: JOURNEY.sh TASTIX TASTIX_CLI}
TASTIX_CLI=${2:?usage: JOURNEY.sh TASTIX TASTIX_CLI}
J_NAME=$(basename "$0" .sh)
J_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
J_PIDS=()
J_SHOT=0
J_T=$(mktemp -d "${TMPDIR:-/tmp}/journey-$J_NAME.XXXXXX")
trap j_stop EXIT

j_require() {
  local tool missing=()
  for tool in Xvfb xdotool xprop openbox import dbus-daemon /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
  if ((${#missing[@]})); then
    echo "journey $J_NAME: missing ${missing[*]}; scripts/deps installs them" >&2
    exit 1
  fi
}

j_open() {
  local kind=$1
  shift
  J_BASE=$J_T/base.xml J_FILE=$J_T/shop.xml
  j_check "tastix-cli $kind" "$TASTIX_CLI" "$kind" "$J_BASE"
  cp "$J_BASE" "$J_FILE"
  j_start "$@" "$J_FILE"
}

j_start() {
  j_require
  mkdir -p "$J_T/home" "$J_T/runtime" "$J_T/logs" && chmod 700 "$J_T/runtime"
  export HOME=$J_T/home XDG_CONFIG_HOME=$J_T/home/.config XDG_STATE_HOME=$J_T/home/.local/state
  export XDG_RUNTIME_DIR=$J_T/runtime XDG_DATA_HOME=$J_T/home/.local/share
  local attempt
  for attempt in 1 2 3; do
    j_start_display && break
    ((attempt < 3)) || j_fail "no display: $(cat "$J_T/xvfb.out" "$J_T/openbox.out")"
  done

  local bus
  bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=2 2>"$J_T/dbus.pid") ||
    j_fail "dbus-daemon did not start"
  J_PIDS+=($(cat "$J_T/dbus.pid"))
  export DBUS_SESSION_BUS_ADDRESS=$bus
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$J_T/atspi.out" 2>&1 &
  J_PIDS+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
  export QT_SCALE_FACTOR=${JOURNEY_SCALE:-1}
  unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
  # The log tells when a device job has ended, and explains a failure.
  printf '[SETTINGS]\nLogEnabled=1\n' >"$J_T/tastix.ini"
  "$TASTIX" --settings "$J_T/tastix.ini" --log-dir "$J_T/logs" "$@" >"$J_T/app.out" 2>&1 &
  J_APP=$!
  J_PIDS+=($J_APP)
  j_wait_window '^Tastix' 60
  # The accessibility bus answers once the window has registered there. Some Qt versions tell
  # it sizes in device-independent pixels: the main window's two widths give the factor.
  local x y w h
  read -r x y w h < <(j_find '^Tastix')
  J_SCALE=$(($(xdotool search --onlyvisible --name '^Tastix' getwindowgeometry --shell 2>/dev/null |
    sed -n 's/^WIDTH=//p' | head -n 1) * 10 / w))
  J_SCALE=$(((J_SCALE + 5) / 10))
  ((J_SCALE >= 1)) || J_SCALE=1
}

# Xvfb picks a free display itself and names it once it accepts connections (journeys run side
# by side); openbox manages it. Either may fail to come up on a busy machine: then both end.
j_start_display() {
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$J_T/display" >"$J_T/xvfb.out" 2>&1 &
  local xvfb=$! openbox
  j_poll 60 test -s "$J_T/display" || { kill "$xvfb"; return 1; }
  export DISPLAY=:$(cat "$J_T/display")
  openbox >"$J_T/openbox.out" 2>&1 &
  openbox=$!
  # A window mapped before the window manager runs may stay undecorated or unmapped.
  local end=$((SECONDS + 60))
  until j_window_manager_runs; do
    if ! kill -0 "$openbox" 2>/dev/null || ((SECONDS > end)); then
      echo "journey $J_NAME: openbox did not start on $DISPLAY: $(cat "$J_T/openbox.out")" >&2
      kill "$openbox" "$xvfb" 2>/dev/null
      wait "$openbox" "$xvfb" 2>/dev/null
      rm -f "$J_T/display"
      return 1
    fi
    sleep 0.1
  done
  J_PIDS+=("$xvfb" "$openbox")
}

j_stop() {
  local code=$? p
  for p in "${J_PIDS[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${J_PIDS[@]}"; do
    for _ in $(seq 20); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$p" 2>/dev/null
  done
  rm -rf "$J_T"
  exit "$code"
}

j_titles() {
  local w
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    xdotool getwindowname "$w" 2>/dev/null
  done | sort -u
}

j_fail() {
  echo "JOURNEY $J_NAME FAILED: $*" >&2
  if [[ -n ${DISPLAY:-} ]]; then
    local shots=${JOURNEY_ARTIFACTS:-${TMPDIR:-/tmp}}
    mkdir -p "$shots"
    local shot=$shots/journey-$J_NAME-failure.png
    import -window root "$shot" 2>/dev/null && echo "--- screenshot: $shot" >&2
    echo "--- windows showing:" >&2
    j_titles | sed 's/^/  /' >&2
    echo "--- their widgets:" >&2
    timeout 20 /usr/bin/python3 "$J_DIR/widgets.py" tree 2>&1 | sed 's/^/  /' | head -n 300 >&2
  fi
  if [[ -n ${J_APP:-} ]] && ! kill -0 "$J_APP" 2>/dev/null; then
    echo "--- the program has ended" >&2
  fi
  echo "--- program output:" >&2
  tail -n 40 "$J_T/app.out" 2>/dev/null | sed 's/^/  /' >&2
  echo "--- program log (last lines):" >&2
  cat "$J_T"/logs/* 2>/dev/null | grep -v "\[DEBUG\] Memory" | tail -n 40 | sed 's/^/  /' >&2
  exit 1
}

j_alive() {
  kill -0 "$J_APP" 2>/dev/null || j_fail "the program ended unexpectedly"
}

# j_poll SECS COMMAND...: run COMMAND every 0.1 s until it succeeds; fails after SECS.
j_poll() {
  local secs=$1 end
  shift
  end=$((SECONDS + secs))
  while ((SECONDS <= end)); do
    "$@" && return 0
    [[ -n ${J_APP:-} ]] && j_alive
    sleep 0.1
  done
  return 1
}

j_window_manager_runs() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

j_window_shows() {
  xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

j_window_active() {
  xdotool getactivewindow getwindowname 2>/dev/null | grep -qE -- "$1"
}

# Keys typed before openbox has given a new window the focus would go elsewhere: a window
# counts as there once it has the focus.
j_wait_window() {
  j_poll "${2:-30}" j_window_shows "$1" || j_fail "no window titled /$1/ appeared"
  j_poll "${2:-30}" j_window_active "$1" || j_fail "the window titled /$1/ did not get the focus"
  j_shot "$1"
}

j_wait_gone() {
  j_poll "${2:-30}" eval "! j_window_shows '$1'" || j_fail "the window titled /$1/ did not close"
}

j_widget() {
  timeout 20 /usr/bin/python3 "$J_DIR/widgets.py" "$@" 2>>"$J_T/widgets.err"
}

j_find() {
  local end=$((SECONDS + 30)) found
  while ((SECONDS <= end)); do
    if found=$(j_widget find "$@"); then
      echo "$found"
      return 0
    fi
    j_alive
    sleep 0.1
  done
  j_fail "no widget $(printf '"%s" ' "$@")showing"
}

j_click() {
  local x y w h
  read -r x y w h < <(j_find "$@") || exit 1
  [[ -n ${h:-} ]] || exit 1
  xdotool mousemove $(((x + w / 2) * J_SCALE)) $(((y + h / 2) * J_SCALE)) click 1
}

j_text() {
  j_find "$@" >/dev/null
  j_widget text "$@"
}

j_key() {
  xdotool key --clearmodifiers "$@"
}

# j_shortcut KEYS...: keys for the main window, once it has the focus back from a dialog.
j_shortcut() {
  j_poll 30 j_window_active '^Tastix' || j_fail "the main window did not get the focus back"
  j_key "$@"
}

j_type() {
  xdotool type --delay 20 -- "$1"
}

j_sum() {
  [[ -f $1 ]] && md5sum <"$1" || echo none
}

j_wait_file() {
  j_poll "${3:-30}" eval "[[ \$(j_sum '$1') != '$2' ]]" || j_fail "$1 was not written"
}

j_check() {
  local what=$1 out
  shift
  out=$("$@" 2>&1) || j_fail "$what: $* said: $out"
}

j_shot() {
  [[ -n ${JOURNEY_SHOTS:-} ]] || return 0
  mkdir -p "$JOURNEY_SHOTS"
  J_SHOT=$((J_SHOT + 1))
  local name=${1//[^A-Za-z0-9]/_}
  # Only for looking at the screens, never in CI: let the window finish painting.
  sleep 0.5
  local shot=$JOURNEY_SHOTS/$J_NAME-${JOURNEY_SCALE:-1}x-$(printf %02d $J_SHOT)-$name
  import -window root "$shot.png" 2>/dev/null
  import -window "$(xdotool getactivewindow)" "$shot-window.png" 2>/dev/null
}

# j_expect_diff A B: the differences tastix-cli finds between layouts A and B are the lines on
# stdin (none: an empty stdin).
j_expect_diff() {
  local want got
  want=$(cat)
  [[ -n $want ]] || want="No differences"
  got=$("$TASTIX_CLI" diff "$1" "$2" 2>&1)
  [[ $got == "$want" ]] ||
    j_fail "$(basename "$2") holds other changes than expected; tastix-cli diff says:
$got
expected:
$want"
}

# j_save FILE: Save (Ctrl+S) to the document's own file, and wait until it is written.
j_save() {
  local sum
  sum=$(j_sum "$1")
  j_shortcut ctrl+s
  j_wait_file "$1" "$sum"
}

# j_wait_log REGEX [secs]: wait until the program's log has a line that matches.
j_wait_log() {
  j_poll "${2:-60}" grep -qE -- "$1" "$J_T"/logs/* 2>/dev/null ||
    j_fail "the log has no line matching /$1/"
}
