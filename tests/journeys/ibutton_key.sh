#!/usr/bin/env bash
# ibutton_key.sh TASTIX TASTIX_CLI: a key registered through the iButton key dialog ("Add" in
# the iButton dialog), then changed there ("Change"), reaches the layout with its number, action
# and sound.
source "$(dirname "$0")/driver.sh"

one_key=$J_T/one-key.xml
j_open new

dialog='^IButton key$'
j_click '^Tastix' 'tool bar=Layout' 'iButton'
j_wait_window "$dialog"
j_click "$dialog" 'Search key number in the list'
j_click "$dialog" 'Add'
# The key dialog bears the same title; it is the one with the focus.
j_click '@active' 'Key ID:'
j_type '1'
j_shot added
j_click '@active' 'OK'
j_find '@active' 'Search key number in the list' >/dev/null
j_click "$dialog" 'OK'
j_wait_gone "$dialog"
j_save "$J_FILE"
j_expect_diff "$J_BASE" "$J_FILE" <<'DIFF'
Layer 1, iButton reader: send key data "yes" -> "no"
Layer 1, iButton reader: registered keys "0" -> "1"
DIFF
cp "$J_FILE" "$one_key"

j_click '^Tastix' 'tool bar=Layout' 'iButton'
j_wait_window "$dialog"
j_click "$dialog" 'list item=01'
j_click "$dialog" 'Change'
j_click '@active' 'Key ID:'
j_key ctrl+a
j_type '1A2B3C4D'
j_click '@active' 'Action:'
j_click '*' 'list item=Switch to layer 3'
j_click '@active' 'Notes:'
j_type 'E2;20;5'
j_shot changed
j_click '@active' 'OK'
j_find '@active' 'Search key number in the list' >/dev/null
j_shot list
j_click "$dialog" 'OK'
j_wait_gone "$dialog"
j_save "$J_FILE"
j_expect_diff "$one_key" "$J_FILE" <<'DIFF'
Layer 1, iButton reader, registered key 1: number "01" -> "1A2B3C4D"
Layer 1, iButton reader, registered key 1: action "Send code" -> "Switch to layer 3"
Layer 1, iButton reader, registered key 1: sound "" -> "E2;20;5"
DIFF
