/*
 * Builds GStreamer pipelines by factory name, turning a missing element or a failed link into
 * std::runtime_error that names the elements involved.
 */
#include "platform/linux/gst/GstElements.h"

#include <stdexcept>
#include <string>

namespace kavo {

GstElement* addElement(GstElement* bin, const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    // A null result means no factory of that name could be made, so the bin is left untouched.
    if (!element)
        throw std::runtime_error(std::string("the GStreamer element ") + factory +
                                 " is not installed");
    gst_bin_add(GST_BIN(bin), element);
    return element;
}

void linkElements(std::initializer_list<GstElement*> chain) {
    GstElement* previous = nullptr;
    // The first element has no predecessor, so a chain of zero or one elements links nothing.
    for (GstElement* element : chain) {
        if (previous && !gst_element_link(previous, element))
            throw std::runtime_error(std::string("GStreamer cannot link ") +
                                     GST_ELEMENT_NAME(previous) + " to " +
                                     GST_ELEMENT_NAME(element));
        previous = element;
    }
}

} // namespace kavo
