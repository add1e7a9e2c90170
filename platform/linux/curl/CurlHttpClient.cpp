#include "platform/linux/curl/CurlHttpClient.h"

#include "platform/HttpError.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavo {

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw HttpError(HttpError::Kind::other, "libcurl could not be initialised");
    });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

long milliseconds(double seconds) {
    return static_cast<long>(std::ceil(std::max(seconds, 0.001) * 1000.0));
}

HttpError::Kind kindOf(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Kind::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return HttpError::Kind::cannotConnect;
    default: return HttpError::Kind::other;
    }
}

// Options are set on a fresh handle; a failure here is a programming error
// or an out-of-memory condition, reported like any transport failure.
template <class V> void set(CURL* handle, CURLoption option, V value) {
    CURLcode code = curl_easy_setopt(handle, option, value);
    if (code != CURLE_OK) throw HttpError(HttpError::Kind::other, curl_easy_strerror(code));
}

} // namespace

CurlHttpClient::CurlHttpClient(HttpSessionTimeouts timeouts) : timeouts_(timeouts) {
    initialiseCurlOnce();
}

HttpResponse CurlHttpClient::send(const HttpRequest& request) {
    // libcurl sends header lines as given: a line break would end a header
    // early and start one of the caller's choosing, a NUL would cut it
    // short. Such a request is refused before anything is sent; the
    // description never quotes the value, which may be a key.
    constexpr std::string_view unsafe("\r\n\0", 3);
    for (const auto& [name, value] : request.headers)
        if (name.find_first_of(unsafe) != std::string::npos ||
            value.find_first_of(unsafe) != std::string::npos)
            throw HttpError(HttpError::Kind::other,
                            "A request header holds a line break or a NUL byte");

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) throw HttpError(HttpError::Kind::other, "libcurl could not create a request");
    CURL* h = easy.get();

    char errorText[CURL_ERROR_SIZE] = {};
    HttpResponse response;

    set(h, CURLOPT_ERRORBUFFER, errorText);
    set(h, CURLOPT_URL, request.url.c_str());
    set(h, CURLOPT_PROTOCOLS_STR, "http,https");
    set(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(h, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    set(h, CURLOPT_MAXREDIRS, 16L);
    // Several threads send at once: no signals for time-outs.
    set(h, CURLOPT_NOSIGNAL, 1L);
    set(h, CURLOPT_SSL_VERIFYPEER, 1L);
    set(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Undo gzip/deflate/brotli as a browser would; callers see plain bytes.
    set(h, CURLOPT_ACCEPT_ENCODING, "");

    // Time-outs. The request's and the session's request time-outs are idle
    // time-outs (no byte moving for that long); the shorter one applies:
    //  - while connecting (name lookup, TCP, TLS): CURLOPT_CONNECTTIMEOUT_MS;
    //  - once connected: LOW_SPEED_LIMIT 1 byte/s over LOW_SPEED_TIME, i.e.
    //    fewer than that many bytes in that many whole seconds (rounded up,
    //    at least one) aborts the transfer, which covers a server that stops
    //    sending and one that never answers after the upload.
    // The session's resource time-out bounds the whole request, however
    // busy: CURLOPT_TIMEOUT_MS.
    const double idle = std::min(request.timeout, timeouts_.request);
    set(h, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(idle));
    set(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(h, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(std::ceil(idle))));
    set(h, CURLOPT_TIMEOUT_MS, milliseconds(timeouts_.resource));

    std::unique_ptr<curl_slist, ListDeleter> headers;
    auto addHeader = [&headers](const std::string& line) {
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (!grown) throw HttpError(HttpError::Kind::other, "libcurl could not add a header");
        (void)headers.release();
        headers.reset(grown);
    };
    for (const auto& [name, value] : request.headers) addHeader(name + ": " + value);
    // The whole body goes out at once; no waiting for "100 Continue".
    addHeader("Expect:");
    set(h, CURLOPT_HTTPHEADER, headers.get());

    if (request.method == "GET" && request.body.empty()) {
        set(h, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        set(h, CURLOPT_NOBODY, 1L);
    } else {
        // The body is sent from the request itself, not copied.
        set(h, CURLOPT_POSTFIELDS, request.body.data());
        set(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        if (request.method != "POST") set(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    set(h, CURLOPT_WRITEFUNCTION, &appendBody);
    set(h, CURLOPT_WRITEDATA, &response.body);

    CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        std::string description = errorText[0] ? errorText : curl_easy_strerror(code);
        throw HttpError(kindOf(code), description);
    }

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = status;
    char* finalUrl = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl)
        response.url = finalUrl;
    return response;
}

} // namespace kavo
