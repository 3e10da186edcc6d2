#pragma once

// Internal to platform/discovery: one client connection to the Avahi daemon
// whose events are dispatched by a GLib main context. Not for use outside this
// folder (the public headers carry no Avahi or GLib type).

#include "platform/discovery/DiscoveryStatus.h"

#include <avahi-client/client.h>
#include <avahi-glib/glib-watch.h>
#include <glib.h>

#include <functional>
#include <map>
#include <memory>

namespace platform {

// The discovery status for an Avahi error code.
DiscoveryStatus statusFromAvahiError(int error);

class AvahiConnection {
public:
    using FailureListener = std::function<void(DiscoveryStatus)>;

    // Connects to the daemon; events are dispatched when context is iterated.
    // Null, with status telling why, when there is no daemon to talk to. Does
    // not wait for the daemon to finish starting: browsing works meanwhile.
    static std::shared_ptr<AvahiConnection> open(GMainContext* context, DiscoveryStatus& status);

    // The connection over the default main context that browsers and
    // asynchronous resolvers share; one that has failed is replaced.
    static std::shared_ptr<AvahiConnection> shared(DiscoveryStatus& status);

    ~AvahiConnection();
    AvahiConnection(const AvahiConnection&) = delete;
    AvahiConnection& operator=(const AvahiConnection&) = delete;

    AvahiClient* client() const { return mClient; }
    bool failed() const { return mFailed; }
    // The status of the client's last error.
    DiscoveryStatus lastError() const;

    // Listeners hear once that the connection failed (the daemon went away).
    // They are called from inside the connection's dispatch: they must only
    // note or post what happened, never free Avahi objects.
    int addFailureListener(FailureListener listener);
    void removeFailureListener(int id);

private:
    AvahiConnection() = default;
    static void onClientState(AvahiClient* client, AvahiClientState state, void* userdata);

    AvahiGLibPoll* mPoll = nullptr;
    AvahiClient* mClient = nullptr;
    bool mFailed = false;
    std::map<int, FailureListener> mListeners;
    int mNextListener = 1;
};

} // namespace platform
