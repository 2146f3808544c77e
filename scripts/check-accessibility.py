"""Walks the demo's accessible tree as a screen reader does (pyatspi over the AT-SPI bus) and
checks what it hears: the tree and its nodes with their roles, names, states and actions, then
the events of a check mark toggled through doAction, and of a click and the Space key given with
xdotool. Run by scripts/check-accessibility.sh, which starts the buses and the demo."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 10.0


def fail(message):
    print("check-accessibility: " + message, file=sys.stderr)
    sys.exit(1)


def wait_until(test, what):
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        found = test()
        if found:
            return found
        time.sleep(0.1)
    fail("gave up waiting for " + what)


def walk(node, role):
    found = []
    try:
        if node.getRoleName() == role:
            found.append(node)
        for i in range(node.childCount):
            found += walk(node.getChildAtIndex(i), role)
    except Exception:  # an object that went while it was walked
        pass
    return found


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def actions(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def demo():
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    return next((a for a in apps if a is not None and a.name == "mktree-demo"), None)


def main():
    app = wait_until(demo, "the demo on the AT-SPI bus")
    trees = wait_until(lambda: walk(app, "tree"), "the demo's tree")
    tree = max(trees, key=lambda t: t.childCount)
    if tree.childCount < 2:
        fail("the demo's tree shows %d nodes" % tree.childCount)
    top = tree.getChildAtIndex(0)
    # Qt's bridge gives a tree item (as QTreeWidget's items) the role "table cell".
    if top.getRoleName() != "table cell" or top.name != "Check boxes":
        fail("the first node is %s %r" % (top.getRoleName(), top.name))
    for state in ("expandable", "expanded", "selectable", "focusable", "enabled", "showing"):
        if state not in states(top):
            fail("the first node lacks the state " + state)
    if actions(top) != ["Collapse"]:
        fail("the first node's actions are %s" % actions(top))
    box = top.getChildAtIndex(0)
    if "Toggle" not in actions(box):
        fail("the node %r offers %s, not Toggle" % (box.name, actions(box)))

    heard = []
    pyatspi.Registry.registerEventListener(
        lambda e: heard.append((e.type, e.source.name, e.detail1)),
        "object:state-changed:checked", "object:state-changed:selected", "focus:",
        "object:state-changed:focused")

    was_checked = "checked" in states(box)
    box.queryAction().doAction(actions(box).index("Toggle"))
    wait_until(lambda: ("object:state-changed:checked", box.name, int(not was_checked)) in heard,
               "state-changed:checked from %r after doAction" % box.name)

    # A real click on the second node's label, then Space on it.
    second = top.getChildAtIndex(1)
    extents = second.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 3, extents.y + extents.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
    wait_until(lambda: any(t.startswith("object:state-changed:selected") and n == second.name
                           and d == 1 for t, n, d in heard),
               "the selection of %r after a click" % second.name)
    was_checked = "checked" in states(second)
    subprocess.run(["xdotool", "key", "space"], check=True)
    wait_until(lambda: ("object:state-changed:checked", second.name, int(not was_checked))
               in heard, "state-changed:checked from %r after Space" % second.name)
    print("check-accessibility: the demo's tree is read and heard: %d events" % len(heard))


main()
