#pragma once

// The base of every dialog of the extension and of the panel: a window whose
// command handler turns the commands 'ok  ' and 'not!' into onOK() and onCancel(),
// which hide the window, record the result and end the modal loop that
// waitForUser() runs. 'ok  ' asks validateInput() first: 1 ends the dialog with
// 'ok  ', -1 ends it with 'not!', 0 keeps it open (the input is to be corrected).
//
// Use (a derived dialog):
//   mWindow = ...;                     // made from an interface file
//   installEventHandler(mWindow);
//   show();
//   waitForUser();                     // ResultCommand() is then 'ok  ' or 'not!'
//   mWindow->dispose();                // the derived class made it, it disposes it
//
// A window of a sheet class is shown as a sheet on the parent window (when there
// is one), any other window as a modal one. Main thread only.

#include "platform/toolkit/Control.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/FourCharCode.h"
#include "platform/toolkit/Window.h"

#include <cstdint>

// The commands that end a dialog, and the results it records.
constexpr platform::FourCharCode kDialogOK = platform::fourCharCode("ok  ");
constexpr platform::FourCharCode kDialogCancel = platform::fourCharCode("not!");

// What validateInput() answers.
constexpr int kInputCancels = -1;
constexpr int kInputNeedsCorrection = 0;
constexpr int kInputAccepted = 1;

// The strings table of the buttons' titles.
constexpr const char* kDialogsTable = "Dialogs";

class UI_DialogWait {
public:
    // No window yet, no result, no handler; parent (may be null) is the window a
    // sheet is shown on.
    explicit UI_DialogWait(platform::WindowRef parent = nullptr);
    // Removes the handler. The window is the derived class's to dispose.
    virtual ~UI_DialogWait();

    UI_DialogWait(const UI_DialogWait&) = delete;
    UI_DialogWait& operator=(const UI_DialogWait&) = delete;

    // Whether the input lets the dialog end by OK: kInputAccepted (the default),
    // kInputCancels or kInputNeedsCorrection.
    virtual int validateInput() { return kInputAccepted; }
    // Enables or disables the button {'ok  ', 0} or {'canc', 0}, when the window
    // has it.
    virtual void enableOK(bool on);
    virtual void enableCancel(bool on);
    // Hide the window, record 'not!' or 'ok  ' and end the modal loop.
    virtual void onCancel();
    virtual void onOK();
    // A sheet-class window as a sheet on the parent window, else brought to the
    // front and shown; hide() undoes either.
    virtual void show();
    virtual void hide();

    // Installs the command handler on window, once: later calls do nothing while
    // it is installed. Answers the toolkit's status.
    int installEventHandler(const platform::WindowRef& window);
    void removeEventHandler();

    // Runs the window's modal loop until onOK() or onCancel() ends it. Answers
    // the toolkit's status (kToolkitBadParameter without a window).
    int waitForUser();

    // The window's control with the id, or null.
    platform::ControlRef getControlByID(platform::FourCharCode signature, int32_t id) const;

    // Applies each argument that is not negative to the control's font record and
    // adds its flag to the record's flags (font 0x1, size 0x4, style 0x2); the
    // other settings stay. Answers 0, or -50 for a null control.
    static int setFontInfo(platform::Control* control, int font, int size, int style);

    // Titles {'ok  ', 0} "OK" and widens it to the right, titles {'canc', 0}
    // "Cancel" and widens it to the left (texts from the "Dialogs" table).
    void setStandardButtonTitles();

    // 'ok  ' or 'not!' once the dialog ended, 0 before.
    platform::FourCharCode ResultCommand() const { return mResultCommand; }
    const platform::WindowRef& Window() const { return mWindow; }

    // The handler on the window: 'not!' and 'ok  ' as above, answered as handled;
    // other commands and events pass on.
    static int CommandHandler(platform::EventHandlerCall& call, platform::Event& event,
                              void* userData);

protected:
    bool IsSheet() const;

    platform::WindowRef mWindow;
    platform::FourCharCode mResultCommand = 0;
    platform::WindowRef mParentWindow;
    platform::EventHandlerRef mHandler;
};
