// SPDX-License-Identifier: GPL-2.0-or-later
// Lays out the exported images. Every place is given by the C64 address the routine reads
// it from; the byte at file offset o lands at $07FF + o.
#include "export/image.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <glib/gi18n.h>

#include "core/holders.h"
#include "export/raster_routine.h"
#include "export/sfx.h"
#include "picture/reencode.h"

namespace {

// Assembles a loadable C64 program as a byte vector and decides beforehand whether a tune fits
// into it. export_build_image sizes the vector by picture kind and hands it to the builder of that
// kind. The builder first has put_common clear the image and lay down the shared parts, then
// copies the picture data over them. A tune comes last, because it may lengthen the image past the
// size the builders accept. Callers run export_check_tune before building with a tune, since the
// build step itself does not repeat that test.
constexpr std::size_t load_address_size = 2;

constexpr std::size_t offset_of(unsigned address)
{
    // Unsigned arithmetic, so the address must not lie below the load address. The first program
    // byte, at $0801, gives offset 2, just behind the two load address bytes.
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

// Pins the offsets to known addresses by adding $07FF: 770 is $0B01, 1026 is $0C01, 1281 is $0D00
// and 393 is $0988. A routine whose layout moves stops the build here instead of yielding images
// patched in the wrong places.
static_assert(left_table_offset == 770 && right_table_offset == 1026 &&
              base_color_offset == 1281 && charset_offset == 393);
// In the multicolour and PETSCII layouts the background colour is the last byte, so its offset
// plus one is the file size. A hires image ends exactly where the colour data of a multicolour one
// would begin, at $4328.
static_assert(bitmap_background_offset + 1 == export_mc_image_size);
static_assert(bitmap_color_offset == export_hires_image_size);
static_assert(petscii_background_offset + 1 == export_petscii_image_size);

// What a program uses of the C64's memory besides its picture: the routine with its tables
// and base colour, and the memory of the C64 itself below it. A tune goes above, and ends
// where the built-in cruncher's programs must end.
constexpr unsigned program_start = raster_routine_address;
// One past the base colour at $0D00, so $0D01 is the first address a tune may take above the
// routine.
constexpr unsigned routine_end = raster_routine_base_color + 1;
constexpr unsigned memory_end = sfx_image_end_limit;

// The picture data of each kind, [first, end).
std::pair<unsigned, unsigned> picture_range(ExportKind kind)
{
    // The ends follow from the file sizes: $17D1 for PETSCII, $4328 for hires and $4711 for
    // multicolour.
    switch (kind) {
    case ExportKind::petscii:
        return {raster_routine_petscii_screen, raster_routine_petscii_background + 1};
    case ExportKind::hires:
        return {raster_routine_bitmap, raster_routine_bitmap_color};
    case ExportKind::multicolour:
        return {raster_routine_bitmap, raster_routine_bitmap_background + 1};
    case ExportKind::none:
        break;
    }
    // An empty range directly behind the routine: it adds no collision of its own, and the free
    // memory then forms a single stretch from $0D01 up.
    return {routine_end, routine_end};
}

// Copies without a bounds check, so the whole block has to fit behind the offset. The image must
// already have its full size.
template <typename Block>
void put(std::span<guint8> image, std::size_t offset, const Block &block)
{
    std::copy(block.begin(), block.end(), image.begin() + offset);
}

// Low byte first, as the 6502 reads addresses: $0801 is stored as 01 08.
void put_word(std::span<guint8> image, std::size_t offset, guint16 value)
{
    image[offset] = value & 0xFF;
    image[offset + 1] = value >> 8;
}

using Routine = std::array<guint8, raster_routine_size>;

const Routine &routine_of(ExportKind kind, bool extras)
{
    switch (kind) {
    case ExportKind::petscii:
        return extras ? code_raster_extras_petscii : code_raster_petscii;
    case ExportKind::multicolour:
        return extras ? code_raster_extras_mc : code_raster_mc;
    case ExportKind::hires:
    case ExportKind::none:
        break;
    }
    // Kinds without a case of their own end up here with the hires routine; export_build_image
    // returns before asking for ExportKind::none.
    return extras ? code_raster_extras_hires : code_raster_hires;
}

// What all kinds share: load address, routine, tables and base colour, in an otherwise
// zero image. The routine is the one with extras when the program has any, armed for them.
void put_common(const ExportSource &source, ExportKind kind, std::span<guint8> image)
{
    // Has to come before everything else, since it wipes the image. It also gives the gaps between
    // the parts a defined value.
    std::fill(image.begin(), image.end(), 0);
    put_word(image, 0, raster_routine_address);
    // The patches below overwrite bytes inside this copy, so the routine has to be in place first.
    // The condition covers both extras, so a patch never lands in the routine without them.
    put(image, offset_of(raster_routine_address),
        routine_of(kind, source.tune || source.exit_on_space));
    put(image, left_table_offset, source.left);
    put(image, right_table_offset, source.right);
    image[base_color_offset] = static_cast<guint8>(source.base_color);
    if (source.tune) {
        // Sub-tunes count from 1 in the source but from 0 in the routine: song 1 is stored as 0.
        image[offset_of(raster_routine_music_song)] = static_cast<guint8>(source.song - 1);
        // Writes a complete three-byte call, the JSR opcode and then the address, low byte first.
        // With an init address of $1003 the two operand bytes become 03 10. The play call below is
        // armed in the same way.
        image[offset_of(raster_routine_music_init)] = raster_routine_opcode_jsr;
        put_word(image, offset_of(raster_routine_music_init) + 1, source.tune->init);
        image[offset_of(raster_routine_music_play)] = raster_routine_opcode_jsr;
        put_word(image, offset_of(raster_routine_music_play) + 1, source.tune->play);
    }
    // Replaces just the opcode; the byte behind it stays and becomes the operand of the load.
    if (source.exit_on_space)
        image[offset_of(raster_routine_exit_call)] = raster_routine_opcode_lda_immediate;
}

std::string range_text(unsigned first, unsigned end)
{
    // The text shows the last address included, while the argument is one past it: an end of $1800
    // prints as $17FF. The string copies the text before the temporary holder is destroyed at the
    // end of the statement.
    return std::string(StringHolder(g_strdup_printf("$%04X-$%04X", first, end - 1)).get());
}

}  // namespace

// Treats every range as half-open, so a tune may start exactly where the routine or picture ends.
// With PETSCII, a tune from $17D1 up clears the picture, while one covering $1000-$1FFF hits it,
// as the background colour sits at $17D0.
gboolean export_check_tune(ExportKind kind, const SidTune &tune, GError **error)
{
    const unsigned first = tune.load, end = sid_tune_end(tune);
    const auto [picture_first, picture_end] = picture_range(kind);
    const bool overlaps_routine = first < routine_end && end > program_start;
    const bool overlaps_picture = first < picture_end && end > picture_first;
    if (first >= program_start && end <= memory_end && !overlaps_routine && !overlaps_picture)
        return TRUE;

    const std::string tune_range = range_text(first, end);
    std::string why;
    // A tune can break several rules at once, and only the first match is reported. One that
    // starts below $0801 and runs into the routine is therefore described as starting too low.
    if (first < program_start)
        why = StringHolder(g_strdup_printf(_("The SID tune at %s begins below $%04X, in memory "
                                             "the C64 itself uses."),
                                           tune_range.c_str(), program_start))
                  .get();
    else if (end > memory_end)
        why = StringHolder(g_strdup_printf(_("The SID tune at %s reaches past $%04X, where an "
                                             "exported program's memory ends."),
                                           tune_range.c_str(), memory_end - 1))
                  .get();
    else if (overlaps_routine)
        why = StringHolder(g_strdup_printf(_("The SID tune at %s overlaps the raster routine "
                                             "and its colour tables at %s."),
                                           tune_range.c_str(),
                                           range_text(program_start, routine_end).c_str()))
                  .get();
    else
        why = StringHolder(g_strdup_printf(_("The SID tune at %s overlaps the picture data at "
                                             "%s."),
                                           tune_range.c_str(),
                                           range_text(picture_first, picture_end).c_str()))
                  .get();

    std::string gaps;
    // The free memory is what remains on either side of the picture, between the end of the
    // routine and the memory limit.
    for (auto [gap_first, gap_end] : {std::pair{routine_end, picture_first},
                                      std::pair{picture_end, memory_end}}) {
        // Skips a stretch that holds no bytes, as the one below the picture does for
        // ExportKind::none.
        if (gap_end <= gap_first)
            continue;
        if (!gaps.empty())
            gaps += _(" or ");
        gaps += StringHolder(g_strdup_printf(_("%s (%u bytes)"),
                                             range_text(gap_first, gap_end).c_str(),
                                             gap_end - gap_first))
                    .get();
    }
    g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_INVAL,
                _("%s With this kind of picture a tune fits at %s."), why.c_str(), gaps.c_str());
    return FALSE;
}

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

