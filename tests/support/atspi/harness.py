"""Driving a program from outside its process over AT-SPI, as a screen reader does.

run.py starts the program on a private accessibility bus and hands each test case
an App; a case finds controls by name and role, reads what they present, and acts
through their accessible interfaces. Every wait is bounded and fails with a
message that says what was looked for and what was there instead.

    from harness import App, value, press, choose, toggle

    def test_duplex_is_chosen(app: App):
        rows = app.window("Rows")
        duplex = app.find("Duplex", "combo box", within=rows)
        choose(duplex, "Long edge")
        app.wait_for_output("hit popb:1 value 2")

Roles are AT-SPI's role names ("push button", "check box", "combo box", "label",
"text", "panel", "frame", "dialog", "menu item", ...). Only this module imports
pyatspi; it needs the accessibility bus run.py sets up (AT_SPI_BUS_ADDRESS).
"""

import queue
import subprocess
import sys
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

DEFAULT_TIMEOUT = 10.0
POLL_INTERVAL = 0.05


class HarnessError(AssertionError):
    """A check failed or a wait ran out; the message says what was expected."""


def wait_until(predicate, timeout, what):
    """Calls predicate until it answers something true and answers that; fails
    after timeout seconds with 'timed out after N s waiting for <what>'."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = predicate()
            if result:
                return result
        except GLib.Error as error:  # an object that went away meanwhile
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise HarnessError(f"timed out after {timeout:g} s waiting for {what}{detail}")
        time.sleep(POLL_INTERVAL)


# --- Reading an accessible object ---------------------------------------------

def fresh(accessible):
    """The object with its cached properties dropped, so reads ask the program."""
    accessible.clear_cache()
    return accessible


def name(accessible):
    return fresh(accessible).name or ""


def role(accessible):
    return fresh(accessible).getRoleName()


def description(accessible):
    return fresh(accessible).description or ""


def states(accessible):
    state_set = fresh(accessible).getState()
    return {pyatspi.stateToString(state) for state in state_set.getStates()}


def is_enabled(accessible):
    return "enabled" in states(accessible)


def describe(accessible):
    """'name (role)', for messages."""
    return f"{name(accessible)!r} ({role(accessible)})"


def children(accessible):
    fresh(accessible)
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def related(accessible, relation_type):
    """The targets of the object's relations of relation_type (pyatspi.RELATION_*)."""
    targets = []
    for relation in fresh(accessible).getRelationSet():
        if relation.getRelationType() == relation_type:
            targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return targets


def labels(accessible):
    """The names of the objects that label this one (LABELLED_BY)."""
    return [name(target) for target in related(accessible, pyatspi.RELATION_LABELLED_BY)]


def labelled(accessible):
    """The objects this label names (LABEL_FOR)."""
    return related(accessible, pyatspi.RELATION_LABEL_FOR)


def value(accessible):
    """What the object presents as its value: a combo box's chosen item, a check
    box's 'checked' / 'unchecked' / 'mixed', a text's text, a scroll bar's number,
    otherwise its name."""
    kind = role(accessible)
    if kind == "combo box":
        text = Atspi.Value.get_text(accessible) if is_value(accessible) else None
        if text:
            return text
        chosen = selected_item(accessible)
        return name(chosen) if chosen is not None else ""
    if kind in ("check box", "radio button", "toggle button"):
        current = states(accessible)
        if "indeterminate" in current:
            return "mixed"
        return "checked" if "checked" in current else "unchecked"
    if kind in ("text", "entry", "password text"):
        text = accessible.queryText()
        return text.getText(0, text.characterCount)
    if is_value(accessible):
        return accessible.queryValue().currentValue
    return name(accessible)


def is_value(accessible):
    try:
        accessible.queryValue()
        return True
    except NotImplementedError:
        return False


def menu_items(popup):
    """A combo box's items, in order."""
    items = []
    for child in children(popup):
        if role(child) == "menu":
            items += [item for item in children(child) if role(item) == "menu item"]
    return items


def item(popup, item_name):
    """The combo box's item of that name."""
    for each in menu_items(popup):
        if name(each) == item_name:
            return each
    raise HarnessError(f"{describe(popup)} has no item {item_name!r}; its items: "
                       f"{[name(each) for each in menu_items(popup)]}")


def selected_item(popup):
    selection = fresh(popup).querySelection()
    return selection.getSelectedChild(0) if selection.nSelectedChildren > 0 else None


# --- Acting -------------------------------------------------------------------

