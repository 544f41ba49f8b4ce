# shellcheck shell=bash
# Sourced by run.sh and test.sh: a private Xvfb server for one script run.
#   start_xvfb   starts it on a free display number and exports DISPLAY
#   stop_xvfb    TERM, poll until it is gone, then KILL; safe to call twice

XVFB_PID=""
XVFB_DIR=""

start_xvfb() {
    XVFB_DIR=$(mktemp -d "${TMPDIR:-/tmp}/korvath-xvfb.XXXXXX")
    # Depth 24: lower depths round colours or offer no GL visual. -noreset: otherwise the
    # server resets whenever its last client leaves, and a client connecting just then is
    # refused. Xvfb writes the display number to fd 3 once it accepts connections.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$XVFB_DIR/display" >"$XVFB_DIR/xvfb.log" 2>&1 </dev/null &
    XVFB_PID=$!
    local i
    for ((i = 0; i < 300; i++)); do
        if grep -qE '^[0-9]+$' "$XVFB_DIR/display" 2>/dev/null; then
            DISPLAY=":$(tr -d '[:space:]' <"$XVFB_DIR/display")"
            export DISPLAY
            echo "xvfb: DISPLAY=$DISPLAY (pid $XVFB_PID)"
            return 0
        fi
        if ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "xvfb: Xvfb exited during start-up:" >&2
            cat "$XVFB_DIR/xvfb.log" >&2
            XVFB_PID=""
            return 1
        fi
        sleep 0.1
    done
    echo "xvfb: no display number after 30 s" >&2
    stop_xvfb
    return 1
}

# Ends one process: TERM, poll for up to about 5 s, then KILL.
stop_process() {
    local pid=$1 i
    [[ -n "$pid" ]] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 50; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}

stop_xvfb() {
    if [[ -n "$XVFB_PID" ]]; then
        stop_process "$XVFB_PID"
        XVFB_PID=""
    fi
    if [[ -n "$XVFB_DIR" ]]; then
        rm -rf "$XVFB_DIR"
        XVFB_DIR=""
    fi
}

# Whether DISPLAY names a display that accepts connections. Xvfb now and then resets a new
# connection, so one refusal is not taken as an answer.
display_usable() {
    [[ -n "${DISPLAY:-}" ]] || return 1
    local i
    for ((i = 0; i < 5; i++)); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
