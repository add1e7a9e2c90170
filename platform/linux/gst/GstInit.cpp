#include "platform/linux/gst/GstInit.h"

#include <gst/gst.h>
#include <mutex>
#include <stdexcept>
#include <string>

namespace kavo {

// When gst_init_check fails the lambda throws, which leaves the once_flag unset, so the next call
// tries again; a success runs only once per process.
void initGstreamer() {
    static std::once_flag once;
    std::call_once(once, [] {
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            std::string text = error ? error->message : "unknown error";
            if (error) g_error_free(error);
            throw std::runtime_error("GStreamer could not start: " + text);
        }
    });
}

} // namespace kavo
