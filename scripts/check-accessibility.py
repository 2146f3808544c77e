"""A screen reader's view of our trees, through pyatspi over the AT-SPI bus.

First the demo: its tree must be exposed with roles, names, states and actions, and a check mark
toggled with doAction, a click and the Space key (xdotool) must be heard. Then the probe window
(apps/a11yprobe) twice, with our tree and with a QTreeWidget built the same, measured by the same
steps; the table of what each exposes and announces is printed, and every row our tree must pass
is asserted. Run by scripts/check-accessibility.sh, which starts the display and the buses.
Usage: check-accessibility.py DEMO PROBE"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 10.0
SETTLE = 0.6


def fail(message):
    print("check-accessibility: " + message, file=sys.stderr)
    sys.exit(1)


def pump(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        time.sleep(0.05)


def wait_until(test, what):
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        pump(0.1)
        found = test()
        if found:
            return found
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


def do_action(node, name):
    node.queryAction().doAction(actions(node).index(name))


def child(node, name):
    for i in range(node.childCount):
        c = node.getChildAtIndex(i)
        if c.name == name:
            return c
    fail("no child %r below %r" % (name, node.name))


def application(process):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == process.pid:
                return app
        except Exception:
            pass
    return None


def center(node, part=2):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // part, e.y + e.height // 2


def click(node):
    x, y = center(node, 3)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
    pump(SETTLE)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)
    pump(SETTLE)


class Ears:
    """Every event the client hears, as (type, source name, detail1)."""

    KINDS = ("object:state-changed", "object:children-changed", "object:property-change",
             "focus:")

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self.hear, *self.KINDS)

    def hear(self, event):
        try:
            name = event.source.name
        except Exception:
            name = None
        self.heard.append((event.type, name, event.detail1))

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.hear, *self.KINDS)

    def got(self, kind, source, detail=None):
        return any(t.startswith(kind) and n == source and (detail is None or d == detail)
                   for t, n, d in self.heard)


def start(command):
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    app = wait_until(lambda: application(process), "%s on the AT-SPI bus" % command[0])
    return process, app


def stop(process):
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()


def check_demo(program):
    process, app = start([program])
    try:
        tree = max(wait_until(lambda: walk(app, "tree"), "the demo's tree"),
                   key=lambda t: t.childCount)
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
        text_button = child(child(child(tree, "Push buttons"), "Text"), "Ada Lovelace")
        if text_button.description != "text button" or "Press" not in actions(text_button):
            fail("a text button reads %r with %s" % (text_button.description,
                                                      actions(text_button)))
        box = top.getChildAtIndex(0)
        ears = Ears()
        was_checked = "checked" in states(box)
        do_action(box, "Toggle")
        wait_until(lambda: ears.got("object:state-changed:checked", box.name, int(not was_checked)),
                   "state-changed:checked from %r after doAction" % box.name)
        second = top.getChildAtIndex(1)
        click(second)
        wait_until(lambda: ears.got("object:state-changed:selected", second.name, 1),
                   "the selection of %r after a click" % second.name)
        was_checked = "checked" in states(second)
        key("space")
        wait_until(lambda: ears.got("object:state-changed:checked", second.name,
                                    int(not was_checked)),
                   "state-changed:checked from %r after Space" % second.name)
        ears.close()
    finally:
        stop(process)


def measure(command):
    """The rows of the table for one tree: what it exposes, then what it announces."""
    process, app = start(command)
    rows = {}
    try:
        tree = wait_until(lambda: walk(app, "tree"), "the probe's tree")[0]
        garden, shed = child(tree, "Garden"), child(tree, "Shed")
        # QTreeWidget's items are all children of the tree, as rows of a table.
        below = garden if garden.childCount else tree
        carrots, leeks = child(below, "Carrots"), child(below, "Leeks")
        tree_width = tree.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width
        row_width = carrots.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width
        rows["tree: role tree"] = tree.getRoleName() == "tree"
        rows["tree: name"] = tree.name == "Plants"
        rows["node: role"] = carrots.getRoleName()
        rows["node: name"] = carrots.name == "Carrots"
        rows["node: level (its parent is its parent node)"] = carrots.parent.name == "Garden"
        rows["node: level attribute"] = any(a.startswith("level:") for a in carrots.getAttributes())
        rows["node: selectable, focusable"] = {"selectable", "focusable"} <= states(carrots)
        rows["node: selected"] = "selected" in states(garden)
        rows["node: expandable, expanded"] = {"expandable", "expanded"} <= states(garden)
        rows["node: collapsed"] = "collapsed" in states(shed)
        rows["node: checkable"] = "checkable" in states(carrots)
        rows["node: checked"] = "checked" in states(carrots)
        rows["node: indeterminate"] = "indeterminate" in states(garden)
        rows["node: disabled not enabled/sensitive"] = not ({"enabled", "sensitive"} &
                                                            states(leeks))
        rows["node: showing, visible"] = {"showing", "visible"} <= states(carrots)
        rows["node: extents the whole row"] = row_width >= tree_width * 0.8
        rows["node: actions"] = " ".join(actions(shed) + actions(carrots))

        ears = Ears()
        # A click on the tree below its rows gives it the focus and leaves the caret on Garden.
        e = tree.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(e.x + e.width // 2),
                        str(e.y + e.height - 4), "click", "1"], check=True)
        pump(SETTLE)
        key("Down")
        rows["event: focus on caret move"] = ears.got("object:state-changed:focused",
                                                      "Carrots", 1) or ears.got("focus:", "Carrots")
        rows["event: selected"] = ears.got("object:state-changed:selected", "Carrots", 1)
        rows["event: deselected"] = ears.got("object:state-changed:selected", "Garden", 0)
        key("space")
        rows["event: checked (Space)"] = ears.got("object:state-changed:checked", "Carrots", 0)
        rows["event: indeterminate"] = ears.got("object:state-changed:indeterminate", "Garden", 0)
        # Carrots is a three-state box: unchecked, partly checked, checked.
        for _ in range(3):
            if "checked" in states(carrots):
                break
            do_action(carrots, "Toggle")
            pump(SETTLE)
        rows["event: checked (doAction)"] = ears.got("object:state-changed:checked", "Carrots", 1)
        key("End")
        key("Right")
        rows["event: expanded"] = ears.got("object:state-changed:expanded", "Shed", 1)
        rows["event: children-changed on expand"] = ears.got("object:children-changed:add",
                                                             "Shed")
        key("Left")
        rows["event: collapsed"] = ears.got("object:state-changed:collapsed", "Shed", 1)
        key("F5")
        rows["event: children-changed on add"] = ears.got("object:children-changed:add", "Plants")
        key("F6")
        rows["event: children-changed on delete"] = ears.got("object:children-changed:remove",
                                                             "Plants")
        key("F7")
        rows["event: name-changed on rename"] = ears.got("object:property-change:accessible-name",
                                                         "Onions")
        key("F8")
        rows["event: enabled"] = ears.got("object:state-changed:enabled", "Leeks", 1) or \
            ears.got("object:state-changed:sensitive", "Leeks", 1)
        rows["event: checked (code)"] = ears.got("object:state-changed:checked", "Leeks", 1)
        # The program ends by itself, its tree going while the client listens.
        key("Escape")
        try:
            rows["ends cleanly with a client listening"] = process.wait(timeout=TIMEOUT) == 0
        except subprocess.TimeoutExpired:
            rows["ends cleanly with a client listening"] = False
        ears.close()
    finally:
        stop(process)
    return rows


# What Qt 6.4's bridge cannot carry; everything else our tree must pass (the states the bridge
# drops, expanded, collapsed and indeterminate, are announced by the backend itself).
BRIDGE_LIMITS = {"node: level attribute", "node: checkable"}


def main():
    demo, probe = sys.argv[1], sys.argv[2]
    check_demo(demo)
    ours = measure([probe])
    theirs = measure([probe, "--qtreewidget"])
    show = lambda v: v if isinstance(v, str) else ("yes" if v else "no")
    print("%-46s %-22s %s" % ("property or event", "mkTreeViewWidget", "QTreeWidget"))
    for row in ours:
        print("%-46s %-22s %s" % (row, show(ours[row]), show(theirs[row])))
    missing = [row for row, v in ours.items() if v is False and row not in BRIDGE_LIMITS]
    if missing:
        fail("our tree fails: " + ", ".join(missing))
    print("check-accessibility: the demo's tree and the probe's are read and heard")


main()
