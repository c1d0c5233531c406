#!/usr/bin/env bash
# program_entries.sh TASTIX TASTIX_CLI VERSION: --version of both programs, the window's answer
# where there is no display, and layout files named on the window's command line.
set -uo pipefail
tastix=$1 cli=$2 version=$3
source "$(dirname "$0")/common.sh"

out=$("$tastix" --version 2>&1); expect_code "tastix --version" 0 $?
expect_contains "tastix --version" "$out" "$version"
out=$("$cli" --version 2>&1); expect_code "tastix-cli --version" 0 $?
expect_contains "tastix-cli --version" "$out" "$version"

# No display: a plain message naming the command line tool, exit code 2, no abort.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tastix" 2>&1); code=$?
expect_code "tastix without a display" 2 $code
expect_contains "tastix without a display" "$out" "no display found"
expect_contains "tastix without a display" "$out" "tastix-cli"
# --help needs no display either.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tastix" --help 2>&1)
expect_code "tastix --help without a display" 0 $?
expect_contains "tastix --help" "$out" "Layout files to open"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$(dirname "$0")/../../scripts/run" 2>&1); code=$?
expect_code "scripts/run without a display" 2 $code
expect_contains "scripts/run without a display" "$out" "tastix-cli"

# Files on the command line: the window opens them (the window test checks what it shows).
"$cli" test-layout "$T/shop.xml" --settings "$T/tastix.ini" --log-dir "$T/logs" >/dev/null ||
  fail "tastix-cli test-layout"
QT_QPA_PLATFORM=offscreen "$tastix" --quit-when-shown --settings "$T/tastix.ini" \
  --log-dir "$T/logs" "$T/shop.xml" >"$T/window.out" 2>&1
expect_code "tastix FILE" 0 $?
finish
