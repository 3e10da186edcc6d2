#pragma once

// pdehost's print dialog window: the host's own settings (printer, copies,
// orientation, layout, paper), the plug-in's pane of 525 x 200 under its title,
// and Cancel and Print. Print and Cancel send the commands 'ok  ' and 'not!' to
// the window, so a handler the plug-in installs on the window sees them first and
// passes them on to the dialog's own handler, which ends the dialog.
//
// Control ids, for scripts:
//   copi:1  copies (edit text)       ornt:1  orientation (pop-up, items 1-4)
//   layo:1  layout (pop-up)          papr:1  paper (pop-up, the PPD's page sizes)
//   hpan:1  the plug-in's pane       pdet:1  the pane's title
//   prnt:1  Print (default button)   canc:1  Cancel (cancel button)
// The window's name is "Print". For assistive technologies each field is labelled
// by the text before it and the pane by its title.

#include "HostOptions.h"
#include "HostPrinter.h"

#include "platform/foundation/RunLoop.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class DialogEnd { kNone, kPrint, kCancel };

class HostDialog {
public:
    static constexpr const char* kWindowName = "Print";
    static constexpr int kPaneWidth = 525;
    static constexpr int kPaneHeight = 200;

    // Builds the window, hidden, for printer and the options' settings.
    HostDialog(const HostPrinter& printer, const HostOptions& options);
    ~HostDialog();
    HostDialog(const HostDialog&) = delete;
    HostDialog& operator=(const HostDialog&) = delete;

    platform::Window& Window() const { return *mWindow; }
    platform::Control* Pane() const { return mPane.get(); }
    void SetPaneTitle(const std::string& title);
    void Show();

    // How the user ended the dialog, kNone while it runs.
    DialogEnd End() const { return mEnd; }
    // From now on SIGTERM and SIGINT end the dialog as Cancel does, so that the
    // plug-in is torn down (its shared segments removed, its helper application
    // told to go) rather than the process killed. While a modal dialog is open,
    // and at a second signal, the signal ends the process as usual.
    void CancelOnSignals();
    // Runs the main loop until the user prints or cancels (closing the window
    // cancels).
    DialogEnd RunUntilEnded();

    // The host's settings as the user left them.
    int32_t Copies() const;
    int32_t Orientation() const;
    std::pair<int32_t, int32_t> Layout() const;
    const PaperSize* Paper() const;

private:
    platform::ControlRef AddLabel(int top, const std::string& text);
    platform::ControlRef AddPopup(int top, const char* signature,
                                  const std::vector<std::string>& items, int value);

    const HostPrinter& mPrinter;
    int32_t mDefaultCopies;
    platform::WindowRef mWindow;
    platform::ControlRef mCopies;
    platform::ControlRef mOrientation;
    platform::ControlRef mLayout;
    platform::ControlRef mPaper;
    platform::ControlRef mTitle;
    platform::ControlRef mPane;
    std::vector<std::pair<int32_t, int32_t>> mLayouts;
    DialogEnd mEnd = DialogEnd::kNone;
    std::vector<platform::RunLoopSource> mSignalWatches;
};
