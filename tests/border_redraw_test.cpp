// SPDX-License-Identifier: GPL-2.0-or-later
// The side borders repaint only the rows an edit changes: a key press invalidates those
// rows alone, and after every step of a session of edits, clicks, undo, redo and mode
// switches the pixels the window shows equal those of a full repaint.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <gdk/gdkkeysyms.h>

#include "core/holders.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/options.h"
#include "shell/screen.h"
#include "shell/state.h"
#include "shell/undo.h"
#include "support/window/raster_fixtures.h"

namespace {

constexpr int zoom = 2;

// What the border's own window shows now, once every queued repaint is done: read from the
// window itself, so rows a repaint left out show as they were.
PixbufHolder shown_pixels(GtkWidget *area)
{
    test_process_events();
    GdkWindow *window = gtk_widget_get_window(area);
    int width = 0, height = 0;
    gdk_drawable_get_size(GDK_DRAWABLE(window), &width, &height);
    return PixbufHolder(gdk_pixbuf_get_from_drawable(nullptr, GDK_DRAWABLE(window), nullptr, 0,
                                                     0, 0, 0, width, height));
}

// The first pixel where what the window shows differs from a full repaint, or "".
std::string difference_from_full_repaint(GtkWidget *area)
{
    const PixbufHolder shown = shown_pixels(area);
    const PixbufHolder full(test_read_widget_pixels(area));
    if (!shown || !full)
        return "no pixels";
    const int width = gdk_pixbuf_get_width(full.get());
    const int height = gdk_pixbuf_get_height(full.get());
    if (gdk_pixbuf_get_width(shown.get()) != width || gdk_pixbuf_get_height(shown.get()) != height)
        return "another size";
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if (test_pixel(shown.get(), x, y) != test_pixel(full.get(), x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

// The rows of the border's window waiting to be repainted, taken out of its update area.
std::vector<int> pending_rows(GtkWidget *area)
{
    std::vector<int> rows;
    GdkRegion *region = gdk_window_get_update_area(gtk_widget_get_window(area));
    if (!region)
        return rows;
    for (int row = 0; row < vert_border_height; row++) {
        const GdkRectangle whole_row{0, row * zoom, vert_border_width * zoom, zoom};
        const GdkOverlapType overlap = gdk_region_rect_in(region, &whole_row);
        if (overlap == GDK_OVERLAP_RECTANGLE_IN)
            rows.push_back(row);
        else if (overlap == GDK_OVERLAP_RECTANGLE_PART)
            rows.push_back(-row);  // a row repainted in part would be a fault of its own
    }
    gdk_region_destroy(region);
    return rows;
}

std::vector<int> row_run(int first, int count)
{
    std::vector<int> rows;
    for (int row = first; row < first + count; row++)
        rows.push_back(row);
    return rows;
}

class BorderRedrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        test_take_picture();
        state_set_base_color(6);
        test_choose_radio_item(raster_zoom_item(zoom));
    }
    void TearDown() override
    {
        test_choose_radio_item("menuitem_palette_peptos");
        undo_clear();
        raster_clear_bars();
        test_choose_radio_item("menuitem_interface_extended");
        test_choose_radio_item("menuitem_zoom_1x");
        state_drop_picture();
        state_set_base_color(0);
        test_process_events();
    }

    // Starts from a border that shows every row as it is.
    void settle()
    {
        gtk_widget_queue_draw(drawingarea_left_border);
        gtk_widget_queue_draw(drawingarea_right_border);
        test_process_events();
    }
};

// A key that paints one line and moves the cursor on changes the band of the line and the
// marker of both lines: the two rows of lines 150 and 151, nothing else.
TEST_F(BorderRedrawTest, CompactKeyInvalidatesTheLinesItChanges)
{
    test_choose_radio_item("menuitem_interface_compact");
    raster_paint_lines(side_left, first_editable_line, last_editable_line, 3);
    raster_set_selection(side_left, {150, 150, 0});
    settle();

    raster_send_key_unpainted(drawingarea_left_border, '2', 0);
    ASSERT_EQ(rasterarray_get_color_at_index(side_left, 150), 1);
    EXPECT_EQ(pending_rows(drawingarea_left_border), row_run(150 - first_strip_line, 2));
    EXPECT_TRUE(pending_rows(drawingarea_right_border).empty());

    // Rows taken out of the update area were never repainted, so the next request would
    // repaint them again; a full repaint first.
    settle();
    // Moving the cursor over a block changes the marker on the lines it adds alone.
    raster_send_key_unpainted(drawingarea_left_border, GDK_KEY_Page_Down, GDK_SHIFT_MASK);
    const RasterLineRange block = rasterarray_selected_lines(side_left);
    ASSERT_GT(block.last, block.first);
    EXPECT_EQ(pending_rows(drawingarea_left_border),
              row_run(block.first + 1 - first_strip_line, block.last - block.first));
}

// A bar that changes colour repaints its own lines; one removed repaints the lines it
// covered and the marker moving to the next selected bar.
TEST_F(BorderRedrawTest, ExtendedKeyInvalidatesTheBarsLines)
{
    test_choose_radio_item("menuitem_interface_extended");
    raster_add_rows(model_rasters_left, {{60, 10, 2}, {100, 5, 3}, {200, 20, 4}});
    raster_select_row(rastermodel_treeview_of(model_rasters_left), 1);
    settle();

    raster_send_key_unpainted(drawingarea_left_border, '8', 0);
    ASSERT_EQ(raster_bars_of(model_rasters_left)[1].color, 7);
    EXPECT_EQ(pending_rows(drawingarea_left_border), row_run(100 - first_strip_line, 5));
    EXPECT_TRUE(pending_rows(drawingarea_right_border).empty());
}

// One step of a session, named for the failure message.
struct SessionStep {
    const char *name;
    std::function<void()> act;
};

void key(guint keyval, guint state = 0)
{
    raster_send_key(drawingarea_left_border, keyval, state);
}

void window_key(guint keyval, guint state)
{
    test_send_key(window_main, keyval, state);
    test_handle_pending_events();
}

void click_line(int line)
{
    raster_send_button(drawingarea_left_border, GDK_BUTTON_PRESS,
                       (line - first_strip_line) * zoom);
}

void select_bar(int row)
{
    raster_select_row(rastermodel_treeview_of(model_rasters_left), row);
    test_handle_pending_events();
}

TEST_F(BorderRedrawTest, WhatTheBordersShowEqualsAFullRepaintAfterEveryStep)
{
    test_choose_radio_item("menuitem_interface_compact");
    raster_set_selection(side_left, {120, 120, 0});
    settle();
    const std::vector<SessionStep> steps = {
        {"paint a column", [] { for (guint k : {'2', '3', '4', 'q', 'w'}) key(k); }},
        {"select a block",
         [] {
             key(GDK_KEY_Up, GDK_SHIFT_MASK);
             key(GDK_KEY_Page_Up, GDK_SHIFT_MASK);
         }},
        {"paint the block", [] { key('7'); }},
        {"repeat the block", [] { key(GDK_KEY_KP_Multiply); }},
        {"erase a line", [] { key(GDK_KEY_Down); key(GDK_KEY_Delete); }},
        {"click a line", [] { click_line(203); }},
        {"undo", [] { window_key(GDK_z, GDK_CONTROL_MASK); }},
        {"undo again", [] { window_key(GDK_z, GDK_CONTROL_MASK); }},
        {"redo", [] { window_key(GDK_z, GDK_CONTROL_MASK | GDK_SHIFT_MASK); }},
        {"to extended mode", [] { test_choose_radio_item("menuitem_interface_extended"); }},
        {"select a bar", [] { select_bar(1); }},
        {"recolour the bar", [] { key('5'); }},
        {"remove the bar", [] { key(GDK_KEY_Delete); }},
        {"undo the removal", [] { window_key(GDK_z, GDK_CONTROL_MASK); }},
        {"click another bar", [] { click_line(102); }},
        {"back to compact mode", [] { test_choose_radio_item("menuitem_interface_compact"); }},
        {"undo across the switch", [] { window_key(GDK_z, GDK_CONTROL_MASK); }},
        {"paint after the switch", [] { key('i'); }},
        {"pick a base colour",
         [] {
             test_send_button(drawingarea_border_color, GDK_BUTTON_PRESS, 1, 16 * zoom * 11 + 3,
                              3);
             test_handle_pending_events();
         }},
        {"paint in the new base colour", [] { key('e'); }},
        {"another palette", [] { test_choose_radio_item("menuitem_palette_high_contrast"); }},
        {"paint in the other palette", [] { key('r'); }},
    };
    for (const SessionStep &step : steps) {
        step.act();
        for (GtkWidget *area : {drawingarea_left_border, drawingarea_right_border})
            EXPECT_EQ(difference_from_full_repaint(area), "")
                << "after " << step.name << " on the "
                << (area == drawingarea_left_border ? "left" : "right");
    }
    // The session reached the look it meant to.
    EXPECT_EQ(border_color_index, 11);
    EXPECT_EQ(options_palette, 1);
    EXPECT_EQ(interface_extended, 0);
}

}  // namespace
