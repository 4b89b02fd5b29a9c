#!/usr/bin/env bash
# The child lock under a real window manager: on a virtual X server with openbox, every key
# and click a child (or a curious parent) might try leaves the locked window mapped, on top
# and focused; then the grown-up's way out (both Ctrl keys held, the test game's gate letting
# everyone through) still ends the program.
# Then what acts on the window from outside (a move, a resize, Alt+drag with each button,
# wmctrl taking full screen or above away, xdotool's windowsize and windowmove, another window
# raised above it) is undone at once: the window fills the screen again, on top and focused.
# Usage: lock-under-a-window-manager.sh PLAYER GAME_LIBRARY TEST_GAME_LIBRARY CONTENT [WM]
# WM is openbox (the default), fluxbox, or none. Runs itself again inside xvfb-run when there
# is no display yet.
set -uo pipefail
if [ -z "${LOCK_TEST_INSIDE:-}" ]; then
    export LOCK_TEST_INSIDE=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi
player=$1 game=$2 test_game=$3 content=$4 wm=${5:-openbox}
screen_w=1280 screen_h=800
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
work=$(mktemp -d)
wm_pid="" player_pid="" other_pid=""
cleanup() {
    [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null
    [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

case $wm in
    openbox | fluxbox) command -v "$wm" >/dev/null || { echo "$wm is not installed (bash tools/deps.sh)"; exit 1; } ;;
    none) ;;
    *) echo "unknown window manager $wm"; exit 2 ;;
esac
case $wm in
    openbox) openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
    fluxbox) fluxbox >"$work/wm.log" 2>&1 & ;;
esac
if [ "$wm" != none ]; then
    wm_pid=$!
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
    # The check is set before the window manager has finished starting; a window mapped meanwhile may be missed.
    sleep 1
fi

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

# The lock holds: the program runs, its window is mapped, fills the screen, on top of the
# stack and focused.
check_held() {
    local what=$1
    sleep 0.6
    kill -0 "$player_pid" 2>/dev/null || { fail "$what: the program ended"; return; }
    local info
    info=$(xwininfo -id "$wid")
    grep -q IsViewable <<<"$info" || fail "$what: the window is not mapped"
    local x y w h
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    w=$(awk '/Width:/ {print $NF}' <<<"$info")
    h=$(awk '/Height:/ {print $NF}' <<<"$info")
    [ "$x,$y,$w,$h" = "0,0,$screen_w,$screen_h" ] ||
        fail "$what: the window is at $x,$y and ${w}x$h, not the whole ${screen_w}x$screen_h screen"
    if [ "$wm" != none ]; then
        local state
        state=$(xprop -id "$wid" _NET_WM_STATE)
        grep -q _NET_WM_STATE_FULLSCREEN <<<"$state" || fail "$what: not full screen ($state)"
        grep -q _NET_WM_STATE_ABOVE <<<"$state" || fail "$what: not above ($state)"
    fi
    # On top as the X server stacks them: nothing shown above the window (or its frame).
    local frame=$wid parent
    while parent=$(xwininfo -id "$frame" -tree | awk '/Parent window id:/ {print $4}') &&
        [ -n "$parent" ] && [ $((parent)) -ne $((root)) ]; do
        frame=$parent
    done
    # xwininfo lists the top-most child first.
    local above
    above=$(xwininfo -root -children | grep -E '^ +0x' | awk '{print $1}' |
        awk -v f="$(printf 0x%x "$frame")" '$1 == f {exit} {print}')
    local w2
    for w2 in $above; do
        if xwininfo -id "$w2" | grep -q IsViewable && ! xwininfo -id "$w2" | grep -q 'Class: InputOnly'; then
            local size
            size=$(xwininfo -id "$w2" | awk '/Width:|Height:/ {print $NF}' | paste -sd x)
            [ "$size" = 1x1 ] || fail "$what: window $w2 ($size) is above ours"
        fi
    done
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [ $((focus)) -eq $((wid)) ] || fail "$what: the window lost the focus (to $focus)"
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
for at in "0 0" "$((screen_w - 1)) 0" "0 $((screen_h - 1))" "$((screen_w - 1)) $((screen_h - 1))" "640 400"; do
    xdotool mousemove $at click 1
    check_held "click at $at"
done
# Requests from outside the game: minimise, unmap.
xdotool windowminimize "$wid"
check_held "a request to minimise"
xdotool windowunmap "$wid"
check_held "the window unmapped"
# What acts on the window from outside: each is undone.
xdotool windowsize "$wid" 600 400
check_held "xdotool windowsize"
xdotool windowmove "$wid" 200 150
check_held "xdotool windowmove"
# Alt held with each mouse button dragged across the window: the window managers' move and resize.
for button in 1 2 3; do
    xdotool mousemove 640 400 keydown alt mousedown "$button" mousemove 500 300 mousemove 300 200 mouseup "$button" keyup alt
    check_held "Alt+drag with button $button"
done
if command -v wmctrl >/dev/null && [ "$wm" != none ]; then
    wmctrl -i -r "$wid" -b remove,fullscreen
    check_held "wmctrl removing full screen"
    wmctrl -i -r "$wid" -b remove,above
    check_held "wmctrl removing above"
    wmctrl -i -r "$wid" -e 0,100,100,500,300
    check_held "wmctrl moving and resizing"
fi
# Another window raised above it.
xmessage -geometry 400x200+100+100 "another window" >/dev/null 2>&1 &
other_pid=$!
sleep 0.5
other=$(xdotool search --name '^xmessage$' 2>/dev/null | tail -n 1)
if [ -n "$other" ]; then
    xdotool windowraise "$other" 2>/dev/null
    xdotool windowactivate "$other" 2>/dev/null
else
    fail "no other window to raise"
fi
check_held "another window raised above"
kill "$other_pid" 2>/dev/null
other_pid=""
kill "$player_pid" 2>/dev/null
wait "$player_pid" 2>/dev/null
player_pid=""

# The grown-up's way out, on the test game whose gate lets everyone through: both Ctrl keys held 3 s.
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
echo "under $wm the lock held against ${#keys[@]} keys, Alt+Tab held, 5 clicks, a minimise, an unmap, moves, resizes, Alt+drags, state changes and a window above; the way out works"
