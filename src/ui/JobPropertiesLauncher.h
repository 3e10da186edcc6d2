#pragma once

// Starts the job-properties application for one segment and keeps track of it:
// the program is the JobPropertiesExecutable setting, started in the
// background with the segment id as its one argument, never through a shell,
// and not waited for. Before it starts, the args file (the JobPropertiesArgsFile
// setting, "/tmp/VK3Args.txt" by default) is replaced by a new file holding the
// id and a line feed, written beside it and renamed over it, so it is never
// written through a link; where the rename is refused (another user's file in
// the sticky /tmp) that file is left alone, and the application must take the id
// from its argument.

#include "platform/system/BackgroundProcess.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class JobPropertiesLauncher {
public:
    JobPropertiesLauncher() = default;
    JobPropertiesLauncher(const JobPropertiesLauncher&) = delete;
    JobPropertiesLauncher& operator=(const JobPropertiesLauncher&) = delete;

    // Writes the args file, then starts the application for segmentId. Answers 0,
    // or the errno of a start that failed (the args file's failure is ignored).
    // The started process is kept so that its state can be asked.
    int32_t LoadHelperModule(int32_t segmentId);

    // True while the application started last is running (an ended one is
    // reaped).
    bool ApplicationRunning();

    // The process id of the application started last; 0 before any start.
    pid_t ApplicationPid() const;

    // Waits up to timeout for the application started last to end; true when
    // it has (or none was started).
    bool WaitForApplicationExit(std::chrono::milliseconds timeout);

private:
    std::unique_ptr<platform::BackgroundProcess> mApplication;
};
