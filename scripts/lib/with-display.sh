#!/usr/bin/env bash
# Runs a command with an X display: the present one, or a virtual X server started for it.
set -euo pipefail
if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1
# -noreset: by default the server resets whenever its last client disconnects, and a client
# connecting during that reset is refused; tests that open and close the display one after
# another then fail at random (SDL falls back to its invisible driver).
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$@"
