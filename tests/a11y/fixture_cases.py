"""Cases that drive the fixture program (AccessibilityFixtureHost.cpp) over AT-SPI,
from another process, as a screen reader would. Run by tests/support/atspi/run.py;
the program prints what reached its dispatcher ("hit SIGN:ID value N", ...)."""

import time

from harness import (HarnessError, choose, describe, description, is_enabled, item, labelled,
                     labels, name, press, role, states, toggle, value, wait_until)


def rows_window(app):
    rows = app.window("Rows")
    if role(rows) != "frame":
        raise HarnessError(f"the Rows window is a {role(rows)}, not a frame")
    return rows


def test_controls_are_found_by_name_and_role(app):
    rows = rows_window(app)
    for control_name, control_role in [
        ("Duplex", "combo box"),
        ("Duplex", "label"),
        ("Staple", "check box"),
        ("Address", "text"),
        ("Rows scroll bar", "scroll bar"),
        ("Finishing", "panel"),
        ("Defaults", "push button"),
        ("Ask", "push button"),
    ]:
        app.find(control_name, control_role, within=rows)
    finishing = app.find("Finishing", "panel", within=rows)
    app.find("Fold", "check box", within=finishing)  # a group box holds its controls


def test_a_label_is_related_to_its_control(app):
    rows = rows_window(app)
    for label_name, control_role in [("Duplex", "combo box"),  # by the file's label-for
                                     ("Staple", "check box"),  # by a call
                                     ("Address", "text")]:
        control = app.find(label_name, control_role, within=rows)
        if labels(control) != [label_name]:
            raise HarnessError(f"{describe(control)} is labelled by {labels(control)}")
        label = app.find(label_name, "label", within=rows)
        if [describe(each) for each in labelled(label)] != [describe(control)]:
            raise HarnessError(f"the label {label_name!r} is a label for "
                               f"{[describe(each) for each in labelled(label)]}")


def test_a_decorative_pane_is_absent_from_the_tree(app):
    rows = rows_window(app)
    app.find("Duplex", "combo box", within=rows)
    if app.find_all("Duplex icon"):
        raise HarnessError("the decorative icon pane is in the tree")
    panels = [describe(each) for each in app.find_all(role_is="panel", within=rows)]
    if panels != ["'Finishing' (panel)"]:
        raise HarnessError(f"panels in the tree: {panels}")


def test_a_greyed_items_description_is_read(app):
    duplex = app.find("Duplex", "combo box", within=rows_window(app))
    greyed = item(duplex, "Short edge")
    if is_enabled(greyed):
        raise HarnessError("the item 'Short edge' is not greyed")
    if description(greyed) != "Needs the duplex unit.":
        raise HarnessError(f"the greyed item's description is {description(greyed)!r}")
    if description(item(duplex, "Long edge")) != "":
        raise HarnessError("an enabled item without a tooltip has a description")


def test_choosing_a_popup_item_reaches_the_dispatcher(app):
    duplex = app.find("Duplex", "combo box", within=rows_window(app))
    if value(duplex) != "Off":
        raise HarnessError(f"the pop-up starts at {value(duplex)!r}")
    choose(duplex, "Booklet")
    app.wait_for_output("hit popb:1 value 4")  # the toolkit's value, from its dispatcher
    if duplex.queryValue().currentValue != 4:
        raise HarnessError(f"the pop-up's value is {duplex.queryValue().currentValue}")
    if "selected" not in states(item(duplex, "Booklet")):
        raise HarnessError("the chosen item is not selected")
    if duplex.querySelection().selectChild(2):  # "Short edge" is greyed
        raise HarnessError("the greyed item was chosen")


def test_a_choice_goes_through_the_menus_opening(app):
    # Checking "Staple" makes "Booklet" conflict, but the menu only learns so when
    # it opens: a screen reader's choice must open it first, as a user's does.
    rows = rows_window(app)
    toggle(app.find("Staple", "check box", within=rows))
    app.wait_for_output("hit cbox:2 value 1")
    duplex = app.find("Duplex", "combo box", within=rows)
    booklet = item(duplex, "Booklet")
    if not is_enabled(booklet):
        raise HarnessError("'Booklet' is greyed before the menu opened")
    duplex.querySelection().selectChild(3)  # accepted: the bridge cannot know yet
    wait_until(lambda: not is_enabled(item(duplex, "Booklet")), 10,
               "the menu's opening to grey 'Booklet'")
    if description(item(duplex, "Booklet")) != "Not with stapling.":
        raise HarnessError(f"the greyed item says {description(item(duplex, 'Booklet'))!r}")
    choose(duplex, "Long edge")  # its hit comes after any hit of the refused choice
    app.wait_for_output("hit popb:1 value 2")
    if any(line.startswith("hit popb:1 value 4") for line in app.output()):
        raise HarnessError("the conflicting item was chosen")


def test_a_check_box_is_toggled(app):
    staple = app.find("Staple", "check box", within=rows_window(app))
    if value(staple) != "unchecked":
        raise HarnessError(f"the check box starts {value(staple)}")
    if toggle(staple) != "checked":
        raise HarnessError(f"the check box is {value(staple)}")
    app.wait_for_output("hit cbox:2 value 1")


def test_a_pressed_button_ends_a_modal_loop(app):
    rows = rows_window(app)
    press(app.find("Ask", "push button", within=rows))
    confirm = app.window("Confirm")
    if role(confirm) != "dialog":
        raise HarnessError(f"the Confirm window is a {role(confirm)}")
    app.find("Use these settings?", "label", within=confirm)
    # The dialog's loop blocks the rows, for assistive technologies too (the bridge
    # answers an action before it runs, so a refusal shows only in what follows).
    press(app.find("Defaults", "push button", within=rows))
    time.sleep(0.5)
    if "command dflt" in app.output():
        raise HarnessError("a button behind the modal dialog was pressed")
    press(app.find("OK", "push button", within=confirm))
    app.wait_for_output("modal ended by ok")
    wait_until(lambda: "Confirm" not in [name(each) for each in app.windows()], 10,
               "the Confirm window to go")
    press(app.find("Defaults", "push button", within=rows))
    app.wait_for_output("command dflt")
