#pragma once

#include <functional>
#include <memory>

class QObject;

namespace kavo {

// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in a terminal) turned
// into a call on the main thread, so they end the program through the same
// orderly shutdown as its own quit command. The handler only writes a byte
// to a pipe; the main loop reads it. One instance per process.
class QuitSignals {
public:
    explicit QuitSignals(std::function<void(int signal)> onSignal);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the pipe or a handler could not be set up; the signals
    // then keep their default effect.
    bool isInstalled() const { return installed_; }

private:
    std::unique_ptr<QObject> context_;
    bool installed_ = false;
};

} // namespace kavo
