// Decoding time against the number of members of one object: a
// transcription reply padded with unknown members, as a hostile or broken
// server could send. Growth must be linear (the reported complexity). For
// contrast, the same text parsed into an ordered_json, whose objects keep
// their members in a vector searched on every insert.

#include "core/Json.h"
#include "service/TranscriptionResponse.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::string paddedReply(int members) {
    std::string text = R"({"text":"Hej verden")";
    text.reserve(static_cast<std::size_t>(members) * 16);
    for (int i = 0; i < members; ++i)
        text += ",\"member" + std::to_string(i) + "\":0";
    text += "}";
    return text;
}

void decodeReply(benchmark::State& state) {
    const std::string text = paddedReply(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(kavo::decodeJson<kavo::TranscriptionResponse>(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(decodeReply)
    ->RangeMultiplier(4)
    ->Range(1 << 7, 128000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void parseOrdered(benchmark::State& state) {
    const std::string text = paddedReply(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(kavo::Json::parse(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(parseOrdered)
    ->RangeMultiplier(4)
    ->Range(1 << 7, 1 << 15)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
