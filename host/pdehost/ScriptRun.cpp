/*
 * Carries out script actions one by one and collects what they produced. RunOn loops over a list
 * and hands each action to RunOne, which picks the toolkit or host call by its verb and returns a
 * status, 0 for success. A "when" action registers a callback that runs its inner list through
 * RunOn again on another window, so outer and nested lists share the same failure flag and result
 * objects.
 */
#include "ScriptRun.h"

#include "host/place/JobFile.h"

#include "platform/foundation/RunLoop.h"
#include "platform/toolkit/ControlId.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"

#include <chrono>
#include <cstdlib>
#include <map>

namespace {

// Statuses of actions that fail before any call: a file that cannot be read, a
// pop-up item of that text that does not exist.
constexpr int32_t kScriptFileUnreadable = -43;

// The longest value set-from reads.
constexpr std::size_t kSetFromLimit = 64 * 1024;

const std::map<std::string, platform::Key> kKeyNames = {
    {"return", platform::Key::Return}, {"escape", platform::Key::Escape},
    {"tab", platform::Key::Tab},       {"shift-tab", platform::Key::ShiftTab},
    {"up", platform::Key::Up},         {"down", platform::Key::Down},
    {"left", platform::Key::Left},     {"right", platform::Key::Right},
    {"space", platform::Key::Space}};

// The pop-up's item of that number or text; 0 when there is none.
int itemOf(platform::Window& window, platform::ControlId id, const std::string& item) {
    char* end = nullptr;
    const long number = std::strtol(item.c_str(), &end, 10);
    // A wholly numeric item is taken as a number without looking at the pop-up, so callers check
    // the range: "12" gives 12, while "12 pt" is searched for as text. The empty test is needed
    // because strtol also stops at the terminator of an empty string.
    if (!item.empty() && *end == '\0')
        return static_cast<int>(number);
    const platform::ControlRef popup = window.findControl(id);
    if (!popup || popup->menu() == nullptr)
        return 0;
    // Items count from 1, which leaves 0 free to mean none; of two items with the same text the
    // first is found.
    for (int i = 1; i <= popup->menu()->itemCount(); ++i)
        if (const auto text = popup->menu()->itemText(i); text && text->utf8() == item)
            return i;
    return 0;
}

// A text as JSON: null for none.
nlohmann::ordered_json textOf(const platform::StringRef& text) {
    return text ? nlohmann::ordered_json(text->utf8()) : nlohmann::ordered_json(nullptr);
}

// The text a control shows: a pop-up's chosen item, an edit or static text's text,
// another control's title.
platform::StringRef shownText(const platform::Control& control) {
    if (control.menu() != nullptr)
        return control.menu()->itemText(control.value());
    if (const platform::StringRef text = control.text())
        return text;
    return control.title();
}

} // namespace

void ScriptRun::Run(const std::vector<ScriptAction>& actions) {
    RunOn(actions, mDialog.Window());
}

bool ScriptRun::RunOn(const std::vector<ScriptAction>& actions, platform::Window& window) {
    for (const ScriptAction& action : actions) {
        // Tested before each action, because the previous one may have ended the dialog, or a
        // nested "when" list may have failed while it ran.
        if (mFailed || mDialog.End() != DialogEnd::kNone)
            return false;
        const int32_t status = RunOne(action, window);
        // A "when" only registers its list; the inner actions add their own results when they run.
        if (action.verb != "when")
            mResults.push_back(
                {{"line", action.line}, {"action", action.shown}, {"status", status}});
        if (status != 0) {
            mFailed = true;
            return false;
        }
    }
    return true;
}

