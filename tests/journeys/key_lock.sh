#!/usr/bin/env bash
# key_lock.sh TASTIX TASTIX_CLI: the key lock dialog (Ctrl+Alt+K) stores the entries of every
# position the user visited when OK confirms them.
source "$(dirname "$0")/driver.sh"

j_open new

dialog='^Keyboard keylock$'
j_shortcut ctrl+alt+k
j_wait_window "$dialog"
j_click "$dialog" 'Position 2'
j_click "$dialog" 'Scancodes:'
j_type '+B -B'
j_click "$dialog" 'Enable keyboard lock'
# Another position keeps what was typed for this one.
j_click "$dialog" 'Position 3'
j_click "$dialog" 'Action:'
j_click '*' 'list item=Switch to layer 2'
j_shot filled
j_click "$dialog" 'OK'
j_wait_gone "$dialog"

j_save "$J_FILE"
j_expect_diff "$J_BASE" "$J_FILE" <<'DIFF'
Layer 1, key lock, position 2: codes "" -> "+B -B"
Layer 1, key lock, position 2: keyboard lock "no" -> "yes"
Layer 1, key lock, position 3: action "Macros" -> "Switch to layer 2"
DIFF
