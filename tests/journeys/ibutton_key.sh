#!/usr/bin/env bash
# ibutton_key.sh TASTIX TASTIX_CLI: a key registered through the iButton key dialog ("Add" in
# the iButton dialog) reaches the layout with its number, action and sound.
TASTIX=$1 TASTIX_CLI=$2
source "$(dirname "$0")/driver.sh"

base=$J_T/base.xml file=$J_T/shop.xml
j_check "a new layout" "$TASTIX_CLI" new "$base"
cp "$base" "$file"
j_start "$file"

dialog='^IButton key$'
j_click '^Tastix' 'tool bar=Layout' 'iButton'
j_wait_window "$dialog"
j_click "$dialog" 'Search key number in the list'
j_click "$dialog" 'Add'
# The key dialog bears the same title; it is the one with the focus.
j_find '@active' 'Key ID:' >/dev/null
j_click '@active' 'Key ID:'
j_type '1A2B3C4D'
j_click '@active' 'Action:'
j_click '*' 'Switch to layer 3'
j_click '@active' 'Notes:'
j_type 'E2;20;5'
j_shot key
j_click '@active' 'OK'
j_find '@active' 'Search key number in the list' >/dev/null
j_shot list
j_click "$dialog" 'OK'
j_wait_gone "$dialog"

j_save "$file"
j_expect_diff "$base" "$file" <<'DIFF'
Layer 1, iButton reader: send key data "yes" -> "no"
Layer 1, iButton reader: registered keys "0" -> "1"
DIFF
"$TASTIX_CLI" show "$file" >"$J_T/show.txt" 2>&1
