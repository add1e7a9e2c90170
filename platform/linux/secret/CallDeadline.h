#pragma once

#include <chrono>
#include <functional>
#include <memory>

struct _GAsyncResult;
struct _GCancellable;
struct _GMainContext;
struct _GObject;
struct _GSource;

namespace kavo {

// One blocking operation made of asynchronous GIO calls, all of which end by
// one deadline. While it lives, the calling thread runs a main context of its
// own (so a caller on the UI thread sees none of its own events re-entered);
// every call the operation starts waits in that context, and when the time
// is up the shared cancellable is cancelled and the waiting stops there.
//
// libsecret's _sync functions cannot be used for this: they wait in a private
// loop of their own until libsecret is done, and a prompt (the service asking
// the user for a new keyring's password) is done only when the service says
// so — gnome-keyring does not implement the Dismiss that cancelling sends.
class CallDeadline {
public:
    using Done = void (*)(_GObject* source, _GAsyncResult* result, void* data);
    struct ResultUnref {
        void operator()(_GAsyncResult* result) const;
    };
    using Result = std::unique_ptr<_GAsyncResult, ResultUnref>;

    explicit CallDeadline(std::chrono::milliseconds limit);
    ~CallDeadline();
    CallDeadline(const CallDeadline&) = delete;
    CallDeadline& operator=(const CallDeadline&) = delete;

    // For every call the operation starts.
    _GCancellable* cancellable() const { return cancellable_; }
    std::chrono::milliseconds limit() const { return limit_; }

    // Starts one call through `start`, which must have it report to `done`
    // with `data`, and waits for it. The call's result for its _finish
    // function, or null when the deadline came first; once it has, nothing
    // more is started.
    Result await(const std::function<void(Done done, void* data)>& start);

private:
    static void finished(_GObject* source, _GAsyncResult* result, void* data);
    static int expired(void* data);

    const std::chrono::milliseconds limit_;
    _GMainContext* const context_;
    _GCancellable* const cancellable_;
    _GSource* const timer_;
    _GAsyncResult* result_ = nullptr;
    bool passed_ = false;
};

} // namespace kavo
