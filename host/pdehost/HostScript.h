#pragma once

// pdehost --script FILE: one action a line, run in order on the dialog window
// (or, inside a `when` block, on the window that block waits for). Blank lines and
// lines starting with "#" are skipped. Control ids are written SIGN:NUMBER
// (`Cntl:2000`, `prnt:1`).
//
//   click ID [PART]        clicks a control (PART: a radio button's number, a
//                          scroll bar's part 20-23)
//   pick ID ITEM           chooses a pop-up's item, by number from 1 or by its text
//   check ID on|off        sets a check box by clicking it when it differs
//   type ID TEXT           types TEXT (the rest of the line) into an edit text
//   key KEY                presses return, escape, tab, shift-tab, up, down, left,
//                          right or space in the window
//   when WINDOW ... end    the actions up to `end` run in the next window of that
//                          name that is shown (an alert, a dialog), inside its loop
//   set KEY=VALUE          gives the model's control KEY (with its asterisk) the
//                          value, as --set of the tools does; for what the panel
//                          does not show, such as job notes
//   set-from KEY=FILE      the same with the value read from FILE (one final line
//                          end dropped), so that a password need not be in the script
//   get KEY                reports the model's value of KEY in the output's "values"
//   read ID [ITEM]         reports what the control shows, as the toolkit reads it
//                          back, in the output's "controls" under "ID" (or "ID ITEM"):
//                          its text (a pop-up's chosen item, a button's title, an
//                          edit text's text), value, whether it is enabled and
//                          visible, and its tooltip; with ITEM (a number from 1 or
//                          the item's text) one item of a pop-up's menu: its text,
//                          whether it is enabled, and its tooltip
//   snapshot FILE.png      draws the current window into a PNG file
//   sync [reinitialize]    a committing (or re-initialising) sync, without printing
//   wait MS                runs the loop for MS milliseconds (at most 10000)
//   print, cancel          clicks Print or Cancel: the dialog ends there
//
// A script is checked whole before the dialog opens; a line that is not an action
// is an error naming the line. The output names each action run with its status,
// never a value given to `set`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ScriptAction {
    int line = 0;
    std::string verb;
    std::vector<std::string> words;  // the words after the verb
    std::string rest;                // everything after the verb, as written
    std::vector<ScriptAction> inner; // a when block's actions
    // How the action is reported: without a set value.
    std::string shown;
};

// The script's actions, or nullopt with "line N: reason" in error.
std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text, std::string& error);
