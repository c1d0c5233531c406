#!/usr/bin/env bash
# scroll_wheel.sh TASTIX TASTIX_CLI: the scroll wheel dialog (Edit menu) stores the codes and
# sounds of both pages when OK confirms them.
TASTIX=$1 TASTIX_CLI=$2
source "$(dirname "$0")/driver.sh"

base=$J_T/base.xml file=$J_T/shop.xml
j_check "a new layout" "$TASTIX_CLI" new "$base"
cp "$base" "$file"
j_start "$file"

dialog='^Scroll wheel$'
j_click '^Tastix' 'menu item=Edit'
j_click '*' 'menu item=Scroll wheel'
j_wait_window "$dialog"
j_click "$dialog" 'Scroll up' 'Scancodes:'
j_type '+F -F'
j_click "$dialog" 'Wheel click'
j_click "$dialog" 'Double click' 'Sound:'
j_type 'G1;30;5'
j_shot filled
j_click "$dialog" 'OK'
j_wait_gone "$dialog"

j_save "$file"
j_expect_diff "$base" "$file" <<'DIFF'
Layer 1, scroll wheel, scroll up: codes "" -> "+F -F"
Layer 1, scroll wheel, double click: sound "" -> "G1;30;5"
DIFF
