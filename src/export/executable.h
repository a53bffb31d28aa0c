// The executable export of the work in the window: the colour tables of the active input
// mode, and the exporters that build the image of the picture's kind and write it.
#pragma once

#include <vector>

#include "export/image.h"

// Fills both tables from the bar lists in extended input mode, else from the line
// arrays, with the base colour on lines without a bar.
void export_get_tables(ExportTable &left, ExportTable &right);

// The image of `kind` made of the loaded picture, the tables of the active input mode, the
// base colour and the re-encoding setting: what the exporters write.
std::vector<guint8> export_build_work_image(ExportKind kind);

// Each builds the image of its kind from the loaded picture, the tables and the base
// colour (re-encoding a multicolour picture when the setting is on) and writes it to
// `path`, replacing any file there. 1 when written; 0 after reporting the failure.
int export_hires_to_executable(const char *path);
int export_mc_to_executable(const char *path);
int export_petscii_to_executable(const char *path);

using Exporter = int (*)(const char *path);
// The exporter of a picture kind; none for ExportKind::none.
Exporter export_exporter_of_kind(ExportKind kind);
