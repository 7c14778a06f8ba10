# Sourced by a test script that starts Wine programs one after another. Wine's
# server ends 3 s after its last program, and a program that starts just as it
# goes fails ("wine client error:0: recvmsg: Connection reset by peer"), so the
# script keeps one server throughout and ends it with end_wine_server on exit.
wineserver -w 2>/dev/null || true  # one still ending from the test before
wineserver -p >/dev/null 2>&1 || true
end_wine_server() { wineserver -k >/dev/null 2>&1 || true; }
