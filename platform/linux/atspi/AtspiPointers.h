#pragma once

// Owning handles for libatspi's GLib objects. Included by the AT-SPI
// adapters' sources only, so nobody else sees GLib or AT-SPI headers.
#include <atspi/atspi.h>
#include <memory>

namespace kavo {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GArrayUnref {
    void operator()(GArray* array) const { g_array_unref(array); }
};
struct GFree {
    void operator()(gpointer data) const { g_free(data); }
};

using AccessiblePtr = std::unique_ptr<AtspiAccessible, GObjectUnref>;
using StateSetPtr = std::unique_ptr<AtspiStateSet, GObjectUnref>;
using CollectionPtr = std::unique_ptr<AtspiCollection, GObjectUnref>;
using MatchRulePtr = std::unique_ptr<AtspiMatchRule, GObjectUnref>;
using TextPtr = std::unique_ptr<AtspiText, GObjectUnref>;
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;
using GArrayPtr = std::unique_ptr<GArray, GArrayUnref>;
using RangePtr = std::unique_ptr<AtspiRange, GFree>;
using GCharPtr = std::unique_ptr<gchar, GFree>;

} // namespace kavo
