// SPDX-License-Identifier: GPL-2.0-or-later
// Compact-mode keyboard editing: the number row and the letter row below it paint the 16
// colours, the keypad paints its digit (plus 8 with Control), Delete erases, the cursor
// keys move the selection and keypad * repeats the selected block downwards. The key
// classifiers serve the bar lists' key table as well.
#include "raster/rasterarray.h"

#include <string_view>

#include <gdk/gdkkeysyms.h>

namespace {

// Lines moved by the arrow keys and by the page keys.
constexpr int line_step = 1;
constexpr int page_step = 8;

// Position in the row is the colour: "1" is 0, "8" is 7, "q" is 8, "i" is 15.
constexpr std::string_view digit_row_keys = "12345678";
constexpr std::string_view letter_row_keys = "qwertyui";

// Control lifts a keypad digit to the colours of the letter row.
constexpr int keypad_control_offset = 8;

// Writes `value` into the selected lines. A colour painted on the cursor line moves the
// cursor on, so a column of lines can be painted key after key.
int rasterarray_paint(int side, int value, bool advance)
{
    const RasterLineRange lines = rasterarray_selected_lines(side);
    RasterLineColors &colors = rasterarray_colors(side);
    for (int line = lines.first; line <= lines.last; line++)
        colors[line] = value;

    RasterSelection selection = rasterarray_selection(side);
    if (advance && !selection.active && selection.start < last_editable_line)
        selection.start = selection.end = selection.start + 1;
    return 1;
}

int rasterarray_paint_color(int side, int color)
{
    return rasterarray_paint(side, color, true);
}

// With Shift, keypad 1, 2, 3 and 7 are End, Down, Page_Down and Home, as on a keypad
// without Num Lock; the other keypad digits still paint.
guint rasterarray_shifted_keypad_key(guint keyval)
{
    switch (keyval) {
    case GDK_KEY_KP_1: return GDK_KEY_End;
    case GDK_KEY_KP_2: return GDK_KEY_Down;
    case GDK_KEY_KP_3: return GDK_KEY_Page_Down;
    case GDK_KEY_KP_7: return GDK_KEY_Home;
    default: return keyval;
    }
}

}  // namespace

int rasterarray_color_of_key(guint keyval)
{
    if (keyval > 0x7f)
        return -1;
    const char key = static_cast<char>(keyval);
    if (const auto n = digit_row_keys.find(key); n != std::string_view::npos)
        return static_cast<int>(n);
    if (const auto n = letter_row_keys.find(key); n != std::string_view::npos)
        return static_cast<int>(n + digit_row_keys.size());
    return -1;
}

RasterKeyModifier rasterarray_key_modifier(guint state)
{
    if (state == GDK_SHIFT_MASK)
        return RasterKeyModifier::shift;
    if (state == GDK_CONTROL_MASK)
        return RasterKeyModifier::control;
    return RasterKeyModifier::none;
}

int rasterarray_color_of_keypad_key(guint keyval, RasterKeyModifier modifier)
{
    if (keyval < GDK_KEY_KP_0 || keyval > GDK_KEY_KP_7)
        return -1;
    const int digit = static_cast<int>(keyval - GDK_KEY_KP_0);
    return modifier == RasterKeyModifier::control ? digit + keypad_control_offset : digit;
}

int rasterarray_key_press(int side, guint keyval, guint state)
{
    if (const int color = rasterarray_color_of_key(keyval); color >= 0)
        return rasterarray_paint_color(side, color);

    const RasterKeyModifier modifier = rasterarray_key_modifier(state);
    const int extend = modifier == RasterKeyModifier::shift;
    if (extend)
        keyval = rasterarray_shifted_keypad_key(keyval);
    if (const int color = rasterarray_color_of_keypad_key(keyval, modifier); color >= 0)
        return rasterarray_paint_color(side, color);

    switch (keyval) {
    case GDK_KEY_Delete: return rasterarray_paint(side, raster_no_bar, false);
    case GDK_KEY_KP_Multiply: return rasterarray_expand_selection(side);
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: return move_up(side, extend, line_step);
    case GDK_KEY_Down: return move_down(side, extend, 1, line_step);
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up: return move_up(side, extend, page_step);
    case GDK_KEY_Page_Down: return move_down(side, extend, 0, page_step);
    case GDK_KEY_Home: return move_home(side, extend);
    case GDK_KEY_End: return move_end(side, extend);
    default: return 0;
    }
}

int rasterarray_key_press_left(guint keyval, guint state)
{
    return rasterarray_key_press(side_left, keyval, state);
}

int rasterarray_key_press_right(guint keyval, guint state)
{
    return rasterarray_key_press(side_right, keyval, state);
}
