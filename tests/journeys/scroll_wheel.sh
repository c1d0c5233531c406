#!/usr/bin/env bash
# scroll_wheel.sh TASTIX TASTIX_CLI: the scroll wheel dialog (Edit menu) stores the codes and
# sounds of both pages when OK confirms them.
source "$(dirname "$0")/driver.sh"

j_open new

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

j_save "$J_FILE"
j_expect_diff "$J_BASE" "$J_FILE" <<'DIFF'
Layer 1, scroll wheel, scroll up: codes "" -> "+F -F"
Layer 1, scroll wheel, double click: sound "" -> "G1;30;5"
DIFF
