// SPDX-License-Identifier: GPL-2.0-or-later
// Multicolour re-encoding, cell by cell in row-major order. Three slots stand for the bit
// pairs 01, 10 and 11 and are carried from one cell to the next (across row ends too);
// within a cell the colours already in a slot keep it, new colours take the free slots,
// and the slots are then put in order.
#include "picture/reencode.h"

#include <array>
#include <span>
#include <utility>

namespace {

constexpr int cells = 1000;
constexpr int cell_lines = 8;

// A slot that has never held a colour: it matches no pixel colour (those are 0..15),
// orders after every colour and is written as colour 13.
constexpr int empty_slot = 16;
constexpr guint8 empty_slot_colour = 13;

using Slots = std::array<int, 3>;

guint8 slot_nibble(int slot)
{
    return slot == empty_slot ? empty_slot_colour : static_cast<guint8>(slot);
}

// The colours of one cell: what each bit pair of the source shows, and the different
// colours in the order in which their pixels first appear in reading order (line 0 pairs
// 0..3, line 1, ...). A colour sits in at most one slot and the background in none, so
// the later pixels of a colour already met change nothing in the slot passes.
struct CellColours {
    std::array<int, 4> of_pair;
    std::array<int, 4> first_seen;
    int count;
};

CellColours cell_colours(const PictureData &source, int cell, int background)
{
    const guint8 screen = source.screen_ram[cell];
    CellColours colours = {{background, screen >> 4, screen & 15, source.color_ram[cell] & 15},
                           {},
                           0};
    unsigned pairs_seen = 0, colours_seen = 0;
    for (int line = 0; line < cell_lines && pairs_seen != 0xF; line++) {
        const guint8 byte = source.bitmap[cell_lines * cell + line];
        for (int shift = 6; shift >= 0; shift -= 2) {
            const int pair = (byte >> shift) & 3;
            if (pairs_seen & 1u << pair)
                continue;
            pairs_seen |= 1u << pair;
            const int colour = colours.of_pair[pair];
            if (colours_seen & 1u << colour)
                continue;
            colours_seen |= 1u << colour;
            colours.first_seen[colours.count++] = colour;
        }
    }
    return colours;
}

// Fills the slots for one cell; returns the number of colours counted, which decides how
// far the slots are ordered.
int assign_slots(const CellColours &colours, int background, Slots &slots)
{
    const std::span<const int> first_seen(colours.first_seen.data(), colours.count);
    std::array<bool, 3> claimed = {false, false, false};
    int counted = 0;
    // Colours that already sit in a slot keep it.
    for (int colour : first_seen) {
        for (std::size_t s = 0; s < slots.size(); s++) {
            if (!claimed[s] && slots[s] == colour) {
                claimed[s] = true;
                counted++;
                break;
            }
        }
    }
    // The other colours take the lowest free slots.
    for (int colour : first_seen) {
        bool kept = false;
        for (std::size_t s = 0; s < slots.size() && !kept; s++)
            kept = claimed[s] && slots[s] == colour;
        if (kept || colour == background)
            continue;
        counted++;
        for (std::size_t s = 0; s < slots.size(); s++) {
            if (!claimed[s]) {
                slots[s] = colour;
                claimed[s] = true;
                break;
            }
        }
    }
    return counted;
}

// With two colours only slots 1 and 2 are compared, whichever slots the colours sit in;
// with three or more the three slots are sorted.
void order_slots(int counted, Slots &slots)
{
    for (int pass = 0; pass < counted - 1; pass++) {
        if (slots[0] > slots[1])
            std::swap(slots[0], slots[1]);
        if (pass < counted - 2 && slots[1] > slots[2])
            std::swap(slots[1], slots[2]);
    }
}

// The bit pair a pixel colour takes: 00 for the background, else that of the first slot
// holding it.
int code_of(int colour, int background, const Slots &slots)
{
    if (colour == background)
        return 0;
    if (colour == slots[0])
        return 1;
    if (colour == slots[1])
        return 2;
    return 3;
}

}  // namespace

void reencode_process_picture_mc(const PictureData &source, PictureData &destination)
{
    const int background = source.background_color & 15;
    Slots slots = {empty_slot, empty_slot, empty_slot};
    for (int cell = 0; cell < cells; cell++) {
        // A cell is read whole before its bytes are written.
        const CellColours colours = cell_colours(source, cell, background);
        order_slots(assign_slots(colours, background, slots), slots);
        // Every pixel of a source bit pair shows the same colour, so it takes the same code.
        std::array<int, 4> code_of_pair;
        for (int pair = 0; pair < 4; pair++)
            code_of_pair[pair] = code_of(colours.of_pair[pair], background, slots);
        for (int line = 0; line < cell_lines; line++) {
            const guint8 byte = source.bitmap[cell_lines * cell + line];
            destination.bitmap[cell_lines * cell + line] = static_cast<guint8>(
                code_of_pair[byte >> 6] << 6 | code_of_pair[(byte >> 4) & 3] << 4 |
                code_of_pair[(byte >> 2) & 3] << 2 | code_of_pair[byte & 3]);
        }
        destination.screen_ram[cell] =
            static_cast<guint8>(slot_nibble(slots[0]) << 4 | slot_nibble(slots[1]));
        destination.color_ram[cell] = slot_nibble(slots[2]);
    }
    destination.background_color = static_cast<guint8>(background);
}
