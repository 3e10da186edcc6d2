#pragma once

// The statuses the toolkit answers. 0 is success; the others are negative. An
// event handler answers kEventHandled or kEventNotHandled.

namespace platform {

constexpr int kToolkitOk = 0;

// Event handler answers: handled (the event stops) and not handled (it passes on
// to the next handler, and after the last to the toolkit's default handling).
constexpr int kEventHandled = 0;
constexpr int kEventNotHandled = -9874;

constexpr int kToolkitBadParameter = -50; // null, out of range or wrong kind
constexpr int kToolkitFileNotFound = -43; // an interface file that does not exist

constexpr int kToolkitNoDisplay = -7701;         // start-up found no display
constexpr int kToolkitNotStarted = -7702;        // startToolkit() has not succeeded
constexpr int kInterfaceFileMalformed = -7703;   // not a readable GtkBuilder file
constexpr int kInterfaceWindowUnknown = -7704;   // no window of that name in the file
constexpr int kWindowDisposed = -7705;           // the window or control was disposed
constexpr int kWindowNotSheet = -7706;           // a sheet call on a window that is not one
constexpr int kSheetParentIsSheet = -7707;       // a sheet cannot be shown on a sheet
constexpr int kControlNotFound = -7708;          // no control with that id in the window
constexpr int kControlPropertyNotFound = -7709;  // no property of that creator and tag
constexpr int kControlCannotEmbed = -7710;       // not an embedder, or a cycle
constexpr int kMenuItemNotFound = -7711;         // item number outside 1..count
constexpr int kMenuItemDisabled = -7712;         // a disabled item cannot be chosen
constexpr int kEventParameterNotFound = -7713;   // no parameter of that name and type
constexpr int kEventHandlerNotInstalled = -7714; // removed already, or its target is gone
constexpr int kModalLoopRunning = -7715;         // the window already runs a modal loop
constexpr int kModalLoopNotRunning = -7716;      // quit for a window without a loop
constexpr int kInputBlocked = -7717;             // a sheet, modal window or loop blocks it
constexpr int kInputRefused = -7718;             // hidden, disabled or not that kind of input
constexpr int kInputIgnored = -7719;             // a handler took the click; nothing followed
constexpr int kListItemNotFound = -7720;         // no item with that id in the list
constexpr int kNotTracking = -7721;              // no pending press to track
constexpr int kTextNotEncodable = -7722;         // text the application encoding cannot hold
constexpr int kImageUnreadable = -7723;          // not a readable PNG picture
constexpr int kSnapshotFailed = -7724;           // the picture could not be drawn or written

} // namespace platform
