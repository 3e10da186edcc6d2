#include "platform/discovery/MainContextCalls.h"

namespace platform {

struct MainContextCalls::Source {
    GSource base;
    MainContextCalls* owner;
};

MainContextCalls::MainContextCalls(GMainContext* context)
    : mContext(context != nullptr ? context : g_main_context_default()) {
    // GLib keeps the table's address for the source's life: one for all.
    static GSourceFuncs funcs = {&MainContextCalls::prepare,
                                 &MainContextCalls::check,
                                 &MainContextCalls::dispatch,
                                 nullptr,
                                 nullptr,
                                 nullptr};
    GSource* source = g_source_new(&funcs, sizeof(Source));
    mSource = reinterpret_cast<Source*>(source);
    mSource->owner = this;
    g_source_set_can_recurse(source, TRUE);
    g_source_set_name(source, "platform discovery events");
    g_source_attach(source, mContext);
}

MainContextCalls::~MainContextCalls() {
    // While one of the calls runs, the loop holds its own reference: the source
    // stays readable until that dispatch returns, and finds no owner.
    mSource->owner = nullptr;
    g_source_destroy(&mSource->base);
    g_source_unref(&mSource->base);
}

void MainContextCalls::post(std::function<void()> call) {
    mCalls.push_back(std::move(call));
    g_main_context_wakeup(mContext);
}

gboolean MainContextCalls::prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return check(source);
}

gboolean MainContextCalls::check(GSource* source) {
    const MainContextCalls* owner = reinterpret_cast<Source*>(source)->owner;
    return owner != nullptr && !owner->mCalls.empty();
}

gboolean MainContextCalls::dispatch(GSource* source, GSourceFunc, gpointer) {
    MainContextCalls* owner = reinterpret_cast<Source*>(source)->owner;
    if (owner == nullptr || owner->mCalls.empty()) {
        return G_SOURCE_CONTINUE;
    }
    std::function<void()> call = std::move(owner->mCalls.front());
    owner->mCalls.pop_front();
    // The call may destroy the owner; nothing of it is touched afterwards.
    call();
    return G_SOURCE_CONTINUE;
}

} // namespace platform
