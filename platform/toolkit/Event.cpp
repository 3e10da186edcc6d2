/*
 * Stores an event's parameters by name as typed values and reads them back by exact type. The
 * getParameter() overloads share one lookup and write to their output only on success. The
 * shorthand getters build on that: they preset a default, ignore the status and return whatever is
 * left. Controls and targets are kept as weak references and locked on reading, so one that has
 * died reads as missing.
 */
#include "platform/toolkit/Event.h"

#include "platform/toolkit/Control.h"
#include "platform/toolkit/ToolkitStatus.h"

#include <chrono>

namespace platform {

namespace {

// The steady clock does not jump when the system time is set, so differences between event times
// stay meaningful; the value is no calendar time.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

template <class T>
const T* parameterOf(const std::map<FourCharCode, EventParameter>& parameters, FourCharCode name) {
    // Null means either no such name or a value of another type. The pointer refers into the map,
    // so it lasts only until that parameter is replaced or removed.
    auto it = parameters.find(name);
    return it == parameters.end() ? nullptr : std::get_if<T>(&it->second);
}

} // namespace

Event::Event(EventClass eventClass, EventKind kind)
    : mClass(eventClass), mKind(kind), mTime(nowSeconds()) {}

Event Event::command(const CommandRecord& record) {
    Event event(kEventClassCommand, kEventCommandProcess);
    event.setParameter(kEventParamDirectObject, record);
    return event;
}

void Event::setParameter(FourCharCode name, EventParameter value) {
    mParameters[name] = std::move(value);
}

int Event::getParameter(FourCharCode name, CommandRecord& out) const {
    const auto* record = parameterOf<CommandRecord>(mParameters, name);
    if (record == nullptr) {
        return kEventParameterNotFound;
    }
    out = *record;
    return kToolkitOk;
}

int Event::getParameter(FourCharCode name, std::shared_ptr<Control>& out) const {
    const auto* control = parameterOf<std::weak_ptr<Control>>(mParameters, name);
    // Locking before the test gives the caller a strong reference, so the control object cannot
    // vanish between the check and its use.
    std::shared_ptr<Control> locked = control ? control->lock() : nullptr;
    if (!locked) {
        return kEventParameterNotFound;
    }
    out = std::move(locked);
    return kToolkitOk;
}

int Event::getParameter(FourCharCode name, std::int32_t& out) const {
    const auto* number = parameterOf<std::int32_t>(mParameters, name);
    if (number == nullptr) {
        return kEventParameterNotFound;
    }
    out = *number;
    return kToolkitOk;
}

int Event::getParameter(FourCharCode name, std::shared_ptr<EventTarget>& out) const {
    // The stored type must match exactly: a parameter set as a weak Control is not found here,
    // although Control derives from EventTarget.
    const auto* target = parameterOf<std::weak_ptr<EventTarget>>(mParameters, name);
    std::shared_ptr<EventTarget> locked = target ? target->lock() : nullptr;
    if (!locked) {
        return kEventParameterNotFound;
    }
    out = std::move(locked);
    return kToolkitOk;
}

std::optional<CommandRecord> Event::commandRecord() const {
    CommandRecord record;
    if (getParameter(kEventParamDirectObject, record) != kToolkitOk) {
        return std::nullopt;
    }
    return record;
}

std::shared_ptr<Control> Event::control() const {
    std::shared_ptr<Control> control;
    getParameter(kEventParamDirectObject, control);
    return control;
}

ControlPart Event::controlPart() const {
    // Parts travel as 32-bit numbers because the variant has no 16-bit alternative; they are
    // narrowed again on return.
    std::int32_t part = kControlPartNone;
    getParameter(kEventParamControlPart, part);
    return static_cast<ControlPart>(part);
}

std::shared_ptr<EventTarget> Event::postTarget() const {
    std::shared_ptr<EventTarget> target;
    getParameter(kEventParamPostTarget, target);
    return target;
}

} // namespace platform
