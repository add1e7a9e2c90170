/*
 * Turns quit signals into main-thread calls through one pipe for the whole process: the handler
 * writes the signal number as one byte, and a notifier on the read end calls the callback for each
 * byte read. The destructor restores the default handlers before dropping the notifier and closing
 * the pipe, so no handler writes to a closed descriptor.
 */
#include "platform/linux/qt/QuitSignals.h"

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kavo {

namespace {

constexpr std::array<int, 3> quitSignals{SIGTERM, SIGINT, SIGHUP};

// The pipe's ends; the write end is all the handler touches.
int signalPipe[2] = {-1, -1};

void onQuitSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a wake-up; nothing is lost by dropping this.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(std::function<void(int)> onSignal)
    : context_(std::make_unique<QObject>()) {
    // A second instance finds the pipe already open and sets nothing up, so its isInstalled()
    // reports false.
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context_.get());
    QObject::connect(notifier, &QSocketNotifier::activated, context_.get(),
                     [onSignal = std::move(onSignal)] {
                         unsigned char byte = 0;
                         // The read end is non-blocking, so this loop stops at an empty pipe after
                         // taking every byte waiting in it.
                         while (::read(signalPipe[0], &byte, 1) == 1)
                             if (onSignal) onSignal(byte);
                     });
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = true;
    for (int signal : quitSignals)
        installed_ = ::sigaction(signal, &action, nullptr) == 0 && installed_;
}

QuitSignals::~QuitSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : quitSignals)
        ::sigaction(signal, &action, nullptr);
    context_.reset();
    for (int& fd : signalPipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

} // namespace kavo
