// SPDX-License-Identifier: GPL-2.0-or-later
// Whole-process time of a command-line export of a multicolour project to a program (no
// cruncher) and a screenshot, beside the same program started only to print its version.
// Target: the export adds at most 20 milliseconds to the bare start.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/core/picture_fixtures.h"

namespace {

void run_program(benchmark::State &state, const std::vector<std::string> &arguments)
{
    std::vector<char *> argv{const_cast<char *>(VELMORA_PROGRAM)};
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    char **env = g_environ_unsetenv(g_get_environ(), "DISPLAY");
    for (auto _ : state) {
        int status = -1;
        if (!g_spawn_sync(nullptr, argv.data(), env, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr,
                          nullptr, nullptr, &status, nullptr) ||
            status != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    g_strfreev(env);
}

void BM_cmdline_version(benchmark::State &state) { run_program(state, {"--version"}); }

void BM_cmdline_export_mc_project_to_prg_and_png(benchmark::State &state)
{
    const FixtureFolder folder;
    const FixtureFormat &koala = fixture_format(7);
    const std::string picture = folder.write(koala.file_name, fixture_picture_bytes(koala));
    char *uri = g_filename_to_uri(picture.c_str(), nullptr, nullptr);
    const std::string project = folder.write_text(
        "work.ini", std::string("[image]\nfile=") + uri +
                        "\n[colors]\nbase=6\n[left]\nstart=51;100;\nheight=40;100;\ncolor=2;7;\n"
                        "[right]\nstart=60;\nheight=150;\ncolor=9;\n");
    g_free(uri);
    run_program(state, {"--export-prg", folder.file("out.prg"), "--export-png",
                        folder.file("out.png"), "--project", project, "--cruncher", "none"});
}

}  // namespace

BENCHMARK(BM_cmdline_version)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cmdline_export_mc_project_to_prg_and_png)->Unit(benchmark::kMillisecond);
