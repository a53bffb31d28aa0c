// SPDX-License-Identifier: GPL-2.0-or-later
// The images of the exported C64 programs: a PRG file loading at $0801 that holds the
// raster routine of the picture's kind, the two per-line colour tables, the base colour
// and the picture data. Building an image needs no window; writing it is the caller's.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "core/picture_data.h"
#include "core/sid_tune.h"

enum class ExportKind { none, petscii, hires, multicolour };

// 1 PETSCII, 2..5 hires, 6..10 multicolour; every other format has no image.
ExportKind export_kind_of_format(int format);

// File sizes, the two load address bytes included.
constexpr std::size_t export_hires_image_size = 15145;
constexpr std::size_t export_mc_image_size = 16146;
constexpr std::size_t export_petscii_image_size = 4050;
// 0 for ExportKind::none.
std::size_t export_image_size(ExportKind kind);

// One colour byte per raster line 51..250.
constexpr std::size_t export_table_size = 200;
using ExportTable = std::array<guint8, export_table_size>;

// Everything an image is made of.
struct ExportSource {
    const PictureData &picture;
    const ExportTable &left;
    const ExportTable &right;
    int base_color;  // its low byte is stored
    bool reencode;   // multicolour only: the picture data re-encoded for better crunching
    // The extras, which take the routine with extras: a tune that fits the kind
    // (export_check_tune) and its sub-tune, from 1; the way out on SPACE or fire.
    const SidTune *tune = nullptr;
    int song = 1;
    bool exit_on_space = false;
};

// TRUE when the data of `tune` fit into the image of `kind` beside everything the program
// uses; otherwise FALSE with `error` set to a message that says what the tune collides
// with and where a tune fits with a picture of this kind.
gboolean export_check_tune(ExportKind kind, const SidTune &tune, GError **error);

// Each writes every byte of `image`; a tune is export_build_image's.
void export_build_hires_image(const ExportSource &source,
                              std::span<guint8, export_hires_image_size> image);
void export_build_mc_image(const ExportSource &source,
                           std::span<guint8, export_mc_image_size> image);
void export_build_petscii_image(const ExportSource &source,
                                std::span<guint8, export_petscii_image_size> image);

// The image of `kind`, built by the builder of that kind, grown to hold the tune when there
// is one; empty for ExportKind::none.
std::vector<guint8> export_build_image(ExportKind kind, const ExportSource &source);
