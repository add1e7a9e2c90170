#include "platform/linux/secret/CallDeadline.h"

#include <gio/gio.h>
#include <utility>

namespace kavo {

CallDeadline::CallDeadline(std::chrono::milliseconds limit)
    : limit_(limit)
    , context_(g_main_context_new())
    , cancellable_(g_cancellable_new())
    , timer_(g_timeout_source_new(static_cast<guint>(limit.count()))) {
    g_source_set_callback(timer_, &CallDeadline::expired, this, nullptr);
    g_source_attach(timer_, context_);
    // Proxies and calls made from here on report to this context.
    g_main_context_push_thread_default(context_);
}

CallDeadline::~CallDeadline() {
    // Calls cancelled at the deadline still report their end; letting them
    // do so frees what they hold. A call that ignores the cancelling (a
    // prompt) never reports here again, as nothing runs this context later.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    g_main_context_pop_thread_default(context_);
    g_source_destroy(timer_);
    g_source_unref(timer_);
    if (result_) g_object_unref(result_);
    g_object_unref(cancellable_);
    g_main_context_unref(context_);
}

void CallDeadline::ResultUnref::operator()(GAsyncResult* result) const {
    g_object_unref(result);
}

CallDeadline::Result CallDeadline::await(const std::function<void(Done done, void* data)>& start) {
    if (passed_) return nullptr;
    start(&CallDeadline::finished, this);
    while (!result_ && !passed_)
        g_main_context_iteration(context_, TRUE);
    return Result(std::exchange(result_, nullptr));
}

void CallDeadline::finished(GObject*, GAsyncResult* result, gpointer data) {
    static_cast<CallDeadline*>(data)->result_ = G_ASYNC_RESULT(g_object_ref(result));
}

gboolean CallDeadline::expired(gpointer data) {
    auto* self = static_cast<CallDeadline*>(data);
    self->passed_ = true;
    // On this thread, in this context: what libsecret does on cancelling
    // (dropping D-Bus calls, asking the service to dismiss a prompt) reports
    // back here too.
    g_cancellable_cancel(self->cancellable_);
    return G_SOURCE_REMOVE;
}

} // namespace kavo
