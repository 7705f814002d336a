/*
 * Measures how fast JSON text is parsed into a value tree and how fast such a tree is written back
 * to text. Both benchmarks take their input from the same generated document, built before timing
 * starts, and report bytes processed beside the time per iteration.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/JsonReader.h"
#include "engine/platform/JsonValue.h"
#include "engine/platform/JsonWriter.h"

namespace {

// About 150 KB in the shape of a road map: points with positions, links and limits.
engine::JsonValue MediumDocument() {
    engine::JsonValue points = engine::JsonValue::MakeArray();
    for (int i = 0; i < 1000; ++i) {
        engine::JsonValue point = engine::JsonValue::MakeObject();
        point.Add("$id", std::to_string(i + 1));
        engine::JsonValue position = engine::JsonValue::MakeObject();
        position.Add("x", static_cast<float>(i) * 1.25f);
        position.Add("y", 0.5f);
        position.Add("z", static_cast<float>(i) * -3.75f);
        point.Add("Point", std::move(position));
        engine::JsonValue links = engine::JsonValue::MakeArray();
        for (int j = 1; j <= 2; ++j) {
            engine::JsonValue link = engine::JsonValue::MakeObject();
            // Each point refers to the next two by id, wrapping at the end: i = 0 links to "2" and
            // "3", i = 999 to "1" and "2", so every "$ref" names an existing "$id".
            link.Add("Link", engine::JsonValue::Object{{"$ref", std::to_string((i + j) % 1000 + 1)}});
            link.Add("SpacerLineWidth", 0.25 * j);
            links.Push(std::move(link));
        }
        point.Add("RoadLinks", std::move(links));
        point.Add("LineCount", 2);
        point.Add("SpeedLimit", 3.4028235e38f);
        // Quotes and newlines must be escaped in JSON, so each point also puts the escape handling
        // of reader and writer to work.
        point.Add("Name", "Crossing \"" + std::to_string(i) + "\"\n");
        points.Push(std::move(point));
    }
    return engine::JsonValue(engine::JsonValue::Object{{"$content", std::move(points)}, {"$type", "Game.Traffic.RoadPoint[]"}});
}

void BM_JsonParse(benchmark::State& state) {
    const std::string text = engine::JsonWriter().Write(MediumDocument());
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::JsonReader::Parse(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMicrosecond);

void BM_JsonWrite(benchmark::State& state) {
    const engine::JsonValue document = MediumDocument();
    const engine::JsonWriter writer;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = writer.Write(document);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    // Adds up the text really produced in the loop, so the rate needs no separate, untimed write
    // to learn the size.
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_JsonWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
