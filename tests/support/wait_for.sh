# shellcheck shell=bash
# Sourced by the test scripts, which wait on state, never on time.
#
# wait_for DEADLINE DESCRIPTION COMMAND...
# Runs COMMAND every tenth of a second until it succeeds or DEADLINE seconds
# have passed. COMMAND runs in the calling shell, so it may set variables;
# what it printed on its last try is shown when the deadline passes.
wait_for() {
    local seconds=$1 what=$2 seen status=0
    local deadline=$((SECONDS + seconds))
    shift 2
    seen=$(mktemp)
    until "$@" >"$seen" 2>&1; do
        if ((SECONDS >= deadline)); then
            echo "waited $seconds s for $what; last saw: $(head -c 300 "$seen")" >&2
            status=1
            break
        fi
        sleep 0.1
    done
    rm -f "$seen"
    return $status
}
