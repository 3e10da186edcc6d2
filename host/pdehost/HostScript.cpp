/*
 * Turns a script's text into a list of actions, or refuses the whole of it at the first bad line,
 * so that a caller never gets part of a script. ParseScript splits each line into verb, rest and
 * words, has problemOf check the arguments, and puts the action in the main list or in the open
 * `when` block. Only the form is checked here; whether a control or window exists shows when the
 * script runs.
 */
#include "HostScript.h"

#include "platform/toolkit/ControlId.h"

#include <set>
#include <sstream>

namespace {

// A verb added here also needs a branch in problemOf, or its arguments go unchecked.
const std::set<std::string> kVerbs = {"click", "pick", "check",    "type",  "key",  "when",
                                      "end",   "set",  "set-from", "get",   "read", "snapshot",
                                      "sync",  "wait", "print",    "cancel"};

const std::set<std::string> kKeys = {"return", "escape", "tab",   "shift-tab", "up",
                                     "down",   "left",   "right", "space"};

// Dropping "\r" too lets scripts with CRLF line ends work. Text of blanks only gives "".
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Why action cannot run, or "".
std::string problemOf(const ScriptAction& action) {
    const auto& w = action.words;
    // count is a minimum: further words pass, as `type` needs for a text of several words.
    auto needsId = [&](std::size_t count) -> std::string {
        if (w.size() < count)
            return action.verb + " needs " +
                   (count == 1 ? "a control id" : "a control id and a value");
        if (!platform::parseControlId(w[0]))
            return "'" + w[0] + "' is not a control id (SIGN:NUMBER)";
        return {};
    };
    if (action.verb == "click")
        return needsId(1);
    if (action.verb == "pick" || action.verb == "type")
        return needsId(2);
    if (action.verb == "check") {
        // The id check comes first because it also proves that w[1] exists.
        if (std::string p = needsId(2); !p.empty())
            return p;
        return w[1] == "on" || w[1] == "off" ? "" : "check needs on or off";
    }
    if (action.verb == "key")
        return w.size() == 1 && kKeys.contains(w[0]) ? ""
                                                     : "key needs one of return, escape, tab, "
                                                       "shift-tab, up, down, left, right, space";
    if (action.verb == "set" || action.verb == "set-from") {
        // Works on rest, not words, because a value may hold blanks. The first "=" divides, so
        // `*A=b=c` sets *A to "b=c", and `*A=` with an empty value is accepted.
        const std::size_t equals = action.rest.find('=');
        if (equals == std::string::npos || equals == 0 || action.rest[0] != '*')
            return action.verb + " needs *KEYWORD=" + (action.verb == "set" ? "VALUE" : "FILE");
        return {};
    }
    if (action.verb == "get")
        return w.size() == 1 && w[0][0] == '*' ? "" : "get needs one *KEYWORD";
    if (action.verb == "read")
        return needsId(1);
    if (action.verb == "snapshot")
        return action.rest.empty() ? "snapshot needs a file name" : "";
    if (action.verb == "sync")
        return w.empty() || (w.size() == 1 && w[0] == "reinitialize")
                   ? ""
                   : "sync takes nothing or 'reinitialize'";
    if (action.verb == "wait") {
        if (w.size() != 1)
            return "wait needs milliseconds";
        char* end = nullptr;
        const long ms = std::strtol(w[0].c_str(), &end, 10);
        // The whole word must be a number: "10x" stops at the x and is refused. One too large for
        // a long comes back as the largest long and fails the upper limit.
        return *end == '\0' && ms >= 0 && ms <= 10000 ? "" : "wait needs 0 to 10000 milliseconds";
    }
    if (action.verb == "print" || action.verb == "cancel")
        return w.empty() ? "" : action.verb + " takes nothing";
    if (action.verb == "when")
        return action.rest.empty() ? "when needs a window name" : "";
    // Of the known verbs only `end` gets here.
    return {};
}

} // namespace

std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptAction> actions;
    // The open `when` action, pointing into actions. It stays valid because nothing is added to
    // actions while a block is open: inner actions go to block->inner and a nested `when` is
    // refused.
    ScriptAction* block = nullptr;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and comments count too, so the number matches the one an editor shows.
        ++number;
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#')
            continue;
        ScriptAction action;
        action.line = number;
        const std::size_t blank = content.find_first_of(" \t");
        action.verb = content.substr(0, blank);
        // rest keeps the blanks inside it while words loses them: `type Cntl:2000 a  b` keeps both
        // blanks in rest and has three words.
        if (blank != std::string::npos)
            action.rest = trimmed(content.substr(blank));
        std::istringstream words(action.rest);
        for (std::string word; words >> word;)
            action.words.push_back(word);
        auto fail = [&](const std::string& reason) {
            error = "line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        };
        if (!kVerbs.contains(action.verb))
            return fail("'" + action.verb + "' is not an action");
        if (const std::string problem = problemOf(action); !problem.empty())
            return fail(problem);
        // The value may be a password, so `set *Key=abc` is reported as `set *Key`. problemOf has
        // already made sure that there is an "=". Other actions are shown in full.
        action.shown = action.verb == "set" || action.verb == "set-from"
                           ? action.verb + " " + action.rest.substr(0, action.rest.find('='))
                           : content;
        // Only closes the block; `end` itself never becomes an action.
        if (action.verb == "end") {
            if (block == nullptr)
                return fail("end without when");
            block = nullptr;
            continue;
        }
        if (action.verb == "when") {
            if (block != nullptr)
                return fail("when inside when");
            actions.push_back(std::move(action));
            // Taken after the push, since the local action has been moved from and inner actions
            // must reach the stored one.
            block = &actions.back();
            continue;
        }
        if (block != nullptr)
            block->inner.push_back(std::move(action));
        else
            actions.push_back(std::move(action));
    }
    // Names the line of the `when`, as the end of the text would not help to find it.
    if (block != nullptr) {
        error = "line " + std::to_string(block->line) + ": when without end";
        return std::nullopt;
    }
    return actions;
}
