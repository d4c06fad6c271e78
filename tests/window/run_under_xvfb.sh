#!/bin/sh
# Runs a window test on a virtual display of its own with Mesa's software renderer, as a machine
# without a screen (CI) has to. The server picks a free display number itself (-displayfd), so
# window tests that ctest runs side by side never race for one. Exit status 77 (ctest's skip)
# only when there is no virtual X server to start.
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "window test skipped: Xvfb is missing (scripts/deps installs xvfb)"
    exit 77
fi
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
dir=$(mktemp -d)
# A window the test plays as a player remembers its size and place: here, never in the
# settings of whoever runs the tests.
export XDG_CONFIG_HOME="$dir/config"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
tries=0
while [ ! -s "$dir/display" ]; do
    tries=$((tries + 1))
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -gt 400 ]; then
        echo "window test: the virtual display did not start:"
        cat "$dir/server.log"
        exit 1
    fi
    sleep 0.05
done
DISPLAY=":$(tr -d '\n' <"$dir/display")"
export DISPLAY
"$@"
