#!/usr/bin/python
# Writes a Tastix layout into the keyboards of a host, only where they hold another one.
from __future__ import annotations

DOCUMENTATION = r"""
module: tastix_layout
short_description: Keep a Tastix layout in the POS keyboards of a host
description:
  - Compares each keyboard's layout with O(src) (C(tastix-cli verify-layout)) and writes the
    file only into the keyboards that differ or whose layout cannot be read
    (C(tastix-cli write-layout)), so a second run changes nothing.
  - Each write is read back and compared, and the layout it overwrote is kept as a backup
    unless O(backup=false).
  - A keyboard that should not take the layout is not written and fails the task with the
    reason C(tastix-cli write-layout) gives: the layout has errors, the keyboard runs a program
    older than 2.8, reports another model, fewer keys or fewer key lock positions. O(force)
    writes it all the same.
  - Supports check mode, reporting the keyboards that would be written.
options:
  src:
    description: Layout file on the managed host (C(.xml) or a C(.bin) image of program 3.0).
    type: path
    required: true
  device:
    description:
      - Keyboards as C(tastix-cli --device) names them (a list number, a hidraw node path,
        C(ps2), C(ps2:PATH), C(sim:FILE)).
      - Default is every keyboard of the host (C(--all)).
    type: list
    elements: str
  cli:
    description: The tastix-cli program, by name on the PATH or by path.
    type: str
    default: tastix-cli
  state:
    description: C(present) keeps the layout in the keyboards.
    type: str
    choices: [present]
    default: present
  backup:
    description: Keep the overwritten layout in the user's C(~/.local/state/tastix/Backups).
    type: bool
    default: true
  force:
    description:
      - Write also where C(tastix-cli write-layout) refuses the layout (C(--force)): a layout
        with errors, a keyboard program older than 2.8, another keyboard model, fewer keys or
        key lock positions than the layout's model.
    type: bool
    default: false
author: Morvena
"""

EXAMPLES = r"""
- name: Every till's keyboards get the shop layout
  morvena.tastix.tastix_layout:
    src: /etc/tastix/shop.xml
"""

RETURN = r"""
keyboards:
  description: One entry per keyboard.
  returned: always
  type: list
  elements: dict
  contains:
    device:
      description: "The keyboard's path or name."
      type: str
    model:
      description: "The model number its program reports."
      type: int
    model_name:
      description: "The model number with its name."
      type: str
    program:
      description: "Its program version."
      type: str
    changed:
      description: "The layout was (or in check mode would be) written."
      type: bool
    backup:
      description: "File holding the overwritten layout; empty without one."
      type: str
    result:
      description: "What happened, as tastix-cli tells it."
      type: str
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.morvena.tastix.plugins.module_utils.tastix_cli import (
    DEVICE_OPTIONS, failure_of, keyboard_arguments, run_json)


def keyboard(row, changed, result, backup=""):
    return dict(device=row.get("device", ""), model=row.get("model", 0),
                model_name=row.get("modelName", ""), program=row.get("program", ""),
                changed=changed, backup=backup, result=result)


def refusal_of(row):
    """The CLI's message, its --force advice told as this module's option."""
    return failure_of(row).replace("--force writes the layout all the same.",
                                   "force=true writes the layout all the same.")


def main():
    module = AnsibleModule(
        argument_spec=dict(
            src=dict(type="path", required=True),
            state=dict(type="str", choices=["present"], default="present"),
            backup=dict(type="bool", default=True),
            force=dict(type="bool", default=False),
            **DEVICE_OPTIONS),
        supports_check_mode=True)
    src = module.params["src"]
    devices = keyboard_arguments(module.params["device"])

    _, rows = run_json(module, ["verify-layout", src, "--json", "--quiet"] + devices)
    keyboards = []
    to_write = []
    for row in rows:
        if row.get("succeeded"):
            keyboards.append(keyboard(row, False, row.get("result", "matches")))
        else:
            # A keyboard that differs, or whose layout cannot be read (blank, damaged), gets
            # the file; one that cannot be reached at all fails in the write with its reason.
            to_write.append(row)

    if to_write and module.check_mode:
        for row in to_write:
            keyboards.append(keyboard(row, True, "would write: " + row.get("result", "")))
    elif to_write:
        arguments = ["write-layout", src, "--json", "--quiet"]
        for row in to_write:
            arguments += ["--device", row["device"]]
        if not module.params["backup"]:
            arguments.append("--no-backup")
        if module.params["force"]:
            arguments.append("--force")
        _, written = run_json(module, arguments)
        failures = []
        for row in written:
            if row.get("succeeded"):
                keyboards.append(keyboard(row, True, row.get("result", ""), row.get("backup", "")))
            else:
                failures.append("%s: %s" % (row.get("device", ""), refusal_of(row)))
                keyboards.append(keyboard(row, False, row.get("result", "")))
        if failures:
            module.fail_json(msg="; ".join(failures), keyboards=keyboards,
                             changed=any(k["changed"] for k in keyboards))

    module.exit_json(changed=any(k["changed"] for k in keyboards), keyboards=keyboards)


if __name__ == "__main__":
    main()
