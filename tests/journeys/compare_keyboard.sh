#!/usr/bin/env bash
# compare_keyboard.sh TASTIX TASTIX_CLI: after F5 has written the layout into the virtual
# keyboard (tastix --simulator), a cleared key makes "Compare with keyboard" (Shift+F5) list
# exactly what the command line's comparison of the two files lists, in the message window;
# taken back, the compare finds "No differences".
source "$(dirname "$0")/driver.sh"

j_open test-layout --simulator

j_shortcut F5
j_wait_log 'Layout written to .*Virtual keyboard'
# Delete clears the key clicked on every layer. (The grid is clicked: after the write the
# keyboard focus may be in the device list.)
j_click '^Tastix' 'Keys'
j_key Delete Right
# What the window must list: the command line's comparison of the document (saved) with the
# layout written, in the same words, the document first.
j_save "$J_FILE"
expected=$("$TASTIX_CLI" diff "$J_FILE" "$J_BASE" --image-fields)
count=$(wc -l <<<"$expected")
((count > 0)) && [[ $expected != "No differences" ]] || j_fail "tastix-cli diff says: $expected"

j_shortcut shift+F5
j_wait_log "Layout compared with .*Virtual keyboard: $count differences"
j_shot compared
while IFS= read -r line; do
  j_find '*' "list item=$line" >/dev/null
done <<<"$expected"

j_shortcut ctrl+z shift+F5
j_wait_log 'Layout compared with .*Virtual keyboard: no differences'
j_find '*' 'list item=No differences' >/dev/null
