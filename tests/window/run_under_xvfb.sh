#!/bin/sh
# Runs a window test on a virtual display with Mesa's software renderer, as a machine without a
# screen (CI) has to. Exit status 77 (ctest's skip) only when no virtual display can be had.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "window test skipped: xvfb-run is missing (scripts/deps installs xvfb and xauth)"
    exit 77
fi
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
