/*
 * Builds the print dialog from the printer and the options, runs it, and reads the settings back
 * from its controls. Buttons, signals and a closed window all meet in mEnd: the command handler or
 * a signal callback sets it, and RunUntilEnded waits for it or for the window's disposal. The
 * pop-ups hold item positions counted from 1, which the getters for layout and paper turn back
 * into entries of the lists that filled them. The printer is kept by reference, so it must outlive
 * the dialog.
 */
#include "HostDialog.h"

#include "platform/foundation/RunLoop.h"
#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/Event.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/FourCharCode.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/ModalLoop.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>

namespace {

constexpr int kContentWidth = 565;
// The panel grows the pane below its rows by the printer address strip.
constexpr int kStripHeight = 80;
// This makes 570: the pane covers 232 to 432, the strip reaches 512, the lower separator lies at
// 514 and the buttons start at 530.
constexpr int kContentHeight = 490 + kStripHeight;
constexpr int kLabelLeft = 20;
constexpr int kLabelWidth = 100;
constexpr int kFieldLeft = 125;
constexpr int kRowHeight = 34;
// GTK draws a pop-up or an edit text 34 points high, whatever its bounds say.
constexpr int kRowStep = 38;
// Five rows start at 12 and lie 38 apart, so the last starts at 164 and ends at 198. The title, at
// 204 to 224, and the separator at 228 fit between it and the pane.
constexpr int kPaneTop = 232;

// The "?" stands in when the conversion gives nothing, because callers dereference the result at
// once.
platform::StringRef text(const std::string& utf8) {
    platform::StringRef made = platform::String::fromUtf8(utf8);
    return made ? made : platform::String::fromUtf8("?");
}

const std::vector<std::string> kOrientations = {"Portrait", "Landscape", "Reverse portrait",
                                                "Reverse landscape"};

} // namespace

