#pragma once

#include "core/Uuid.h"
#include "platform/HttpClient.h"
#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"
#include "platform/MainQueue.h"
#include "service/Result.h"
#include "service/RewriteResponse.h"
#include "service/TranscriptionResponse.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kavo {

// The three OpenAI calls of the dictation side: transcription, rewriting
// ("Smart tekst") and the key check of the API page.
//
// Every call is asynchronous: the request is built and sent through
// MainQueue::background, and the completion runs on the main thread with the
// reply or the error. The system's own refusals and status failures are
// VoiceError; transport failures (HttpError), unreadable files
// (std::system_error) and undecodable replies (DecodingError) keep their own
// description. The client holds no mutable state; calls may overlap. It
// does not cancel: a caller that may be gone when the reply arrives guards
// its completion (Lifetime) and ignores a result it no longer wants.
class OpenAIClient {
public:
    static constexpr std::string_view productionBaseURL = "https://api.openai.com";
    // Transcription models the client accepts.
    static constexpr std::array<std::string_view, 1> supportedModels{"gpt-transcribe"};
    // The model that rewrites transcripts.
    static constexpr std::string_view rewriteModel = "gpt-6-luna";
    // Audio files of this size or larger are refused (24 MB).
    static constexpr std::size_t audioByteLimit = 24 * 1'048'576;
    // Longest system prompt, in user-perceived characters, after trimming.
    static constexpr std::size_t promptCharacterLimit = 16'000;
    // Idle time-out of every request, in seconds.
    static constexpr double requestTimeout = 60;
    // Longest reply body of every request, in bytes once decoded: the
    // replies are short JSON, far below this.
    static constexpr std::size_t replyByteLimit = 4 * 1'048'576;

    // `baseURL` is scheme and host (and port), without a path: the
    // production API or a local stand-in.
    OpenAIClient(MainQueue& queue, std::shared_ptr<HttpClient> http,
                 std::string baseURL = std::string(productionBaseURL));

    // Sends the audio file for transcription. `language` may be empty (the
    // service then detects the language).
    void transcribe(std::filesystem::path file, std::string key, std::string model,
                    std::string language, Completion<TranscriptionResponse> done) const;
    // Asks the rewrite model to rewrite `text` under the user's system
    // prompt. Turning the reply into text is the caller's next step
    // (RewriteResponse::completedText).
    void rewrite(std::string text, std::string prompt, std::string key,
                 Completion<RewriteResponse> done) const;
    // Succeeds when the key may use the model.
    void validate(std::string key, std::string model, Completion<void> done) const;

    const std::string& baseURL() const { return baseURL_; }

    // The requests the calls send. Each throws the call's own refusal
    // before anything is sent. transcriptionRequest checks the file's size
    // before reading it and reads it straight into the request body.
    static HttpRequest transcriptionRequest(std::string_view baseURL,
                                            const std::filesystem::path& file, std::string_view key,
                                            std::string_view model, std::string_view language,
                                            const Uuid& boundary);
    static HttpRequest rewriteRequest(std::string_view baseURL, std::string_view text,
                                      std::string_view prompt, std::string_view key);
    static HttpRequest validationRequest(std::string_view baseURL, std::string_view key,
                                         std::string_view model);

    // Throws the VoiceError for a reply whose status is not 200...299 (the
    // body is never read for errors); returns for a success.
    static void check(const HttpResponse& response);

    static bool isSupportedModel(std::string_view model);

private:
    template <class T, class Work> void run(Work work, Completion<T> done) const;

    MainQueue& queue_;
    std::shared_ptr<HttpClient> http_;
    std::string baseURL_;
};

} // namespace kavo
