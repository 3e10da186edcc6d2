#pragma once

// Message ports: named endpoints through which processes of one user exchange
// short requests. A local port is made under a name and watched on the main
// loop (the GLib default main context, the one GTK runs); a remote port is a
// connection to the local port of a name, which another process (or the same
// one) looks up. A request carries a 32-bit message id and bytes, and may ask
// for a reply.
//
// Ports are Unix-domain sockets in a folder of the user's own, mode 0700:
// $XDG_RUNTIME_DIR/kzo-ports, or ${TMPDIR:-/tmp}/kzo-ports-<uid> when
// XDG_RUNTIME_DIR is unset or not an absolute path to a folder of this user. A
// port folder that is a link, belongs to another user or lets anyone else in is
// refused, so another user can neither claim a name nor reach a port. Both ends
// also check that the other end runs as the same user (SO_PEERCRED): a local
// port drops the connections of other users unanswered, and a lookup answers no
// port when the process listening under the name is another user's.
//
// Use:
//   auto port = LocalMessagePort::create("4711", [](int32_t id, const Data& data) {
//       return Data::create(std::string_view("done"));   // the reply, when one is asked for
//   });
//   ...
//   if (auto remote = RemoteMessagePort::lookup("4711"))
//       remote->sendRequest(0, *Data::create(text), 10s, 0s, nullptr);   // no reply

#include "platform/foundation/Data.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class MessagePortStatus {
    success,
    // The request could not be handed to the port within the send time-out.
    sendTimeout,
    // The request went out but no reply came within the receive time-out.
    receiveTimeout,
    // The port's process is gone or closed the connection, or the data is
    // larger than a request can carry.
    invalid,
};

// The folder of this user's ports (see above), made when missing. nullopt, with
// the errno in *error, when it cannot be made or is refused (EPERM for a link, a
// folder of another user or one others may enter).
std::optional<std::string> messagePortFolder(int* error = nullptr);

class LocalMessagePort {
public:
    // Called on the main loop for each request with its message id and data;
    // answers the reply, which goes back only when the sender asked for one (null
    // is an empty reply). The handler must not destroy its port.
    using Handler = std::function<DataRef(std::int32_t messageId, const Data& data)>;

    // The longest name; names are made of letters, digits, '.', '_' and '-' and
    // do not start with '.'.
    static constexpr std::size_t kNameLimit = 64;

    // Makes the port name and watches it on the main loop. A name left behind by
    // a process that ended is taken over. Null, with the errno in *error, for a
    // name that is not valid (EINVAL), a name a live port holds (EADDRINUSE), or a
    // port folder that cannot be used.
    static std::unique_ptr<LocalMessagePort> create(std::string_view name, Handler handler,
                                                    int* error = nullptr);

    // Stops watching, drops every connection and gives the name up.
    ~LocalMessagePort();

    LocalMessagePort(const LocalMessagePort&) = delete;
    LocalMessagePort& operator=(const LocalMessagePort&) = delete;

    const std::string& name() const;

    struct State;

private:
    explicit LocalMessagePort(std::unique_ptr<State> state);
    std::unique_ptr<State> mState;
};

class RemoteMessagePort {
public:
    // A connection to the local port of the name; null when no live port of this
    // user has that name (or the name is not valid).
    static std::unique_ptr<RemoteMessagePort> lookup(std::string_view name);

    ~RemoteMessagePort();

    RemoteMessagePort(const RemoteMessagePort&) = delete;
    RemoteMessagePort& operator=(const RemoteMessagePort&) = delete;

    // The most bytes a request or a reply carries.
    static constexpr std::size_t kDataLimit = 1 << 20;

    // Sends a request. The bytes go to the connection's socket buffer, so a send
    // returns at once however slow the other side is; it waits (up to
    // sendTimeout) only when the other side has left a whole buffer unread, and a
    // port that is gone fails at once. With reply given, it then waits up to
    // receiveTimeout for the reply, watching this connection only: nothing else
    // of the main loop runs meanwhile (no timers, no other ports, no events). A
    // late reply is dropped by the next request. After a send time-out or a
    // failure the connection is closed and every later request answers invalid.
    MessagePortStatus sendRequest(std::int32_t messageId, const Data& data,
                                  std::chrono::milliseconds sendTimeout,
                                  std::chrono::milliseconds receiveTimeout, DataRef* reply);

private:
    explicit RemoteMessagePort(int socket);
    void Disconnect();

    int mSocket;
    std::uint32_t mSequence = 0;
    // Bytes of replies received but not yet taken, kept across requests so that
    // the rest of a late reply is read and dropped in step.
    std::string mInput;
};

} // namespace platform
