// Putting the self-extracting program together: the head, its copier's operands for the
// block of decruncher and stream, and the stream.
#include "export/sfx.h"

#include <glib/gi18n.h>

#include "export/crunch.h"

namespace {

constexpr std::size_t decruncher_size = sfx_head_size - sfx_head_decruncher;
constexpr std::size_t window = 256;

void put_word(std::vector<guint8> &program, std::size_t at, guint32 word)
{
    // The program holds its load address in front of the head.
    program[2 + at] = static_cast<guint8>(word);
    program[2 + at + 1] = static_cast<guint8>(word >> 8);
}

}  // namespace

guint32 sfx_stream_address()
{
    return sfx_decruncher_address + decruncher_size;
}

gboolean sfx_build(std::span<const guint8> image, std::vector<guint8> &program, GError **error)
{
    program.clear();
    if (image.size() < 2 || (image[0] | image[1] << 8) != sfx_load_address ||
        sfx_load_address + image.size() - 2 > sfx_image_end_limit) {
        g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_INVAL,
                            _("The built-in cruncher takes only programs that load at $0801 "
                              "and end below $4900"));
        return FALSE;
    }
    const std::vector<guint8> packed = crunch_pack(image.subspan(2));
    const std::size_t block = decruncher_size + packed.size();
    if (sfx_decruncher_address + block > sfx_block_end_limit) {
        g_set_error_literal(error, G_FILE_ERROR, G_FILE_ERROR_NOSPC,
                            _("The crunched program does not fit in the C64's memory"));
        return FALSE;
    }

    program = {static_cast<guint8>(sfx_load_address), sfx_load_address >> 8};
    program.insert(program.end(), code_decruncher_head.begin(), code_decruncher_head.end());
    program.insert(program.end(), packed.begin(), packed.end());
    const std::size_t windows = (block + window - 1) / window;
    const guint32 source_top = sfx_load_address + sfx_head_decruncher + block - window;
    const guint32 destination_top = sfx_decruncher_address + block - window;
    program[2 + sfx_head_windows] = static_cast<guint8>(windows);
    put_word(program, sfx_head_source_low, source_top);
    put_word(program, sfx_head_destination_low, destination_top);
    put_word(program, sfx_head_source_high, source_top + window / 2);
    put_word(program, sfx_head_destination_high, destination_top + window / 2);
    return TRUE;
}
