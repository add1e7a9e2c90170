#pragma once

#include <gst/gst.h>
#include <initializer_list>

namespace kavo {

// Makes an element of `factory` and adds it to `bin`, which owns it from
// then on. Throws when the element is not installed.
GstElement* addElement(GstElement* bin, const char* factory);

// Links each element to the next; throws when two of them cannot be linked.
void linkElements(std::initializer_list<GstElement*> chain);

} // namespace kavo
