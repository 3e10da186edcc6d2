/*
 * Turns the script's text into a StandInScript in one pass, splitting each line at its first space
 * into command and argument; nothing is carried out here, only stored.
 */
#include "StandInScript.h"

#include <cstdlib>
#include <sstream>

StandInScript StandInScript::Parse(const std::string& text) {
    StandInScript script;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
        if (command == "set") {
            // Only the first '=' separates, so "set A=B=C" gives key "A" and value "B=C"; a line
            // without one is dropped.
            const std::size_t equals = argument.find('=');
            if (equals != std::string::npos)
                script.sets.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
        } else if (command == "add-pairs") {
            script.addPairs = std::atoi(argument.c_str());
        } else if (command == "watermark") {
            // Made at the first watermark line, so that a script with none stays distinct from one
            // that lists some.
            if (!script.watermarks)
                script.watermarks.emplace();
            script.watermarks->push_back(argument);
        } else if (command == "after-file") {
            script.answerAfterFile = argument;
        } else if (command == "delay") {
            script.delayMilliseconds = std::atoi(argument.c_str());
        } else if (command == "status") {
            script.status = std::atoi(argument.c_str());
        } else if (command == "quit") {
            script.quit = true;
        }
    }
    return script;
}
