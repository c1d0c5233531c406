#!/usr/bin/env bash
# write_virtual_keyboard.sh TASTIX TASTIX_CLI: F5 writes the layout into the virtual keyboard
# (tastix --simulator), F4 reads it back into a new document, and that one, saved through the
# save dialog, holds the same layout.
source "$(dirname "$0")/driver.sh"

read_back=$J_T/read.xml
j_open test-layout --simulator

j_shortcut F5
j_wait_log 'Layout written to .*Virtual keyboard'
j_shortcut F4
j_wait_log 'Layout read from .*Virtual keyboard into Layout 2'
j_shortcut ctrl+s
j_find '*' 'File name:' >/dev/null
j_shot save-dialog
j_click '*' 'File name:'
j_key ctrl+a
j_type "$read_back"
j_key Return
j_poll 30 test -s "$read_back" || j_fail "the read layout was not saved to $read_back"
j_expect_diff "$J_BASE" "$read_back" </dev/null
