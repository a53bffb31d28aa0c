// SPDX-License-Identifier: GPL-2.0-or-later
// Building the image of a multicolour export with re-encoding on, without writing it,
// beside a plain copy of the same 16146 bytes as the floor of what filling the image can
// cost. Target: at most 150 microseconds per image.
#include <array>
#include <cstring>

#include <benchmark/benchmark.h>

#include "export/image.h"
#include "support/core/picture_fixtures.h"

namespace {

void BM_export_copy_16146_bytes(benchmark::State &state)
{
    std::array<guint8, export_mc_image_size> source, image;
    source.fill(0x5A);
    for (auto _ : state) {
        std::memcpy(image.data(), source.data(), image.size());
        benchmark::DoNotOptimize(image.data());
        benchmark::ClobberMemory();
    }
}

void BM_export_build_mc_image_reencoded(benchmark::State &state)
{
    const PictureData picture = fixture_random_picture(2026);
    ExportTable left, right;
    left.fill(2);
    right.fill(9);
    const ExportSource source = {picture, left, right, 6, true};
    std::array<guint8, export_mc_image_size> image;
    for (auto _ : state) {
        export_build_mc_image(source, image);
        benchmark::DoNotOptimize(image.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_export_copy_16146_bytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_export_build_mc_image_reencoded)->Unit(benchmark::kMicrosecond);
