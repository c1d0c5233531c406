#!/usr/bin/env bash
# undo.sh TASTIX TASTIX_CLI: Undo (Ctrl+Z) and Redo (Ctrl+Y) step through two cleared keys one at
# a time, and what is saved after each is exactly that state.
source "$(dirname "$0")/driver.sh"

j_open test-layout

# Two steps: clear key 1, then key 2 (Delete clears a key on every layer).
j_shortcut ctrl+Home Delete Right Delete
j_shortcut ctrl+z
j_save "$J_FILE"
j_expect_diff "$J_BASE" "$J_FILE" <<'DIFF'
Layer 1, Button (1, 1): type "Macro" -> "none"
Layer 1, Button (1, 1): press codes "+[ -[ +1 -1 +] -]" -> ""
Layer 2, Button (1, 1): type "Macro" -> "none"
Layer 2, Button (1, 1): press codes "+[ -[ +1 -1 +] -]" -> ""
Layer 3, Button (1, 1): type "Macro" -> "none"
Layer 3, Button (1, 1): press codes "+[ -[ +1 -1 +] -]" -> ""
Layer 4, Button (1, 1): type "Macro" -> "none"
Layer 4, Button (1, 1): press codes "+[ -[ +1 -1 +] -]" -> ""
DIFF

j_shortcut ctrl+z
j_save "$J_FILE"
j_expect_diff "$J_BASE" "$J_FILE" </dev/null

j_shortcut ctrl+y ctrl+y
j_save "$J_FILE"
j_expect_diff "$J_BASE" "$J_FILE" <<'DIFF'
Layer 1, Button (1, 1): type "Macro" -> "none"
Layer 1, Button (1, 1): press codes "+[ -[ +1 -1 +] -]" -> ""
Layer 1, Button (2, 1): type "Macro" -> "none"
Layer 1, Button (2, 1): press codes "+[ -[ +2 -2 +] -]" -> ""
Layer 2, Button (1, 1): type "Macro" -> "none"
Layer 2, Button (1, 1): press codes "+[ -[ +1 -1 +] -]" -> ""
Layer 2, Button (2, 1): type "Macro" -> "none"
Layer 2, Button (2, 1): press codes "+[ -[ +2 -2 +] -]" -> ""
Layer 3, Button (1, 1): type "Macro" -> "none"
Layer 3, Button (1, 1): press codes "+[ -[ +1 -1 +] -]" -> ""
Layer 3, Button (2, 1): type "Macro" -> "none"
Layer 3, Button (2, 1): press codes "+[ -[ +2 -2 +] -]" -> ""
Layer 4, Button (1, 1): type "Macro" -> "none"
Layer 4, Button (1, 1): press codes "+[ -[ +1 -1 +] -]" -> ""
Layer 4, Button (2, 1): type "Macro" -> "none"
Layer 4, Button (2, 1): press codes "+[ -[ +2 -2 +] -]" -> ""
DIFF