HostDialog::HostDialog(const HostPrinter& printer, const HostOptions& options)
    : mPrinter(printer), mDefaultCopies(options.copies) {
    platform::Window::create(platform::WindowClass::Document,
                             platform::makeRect(120, 100, kContentWidth, kContentHeight), mWindow);
    mWindow->setName(kWindowName);
    mWindow->setTitle(*text("Print"));

    int top = 12;
    const platform::ControlRef printerLabel = AddLabel(top, "Printer:");
    const platform::ControlRef printerName = platform::Control::createStaticText(
        *mWindow, platform::makeRect(kFieldLeft, top + 8, 420, 20),
        *text(printer.name + " (" + printer.makeAndModel + ")"));
    // Read by its text, with the label related to it.
    platform::setAccessibleLabel(*printerName, *printerLabel);
    platform::setAccessibleName(*printerName, printerName->text());

    top += kRowStep;
    const platform::ControlRef copiesLabel = AddLabel(top, "Copies:");
    mCopies = platform::Control::createEditText(*mWindow,
                                                platform::makeRect(kFieldLeft, top, 90, kRowHeight),
                                                *text(std::to_string(options.copies)));
    mCopies->setId(platform::makeControlId("copi", 1));
    platform::setAccessibleLabel(*mCopies, *copiesLabel);

    top += kRowStep;
    const platform::ControlRef orientationLabel = AddLabel(top, "Orientation:");
    mOrientation = AddPopup(top, "ornt", kOrientations, options.orientation);
    platform::setAccessibleLabel(*mOrientation, *orientationLabel);

    top += kRowStep;
    const platform::ControlRef layoutLabel = AddLabel(top, "Layout:");
    mLayouts = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 3}};
    // A layout given in the options but absent from the usual six is added, so that the pop-up can
    // show it and Layout() can return it: 4 x 4 becomes item 7.
    if (std::find(mLayouts.begin(), mLayouts.end(), options.layout) == mLayouts.end())
        mLayouts.push_back(options.layout);
    std::vector<std::string> layoutItems;
    int layoutValue = 1;
    for (std::size_t i = 0; i < mLayouts.size(); ++i) {
        const auto [rows, columns] = mLayouts[i];
        layoutItems.push_back(std::to_string(rows * columns) + " per sheet (" +
                              std::to_string(rows) + " x " + std::to_string(columns) + ")");
        // Menu positions count from 1: the layout {2, 1} at index 2 is item 3, "2 per sheet (2 x
        // 1)".
        if (mLayouts[i] == options.layout)
            layoutValue = static_cast<int>(i) + 1;
    }
    mLayout = AddPopup(top, "layo", layoutItems, layoutValue);
    platform::setAccessibleLabel(*mLayout, *layoutLabel);

    top += kRowStep;
    const platform::ControlRef paperLabel = AddLabel(top, "Paper:");
    std::vector<std::string> paperItems;
    int paperValue = 1;
    // The paper asked for wins over the printer's default. If no paper has the wanted name, the
    // first item stays selected.
    const std::string wanted = options.paper.value_or(printer.defaultPaper);
    for (std::size_t i = 0; i < printer.papers.size(); ++i) {
        paperItems.push_back(printer.papers[i].translation);
        if (printer.papers[i].name == wanted)
            paperValue = static_cast<int>(i) + 1;
    }
    // The placeholder gives the pop-up its one item. It stands for no entry in papers, so Paper()
    // answers null for it.
    if (paperItems.empty())
        paperItems.push_back("(the printer's default)");
    mPaper = AddPopup(top, "papr", paperItems, paperValue);
    platform::setAccessibleLabel(*mPaper, *paperLabel);

    platform::FontRecord bold;
    bold.flags = platform::kFontFlagStyle;
    bold.style = 1;
    mTitle = platform::Control::createStaticText(
        *mWindow, platform::makeRect(kLabelLeft, kPaneTop - 28, kPaneWidth, 20), *text(""), &bold);
    mTitle->setId(platform::makeControlId("pdet", 1));
    platform::Control::createSeparator(*mWindow,
                                       platform::makeRect(kLabelLeft, kPaneTop - 4, kPaneWidth, 2));
    mPane = platform::Control::createUserPane(
        *mWindow, platform::makeRect(kLabelLeft, kPaneTop, kPaneWidth, kPaneHeight));
    mPane->setId(platform::makeControlId("hpan", 1));
    // The plug-in's pane is read by its title.
    platform::setAccessibleLabel(*mPane, *mTitle);
    platform::Control::createSeparator(
        *mWindow,
        platform::makeRect(kLabelLeft, kPaneTop + kPaneHeight + kStripHeight + 2, kPaneWidth, 2));

    const int buttonTop = kContentHeight - 40;
    platform::ControlRef cancel = platform::Control::createPushButton(
        *mWindow, platform::makeRect(kContentWidth - 220, buttonTop, 95, 28), *text("Cancel"));
    cancel->setId(platform::makeControlId("canc", 1));
    cancel->setCommand(platform::fourCharCode("not!"));
    mWindow->setCancelButton(cancel);
    platform::ControlRef print = platform::Control::createPushButton(
        *mWindow, platform::makeRect(kContentWidth - 115, buttonTop, 95, 28), *text("Print"));
    print->setId(platform::makeControlId("prnt", 1));
    print->setCommand(platform::fourCharCode("ok"));
    mWindow->setDefaultButton(print);

    // The handler captures this, so the window must be disposed of before the dialog's members go,
    // which the destructor does. Events without a command record and commands other than the two
    // buttons' are left to other handlers.
    mWindow->installEventHandler(
        [this](platform::EventHandlerCall&, platform::Event& event, void*) {
            const auto command = event.commandRecord();
            if (!command)
                return platform::kEventNotHandled;
            if (command->commandId == platform::fourCharCode("ok"))
                mEnd = DialogEnd::kPrint;
            else if (command->commandId == platform::fourCharCode("not!"))
                mEnd = DialogEnd::kCancel;
            else
                return platform::kEventNotHandled;
            // RunUntilEnded tests mEnd in the loop's condition, so the loop is woken to look at it
            // again.
            platform::RunLoop::wakeUp();
            return platform::kEventHandled;
        },
        {{platform::kEventClassCommand, platform::kEventCommandProcess}});
}