ACTION_NAMES = ("click", "press", "activate", "toggle")


def press(accessible):
    """Performs the object's click / press / activate action; fails when it has
    none. The bridge answers before the action runs, so an action the program
    refuses (a greyed or blocked control) shows only in what follows."""
    action = fresh(accessible).queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for index, action_name in enumerate(names):
        if action_name in ACTION_NAMES:
            if not action.doAction(index):
                raise HarnessError(f"{describe(accessible)} refused its {action_name!r} action")
            return
    raise HarnessError(f"{describe(accessible)} has no click action (it has {names})")


def toggle(check_box, timeout=DEFAULT_TIMEOUT):
    """Toggles a check box and waits until it shows the other state; answers it."""
    before = value(check_box)
    press(check_box)
    return wait_until(lambda: value(check_box) != before and value(check_box),
                      timeout, f"{describe(check_box)} to change from {before}")


def choose(popup, item_name, timeout=DEFAULT_TIMEOUT):
    """Chooses the combo box's item through its Selection interface, as a screen
    reader does, and waits until the combo box presents it as its value."""
    items = [name(each) for each in menu_items(popup)]
    if item_name not in items:
        raise HarnessError(f"{describe(popup)} has no item {item_name!r}; its items: {items}")
    if not fresh(popup).querySelection().selectChild(items.index(item_name)):
        raise HarnessError(f"{describe(popup)} refused to choose {item_name!r}")
    try:
        wait_until(lambda: value(popup) == item_name, timeout,
                   f"{describe(popup)} to show {item_name!r}")
    except HarnessError as error:  # what it shows at the end, not before the choice
        raise HarnessError(f"{error} (it shows {value(popup)!r})") from None


# --- The program under test ---------------------------------------------------

class App:
    """The program run.py started: its process, its application object on the
    accessibility bus and the lines it printed."""

    def __init__(self, process, accessible, work_dir=None):
        self.process = process
        self.accessible = accessible
        self.work_dir = work_dir  # the run's own folder (run.py), the program's HOME below it
        self._lines = []
        self._new = queue.Queue()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    @property
    def pid(self):
        return self.process.pid

    def _read(self):
        for raw in self.process.stdout:
            line = raw.rstrip("\n")
            program = self.process.args[0].rsplit("/", 1)[-1]
            sys.stdout.write(f"  [{program}] {line}\n")  # one write: no line is split
            sys.stdout.flush()
            self._new.put(line)

    def output(self):
        """Every line the program printed so far."""
        while not self._new.empty():
            self._lines.append(self._new.get_nowait())
        return list(self._lines)

    def wait_for_output(self, prefix, timeout=DEFAULT_TIMEOUT):
        """Waits until the program prints a line that begins with prefix (also one
        printed before) and answers it."""
        def seen():
            return next((line for line in self.output() if line.startswith(prefix)), None)
        try:
            return wait_until(seen, timeout, f"the program to print {prefix!r}")
        except HarnessError as error:
            raise HarnessError(f"{error}; it printed: {self.output()}") from None

    def windows(self):
        return children(self.accessible)

    def window(self, window_name, timeout=DEFAULT_TIMEOUT):
        """The program's shown window (frame, dialog, alert) of that name."""
        def found():
            return next((each for each in self.windows() if name(each) == window_name), None)
        try:
            return wait_until(found, timeout, f"a window named {window_name!r}")
        except HarnessError as error:
            shown = [describe(each) for each in self.windows()]
            raise HarnessError(f"{error}; windows shown: {shown}") from None

    def find_all(self, name_is=None, role_is=None, within=None):
        """Every object below within (the application) with that name and role,
        in tree order."""
        matches = []
        pending = [within or self.accessible]
        while pending:
            current = pending.pop(0)
            for child in children(current):
                if ((name_is is None or name(child) == name_is) and
                        (role_is is None or role(child) == role_is)):
                    matches.append(child)
                pending.append(child)
        return matches

    def find(self, name_is=None, role_is=None, within=None, timeout=DEFAULT_TIMEOUT):
        """The first object with that name and role, waiting until it is there."""
        what = f"an object named {name_is!r}" if name_is is not None else "an object"
        what += f" with role {role_is!r}" if role_is is not None else ""
        return wait_until(lambda: next(iter(self.find_all(name_is, role_is, within)), None),
                          timeout, what)

    def wait_for_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits until the program ends by itself and answers its status; output()
        then holds every line it printed."""
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"the program did not end within {timeout:g} s") from None
        self._reader.join(timeout)
        return status
