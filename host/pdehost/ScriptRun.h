#pragma once

// Runs a parsed script (HostScript.h) on the dialog: each action through the
// toolkit's input calls (the real GTK path) or the plug-in's scripted-host calls,
// stopping at the first action that fails or at print and cancel.

#include "HostDialog.h"
#include "HostScript.h"
#include "PlugInHost.h"

#include "platform/toolkit/Window.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ScriptRun {
public:
    // sync runs a committing (false) or re-initialising (true) sync and answers its
    // status.
    ScriptRun(HostDialog& dialog, PlugInHost& host, std::function<int32_t(bool)> sync)
        : mDialog(dialog), mHost(host), mSync(std::move(sync)) {}

    void Run(const std::vector<ScriptAction>& actions);

    // Whether an action failed (its status was not 0).
    bool Failed() const { return mFailed; }

    // [ { "line", "action", "status" } ] in the order run, the values `get` read
    // and what the controls `read` read showed.
    nlohmann::ordered_json Results() const { return mResults; }
    nlohmann::ordered_json Values() const { return mValues; }
    nlohmann::ordered_json Controls() const { return mControls; }

private:
    // Runs actions on window until one fails or the dialog ends: false then.
    bool RunOn(const std::vector<ScriptAction>& actions, platform::Window& window);
    int32_t RunOne(const ScriptAction& action, platform::Window& window);
    int32_t Read(const ScriptAction& action, platform::Window& window);

    HostDialog& mDialog;
    PlugInHost& mHost;
    std::function<int32_t(bool)> mSync;
    bool mFailed = false;
    nlohmann::ordered_json mResults = nlohmann::ordered_json::array();
    nlohmann::ordered_json mValues = nlohmann::ordered_json::object();
    nlohmann::ordered_json mControls = nlohmann::ordered_json::object();
};
