#!/usr/bin/env bash
# till_text.sh TASTIX TASTIX_CLI: the key dialog shows what a key's press codes type at the
# till under the US English and the Russian layouts, and follows the codes as they are typed.
source "$(dirname "$0")/driver.sh"

j_open new

j_shortcut ctrl+Home Return
dialog='^Key: Button \(1, 1\)$'
j_wait_window "$dialog"
j_click "$dialog" 'Key action:'
j_click '*' 'list item=Macro'
j_click "$dialog" 'On key pressed:'
j_type '+LShift +T -T -LShift +O -O +T -T +A -A +L -L +Enter -Enter'
j_key Tab
want='Till receives: Total⏎ (US English), Ещефд⏎ (Russian)'
j_find "$dialog" "label=$want" >/dev/null
j_shot till-text

# A function key types nothing printable: it is named.
j_click "$dialog" 'On key pressed:'
j_key ctrl+a
j_type '+F1 -F1 +1 -1'
j_key Tab
want='Till receives: ‹F1›1 (US English), ‹F1›1 (Russian)'
j_find "$dialog" "label=$want" >/dev/null
j_key Escape
j_wait_gone "$dialog"

j_save "$J_FILE"
j_expect_diff "$J_BASE" "$J_FILE" <<'DIFF'
Layer 1, Button (1, 1): type "none" -> "Macro"
Layer 1, Button (1, 1): press codes "" -> "+F1 -F1 +1 -1"
DIFF
