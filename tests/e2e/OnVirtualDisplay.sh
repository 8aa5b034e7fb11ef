#!/bin/sh
# Runs a command on a virtual X display of its own and exits with the command's status.
#   sh tests/e2e/OnVirtualDisplay.sh WxHxDEPTH COMMAND [ARG...]
# The X server picks a free display number itself (-displayfd), so tests running in parallel
# each get their own: picking one beforehand, as an automatic server number does, is a race in
# which two tests can take one number and the loser ends up talking to the winner's server.
screen=$1
shift
dir=$(mktemp -d) || exit 1
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
server=$!
for i in $(seq 200); do
    [ -s "$dir/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
if [ ! -s "$dir/display" ]; then
    echo "the virtual display did not start:" >&2
    cat "$dir/log" >&2
    kill "$server" 2>/dev/null
    rm -rf "$dir"
    exit 1
fi
DISPLAY=:$(cat "$dir/display")
export DISPLAY
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status