// The signal watches go first because their callbacks use this object. The loop then runs until
// idle while the members still exist, so that work left by the disposal finds them alive.
HostDialog::~HostDialog() {
    for (platform::RunLoopSource& watch : mSignalWatches)
        watch.remove();
    if (mWindow)
        mWindow->dispose();
    platform::runUntilIdle();
}

// The offset of 8 brings a text 20 points high near the middle of its 34 point row.
platform::ControlRef HostDialog::AddLabel(int top, const std::string& label) {
    return platform::Control::createStaticText(
        *mWindow, platform::makeRect(kLabelLeft, top + 8, kLabelWidth, 20), *text(label));
}

platform::ControlRef HostDialog::AddPopup(int top, const char* signature,
                                          const std::vector<std::string>& items, int value) {
    platform::ControlRef popup;
    platform::Control::create(*mWindow, platform::ControlKind::PopupButton,
                              platform::makeRect(kFieldLeft, top, 220, kRowHeight), popup);
    popup->setId(platform::makeControlId(signature, 1));
    for (const std::string& item : items)
        popup->menu()->appendItem(*text(item));
    // The range is set before the value, which is a position in the menu: six items give 1 to 6.
    popup->setMinimum(1);
    popup->setMaximum(static_cast<int32_t>(items.size()));
    popup->setValue(value);
    return popup;
}

void HostDialog::SetPaneTitle(const std::string& title) {
    mTitle->setText(*text(title));
}

void HostDialog::Show() {
    mWindow->show();
    platform::runUntilIdle();
}

void HostDialog::CancelOnSignals() {
    for (const int signum : {SIGTERM, SIGINT})
        mSignalWatches.push_back(platform::RunLoopSource::signal(signum, [this, signum] {
            // A modal dialog open or a second signal: the signal does what it would
            // do without the dialog, end the process.
            if (mEnd != DialogEnd::kNone || platform::modalLoopDepth() > 0) {
                // The default action must be back in place before the raise, or the signal would
                // not end the process.
                std::signal(signum, SIG_DFL);
                std::raise(signum);
            }
            mEnd = DialogEnd::kCancel;
            return true;
        }));
}

DialogEnd HostDialog::RunUntilEnded() {
    // The hour is no limit on the dialog: when it runs out with nothing decided, the loop simply
    // waits again.
    while (mEnd == DialogEnd::kNone && !mWindow->isDisposed())
        platform::RunLoop::runUntil(
            [this] { return mEnd != DialogEnd::kNone || mWindow->isDisposed(); },
            std::chrono::hours(1));
    // The window was disposed of without a command or signal, which counts as a cancel.
    if (mEnd == DialogEnd::kNone)
        mEnd = DialogEnd::kCancel;
    return mEnd;
}

// Text that is not wholly a number from 1 to 9999 gives the copies the dialog was opened with.
// "12a" stops at the "a", "0" is below the range, and a number too large for long is clamped by
// strtol and so fails the upper bound.
int32_t HostDialog::Copies() const {
    const platform::StringRef shown = mCopies->text();
    const std::string typed = shown ? shown->utf8() : std::string();
    char* end = nullptr;
    const long copies = std::strtol(typed.c_str(), &end, 10);
    if (typed.empty() || *end != '\0' || copies < 1 || copies > 9999)
        return mDefaultCopies;
    return static_cast<int32_t>(copies);
}

int32_t HostDialog::Orientation() const {
    return mOrientation->value();
}

// Turns the item position back into an index, so item 4 gives mLayouts[3], {2, 2}. A value outside
// the list gives one page per sheet.
std::pair<int32_t, int32_t> HostDialog::Layout() const {
    const int index = mLayout->value() - 1;
    return index >= 0 && index < static_cast<int>(mLayouts.size()) ? mLayouts[index]
                                                                   : std::make_pair(1, 1);
}

// The pointer leads into the printer's own list, so it is valid only as long as that list is
// neither changed nor destroyed. Null means that no listed paper is selected.
const PaperSize* HostDialog::Paper() const {
    const int index = mPaper->value() - 1;
    if (index < 0 || index >= static_cast<int>(mPrinter.papers.size()))
        return nullptr;
    return &mPrinter.papers[index];
}
