// The drawing of the framed C64 screen and of the base-colour picker, shared by the expose
// handlers of the main window and by anything that draws the same into an image surface.
#pragma once

#include <gtk/gtk.h>

// The picker's sixteen swatches, drawn once per size change; none before the picker's
// first configure and after quit.
extern cairo_surface_t *surface_border_color;

// The picture area at the current zoom, repainting only `area`: the picture scaled with
// each C64 pixel a zoom x zoom block, or colour 6 of the palette when no picture is loaded.
void screen_draw_picture(cairo_t *cr, const GdkRectangle &area);

// The picker's swatches at the current zoom: colour i fills the cell at 16·zoom·i less its
// right column and its top and bottom rows, which stay colour 0.
void screen_draw_picker_swatches(cairo_t *cr);

// The white frame around the swatch of the current base colour.
void screen_draw_picker_frame(cairo_t *cr);
