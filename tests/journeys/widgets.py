#!/usr/bin/python3
"""Finds the program's widgets on the accessibility bus, as a user finds them on the screen.

  widgets.py find STEP...   prints "X Y WIDTH HEIGHT" (screen pixels) of the widget that
                            STEP... names, exit 1 when nothing visible matches
  widgets.py text STEP...   prints the widget's text (a field's contents)
  widgets.py tree           prints every visible window with its widgets, for failure reports

The first STEP names windows (a regular expression for the title, "@active" for the one with the
focus, "*" for any), each further one a widget inside what the step before found.
A STEP is a name as the user reads it ("OK", "Prefix:" - a field is named by its label),
optionally "ROLE=" before it ("push button=OK") and "#N" after it for the Nth match (from 1).
Only widgets that are showing count: the program's dialogs live hidden between their uses.
"""

import re
import sys

import pyatspi


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def descendants(node):
    for child in children(node):
        if child is None or not showing(child):
            continue
        yield child
        yield from descendants(child)


def matches(node, role, name):
    try:
        if role and node.getRoleName() != role:
            return False
        # A field is named by its label: the label itself is not what the user clicks.
        if not role and node.getRoleName() == "label":
            return False
        return plain(node.name) == name or name in labels(node)
    except Exception:
        return False


def plain(text):
    return (text or "").replace("&", "")


def labels(node):
    """A list shows its choice as its name: its label names it as the user reads it."""
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [plain(relation.getTarget(i).name) for i in range(relation.getNTargets())]
    return names


def windows():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        for window in children(app):
            if window is not None and showing(window):
                yield window


def parse(step):
    role, _, rest = step.rpartition("=")
    match = re.fullmatch(r"(.*?)(?:#(\d+))?", rest)
    return role, match.group(1), int(match.group(2)) if match.group(2) else None


def resolve(node, steps):
    """Without "#N" every match of a step is tried in turn: "Track 1" names a check box and a
    group, and only the group holds a "Prefix:" field."""
    if not steps:
        return node
    role, name, nth = parse(steps[0])
    found = [d for d in descendants(node) if matches(d, role, name)]
    if nth is not None:
        found = found[nth - 1:nth]
    for candidate in found:
        result = resolve(candidate, steps[1:])
        if result is not None:
            return result
    return None


def find(steps):
    """The first STEP is a regular expression for the window title, "@active" for the window
    that has the focus or "*" for any window; the widget is looked for in each such window."""
    first = steps[0]
    for window in windows():
        if first == "@active":
            if not window.getState().contains(pyatspi.STATE_ACTIVE):
                continue
        elif first != "*" and not re.search(first, window.name or ""):
            continue
        node = resolve(window, steps[1:])
        if node is not None:
            return node
    return None


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return f"{box.x} {box.y} {box.width} {box.height}"


def text(node):
    try:
        field = node.queryText()
        return field.getText(0, field.characterCount)
    except NotImplementedError:
        return node.name or ""


def describe(node, level):
    value = ""
    if node.getRoleName() in ("text", "combo box", "list item"):
        value = f" = \"{text(node)}\""
    states = node.getState()
    flags = ""
    if states.contains(pyatspi.STATE_FOCUSED):
        flags += " [focused]"
    if states.contains(pyatspi.STATE_CHECKED):
        flags += " [checked]"
    if not states.contains(pyatspi.STATE_ENABLED):
        flags += " [disabled]"
    print(f"{'  ' * level}{node.getRoleName()} \"{node.name or ''}\"{value}{flags}")
    for child in children(node):
        if child is not None and showing(child):
            describe(child, level + 1)


def tree():
    for window in windows():
        print(f"window at {extents(window)}:")
        describe(window, 1)


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    command, steps = argv[1], argv[2:]
    if command == "tree":
        tree()
        return 0
    node = find(steps)
    if node is None:
        return 1
    print(extents(node) if command == "find" else text(node))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