// The span ends where colour data would start, so the picture's colour RAM and background colour
// are left out.
void export_build_hires_image(const ExportSource &source,
                              std::span<guint8, export_hires_image_size> image)
{
    put_common(source, ExportKind::hires, image);
    put(image, bitmap_offset, source.picture.bitmap);
    put(image, bitmap_screen_offset, source.picture.screen_ram);
}

void export_build_mc_image(const ExportSource &source,
                           std::span<guint8, export_mc_image_size> image)
{
    put_common(source, ExportKind::multicolour, image);
    // Declared outside the condition because the reference below may bind to it and is used until
    // the end. The source picture is const and stays unchanged.
    PictureData reencoded;
    if (source.reencode)
        reencode_process_picture_mc(source.picture, reencoded);
    const PictureData &picture = source.reencode ? reencoded : source.picture;
    put(image, bitmap_offset, picture.bitmap);
    put(image, bitmap_screen_offset, picture.screen_ram);
    put(image, bitmap_color_offset, picture.color_ram);
    // C64 colours run from 0 to 15, so only the low four bits are kept.
    image[bitmap_background_offset] = picture.background_color & 15;
}

void export_build_petscii_image(const ExportSource &source,
                                std::span<guint8, export_petscii_image_size> image)
{
    put_common(source, ExportKind::petscii, image);
    // Must follow put_common, whose copy of the routine would undo this patch. Without the
    // lowercase set, the operand stays as the routine brings it.
    if (source.picture.lowercase_charset)
        image[charset_offset] = raster_routine_charset_lowercase;
    put(image, petscii_screen_offset, source.picture.screen_ram);
    put(image, petscii_color_offset, source.picture.color_ram);
    image[petscii_background_offset] = source.picture.background_color & 15;
}

std::vector<guint8> export_build_image(ExportKind kind, const ExportSource &source)
{
    // The fixed-size spans below need a vector of exactly their length, so export_image_size has
    // to return the same constants they name.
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
        return image;
    }
    if (source.tune) {
        const std::size_t tune_offset = offset_of(source.tune->load);
        // A tune between routine and picture leaves the size alone; one above the picture extends
        // it, with zeros filling the space between. For PETSCII, 4096 bytes loading at $2000 go to
        // offset 6145, so the image grows from 4050 to 10241 bytes.
        image.resize(std::max(image.size(), tune_offset + source.tune->data.size()), 0);
        put(image, tune_offset, source.tune->data);
    }
    return image;
}
