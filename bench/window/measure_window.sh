#!/usr/bin/env bash
# What the window costs the machine, measured from outside the program as a player runs it: on a
# virtual display of its own (Xvfb, Mesa's software renderer), the CPU the game's process uses
# (/proc/PID/stat: user + system time of all its threads, Mesa's included) over 10 s idle in the
# main menu and over 10 s driving a level, the frames it shows a second (frame_probe.c counts
# the swaps) and the CPU each shown frame costs; then the time from start to the first frame
# shown, in the window and headless, and the shared libraries a headless run loads.
#
#     bench/window/measure_window.sh [PROGRAM]      # PROGRAM: build/wildhaul when not given
#
# Needs Xvfb, xdotool (the level is driven with synthetic clicks and the Up key) and a C
# compiler. The level's taps are at the places of its buttons in a 1280 × 720 window. Not a
# test: the figures depend on the machine and on what else it runs.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
program=$(realpath "${1:-$root/build/wildhaul}")
for tool in Xvfb xdotool cc; do
    if ! command -v "$tool" >/dev/null; then
        echo "measure_window: $tool is missing (apt-get install xvfb xdotool gcc)" >&2
        exit 2
    fi
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    if [[ -n "$game_pid" ]]; then kill "$game_pid" 2>/dev/null || true; fi
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

cc -shared -fPIC -O2 -o "$work/frame_probe.so" "$root/bench/window/frame_probe.c" -ldl

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(tr -d '\n' <"$work/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
ticks_per_second=$(getconf CLK_TCK)

now_ns() { local t=$EPOCHREALTIME; echo "${t/./}000"; }

# Starts the window with the arguments given; the probe's file is $probe.
start_game() {
    probe="$work/probe.$((++runs))"
    (
        export LD_PRELOAD="$work/frame_probe.so" WH_FRAME_PROBE="$probe"
        now_ns >"$probe.start"
        exec "$program" "$@"
    ) >"$work/game.out" 2>&1 &
    game_pid=$!
}
runs=0
stop_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}
frames_shown() { if [[ -s "$probe" ]]; then od -An -t u8 -N8 "$probe" | tr -d ' '; else echo 0; fi; }
first_frame_ns() { od -An -t u8 -j8 -N8 "$probe" | tr -d ' '; }
wait_first_frame() {
    for _ in $(seq 400); do
        [[ "$(frames_shown)" -gt 0 ]] && return 0
        if ! kill -0 "$game_pid" 2>/dev/null; then break; fi
        sleep 0.025
    done
    echo "measure_window: the window showed no frame:" >&2
    cat "$work/game.out" >&2
    exit 1
}
# User + system clock ticks of process $1 (fields 14 and 15 of its stat, after the name).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

# Measures $2 seconds of the running game and prints one row, labelled $1.
measure() {
    local label=$1 seconds=$2
    local cpu0 x0 f0 cpu1 x1 f1
    local series="" last i now
    cpu0=$(cpu_ticks "$game_pid"); x0=$(cpu_ticks "$xvfb_pid"); f0=$(frames_shown)
    last=$f0
    for ((i = 0; i < seconds; ++i)); do
        sleep 1
        now=$(frames_shown)
        series+=" $((now - last))"
        last=$now
    done
    cpu1=$(cpu_ticks "$game_pid"); x1=$(cpu_ticks "$xvfb_pid"); f1=$(frames_shown)
    awk -v l="$label" -v c=$((cpu1 - cpu0)) -v x=$((x1 - x0)) -v f=$((f1 - f0)) -v s="$seconds" \
        -v hz="$ticks_per_second" 'BEGIN {
            cores = c / hz / s
            printf "%-22s %6.2f cores  %7.1f frames/s  %8s ms CPU/frame  (Xvfb %.2f cores)\n", l, cores,
                f / s, (f > 0 ? sprintf("%.1f", c / hz * 1000 / f) : "-"), x / hz / s }'
    echo "    frames shown in each second:$series"
}

echo "program: $program"

# ---- Idle in the main menu, the pointer resting over no button ----------------------------
mkdir "$work/menu"
start_game --data-dir "$work/menu" --scene MainMenu
wait_first_frame
xdotool mousemove 640 220
sleep 5
measure "main menu, idle" 10
stop_game

# ---- Driving a level ------------------------------------------------------------------------
mkdir "$work/level"
start_game --data-dir "$work/level" --scene GAMEPLAY
wait_first_frame
sleep 3
xdotool mousemove 1140 643 click 1   # Skip
sleep 3
xdotool mousemove 640 433 click 1    # Start driving
sleep 1
xdotool mousemove 806 630 click 1    # OK
sleep 0.5
xdotool mousemove 640 220 keydown Up keydown Left
sleep 2
measure "level, driving" 10
xdotool keyup Left keyup Up
stop_game

# ---- Start to first frame -------------------------------------------------------------------
total=0
for i in $(seq 10); do
    mkdir "$work/first.$i"
    start_game --data-dir "$work/first.$i"
    wait_first_frame
    total=$((total + $(first_frame_ns) - $(cat "$probe.start")))
    stop_game
done
awk -v t=$total 'BEGIN { printf "window: start to first frame shown  %.1f ms (mean of 10)\n", t / 10 / 1e6 }'

printf 'frames 1\n' >"$work/one_frame.scn"
total=0
for i in $(seq 20); do
    t0=$(now_ns)
    "$program" --headless --script "$work/one_frame.scn" >/dev/null
    total=$((total + $(now_ns) - t0))
done
awk -v t=$total 'BEGIN { printf "headless: start, one frame, exit    %.1f ms (mean of 20)\n", t / 20 / 1e6 }'

libs=$(LD_DEBUG=libs "$program" --headless --script "$work/one_frame.scn" 2>&1 >/dev/null |
    grep -o 'calling init: [^ ]*' | sed 's/calling init: //' | xargs -n1 basename | sort -u)
echo "headless: $(wc -l <<<"$libs") shared libraries loaded:" $libs
window_libs=$(grep -i -E 'sdl|gl|x11|xcb|libx|asound|pulse|sndfile|wayland|drm|gbm|decor' <<<"$libs" || true)
echo "headless: window, GL, X11 or sound libraries among them: $(grep -c . <<<"$window_libs" || true)"
