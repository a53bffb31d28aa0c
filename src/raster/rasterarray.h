// SPDX-License-Identifier: GPL-2.0-or-later
// Compact input mode in the window: the line arrays of both side borders, the per-side line
// selection, keyboard and mouse editing and drawing. The arrays' data and its operations
// are those of bars.h.
// Side arguments are 1 for the left border and 0 for the right border.
#pragma once

#include <gtk/gtk.h>

#include "bars/bars.h"
#include "core/geometry.h"
#include "picture/frame.h"

// Indexed by raster line; only lines 51..250 are ever edited, the rest stay raster_no_bar.
extern RasterLineColors colors_left, colors_right;

extern int selection_start_left, selection_end_left, selection_active_left;
extern int selection_start_right, selection_end_right, selection_active_right;

// The three selection fields of one side, so that one code path serves both.
struct RasterSelection {
    int &start;
    int &end;
    int &active;
};

RasterLineColors &rasterarray_colors(int side);
RasterSelection rasterarray_selection(int side);
// The lines a paint or the marker covers: the block when one is active, else the cursor.
RasterLineRange rasterarray_selected_lines(int side);

// The index is taken modulo 312.
int rasterarray_get_color_at_index(int side, int index);
void rasterarray_set_color_at_index(int side, int index, int value);
void rasterarray_delete_all_bars();

// `row` is the picture row under the pointer (0 = raster line 51), `state` the event's
// unmasked modifiers.
void rasterarray_button_press_left(int row, guint state, int double_click);
void rasterarray_button_press_right(int row, guint state, int double_click);

// Selection movements of the key table; 1 when handled, 0 when refused (nothing changed).
int move_up(int side, int extend, int step);
int move_down(int side, int extend, int collapse, int step);
int move_home(int side, int extend);
int move_end(int side, int extend);
// Repeats the selected block down to line 250; 0 without a block.
int rasterarray_expand_selection(int side);

// The colour a key of the number row ("1".."8": 0..7) or of the letter row below it
// ("q".."i": 8..15) paints in either input mode, whatever the modifiers; -1 for other keys.
int rasterarray_color_of_key(guint keyval);

// How both key tables read the masked modifier state: as Shift or as Control only when
// exactly that bit is held, else as no modifier.
enum class RasterKeyModifier { none, shift, control };
RasterKeyModifier rasterarray_key_modifier(guint state);
// The colour keypad 0..7 paints in either input mode: its digit, plus 8 with Control;
// -1 for other keys.
int rasterarray_color_of_keypad_key(guint keyval, RasterKeyModifier modifier);

// Key handling; `state` is the event's modifiers masked with Shift, Control and Mod1.
// Returns 1 when the strip must be redrawn.
int rasterarray_key_press(int side, guint keyval, guint state);
int rasterarray_key_press_left(guint keyval, guint state);
int rasterarray_key_press_right(guint keyval, guint state);

// Draw onto a strip already painted in the base colour, in the look's palette and zoom;
// with `mark` 1 the selection marker too.
void rasterarray_render_lines_left(cairo_t *cr, int mark, const ScreenLook &look);
void rasterarray_render_lines_right(cairo_t *cr, int mark, const ScreenLook &look);

// Both arrays as bars of the compact form.
Bars rasterarray_bars();
