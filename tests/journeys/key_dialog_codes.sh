#!/usr/bin/env bash
# key_dialog_codes.sh TASTIX TASTIX_CLI: the key dialog (Enter on a key) with its scan-code
# editor: keys pressed in the editor's list and a key chosen through "Select..." become the
# key's press codes; the note typed in the dialog follows.
source "$(dirname "$0")/driver.sh"

j_open new

j_shortcut ctrl+Home Return
dialog='^Key: Button \(1, 1\)$'
j_wait_window "$dialog"
# A key of a new layout does nothing yet: it becomes a macro first.
j_click "$dialog" 'Key action:'
j_click '*' 'list item=Macro'
# The press field's "...", which screen readers name by its tool tip.
j_click "$dialog" 'push button=Select scancodes for this field#1'

codes='^Scancodes$'
j_wait_window "$codes"
# The list records while it has the focus: B pressed and released gives its press code only.
j_key b
j_click "$codes" 'Select...'
j_wait_window '^Key editor$'
j_click '^Key editor$' 'list item=C'
j_click '^Key editor$' 'OK'
j_wait_gone '^Key editor$'
j_shot recorded
j_click "$codes" 'OK'
j_wait_gone "$codes"

press=$(j_text "$dialog" 'On key pressed:')
[[ $press == '+B +C' ]] || j_fail "the press field shows \"$press\", expected \"+B +C\""
j_click "$dialog" 'Note:'
j_type 'Total'
j_shot note
j_key Escape
j_wait_gone "$dialog"

j_save "$J_FILE"
j_expect_diff "$J_BASE" "$J_FILE" <<'DIFF'
Layer 1, Button (1, 1): type "none" -> "Macro"
Layer 1, Button (1, 1): press codes "" -> "+B +C"
Layer 1, Button (1, 1): note "" -> "Total"
DIFF
