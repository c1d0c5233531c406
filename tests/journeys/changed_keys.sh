#!/usr/bin/env bash
# changed_keys.sh TASTIX TASTIX_CLI: a key cleared since the layout was saved carries the
# corner mark of a changed key; saving takes the mark away, and View > "Mark changed keys"
# turns the marks off. The mark is looked for on the screen, in the key cell's top right corner.
source "$(dirname "$0")/driver.sh"

j_open test-layout

# pixel COLUMN TOP|BOTTOM: the colour near the top or bottom right corner of the key cell in
# row 1, as #RRGGBB. The grid is a 25 px header and the KB-64's eight columns sharing the rest.
pixel() {
  local x y w h cell
  read -r x y w h < <(j_find '^Tastix' 'Keys')
  cell=$(((w - 25) / 8))
  local dy=4
  [[ $2 == BOTTOM ]] && dy=$((cell - 4))
  import -window root -crop "1x1+$(((x + 25 + $1 * cell - 3) * J_SCALE))+$(((y + 25 + dy) * J_SCALE))" \
    txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
# A cleared cell is plain but for the mark in its top right corner.
corner_plain() { [[ $(pixel "$1" TOP) == "$(pixel "$1" BOTTOM)" ]]; }

# marked COLUMN / unmarked COLUMN: the cleared cell shows the mark, or none, within 10 s.
marked() { j_poll 10 eval "! corner_plain $1"; }
unmarked() { j_poll 10 corner_plain "$1"; }

[[ -n $(pixel 1 TOP) ]] || j_fail "the screen could not be read"
# Delete clears the key; the selection moves on, so the cell shows its own colours.
j_shortcut ctrl+Home Delete Right
marked 1 || j_fail "the cleared key has no mark"
j_shot marked

j_save "$J_FILE"
unmarked 1 || j_fail "the key is still marked after saving"

j_shortcut Delete Right
marked 2 || j_fail "the key cleared after saving has no mark"
j_click '^Tastix' 'View'
j_click '*' 'menu item=Mark changed keys'
unmarked 2 || j_fail "the marks are still shown after turning them off"
