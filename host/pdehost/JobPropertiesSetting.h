#pragma once

// pdehost --job-properties PROGRAM: the plug-in's settings with
// JobPropertiesExecutable set to PROGRAM, so that the panel's Job Properties
// button starts it (the stand-in of peers/jobprops, for instance). The settings
// in effect (the file KZOPDE_SETTINGS names, else the bundle's Settings.plist)
// are copied with that key and JobPropertiesArgsFile changed into a private
// folder (mkdtemp), and KZOPDE_SETTINGS names the copy while this object lives;
// the folder goes with it.

#include <memory>
#include <optional>
#include <string>

class JobPropertiesSetting {
public:
    // The copy for program and the bundle at bundlePath; null with a
    // one-line reason in error when it cannot be made.
    static std::unique_ptr<JobPropertiesSetting>
    Make(const std::string& program, const std::string& bundlePath, std::string& error);
    ~JobPropertiesSetting();
    JobPropertiesSetting(const JobPropertiesSetting&) = delete;
    JobPropertiesSetting& operator=(const JobPropertiesSetting&) = delete;

private:
    JobPropertiesSetting() = default;

    std::string mFolder;
    std::optional<std::string> mOldSettings;
};
