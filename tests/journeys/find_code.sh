#!/usr/bin/env bash
# find_code.sh TASTIX TASTIX_CLI: the key list behind "Select..." narrows to what is typed
# (a name or a hexadecimal code) and Enter takes the key; Find (Ctrl+F) then "Find next"
# (Ctrl+G) moves the selection to the next key found, on the next layer, where the key
# dialog edits it.
source "$(dirname "$0")/driver.sh"

j_open test-layout

# The press codes of key 1 on layer 1 are replaced by a key chosen through the filter.
j_shortcut ctrl+Home Return
dialog='^Key: Button \(1, 1\)$'
j_wait_window "$dialog"
# The press field's "...", named by its tool tip.
j_click "$dialog" 'push button=Select scancodes for this field#1'
codes='^Scancodes$'
j_wait_window "$codes"
j_click "$codes" 'Clear'
j_click "$codes" 'Select...'
j_wait_window '^Key editor$'
# Q by its make code: the filter has the focus.
j_type '15'
j_shot filtered
j_key Return
j_wait_gone '^Key editor$'
j_click "$codes" 'OK'
j_wait_gone "$codes"
press=$(j_text "$dialog" 'On key pressed:')
[[ $press == '+Q' ]] || j_fail "the press field shows \"$press\", expected \"+Q\""
j_click "$dialog" 'On key released:'
j_key Escape
j_wait_gone "$dialog"

# Key 1's codes on the other layers: found there, one layer after the other.
j_shortcut ctrl+f
j_wait_window '^Find$'
j_type '[ +1 -1 +]'
j_key Return
j_wait_gone '^Find$'
j_shortcut ctrl+g ctrl+g Return
j_wait_window "$dialog"
j_click "$dialog" 'On key pressed:'
j_key ctrl+a
j_type '+W'
j_key Tab Escape
j_wait_gone "$dialog"

j_save "$J_FILE"
j_expect_diff "$J_BASE" "$J_FILE" <<'DIFF'
Layer 1, Button (1, 1): press codes "+[ -[ +1 -1 +] -]" -> "+Q"
Layer 3, Button (1, 1): press codes "+[ -[ +1 -1 +] -]" -> "+W"
DIFF
