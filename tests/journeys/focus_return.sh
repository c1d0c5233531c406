#!/usr/bin/env bash
# focus_return.sh TASTIX TASTIX_CLI: keyboard only. An error box about the key dialog's press
# field gives the focus back to that field as it closes, so the corrected codes typed next go
# there (not to the grid behind, where Ctrl+A would select every key); the iButton dialog
# opens by its shortcut.
source "$(dirname "$0")/driver.sh"

j_open new

j_shortcut ctrl+Home Return
dialog='^Key: Button \(1, 1\)$'
j_wait_window "$dialog"
# Key action: Macro, then to the press field by its mnemonic.
j_key alt+a
j_key Home
j_key alt+p
j_type 'Foo'
j_key Return
j_wait_window '^Tastix$'
j_shot error
j_key Return
j_wait_window "$dialog"
j_key ctrl+a
j_type '+A'
j_key Return
j_shot corrected
j_key Escape
j_wait_gone "$dialog"

j_shortcut ctrl+alt+i
j_wait_window '^IButton key$'
j_key Escape
j_wait_gone '^IButton key$'

j_save "$J_FILE"
j_expect_diff "$J_BASE" "$J_FILE" <<'DIFF'
Layer 1, Button (1, 1): type "none" -> "Macro"
Layer 1, Button (1, 1): press codes "" -> "+A"
DIFF
