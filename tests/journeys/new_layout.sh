#!/usr/bin/env bash
# new_layout.sh TASTIX TASTIX_CLI: Ctrl+N opens "New layout" with the models; the one chosen
# makes the new layout, and the next Ctrl+N has it chosen already, so that Enter takes it.
source "$(dirname "$0")/driver.sh"

j_start
model='KB-40 compact, 40 keys'
j_key ctrl+n
j_wait_window '^New layout$'
j_click '^New layout$' "$model"
j_shot chosen
j_key Return
j_wait_gone '^New layout$'

j_shortcut ctrl+n
j_wait_window '^New layout$'
j_key Return
j_wait_gone '^New layout$'
first=$J_T/first.xml
j_shortcut ctrl+alt+s
j_find '*' 'File name:' >/dev/null
j_click '*' 'File name:'
j_key ctrl+a
j_type "$first"
j_key Return
j_poll 30 test -s "$first" || j_fail "the new layout was not saved to $first"
"$TASTIX_CLI" show "$first" | grep -q "^Model: $model" ||
  j_fail "the new layout is of another model: $("$TASTIX_CLI" show "$first" | sed -n 2p)"
