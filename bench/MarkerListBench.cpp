// One frame of the Marker List's rows with 16 markers whose names are 16 bytes, 1 KiB or
// 64 KiB long, against the same rows drawn with their whole lines as labels (as they were
// before the rows cut their names to what they show). The argument is the name's length.
#include "framework/demo/DemoDialogs.h"
#include "framework/demo/DemoFile.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMarkers = 16;
constexpr int kRowWidth = 300;
constexpr int kRowHeight = 22;

std::vector<Quilo::MarkerRowText> Rows(size_t nameLength) {
    std::vector<Quilo::MarkerRowText> rows;
    for (int i = 0; i < kMarkers; ++i) {
        const Quilo::DemoMarker marker{std::string(nameLength, char('a' + i)), 1000 * i};
        rows.push_back(Quilo::MarkerRow(marker, 20000, 10));
    }
    return rows;
}

void DrawRows(benchmark::State& state, const std::vector<Quilo::DialogButton*>& rows) {
    Quilo::MemoryImage screen;
    screen.Create(1024, 768);
    Quilo::Graphics g(screen);
    for (auto _ : state) {
        for (Quilo::DialogButton* row : rows)
            row->Draw(g);
    }
    state.SetItemsProcessed(state.iterations() * kMarkers);
}

void BM_MarkerListRows(benchmark::State& state) {
    Quilo::MarkerListDialog dialog(Rows(size_t(state.range(0))), [](std::optional<size_t>) {});
    std::vector<Quilo::DialogButton*> rows;
    for (const auto& row : dialog.rows) {
        row->Resize(0, 0, kRowWidth, kRowHeight);
        rows.push_back(row.get());
    }
    DrawRows(state, rows);
}
BENCHMARK(BM_MarkerListRows)->Arg(16)->Arg(1024)->Arg(65536)->Unit(benchmark::kMicrosecond);

void BM_WholeLineRows(benchmark::State& state) {
    std::vector<std::unique_ptr<Quilo::DialogButton>> owned;
    std::vector<Quilo::DialogButton*> rows;
    for (const Quilo::MarkerRowText& text : Rows(size_t(state.range(0)))) {
        owned.push_back(std::make_unique<Quilo::DialogButton>(0, nullptr));
        owned.back()->label = text.name + text.time;
        owned.back()->Resize(0, 0, kRowWidth, kRowHeight);
        rows.push_back(owned.back().get());
    }
    DrawRows(state, rows);
}
BENCHMARK(BM_WholeLineRows)->Arg(16)->Arg(1024)->Arg(65536)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
