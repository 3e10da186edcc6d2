"""pdehost driven from another process over AT-SPI, as a screen reader does: the
pane's rows found by name and role and read, the duplex chosen through the
pop-up's Selection, the customize dialog opened and cancelled, Print pressed, and
the chosen feature block found in the PostScript data file (read with kzojob,
whose path is in KZOJOB). Run by tests/support/atspi/run.py on the sample printer."""

import json
import os
import re
import subprocess

from harness import (HarnessError, choose, description, is_enabled, labels, menu_items, name,
                     press, role, states, value, wait_until)

PANE = "KZO Printer Features"
# The sample printer's rows as a screen reader reads them: name, role and value.
ROWS = [
    ("Two-Sided Printing", "combo box", "Off"),
    ("Output Order", "combo box", "Sorted"),
    ("Staple", "combo box", "Off"),
    ("Media Type", "combo box", "Plain"),
    ("Colour Mode", "combo box", "Colour"),
]
CUSTOMIZE = "Customize Shortcuts"
DATA_FILE = re.compile(r"/tmp/Tandel\.temp[0-9A-Fa-f-]+")


def is_shown(accessible):
    return "showing" in states(accessible)


# The address strip's check box, which sits in the pane below the rows.
STRIP_CHECK_BOX = "Two-way communication with the printer"


def shown_rows(app, pane):
    """The rows the pane shows (the hidden row controls stay in the tree)."""
    return [each for each in app.find_all(within=pane)
            if role(each) in ("combo box", "check box") and is_shown(each)
            and name(each) != STRIP_CHECK_BOX]


def feature_blocks(data_file, keyword):
    shown = subprocess.run([os.environ["KZOJOB"], "show", data_file], capture_output=True,
                           text=True, timeout=30)
    if shown.returncode != 0:
        raise HarnessError(f"kzojob show {data_file} failed: {shown.stderr}")
    prefix = f"%%BeginFeature: {keyword} "
    return [block["data"].split("\n")[0] for block in json.loads(shown.stdout)
            if block["data"].startswith(prefix)]


def test_a_screen_reader_prints_with_the_chosen_duplex(app):
    dialog = app.window("Print")
    pane = app.find(PANE, "panel", within=dialog)

    def all_rows():
        found = shown_rows(app, pane)
        return found if len(found) == len(ROWS) else None

    rows = wait_until(all_rows, 10, f"the pane's {len(ROWS)} rows")
    read = [(name(each), role(each), value(each)) for each in rows]
    if read != ROWS:
        raise HarnessError(f"the rows read {read}")
    for each in rows:
        if labels(each) != [name(each) + ": "]:
            raise HarnessError(f"{name(each)!r} is labelled by {labels(each)}")

    # Stapling needs a finisher the sample printer lacks: its items are greyed and
    # say why.
    greyed = [each for each in menu_items(rows[2]) if not is_enabled(each)]
    if len(greyed) != 2 or not all(description(each).startswith("Not available with Finisher")
                                   for each in greyed):
        raise HarnessError(f"the greyed staple items: {[(name(e), description(e)) for e in greyed]}")

    duplex = rows[0]
    choose(duplex, "Long Edge")

    press(app.find("Customize…", "push button", within=pane))
    customize = app.window(CUSTOMIZE)
    if role(customize) != "dialog":
        raise HarnessError(f"the customize window is a {role(customize)}")
    # Where the keyboard goes is left to PanelAccessibilityTest and the keyboard run:
    # the "focused" state also follows the X server's focus, which the other tests'
    # windows on a shared display take now and then.
    for list_name in ("Options by group:", "Shortcuts in the panel:"):
        app.find(list_name, "tree table", within=customize)
    press(app.find("Cancel", "push button", within=customize))
    wait_until(lambda: CUSTOMIZE not in [name(each) for each in app.windows()], 10,
               "the customize dialog to close")
    if value(duplex) != "Long Edge":
        raise HarnessError(f"after Cancel the duplex row reads {value(duplex)!r}")

    press(app.find("Print", "push button", within=dialog))
    status = app.wait_for_exit(30)
    output = "\n".join(app.output())
    try:
        if status != 0:
            raise HarnessError(f"pdehost ended with status {status}")
        report = json.loads(output)
        if report["ended"] != "print" or not report["psDataFile"]:
            raise HarnessError(f"pdehost did not print: {report}")
        blocks = feature_blocks(report["psDataFile"], "*KZDuplex")
        if blocks != ["%%BeginFeature: *KZDuplex DuplexNoTumble"]:
            raise HarnessError(f"the data file's duplex blocks: {blocks}")
    finally:
        for made in set(DATA_FILE.findall(output)):
            if os.path.exists(made):
                os.remove(made)
