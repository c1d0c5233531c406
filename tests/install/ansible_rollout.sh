#!/usr/bin/env bash
# ansible_rollout.sh TASTIX_CLI COLLECTION_DIR PLAYBOOK: the collection's modules against
# localhost (connection local) and simulated keyboards kept in files.
set -uo pipefail
cli=$1 collection=$2 playbook=$3
source "$(dirname "$0")/common.sh"

mkdir -p "$T/collections/ansible_collections/morvena"
ln -s "$collection" "$T/collections/ansible_collections/morvena/tastix"
export ANSIBLE_COLLECTIONS_PATH=$T/collections ANSIBLE_LOCAL_TEMP=$T/ansible-tmp
export ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0 ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3
export ANSIBLE_LOCALHOST_WARNING=0 ANSIBLE_INVENTORY_UNPARSED_WARNING=0

# Two new KB-64s, one whose layout memory is too small for any layout, and a KB-120 (model 4).
"$cli" test-layout "$T/shop.xml" >/dev/null || fail "test-layout"
"$cli" new "$T/other.xml" >/dev/null || fail "new"
"$cli" devices --device "sim:$T/small.json" >/dev/null || fail "sim keyboard"
python3 - "$T/small.json" <<'PY'
import base64, json, sys
state = json.load(open(sys.argv[1]))
for info in ("ProgramInfo", "LoaderInfo"):
    state[info]["MemSize"] = 512
for memory in ("LayoutMemory", "ProgramMemory"):
    state[memory] = base64.b64encode(base64.b64decode(state[memory])[:512]).decode()
json.dump(state, open(sys.argv[1], "w"))
PY
"$cli" devices --device "sim:$T/kb120.json" >/dev/null || fail "sim keyboard"
python3 - "$T/kb120.json" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
for info in ("ProgramInfo", "LoaderInfo"):
    state[info]["Model"] = 4
state["LoaderInfo"]["KeyCount"] = 120
json.dump(state, open(sys.argv[1], "w"))
PY

ansible-playbook -i localhost, -c local "$playbook" -e "cli=$cli dir=$T" >"$T/play.log" 2>&1 ||
  { cat "$T/play.log" >&2; fail "ansible-playbook"; }
grep -A1 "PLAY RECAP" "$T/play.log"
finish
