# The cases of a shell test: sourced, not run, after `group` names the test
# for its lines. Every case prints a line; a script ends with finish_checks,
# which fails if any case failed.

failures=0
pass() { echo "ok   $group: $1"; }
fail() {
    echo "FAIL $group: $1" >&2
    failures=$((failures + 1))
}
# expect NAME ACTUAL EXPECTED
expect() {
    if [ "$2" == "$3" ]; then pass "$1"; else fail "$1: got '$2', expected '$3'"; fi
}
# A failure after which nothing more can be checked.
give_up() {
    fail "$1"
    echo "$failures case(s) failed" >&2
    exit 1
}
finish_checks() {
    [ "$failures" -eq 0 ] || { echo "$failures case(s) failed" >&2; exit 1; }
    echo "$group: every case passed"
}
