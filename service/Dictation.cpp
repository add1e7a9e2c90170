#include "service/Dictation.h"

#include "service/UnicodeText.h"

#include <cmath>

namespace kavo {

namespace {
// JSON has no NaN or infinity (they would be written as null, and null in a
// required field would fail the next start-up load).
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}
} // namespace

std::size_t Dictation::words() const {
    return UnicodeText::wordCount(text);
}

void to_json(Json& j, const Dictation& d) {
    j = Json::object();
    j["id"] = d.id;
    j["date"] = d.date;
    j["text"] = d.text;
    j["duration"] = finiteOrZero(d.duration);
    putOptional(j, "audioFile", d.audioFile);
    j["model"] = d.model;
    j["language"] = d.language;
    j["app"] = d.app;
    putOptional(j, "failure", d.failure);
    j["inserted"] = d.inserted;
    putOptional(j, "rawText", d.rawText);
    putOptional(j, "processingMode", d.processingMode);
    putOptional(j, "processingFailure", d.processingFailure);
}

void from_json(const ParsedJson& j, Dictation& d) {
    d.id = required<Uuid>(j, "id");
    d.date = required<Date>(j, "date");
    d.text = required<std::string>(j, "text");
    d.duration = required<double>(j, "duration");
    d.audioFile = optional<std::string>(j, "audioFile");
    d.model = required<std::string>(j, "model");
    d.language = required<std::string>(j, "language");
    d.app = required<std::string>(j, "app");
    d.failure = optional<std::string>(j, "failure");
    d.inserted = required<bool>(j, "inserted");
    d.rawText = optional<std::string>(j, "rawText");
    d.processingMode = optional<std::string>(j, "processingMode");
    d.processingFailure = optional<std::string>(j, "processingFailure");
}

} // namespace kavo
