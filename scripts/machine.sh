# shellcheck shell=bash
# Sourced by the scripts that print figures for docs/: when a run happened and how busy the
# machine was, so that a table says under what conditions its figures were measured.
#   run_stamp      e.g. "2026-12-15 10:55 UTC, 2 cores, Mesa 22.3.6"
#   load_average   the 1-, 5- and 15-minute load averages, e.g. "3.10 / 2.52 / 1.80"

run_stamp() {
    local mesa
    mesa=$(dpkg-query -W -f='${Version}' libgl1-mesa-dri 2>/dev/null || true)
    printf '%s, %s cores' "$(date -u '+%Y-%m-%d %H:%M UTC')" "$(nproc)"
    [[ -n "$mesa" ]] && printf ', Mesa %s' "${mesa%%-*}"
    return 0
}

load_average() {
    awk '{ printf "%s / %s / %s", $1, $2, $3 }' /proc/loadavg
}
