#!/usr/bin/env bash
# keyboard_close.sh TASTIX TASTIX_CLI: keyboard only. The guide closes with Escape and with
# Ctrl+W; the key test window writes Escape down as a key and closes with its Close button's
# mnemonic, which its hint names.
source "$(dirname "$0")/driver.sh"

j_start

help='^Tastix user guide'
for key in Escape ctrl+w; do
  j_shortcut F1
  j_wait_window "$help"
  j_key "$key"
  j_wait_gone "$help"
done

test='^Test window$'
j_shortcut F2
j_wait_window "$test"
j_key Escape
sleep 1
j_window_shows "$test" || j_fail "Escape closed the key test window"
lines=$(j_text "$test" 'text=Scancodes')
[[ $lines == *'+ESC'* ]] || j_fail "Escape was not written down: \"$lines\""
j_shot recorded
j_key alt+c
j_wait_gone "$test"
