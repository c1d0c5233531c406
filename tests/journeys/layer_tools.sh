#!/usr/bin/env bash
# layer_tools.sh TASTIX TASTIX_CLI: Edit > Layer > Clear layer empties the layer shown, Swap
# with moves it to another layer, and each is one step that Undo (Ctrl+Z) takes back.
source "$(dirname "$0")/driver.sh"

j_open test-layout

layer_command() { # STEP...: through the Edit menu's Layer submenu
  j_click '^Tastix' 'Edit'
  j_click '*' 'Layer'
  local step
  for step in "$@"; do j_click '*' "$step"; done
}

j_shortcut shift+F2
layer_command 'Clear layer'
layer_command 'Swap with' 'menu item=Layer 4'
j_shot swapped
j_save "$J_FILE"
cleared4=$("$TASTIX_CLI" diff "$J_BASE" "$J_FILE" | grep -c '^Layer 4, ')
(( cleared4 == $("$TASTIX_CLI" diff "$J_BASE" "$J_FILE" | wc -l) && cleared4 >= 64 )) ||
  j_fail "after the swap, not only layer 4 is cleared: $("$TASTIX_CLI" diff "$J_BASE" "$J_FILE" | head)"

j_shortcut ctrl+z
j_save "$J_FILE"
cleared2=$("$TASTIX_CLI" diff "$J_BASE" "$J_FILE" | grep -c '^Layer 2, ')
(( cleared2 == cleared4 && cleared2 == $("$TASTIX_CLI" diff "$J_BASE" "$J_FILE" | wc -l) )) ||
  j_fail "undo did not bring back the state before the swap"
