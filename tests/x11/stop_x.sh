#!/usr/bin/env bash
# Stops the window manager, the session bus and the X server that start_x.sh
# started for the state directory given, and forgets the display and the bus.
# Harmless when none runs. The services the bus started end with it.
set -euo pipefail
state=${1:?usage: stop_x.sh STATE_DIR}
source "$(dirname "$0")/x_processes.sh"

[ -d "$state" ] || exit 0
rm -f "$state/display" "$state/bus"
vx_stop_recorded "$state" openbox
vx_stop_recorded "$state" bus
vx_stop_recorded "$state" xvfb
