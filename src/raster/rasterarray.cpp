// Placeholder until the module is written.
#include "raster/rasterarray.h"

RasterLineColors colors_left, colors_right;
int selection_start_left = 51, selection_end_left = 51, selection_active_left = 0;
int selection_start_right = 51, selection_end_right = 51, selection_active_right = 0;

RasterSelection rasterarray_selection(int) { return {selection_start_left, selection_end_left, selection_active_left}; }
RasterLineRange rasterarray_selected_lines(int) { return {}; }
int rasterarray_get_color_at_index(int, int) { return 0; }
void rasterarray_set_color_at_index(int, int, int) {}
void rasterarray_delete_all_bars() {}
void rasterarray_get_bars_left(guint8 *, int) {}
void rasterarray_get_bars_right(guint8 *, int) {}
void rasterarray_button_press_left(int, guint, int) {}
void rasterarray_button_press_right(int, guint, int) {}
int move_up(int, int, int) { return 0; }
int move_down(int, int, int, int) { return 0; }
int move_home(int, int) { return 0; }
int move_end(int, int) { return 0; }
int rasterarray_expand_selection(int) { return 0; }
int rasterarray_color_of_key(guint) { return 0; }
int rasterarray_key_press(int, guint, guint) { return 0; }
int rasterarray_key_press_left(guint, guint) { return 0; }
int rasterarray_key_press_right(guint, guint) { return 0; }
void rasterarray_render_lines_left(cairo_t *, int) {}
void rasterarray_render_lines_right(cairo_t *, int) {}
void rasterarray_mark_selection(int, cairo_t *) {}
void rasterarray_fill_band(cairo_t *, int, int, int, int) {}
void rasterarray_fill_marker(cairo_t *, int, int, int) {}
void rasterarray_fill_gutter(cairo_t *, int) {}
int rasterarray_edge_rows(GdkPixbuf *) { return 0; }
void rasterarray_expand_picture(GdkPixbuf *, int) {}
