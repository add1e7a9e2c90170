#pragma once

#include "tests/support/GzipZeros.h"

#include <httplib.h>
#include <memory>

namespace kavo::testsupport {

// Sends `gzip` as the body of `response` with Content-Encoding gzip and its
// length on the wire, written piece by piece as the client reads it.
inline void sendGzip(httplib::Response& response, std::shared_ptr<GzipZeros> gzip) {
    response.set_header("Content-Encoding", "gzip");
    response.set_content_provider(gzip->wireSize(), "application/octet-stream",
                                  [gzip](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      return gzip->writeTo(
                                          [&sink](const char* data, std::size_t length) {
                                              return sink.write(data, length);
                                          });
                                  });
}

} // namespace kavo::testsupport
