// SPDX-License-Identifier: GPL-2.0-or-later
// The cruncher stand-in (see cruncher_stand_in.h). Called as the export calls the
// cruncher: <program> sfx <address> <input> -o <output> -n.
#include "cruncher_stand_in.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

void record_arguments(const std::filesystem::path &folder, int argc, char **argv)
{
    std::ofstream out(folder / stand_in_arguments_file, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < argc; ++i)
        out << argv[i] << '\0';
}

// Keeps a copy of `input`, then replaces `output` by the start of `input` and the marker;
// false when `input` is unreadable.
bool crunch(const std::filesystem::path &folder, const char *input, const char *output)
{
    std::ifstream in(input, std::ios::binary);
    if (!in)
        return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(folder / stand_in_input_file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (bytes.size() < stand_in_kept_bytes)
        return false;
    bytes.resize(stand_in_kept_bytes);
    bytes.insert(bytes.end(), std::begin(stand_in_marker), std::end(stand_in_marker) - 1);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void wait_while_held(const std::filesystem::path &folder)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::exists(folder / stand_in_hold_file) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Ends the program as the ending file asks.
int finish(const std::filesystem::path &folder)
{
    std::ifstream in(folder / stand_in_ending_file);
    std::string word;
    int number = 0;
    if (!(in >> word))
        return 0;
    if (word == "signal" && in >> number) {
        std::signal(number, SIG_DFL);
        std::raise(number);
    }
    return std::atoi(word.c_str());
}

}  // namespace

int main(int argc, char **argv)
{
    const std::filesystem::path folder = std::filesystem::path(argv[0]).parent_path();
    record_arguments(folder, argc, argv);
    if (argc != 7 || !crunch(folder, argv[3], argv[5]))
        return 2;
    wait_while_held(folder);
    return finish(folder);
}
