#!/usr/bin/env bash
# The child lock under a real window manager: on a virtual X server with openbox, every key
# and click a child (or a curious parent) might try leaves the locked window mapped, on top
# and focused; then the grown-up's way out (both Ctrl keys held, the test game having no
# gate) still ends the program.
# Usage: lock-under-a-window-manager.sh PLAYER GAME_LIBRARY TEST_GAME_LIBRARY CONTENT
# Runs itself again inside xvfb-run when there is no display yet.
set -uo pipefail
if [ -z "${LOCK_TEST_INSIDE:-}" ]; then
    export LOCK_TEST_INSIDE=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
player=$1 game=$2 test_game=$3 content=$4
work=$(mktemp -d)
openbox_pid="" player_pid=""
cleanup() {
    [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
# The check is set before openbox has finished starting; a window mapped meanwhile may be missed.
sleep 1

# The player's window now (the renderer may make it again while starting).
player_window() { xdotool search --pid "$player_pid" --name Vroomly 2>/dev/null | tail -n 1; }

# Starts the locked player on `library`; sets player_pid and wid once its window has stayed
# the same and mapped for a second.
start_lock() {
    "$player" --kiosk --game "$1" --content "$content" --settings "$work/settings.xml" \
        >"$work/player.out" 2>"$work/player.err" &
    player_pid=$!
    wid="" steady=0
    for _ in $(seq 300); do
        local now
        now=$(player_window)
        if [ -n "$now" ] && [ "$now" = "$wid" ] && xwininfo -id "$now" 2>/dev/null | grep -q IsViewable; then
            steady=$((steady + 1))
            [ "$steady" -ge 10 ] && return
        else
            steady=0
        fi
        wid=$now
        sleep 0.1
    done
    echo "the locked window on $1 never settled (window '$wid', program $(kill -0 "$player_pid" 2>/dev/null && echo running || echo gone))"
    xdotool search --pid "$player_pid" 2>/dev/null | while read -r w; do xwininfo -id "$w" | grep -E "id:|Map State"; xprop -id "$w" WM_STATE _NET_WM_STATE; done
    tail -n 20 "$work/player.err"
    exit 1
}

# The lock holds: the program runs, its window is mapped, on top of the stack and focused.
check_held() {
    local what=$1
    sleep 0.4
    kill -0 "$player_pid" 2>/dev/null || { fail "$what: the program ended"; return; }
    xwininfo -id "$wid" | grep -q IsViewable || fail "$what: the window is not mapped"
    local top active
    top=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n 1)
    [ $((top)) -eq $((wid)) ] || fail "$what: another window is on top ($top, ours $(printf 0x%x "$wid"))"
    active=$(xdotool getactivewindow 2>/dev/null)
    [ "$active" = "$wid" ] || fail "$what: the window lost the focus (to $active)"
}

start_lock "$game"
check_held "start"
# Its own icon for a task switcher, from the checkout as from an installed package.
has_icon() { xprop -id "$wid" _NET_WM_ICON 2>/dev/null | grep -Eq '= 128, 128,|Icon \(128 x 128\)'; }
# A loaded machine may map the window before the window manager has read its icon.
for _ in $(seq 20); do has_icon && break; sleep 0.2; done
has_icon || fail "the window has no icon of its own"
# Every key and combination a window manager or desktop might take, one at a time.
keys=(alt+F4 Escape ctrl+q ctrl+w Super_L ctrl+alt+BackSpace F11 alt+space ctrl+Escape alt+F2 alt+Tab
    alt+shift+Tab ctrl+alt+Left ctrl+alt+Right ctrl+alt+Up ctrl+alt+Down alt+Escape super+d ctrl+alt+Delete)
for k in "${keys[@]}"; do
    xdotool key --clearmodifiers "$k"
    check_held "key $k"
done
# Alt held while Tab is pressed again and again, as a child leaning on the keyboard would.
xdotool keydown alt key Tab key Tab key Tab keyup alt
check_held "alt held with Tab three times"
# Clicks in every corner and the middle.
for at in "0 0" "1023 0" "0 767" "1023 767" "512 384"; do
    xdotool mousemove $at click 1
    check_held "click at $at"
done
# Requests from outside the game: minimise, unmap.
xdotool windowminimize "$wid"
check_held "a request to minimise"
xdotool windowunmap "$wid"
check_held "the window unmapped"
kill "$player_pid" 2>/dev/null
wait "$player_pid" 2>/dev/null
player_pid=""

# The grown-up's way out, on the test game without a gate: both Ctrl keys held 3 s.
start_lock "$test_game"
xdotool keydown Control_L keydown Control_R
for _ in $(seq 60); do kill -0 "$player_pid" 2>/dev/null || break; sleep 0.1; done
xdotool keyup Control_L keyup Control_R
if kill -0 "$player_pid" 2>/dev/null; then
    fail "both Ctrl keys held 6 s did not leave the lock"
else
    wait "$player_pid"
    code=$?
    [ "$code" -eq 0 ] || fail "the way out ended with code $code"
fi
player_pid=""

if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    echo "--- player stderr"
    tail -n 20 "$work/player.err"
    exit 1
fi
echo "the lock held against ${#keys[@]} keys, Alt+Tab held, 5 clicks, a minimise and an unmap; the way out works"
