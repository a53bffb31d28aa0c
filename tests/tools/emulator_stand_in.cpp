// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator stand-in (see emulator_stand_in.h). Called as the editor calls the emulator:
// <program> <machine option> -autostartprgmode 1 -autostart <file>.
#include "emulator_stand_in.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

int main(int argc, char **argv)
{
    const std::filesystem::path folder = std::filesystem::path(argv[0]).parent_path();
    if (argc > 1) {
        const std::filesystem::path file = argv[argc - 1];
        std::ifstream in(file, std::ios::binary);
        std::ofstream(folder / emulator_stand_in_program_file, std::ios::binary | std::ios::trunc)
            << in.rdbuf();
        std::ofstream(file.parent_path() / emulator_stand_in_leftover_file) << "state\n";
    }
    // The arguments come last and whole, by a rename: a test that sees them sees everything.
    const std::filesystem::path arguments = folder / emulator_stand_in_arguments_file;
    std::filesystem::path part = arguments;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < argc; ++i)
            out << argv[i] << '\0';
    }
    std::filesystem::rename(part, arguments);
    std::cerr << emulator_stand_in_greeting << std::endl;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::filesystem::exists(folder / emulator_stand_in_hold_file) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return 0;
}
