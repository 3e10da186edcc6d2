#pragma once

// Events: a class and a kind (both fixed numbers), the time it was made and typed
// parameters by name. The toolkit sends these:
//
//   (kEventClassCommand, kEventCommandProcess)   a command; direct object: a CommandRecord
//   (kEventClassControl, kEventControlClick)     a click on a control; direct object: the control
//   (kEventClassControl, kEventControlHit)       after a click: the part that was hit
//                                                (kEventParamControlPart) and the control
//   (kEventClassControl, kEventControlDraw)      the control is being drawn; DrawingPort::current()
//   (kEventClassControl, kEventControlValueFieldChanged)  its value changed, by a click or by code
//
// EventTarget.h says who receives an event and in which order; EventQueue.h how to
// send and post one.

#include "platform/toolkit/ControlKind.h"
#include "platform/toolkit/FourCharCode.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace platform {

class Control;
class EventTarget;
class Menu;

using EventClass = FourCharCode;
using EventKind = std::uint32_t;

constexpr EventClass kEventClassCommand = fourCharCode("cmds");
constexpr EventClass kEventClassControl = fourCharCode("cntl");

constexpr EventKind kEventCommandProcess = 1;
constexpr EventKind kEventControlHit = 1;
constexpr EventKind kEventControlDraw = 4;
constexpr EventKind kEventControlClick = 13;
constexpr EventKind kEventControlValueFieldChanged = 151;

// Parameter names.
constexpr FourCharCode kEventParamDirectObject = fourCharCode("----");
constexpr FourCharCode kEventParamControlPart = fourCharCode("cprt");
constexpr FourCharCode kEventParamPostTarget = fourCharCode("ptrg");

struct EventType {
    EventClass eventClass = 0;
    EventKind kind = 0;
    friend bool operator==(const EventType&, const EventType&) = default;
};

// A command: what a control or a menu item asks its window to do. The menu is a
// pointer (the toolkit's own record, so it holds a 64-bit pointer); no menu is null.
struct CommandRecord {
    std::uint32_t attributes = 0;
    FourCharCode commandId = 0;
    Menu* menu = nullptr;
    std::uint16_t menuItemIndex = 0;
};

// A parameter's value: a command record, a control, a number (a control part, an
// item index, ...) or an event target. A control and a target are held weakly: a
// posted event does not keep them alive.
using EventParameter =
    std::variant<CommandRecord, std::weak_ptr<Control>, std::int32_t, std::weak_ptr<EventTarget>>;

class Event {
public:
    // An event of the class and kind, stamped with the current time.
    Event(EventClass eventClass, EventKind kind);

    // A command event ('cmds', 1) whose direct object is the record.
    static Event command(const CommandRecord& record);
    static Event command(FourCharCode commandId) { return command(CommandRecord{0, commandId}); }

    EventClass eventClass() const { return mClass; }
    EventKind kind() const { return mKind; }
    EventType type() const { return {mClass, mKind}; }
    // Seconds on the monotonic clock when the event was made.
    double time() const { return mTime; }

    // Sets (or replaces) the parameter of that name.
    void setParameter(FourCharCode name, EventParameter value);
    bool hasParameter(FourCharCode name) const { return mParameters.count(name) != 0; }
    void removeParameter(FourCharCode name) { mParameters.erase(name); }

    // The parameter of that name and type: 0, or kEventParameterNotFound when there
    // is none of that type (a control or target that is gone counts as none).
    int getParameter(FourCharCode name, CommandRecord& out) const;
    int getParameter(FourCharCode name, std::shared_ptr<Control>& out) const;
    int getParameter(FourCharCode name, std::int32_t& out) const;
    int getParameter(FourCharCode name, std::shared_ptr<EventTarget>& out) const;

    // Shorthands for the usual parameters.
    std::optional<CommandRecord> commandRecord() const; // direct object as a command
    std::shared_ptr<Control> control() const;           // direct object as a control, or null
    ControlPart controlPart() const;                    // kControlPartNone when absent
    std::shared_ptr<EventTarget> postTarget() const;    // null when absent or gone

private:
    EventClass mClass;
    EventKind mKind;
    double mTime;
    std::map<FourCharCode, EventParameter> mParameters;
};

} // namespace platform
