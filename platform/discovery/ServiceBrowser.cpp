/*
 * Browses one service type through the shared Avahi connection and turns its events into handler
 * calls on the default main context. Avahi's callback updates the instance list at once but only
 * queues the handler call, so services() can be ahead of what the handlers have been told. Impl is
 * held by shared_ptr, which lets a handler destroy the ServiceBrowser while its own call is still
 * running. Stopping frees the Avahi browser and makes calls still queued do nothing.
 */
#include "platform/discovery/ServiceBrowser.h"

#include "platform/discovery/AvahiConnection.h"
#include "platform/discovery/MainContextCalls.h"
#include "platform/discovery/ServiceInstances.h"

#include <avahi-client/lookup.h>

#include <string>

namespace platform {

namespace {

// Avahi takes names without the root's final dot.
std::string withoutFinalDot(std::string_view name) {
    // Only one dot is removed: "_printer._tcp." becomes "_printer._tcp", and "." becomes empty.
    if (name.ends_with('.')) {
        name.remove_suffix(1);
    }
    return std::string(name);
}

} // namespace

class ServiceBrowser::Impl : public std::enable_shared_from_this<Impl> {
public:
    // The null context gives mCalls the default main context, the same one the shared connection
    // dispatches on.
    Impl(std::shared_ptr<AvahiConnection> connection, Handlers handlers)
        : mConnection(std::move(connection)), mHandlers(std::move(handlers)), mCalls(nullptr) {}

    // Also covers an Impl whose begin failed; stop skips whatever was not created.
    ~Impl() { stop(); }

    // Separate from the constructor because weak_from_this works only once a shared_ptr owns the
    // object.
    DiscoveryStatus begin(const std::string& type, const std::string& domain) {
        mBrowser = avahi_service_browser_new(
            mConnection->client(), AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, type.c_str(),
            domain.empty() ? nullptr : domain.c_str(), AvahiLookupFlags(0), &Impl::onEvent, this);
        if (mBrowser == nullptr) {
            return mConnection->lastError();
        }
        // The connection can outlive this browser, so its listener holds a weak reference and does
        // nothing once the Impl is gone.
        std::weak_ptr<Impl> weak = weak_from_this();
        mListener = mConnection->addFailureListener([weak](DiscoveryStatus status) {
            if (auto impl = weak.lock()) {
                impl->fail(status);
            }
        });
        return DiscoveryStatus::Ok;
    }

    // Frees the Avahi browser; no handler is called afterwards.
    void stop() {
        // Calls already queued check this flag before they run. stop may be called twice, first by
        // ~ServiceBrowser and then by ~Impl, and the second call finds nothing left to free.
        mStopped = true;
        if (mBrowser != nullptr) {
            avahi_service_browser_free(mBrowser);
            mBrowser = nullptr;
        }
        if (mListener != 0) {
            mConnection->removeFailureListener(mListener);
            mListener = 0;
        }
    }

    const ServiceInstances& instances() const { return mInstances; }

private:
    static void onEvent(AvahiServiceBrowser*, AvahiIfIndex interfaceIndex, AvahiProtocol,
                        AvahiBrowserEvent event, const char* name, const char* type,
                        const char* domain, AvahiLookupResultFlags, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        switch (event) {
        case AVAHI_BROWSER_NEW:
        case AVAHI_BROWSER_REMOVE: {
            // Checked before ServiceIdentity is built, since a std::string must not be made from a
            // null pointer.
            if (name == nullptr || type == nullptr || domain == nullptr) {
                return;
            }
            ServiceIdentity service{name, type, domain};
            // A handler call is queued only when the list answers true for the change, which keeps
            // further interfaces of the same service from being announced again.
            if (event == AVAHI_BROWSER_NEW && self->mInstances.add(service, interfaceIndex)) {
                self->deliver(&Handlers::added, std::move(service));
            } else if (event == AVAHI_BROWSER_REMOVE &&
                       self->mInstances.remove(service, interfaceIndex)) {
                self->deliver(&Handlers::removed, std::move(service));
            }
            return;
        }
        case AVAHI_BROWSER_ALL_FOR_NOW:
            self->post([](Impl& impl) {
                if (impl.mHandlers.settled) {
                    impl.mHandlers.settled();
                }
            });
            return;
        case AVAHI_BROWSER_FAILURE:
            self->fail(self->mConnection->lastError());
            return;
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
            return;
        }
    }

