#!/usr/bin/env bash
# ibutton.sh TASTIX TASTIX_CLI: the iButton dialog (the "iButton" button of the Layout toolbar)
# stores its mode, prefix and suffix when OK confirms them, and nothing on Cancel.
source "$(dirname "$0")/driver.sh"

j_open new

dialog='^IButton key$'
j_click '^Tastix' 'tool bar=Layout' 'iButton'
j_wait_window "$dialog"
j_click "$dialog" 'Prefix:'
j_type '+I -I'
j_click "$dialog" 'Suffix:'
j_type '+ENTER -ENTER'
j_shot filled
j_click "$dialog" 'OK'
j_wait_gone "$dialog"

# Cancel leaves the mode as it was.
j_click '^Tastix' 'tool bar=Layout' 'iButton'
j_wait_window "$dialog"
j_click "$dialog" 'Search key number in the list'
j_click "$dialog" 'Cancel'
j_wait_gone "$dialog"

j_save "$J_FILE"
j_expect_diff "$J_BASE" "$J_FILE" <<'DIFF'
Layer 1, iButton reader: prefix "" -> "+I -I"
Layer 1, iButton reader: suffix "" -> "+ENTER -ENTER"
DIFF
