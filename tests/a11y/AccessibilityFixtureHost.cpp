// The fixture program of the AT-SPI tests: it opens the "Rows" window of an
// interface file through the toolkit, relates labels and names controls in code as
// a panel does, and runs the main loop. What reaches the toolkit's dispatcher is
// printed on standard output, one line each, so that a script driving the window
// from another process can check it:
//
//   ready                         the window is shown
//   hit SIGN:ID value N           a hit reached the window (after the value changed)
//   command CODE                  a command reached the window
//   modal ended by CODE           the "Confirm" dialog's modal loop ended
//
// Opening the pop-up's menu greys "Booklet" while "Staple" is checked.
// The command 'ask!' shows "Confirm" and runs its modal loop; its 'ok  ' and
// 'not!' end it. SIGTERM or SIGINT end the program normally (status 0).
//
// Use: a11y_fixture_host FILE.ui

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/String.h"
#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/InterfaceFile.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/ModalLoop.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"

#include <csignal>
#include <cstdio>
#include <string>

using namespace platform;

namespace {

void report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

StringRef text(const char* utf8) {
    return String::fromUtf8(utf8);
}

ControlRef find(const WindowRef& window, const char* signature, int id) {
    return window->findControl(makeControlId(signature, id));
}

// Set by SIGTERM or SIGINT. The signal can come before the program's loop runs
// (a case may be done while the window is still settling), when there is no loop
// to stop yet; the loop is then not started.
bool gStopRequested = false;

// Ends the program's loop, and first the dialog's loop when it runs.
bool stopOnSignal() {
    gStopRequested = true;
    if (WindowRef dialog = modalLoopWindow()) {
        quitModalLoop(*dialog);
    }
    RunLoop::stop();
    return true;
}

// Runs the confirmation dialog's modal loop until its OK or Cancel.
void confirm(const InterfaceFile& file) {
    WindowRef dialog;
    if (file.makeWindow("Confirm", dialog) != kToolkitOk) {
        report("error: no Confirm window");
        return;
    }
    std::string endedBy;
    dialog->installEventHandler(
        [&](EventHandlerCall&, Event& event, void*) {
            endedBy = fourCharCodeText(event.commandRecord()->commandId);
            dialog->hide();
            quitModalLoop(*dialog);
            return kEventHandled;
        },
        {{kEventClassCommand, kEventCommandProcess}});
    dialog->show();
    runModalLoop(*dialog);
    dialog->dispose();
    report("modal ended by " + endedBy);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: a11y_fixture_host FILE.ui\n");
        return 2;
    }
    std::string message;
    if (startToolkit(&message) != kToolkitOk) {
        std::fprintf(stderr, "a11y_fixture_host: %s\n", message.c_str());
        return 1;
    }
    InterfaceFileRef file;
    WindowRef rows;
    if (InterfaceFile::openPath(argv[1], file, &message) != kToolkitOk ||
        file->makeWindow("Rows", rows) != kToolkitOk) {
        std::fprintf(stderr, "a11y_fixture_host: %s\n", message.c_str());
        return 1;
    }

    // What a panel does in code: its labels name the controls beside them, the
    // icon is decorative, a greyed item tells why.
    setAccessibleLabel(*find(rows, "cbox", 2), *find(rows, "stxt", 2));
    setAccessibleLabel(*find(rows, "etxt", 3), *find(rows, "stxt", 3));
    setAccessibleName(*find(rows, "sbar", 4), text("Rows scroll bar"));
    setAccessibleName(*find(rows, "icon", 1), text("Duplex icon"));

    // As the panel's rows do, the pop-up greys what conflicts when its menu is
    // about to open: "Booklet" while "Staple" is checked.
    ControlRef duplex = find(rows, "popb", 1);
    ControlRef staple = find(rows, "cbox", 2);
    duplex->installEventHandler(
        [&](EventHandlerCall&, Event&, void*) {
            const bool stapled = staple->value() == 1;
            duplex->menu()->setItemEnabled(4, !stapled);
            duplex->menu()->setItemTooltip(4, stapled ? text("Not with stapling.") : nullptr);
            return kEventNotHandled;
        },
        {{kEventClassControl, kEventControlClick}});

    rows->installEventHandler(
        [&](EventHandlerCall&, Event& event, void*) {
            if (event.eventClass() == kEventClassCommand) {
                FourCharCode command = event.commandRecord()->commandId;
                report("command " + fourCharCodeText(command));
                if (command == fourCharCode("ask!")) {
                    confirm(*file);
                }
                return kEventHandled;
            }
            ControlRef control = event.control();
            report("hit " + controlIdText(control->id()) + " value " +
                   std::to_string(control->value()));
            return kEventNotHandled;
        },
        {{kEventClassControl, kEventControlHit}, {kEventClassCommand, kEventCommandProcess}});

    RunLoopSource term = RunLoopSource::signal(SIGTERM, stopOnSignal);
    RunLoopSource interrupt = RunLoopSource::signal(SIGINT, stopOnSignal);
    rows->show();
    runUntilIdle();
    report("ready");
    if (!gStopRequested) {
        RunLoop::run();
    }
    term.remove();
    interrupt.remove();
    for (const WindowRef& window : allWindows()) {
        window->dispose();
    }
    runUntilIdle();
    return 0;
}
