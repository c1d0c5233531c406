#!/usr/bin/env bash
# reader.sh TASTIX TASTIX_CLI: the reader dialog (Ctrl+Alt+R) stores what OK confirms - a
# track's prefix and switch, the sound - and Cancel throws its entries away.
source "$(dirname "$0")/driver.sh"

j_open new

dialog='^Magnetic stripe reader$'
j_shortcut ctrl+alt+r
j_wait_window "$dialog"
j_click "$dialog" 'Track 1' 'Prefix:'
j_type '+A -A'
j_click "$dialog" 'check box=Track 2'
j_click "$dialog" 'Notes:'
j_type 'C1;10;5'
j_shot filled
j_click "$dialog" 'OK'
j_wait_gone "$dialog"

# Cancel: the entry is gone when the dialog opens again.
j_shortcut ctrl+alt+r
j_wait_window "$dialog"
j_click "$dialog" 'Track 3' 'Suffix:'
j_type '+Z -Z'
j_click "$dialog" 'Cancel'
j_wait_gone "$dialog"
j_shortcut ctrl+alt+r
j_wait_window "$dialog"
suffix=$(j_text "$dialog" 'Track 3' 'Suffix:')
[[ -z $suffix ]] || j_fail "Cancel kept the track 3 suffix \"$suffix\""
j_key Escape
j_wait_gone "$dialog"

j_save "$J_FILE"
j_expect_diff "$J_BASE" "$J_FILE" <<'DIFF'
Layer 1, magnetic stripe reader: sound "" -> "C1;10;5"
Layer 1, magnetic stripe reader, track 1: prefix "" -> "+A -A"
Layer 1, magnetic stripe reader, track 2: enabled "yes" -> "no"
DIFF
