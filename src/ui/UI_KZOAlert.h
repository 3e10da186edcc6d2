#pragma once

// The one alert of the extension: a message, optionally an informative text below
// it, and an OK and a Cancel button, from the interface file "AlertUI". With a
// parent window that is not itself a sheet it is a sheet on that window
// ("One Line Sheet", "Two Line Sheet"); otherwise an application-modal window
// ("One Line", "Two Line"). The "Two Line" forms are used when there is an
// informative text.
//
// Use:
//   platform::FourCharCode answer = UI_KZOAlert::TellUser(message, informative,
//       kAlertUsualOptions, parentWindow, nullptr, nullptr);
//   // kDialogOK, kDialogCancel, or kAlertNotShown when the alert could not be built

#include "platform/foundation/String.h"
#include "platform/toolkit/InterfaceFile.h"
#include "ui/UI_DialogWait.h"

#include <cstdint>

// Option bits of an alert.
constexpr uint32_t kAlertStandardTitlesCancelHidden = 0x1; // "OK" and "Cancel", Cancel hidden
constexpr uint32_t kAlertStandardTitles = 0x2;             // "OK" and "Cancel", both shown
constexpr uint32_t kAlertYesNoTitles = 0x4;                // without 0x1 or 0x2: "Yes" and "No"
constexpr uint32_t kAlertSmallMessage = 0x100;             // the message in the small system font
constexpr uint32_t kAlertSmallInformative = 0x200;         // the informative text likewise
// What every alert of the extension uses.
constexpr uint32_t kAlertUsualOptions = kAlertStandardTitles | kAlertSmallInformative;

// TellUser's answer for an alert that could not be built.
constexpr platform::FourCharCode kAlertNotShown = platform::fourCharCode("canc");

class UI_KZOAlert : public UI_DialogWait {
public:
    // Shows the alert, waits until it is answered and answers kDialogOK or
    // kDialogCancel; kAlertNotShown when it could not be built (no message, no
    // plug-in bundle, no "AlertUI" or no window of it). The titles, when given,
    // replace those the options give {'ok  ', 0} and {'canc', 0}. The alert is
    // gone when this answers.
    static platform::FourCharCode TellUser(platform::StringRef message,
                                           platform::StringRef informative, uint32_t options,
                                           platform::WindowRef parent,
                                           platform::StringRef okTitle = nullptr,
                                           platform::StringRef cancelTitle = nullptr);

    // Builds the alert's window, hidden, from the plug-in bundle's "AlertUI"
    // (PDEBundle); IsReady() tells whether that worked.
    UI_KZOAlert(platform::StringRef message, platform::StringRef informative, uint32_t options,
                platform::WindowRef parent, const platform::StringRef& okTitle,
                const platform::StringRef& cancelTitle);
    // Disposes of the window.
    ~UI_KZOAlert() override;

    bool IsReady() const { return mReady; }

private:
    bool Build(const platform::StringRef& okTitle, const platform::StringRef& cancelTitle);

    platform::InterfaceFileRef mNib;
    bool mReady = false;
    platform::StringRef mInformativeText;
    platform::StringRef mMessage;
    uint32_t mOptions;
};