int32_t ScriptRun::RunOne(const ScriptAction& action, platform::Window& window) {
    const auto& w = action.words;
    const std::string& verb = action.verb;
    // A lambda, so that the id is parsed only for verbs whose first word is one; "sync" may have
    // no words at all.
    auto id = [&] { return *platform::parseControlId(w.at(0)); };
    if (verb == "click") {
        const int part = w.size() > 1 ? std::atoi(w[1].c_str()) : platform::kControlPartNone;
        return platform::clickControl(window, id(), static_cast<platform::ControlPart>(part));
    }
    if (verb == "pick") {
        // Taken from the rest of the line, not from the words, so blanks inside the item survive:
        // "ID US Letter" gives "US Letter".
        const std::string item = action.rest.substr(action.rest.find_first_of(" \t") + 1);
        const int number = itemOf(window, id(), item);
        return number > 0 ? platform::pickPopupItem(window, id(), number)
                          : platform::kMenuItemNotFound;
    }
    if (verb == "check")
        return platform::setCheckBox(window, id(), w[1] == "on");
    if (verb == "type") {
        const std::string typed = action.rest.substr(action.rest.find_first_of(" \t") + 1);
        return platform::typeText(window, id(), typed);
    }
    if (verb == "key")
        return platform::pressKey(window, kKeyNames.at(w[0]));
    if (verb == "when") {
        // The inner actions are copied into the callback, so it does not depend on the caller's
        // list when the window appears. The 0 returned below says only that the callback was
        // registered; a later failure is seen through mFailed.
        const std::vector<ScriptAction> inner = action.inner;
        platform::whenWindowShown(action.rest,
                                  [this, inner](platform::Window& shown) { RunOn(inner, shown); });
        return 0;
    }
    if (verb == "set" || verb == "set-from") {
        // Split at the first "=", so the value may contain more of them: "A=b=c" sets A to "b=c".
        // For "set-from" the part after it is the input to read.
        const std::size_t equals = action.rest.find('=');
        const std::string keyword = action.rest.substr(0, equals);
        std::string value = action.rest.substr(equals + 1);
        if (verb == "set-from") {
            std::string error;
            std::optional<std::string> read = ReadWholeInput(value, error);
            // The limit applies to the size as read, before the line end is removed; too long and
            // unreadable give the same status.
            if (!read || read->size() > kSetFromLimit)
                return kScriptFileUnreadable;
            value = std::move(*read);
            // One line end at most is removed, so "x\n\n" becomes "x\n". The two-byte form is
            // tested first, or its "\r" would stay in the value.
            if (value.ends_with("\r\n"))
                value.resize(value.size() - 2);
            else if (value.ends_with("\n"))
                value.pop_back();
        }
        const int32_t status = mHost.SetValue(keyword, value);
        // Lets pending events finish before the next action runs; the status is still the one
        // SetValue gave.
        platform::runUntilIdle();
        return status;
    }
    if (verb == "get") {
        std::string value;
        const int32_t status = mHost.CopyValue(w[0], value);
        if (status == 0)
            mValues[w[0]] = value;
        return status;
    }
    if (verb == "read")
        return Read(action, window);
    if (verb == "snapshot")
        return platform::writeWindowSnapshot(window, action.rest);
    // Any word after "sync" asks for the re-initialising sync, none for the committing one.
    if (verb == "sync")
        return mSync(!w.empty());
    if (verb == "wait") {
        // Runs the event loop for that time instead of sleeping, so the windows keep working
        // meanwhile.
        platform::RunLoop::runFor(std::chrono::milliseconds(std::atol(w[0].c_str())));
        return 0;
    }
    // Print and cancel click in the dialog's own window, even from a "when" list running on
    // another one.
    if (verb == "print")
        return platform::clickControl(mDialog.Window(), platform::makeControlId("prnt", 1));
    if (verb == "cancel")
        return platform::clickControl(mDialog.Window(), platform::makeControlId("canc", 1));
    return platform::kToolkitBadParameter;
}

int32_t ScriptRun::Read(const ScriptAction& action, platform::Window& window) {
    const platform::ControlId id = *platform::parseControlId(action.words.at(0));
    const platform::ControlRef control = window.findControl(id);
    if (!control)
        return platform::kControlNotFound;
    const std::size_t blank = action.rest.find_first_of(" \t");
    // Without an item after the id, the control itself is recorded under its id; reading it again
    // replaces the earlier entry.
    if (blank == std::string::npos) {
        mControls[action.words[0]] = {{"text", textOf(shownText(*control))},
                                      {"value", control->value()},
                                      {"enabled", control->isEnabled()},
                                      {"visible", control->isVisible()},
                                      {"tooltip", textOf(control->tooltip())}};
        return 0;
    }
    const std::string item = action.rest.substr(action.rest.find_first_not_of(" \t", blank));
    const int number = itemOf(window, id, item);
    platform::Menu* menu = control->menu();
    // The range is checked here because itemOf returns a number unchecked, even for a control
    // without a menu.
    if (menu == nullptr || number < 1 || number > menu->itemCount())
        return platform::kMenuItemNotFound;
    // The key keeps the item as the script wrote it, so reading one item by number and by text
    // makes two entries.
    mControls[action.words[0] + " " + item] = {{"text", textOf(menu->itemText(number))},
                                               {"enabled", menu->isItemEnabled(number)},
                                               {"tooltip", textOf(menu->itemTooltip(number))}};
    return 0;
}
