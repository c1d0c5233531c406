#!/usr/bin/python
# Gathers the device reports of a host's POS keyboards as facts.
from __future__ import annotations

DOCUMENTATION = r"""
module: tastix_info
short_description: The device reports of the POS keyboards of a host, as facts
description:
  - Reads each keyboard's report (C(tastix-cli info --json)) into the fact C(tastix_keyboards).
  - Changes nothing on the keyboards; runs in check mode too.
options:
  device:
    description:
      - Keyboards as C(tastix-cli --device) names them; default is every keyboard of the host.
    type: list
    elements: str
  cli:
    description: The tastix-cli program, by name on the PATH or by path.
    type: str
    default: tastix-cli
author: Morvena
"""

EXAMPLES = r"""
- name: What the tills' keyboards are
  morvena.tastix.tastix_info:
- ansible.builtin.debug:
    msg: "{{ tastix_keyboards | map(attribute='program') }}"
"""

RETURN = r"""
ansible_facts:
  description: Facts added to the host.
  returned: always
  type: dict
  contains:
    tastix_keyboards:
      description: One entry per keyboard, in device list order.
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
        report:
          description: "The report's rows, caption to value."
          type: dict
        status:
          description: "Whether the stored layout is intact, in words."
          type: str
        layout_valid:
          description: "The stored layout is intact."
          type: bool
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.morvena.tastix.plugins.module_utils.tastix_cli import (
    DEVICE_OPTIONS, failure_of, keyboard_arguments, run_json)


def main():
    module = AnsibleModule(argument_spec=dict(**DEVICE_OPTIONS), supports_check_mode=True)
    _, rows = run_json(module, ["info", "--json", "--quiet"] +
                       keyboard_arguments(module.params["device"]))
    keyboards = [dict(device=row.get("device", ""), model=row.get("model", 0),
                      model_name=row.get("modelName", ""), program=row.get("program", ""),
                      report=row.get("report", {}), status=row.get("status", ""),
                      layout_valid=row.get("layoutValid", False))
                 for row in rows if row.get("succeeded")]
    failures = ["%s: %s" % (row.get("device", ""), failure_of(row))
                for row in rows if not row.get("succeeded")]
    if failures:
        module.fail_json(msg="; ".join(failures), ansible_facts=dict(tastix_keyboards=keyboards))
    module.exit_json(changed=False, ansible_facts=dict(tastix_keyboards=keyboards))


if __name__ == "__main__":
    main()
