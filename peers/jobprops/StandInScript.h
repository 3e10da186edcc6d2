#pragma once

// What the scripted stand-in does when it is told to open: the script is the
// text of KZO_JOBPROPS_SCRIPT, one command a line, run at each open message.
//
//   set KEY=VALUE   the pair KEY (as written back: without a leading '*') gets
//                   VALUE; a key the dialog did not send is appended
//   add-pairs N     N more pairs "KZStandInExtraI" = "I" are appended
//   watermark TEXT  the watermarks written back are the TEXT lines, in order
//                   (without any, those the dialog sent)
//   after-file PATH the answer waits until the file PATH exists (checked every
//                   10 ms), so that a test decides when it comes; then the delay
//   delay MS        the answer comes after MS milliseconds (default 0)
//   status N        the final status (default 0); only 0 writes pairs back
//   quit            the stand-in ends without answering
//
// Unknown lines are ignored.

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct StandInScript {
    std::vector<std::pair<std::string, std::string>> sets;
    int addPairs = 0;
    std::optional<std::vector<std::string>> watermarks;
    std::string answerAfterFile;
    int delayMilliseconds = 0;
    int status = 0;
    bool quit = false;

    static StandInScript Parse(const std::string& text);
};
