# Runs tastix-cli on the managed host and reads its JSON answers.
from __future__ import annotations

import json

DEVICE_OPTIONS = dict(
    device=dict(type="list", elements="str"),
    cli=dict(type="str", default="tastix-cli"),
)


def keyboard_arguments(devices):
    """The keyboards as tastix-cli names them: each --device given, else all of the host's."""
    if not devices:
        return ["--all"]
    arguments = []
    for device in devices:
        arguments += ["--device", device]
    return arguments


def cli_path(module):
    cli = module.params["cli"]
    if "/" in cli:
        return cli
    return module.get_bin_path(cli, required=True)


def run_json(module, arguments):
    """Runs tastix-cli; returns its exit code and the rows it printed as JSON. A command that
    printed no table failed as a whole: the task fails with the program's own message."""
    command = [cli_path(module)] + arguments
    rc, out, err = module.run_command(command)
    try:
        rows = json.loads(out)
    except ValueError:
        module.fail_json(msg=message_of(err, out) or "tastix-cli ended with exit code %d" % rc,
                         rc=rc, cmd=command, stdout=out, stderr=err)
    return rc, rows


def message_of(err, out=""):
    text = (err or out or "").strip()
    prefix = "tastix-cli: "
    lines = [line[len(prefix):] if line.startswith(prefix) else line
             for line in text.splitlines() if line.strip()]
    return " ".join(lines)


def failure_of(row):
    """The CLI's message for a keyboard whose job failed, without the table's "failed: "."""
    result = row.get("result", "")
    return result[len("failed: "):] if result.startswith("failed: ") else result
