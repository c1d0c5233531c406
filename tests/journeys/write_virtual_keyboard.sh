#!/usr/bin/env bash
# write_virtual_keyboard.sh TASTIX TASTIX_CLI: F5 writes the layout into the virtual keyboard
# (tastix --simulator), F4 reads it back into a new document, and that one, saved through the
# save dialog, holds the same layout.
TASTIX=$1 TASTIX_CLI=$2
source "$(dirname "$0")/driver.sh"

base=$J_T/base.xml file=$J_T/shop.xml read=$J_T/read.xml
j_check "a test layout" "$TASTIX_CLI" test-layout "$base"
cp "$base" "$file"
j_start --simulator "$file"

j_shortcut F5
j_wait_log 'Layout written to .*Virtual keyboard'
j_shortcut F4
j_wait_log 'Layout read from .*Virtual keyboard into Layout 2'
j_shortcut ctrl+s
j_find '*' 'File name:' >/dev/null
j_click '*' 'File name:'
j_key ctrl+a
j_type "$read"
j_key Return
j_poll 10 test -s "$read" || j_fail "the read layout was not saved to $read"
j_expect_diff "$base" "$read" </dev/null