    // Queues call for the loop. While it runs, it holds this object: a handler
    // that destroys the browser stops it, and it goes when the call returns.
    template <class Call> void post(Call call) {
        // The queue belongs to this object, so a strong reference inside a queued call would keep
        // the object alive through itself. The lock holds it only for the duration of the call.
        mCalls.post([weak = weak_from_this(), call = std::move(call)] {
            if (auto impl = weak.lock(); impl && !impl->mStopped) {
                call(*impl);
            }
        });
    }

    // The handler is named by a member pointer, so added and removed share this path. The identity
    // travels by value, because Avahi's strings do not outlast the callback.
    void deliver(std::function<void(const ServiceIdentity&)> Handlers::*handler,
                 ServiceIdentity service) {
        post([handler, service = std::move(service)](Impl& impl) {
            if (impl.mHandlers.*handler) {
                (impl.mHandlers.*handler)(service);
            }
        });
    }

    void fail(DiscoveryStatus status) {
        // One lost daemon can be reported both by the connection's listener and by the browser's
        // own failure event; only the first report counts.
        if (mFailed) {
            return;
        }
        mFailed = true;
        // The list is empty from here on, before the failed handler runs. Calls queued earlier are
        // still delivered first, in order. The Avahi browser is not freed here, because this can
        // run inside Avahi's dispatch; stop does that.
        mInstances.clear();
        post([status](Impl& impl) {
            if (impl.mHandlers.failed) {
                impl.mHandlers.failed(status);
            }
        });
    }

    // Keeps the client alive while mBrowser exists. Freeing the client would free its browsers too
    // and leave mBrowser dangling.
    std::shared_ptr<AvahiConnection> mConnection;
    Handlers mHandlers;
    ServiceInstances mInstances;
    AvahiServiceBrowser* mBrowser = nullptr;
    int mListener = 0;
    bool mStopped = false;
    bool mFailed = false;
    // Declared last and so destroyed first: undelivered calls are dropped while the other members
    // still exist.
    MainContextCalls mCalls;
};

std::unique_ptr<ServiceBrowser> ServiceBrowser::start(std::string_view type,
                                                      std::string_view domain, Handlers handlers,
                                                      DiscoveryStatus& status) {
    const std::string serviceType = withoutFinalDot(type);
    // Tested after the dot is removed, so "." is refused as well, without opening a connection. An
    // empty domain is allowed and means the default one.
    if (serviceType.empty()) {
        status = DiscoveryStatus::BadParameter;
        return nullptr;
    }
    auto connection = AvahiConnection::shared(status);
    // shared has already set status to the reason.
    if (!connection) {
        return nullptr;
    }
    auto impl = std::make_shared<Impl>(std::move(connection), std::move(handlers));
    status = impl->begin(serviceType, withoutFinalDot(domain));
    // Returning here releases the only lasting reference to impl, and its destructor cleans up.
    if (status != DiscoveryStatus::Ok) {
        return nullptr;
    }
    return std::unique_ptr<ServiceBrowser>(new ServiceBrowser(std::move(impl)));
}

ServiceBrowser::ServiceBrowser(std::shared_ptr<Impl> impl) : mImpl(std::move(impl)) {}

ServiceBrowser::~ServiceBrowser() {
    // Stops explicitly instead of leaving it to ~Impl: a handler call in progress may still hold
    // the Impl, and no further handler may run after this.
    mImpl->stop();
}

std::vector<ServiceIdentity> ServiceBrowser::services() const {
    return mImpl->instances().services();
}

std::vector<int> ServiceBrowser::interfacesOf(const ServiceIdentity& service) const {
    return mImpl->instances().interfacesOf(service);
}

} // namespace platform
