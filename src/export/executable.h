// The executable export of the work in the window: the name proposed for the program, the
// rule for its suffix, the colour tables of the active input mode, and the exporters that
// build the image of the picture's kind and write it.
#pragma once

#include <string>

#include "export/image.h"

// The last component of the project path when there is one, else of the picture path,
// without its last dot and what follows, with ".prg" appended.
std::string export_proposed_name(const char *project_path, const char *picture_path);

// `chosen` unchanged when it ends in ".PRG" or ".prg", else with ".prg" appended.
std::string export_output_path(const char *chosen);

// Fills both tables from the bar lists in extended input mode, else from the line
// arrays, with the base colour on lines without a bar.
void export_get_tables(ExportTable &left, ExportTable &right);

// Each builds the image of its kind from the loaded picture, the tables and the base
// colour (re-encoding a multicolour picture when the setting is on) and writes it to
// `path`, replacing any file there. 1 when written; 0 after reporting the failure.
int export_hires_to_executable(const char *path);
int export_mc_to_executable(const char *path);
int export_petscii_to_executable(const char *path);

using Exporter = int (*)(const char *path);
// The exporter of a picture kind; none for ExportKind::none.
Exporter export_exporter_of_kind(ExportKind kind);
