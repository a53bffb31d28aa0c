// SPDX-License-Identifier: GPL-2.0-or-later
// Benchmark entry point: the toolkit needs a display, so run `bench` under xvfb-run.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

int main(int argc, char **argv)
{
    if (!gtk_init_check(&argc, &argv)) {
        fprintf(stderr, "No X display: run the benchmarks under xvfb-run\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
