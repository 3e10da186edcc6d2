#include "ui/JobPropertiesLauncher.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Settings.h"

#include <cerrno>
#include <string>

int32_t JobPropertiesLauncher::LoadHelperModule(int32_t segmentId) {
    const auto settings = platform::Settings::current();
    const std::string id = std::to_string(segmentId);

    // Written first, so that the application never finds an older id there.
    if (auto argsFile = settings->jobPropertiesArgsFile())
        platform::writeFileContents(argsFile.value(), id + "\n");

    auto executable = settings->jobPropertiesExecutable();
    if (!executable)
        return EINVAL;
    int error = 0;
    auto application = platform::BackgroundProcess::start(executable.value(), {id}, &error);
    if (!application)
        return error;
    // One started before, if it still runs, is left to the main loop to reap.
    mApplication = std::move(application);
    return 0;
}

bool JobPropertiesLauncher::ApplicationRunning() {
    return mApplication && mApplication->running();
}

pid_t JobPropertiesLauncher::ApplicationPid() const {
    return mApplication ? mApplication->pid() : 0;
}

bool JobPropertiesLauncher::WaitForApplicationExit(std::chrono::milliseconds timeout) {
    return !mApplication || mApplication->waitForExit(timeout);
}
