// SPDX-License-Identifier: GPL-2.0-or-later
// Lays out the exported images. Every place is given by the C64 address the routine reads
// it from; the byte at file offset o lands at $07FF + o.
#include "export/image.h"

#include <algorithm>

#include "export/raster_routine.h"
#include "picture/reencode.h"

namespace {

// Composes the C64 program file for a hires, multicolour or PETSCII picture as one block of bytes.
// Constants worked out at compile time turn the addresses the routine reads from into file
// offsets, and the assertions tie them to the image sizes. export_build_image allocates the size
// belonging to the kind and passes it to that kind's builder. Each builder calls put_common first,
// which clears the image, and then adds its own picture data, so nothing may be written before
// that call.
constexpr std::size_t load_address_size = 2;

// The load address takes up the first two bytes of the file but no memory at its destination,
// hence the addition. With the routine at $0801, the address $0B01 gives $0300 + 2 = 770. An
// address below the routine has no place in the file.
constexpr std::size_t offset_of(unsigned address)
{
    return address - raster_routine_address + load_address_size;
}

// The routine reads the entry of raster line L at table + L - 50, so line 51 is the first.
constexpr std::size_t left_table_offset = offset_of(raster_routine_left_table + 1);
constexpr std::size_t right_table_offset = offset_of(raster_routine_right_table + 1);
constexpr std::size_t base_color_offset = offset_of(raster_routine_base_color);
constexpr std::size_t charset_offset = offset_of(raster_routine_charset_operand);

// Where the routine finds the picture data of each kind.
constexpr std::size_t bitmap_offset = offset_of(raster_routine_bitmap);
constexpr std::size_t bitmap_screen_offset = offset_of(raster_routine_bitmap_screen);
constexpr std::size_t bitmap_color_offset = offset_of(raster_routine_bitmap_color);
constexpr std::size_t bitmap_background_offset = offset_of(raster_routine_bitmap_background);
constexpr std::size_t petscii_screen_offset = offset_of(raster_routine_petscii_screen);
constexpr std::size_t petscii_color_offset = offset_of(raster_routine_petscii_color);
constexpr std::size_t petscii_background_offset = offset_of(raster_routine_petscii_background);

// Pins the places to plain numbers, so that a routine whose layout has moved stops the build
// instead of giving images with misplaced tables. For instance, 1281 is $0501, which lands at
// $0D00.
static_assert(left_table_offset == 770 && right_table_offset == 1026 &&
              base_color_offset == 1281 && charset_offset == 393);
// The background colour is the last byte of a multicolour image. A hires image ends just where the
// multicolour colour data would begin, as it carries neither that data nor a background.
static_assert(bitmap_background_offset + 1 == export_mc_image_size);
static_assert(bitmap_color_offset == export_hires_image_size);
static_assert(petscii_background_offset + 1 == export_petscii_image_size);

// The copy goes by the block's size alone, so the caller must make sure that offset plus that size
// stays within the image.
template <typename Block>
void put(std::span<guint8> image, std::size_t offset, const Block &block)
{
    std::copy(block.begin(), block.end(), image.begin() + offset);
}

// What all kinds share: load address, routine, tables and base colour, in an otherwise
// zero image.
void put_common(const ExportSource &source,
                const std::array<guint8, raster_routine_size> &routine,
                std::span<guint8> image)
{
    std::fill(image.begin(), image.end(), 0);
    // Low byte first, as a C64 program file begins: $0801 becomes 01 08.
    image[0] = raster_routine_address & 0xFF;
    image[1] = raster_routine_address >> 8;
    put(image, offset_of(raster_routine_address), routine);
    put(image, left_table_offset, source.left);
    put(image, right_table_offset, source.right);
    image[base_color_offset] = static_cast<guint8>(source.base_color);
}

}  // namespace

// Numbers outside 1 to 10, such as 0 or 11, give none, for which export_build_image returns an
// empty vector.
ExportKind export_kind_of_format(int format)
{
    if (format == 1)
        return ExportKind::petscii;
    if (format >= 2 && format <= 5)
        return ExportKind::hires;
    if (format >= 6 && format <= 10)
        return ExportKind::multicolour;
    return ExportKind::none;
}

std::size_t export_image_size(ExportKind kind)
{
    switch (kind) {
    case ExportKind::petscii:
        return export_petscii_image_size;
    case ExportKind::hires:
        return export_hires_image_size;
    case ExportKind::multicolour:
        return export_mc_image_size;
    case ExportKind::none:
        break;
    }
    return 0;
}

void export_build_hires_image(const ExportSource &source,
                              std::span<guint8, export_hires_image_size> image)
{
    put_common(source, code_raster_hires, image);
    put(image, bitmap_offset, source.picture.bitmap);
    put(image, bitmap_screen_offset, source.picture.screen_ram);
}

void export_build_mc_image(const ExportSource &source,
                           std::span<guint8, export_mc_image_size> image)
{
    put_common(source, code_raster_mc, image);
    // Declared outside the condition because the reference below may bind to it and is used until
    // the end. All four parts are then taken from the same picture, re-encoded or not.
    PictureData reencoded;
    if (source.reencode)
        reencode_process_picture_mc(source.picture, reencoded);
    const PictureData &picture = source.reencode ? reencoded : source.picture;
    put(image, bitmap_offset, picture.bitmap);
    put(image, bitmap_screen_offset, picture.screen_ram);
    put(image, bitmap_color_offset, picture.color_ram);
    // Keeps the low four bits, the range of the C64's 16 colours: $F6 is stored as 6.
    image[bitmap_background_offset] = picture.background_color & 15;
}

void export_build_petscii_image(const ExportSource &source,
                                std::span<guint8, export_petscii_image_size> image)
{
    put_common(source, code_raster_petscii, image);
    if (source.picture.lowercase_charset)
        image[charset_offset] = raster_routine_charset_lowercase;
    put(image, petscii_screen_offset, source.picture.screen_ram);
    put(image, petscii_color_offset, source.picture.color_ram);
    image[petscii_background_offset] = source.picture.background_color & 15;
}

std::vector<guint8> export_build_image(ExportKind kind, const ExportSource &source)
{
    // The fixed-size spans below require a vector of exactly their length, so export_image_size
    // must agree with the builder chosen for each kind.
    std::vector<guint8> image(export_image_size(kind));
    switch (kind) {
    case ExportKind::petscii:
        export_build_petscii_image(source, std::span<guint8, export_petscii_image_size>(image));
        break;
    case ExportKind::hires:
        export_build_hires_image(source, std::span<guint8, export_hires_image_size>(image));
        break;
    case ExportKind::multicolour:
        export_build_mc_image(source, std::span<guint8, export_mc_image_size>(image));
        break;
    case ExportKind::none:
        break;
    }
    return image;
}
