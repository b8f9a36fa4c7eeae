#!/usr/bin/env bash
# Starts a built standalone program on a virtual display with no sound card, in a temporary
# home and data folder: it must show its window (named after the program) with the editor,
# at least <min width>x<min height>, say on standard error that no audio device could be
# opened, and quit within 2 s on SIGTERM and on a window close request, keeping its settings.
# Leaves a screenshot of the running program at <png>.
# Usage: standalone_smoke.sh <name> <min width>x<min height> <program> <close-window helper> <png>
set -euo pipefail

name=$1 min_size=$2 program=$3 close_window=$4 screenshot=$5
min_width=${min_size%x*} min_height=${min_size#*x}

if [ -z "${SMOKE_ON_DISPLAY:-}" ]; then
    SMOKE_ON_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" KORVANE_DATA_ROOT="$work/data"
# The GL driver and JUCE's GL set-up keep a little memory to the end of the process, which a
# sanitized build would report at exit; our own code's leaks are checked by the editor tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$HOME"
settings="$KORVANE_DATA_ROOT/user/Korvane/$name/$name.settings"

fail() { echo "FAIL: $*"; [ -f "$work/stderr" ] && sed 's/^/    /' "$work/stderr"; exit 1; }

window_line() { xwininfo -root -tree 2>/dev/null | grep -m1 "\"$name\"" || true; }

# The window is on screen (mapped), as it is when a user can reach it.
window_shown() {
    local line; line=$(window_line)
    [ -n "$line" ] && xwininfo -id "$(echo "$line" | awk '{print $1}')" 2>/dev/null | grep -q "Map State: IsViewable"
}

start() {
    "$program" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    for _ in $(seq 100); do
        window_shown && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended before it showed its window"
        sleep 0.1
    done
    fail "no window named $name within 10 s"
}

# Waits up to 2 s for the program to end; its exit code must be 0.
expect_quit_within_2s() {
    for _ in $(seq 20); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" || fail "exit code $? after $1"
            return 0
        fi
        sleep 0.1
    done
    kill -KILL "$pid"
    fail "still running 2 s after $1"
}

expect_settings() {
    [ -f "$settings" ] || fail "no settings file after $1"
    for key in "$@"; do
        [ "$key" = "$1" ] && continue
        grep -q "name=\"$key\"" "$settings" || fail "no \"$key\" in the settings after $1"
    done
}

# The server keeps them (-noreset) though the helper disconnects.
"$close_window" --intern-atoms

# First run: a window the editor's size, the missing device reported, SIGTERM quits.
start
read -r width height < <(xwininfo -id "$(window_line | awk '{print $1}')" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
[ "$width" -ge "$min_width" ] && [ "$height" -ge "$min_height" ] || fail "window of ${width}x${height} is too small for the editor"
sleep 2 # let it paint
/usr/bin/import -window root "$screenshot"
spread=$(/usr/bin/convert "$screenshot" -format '%[fx:standard_deviation]' info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || fail "the screenshot is blank (spread $spread)"
grep -q "No audio device could be opened" "$work/stderr" || fail "no word on standard error about the missing audio device"
kill -TERM "$pid"
expect_quit_within_2s SIGTERM
expect_settings SIGTERM filterState audioSetup shouldMuteInput windowX windowY

# Second run: the stored settings are read back, and a close request quits.
cp "$settings" "$work/first.settings"
start
"$close_window" "$name" || fail "the close request found no window"
expect_quit_within_2s "the close request"
expect_settings "the close request" filterState audioSetup shouldMuteInput windowX windowY
position() { grep -o 'name="window[XY]" val="[^"]*"' "$1" | tr '\n' ' '; }
[ "$(position "$work/first.settings")" = "$(position "$settings")" ] \
    || fail "the window did not come back where it was: $(position "$work/first.settings")/ $(position "$settings")"

echo "$name's standalone program starts, reports the missing device and quits cleanly (${width}x${height}); screenshot: $screenshot"
