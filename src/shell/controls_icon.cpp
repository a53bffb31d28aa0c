// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in icon: horizontal raster bars, drawn from a table of runs of pixel rows. The
// window and the about box show it, and the build makes the installed icons from it.
#include <array>
#include <cstdint>

#include "shell/controls.h"

namespace {

// The icon shows horizontal raster bars: runs of pixel rows, each run one colour.
struct IconRun {
    int rows;
    std::uint32_t rgb;
};

constexpr int icon_size = 64;
constexpr std::uint32_t icon_grey = 0x6c6c6c;
constexpr std::uint32_t icon_dark_grey = 0x444444;
constexpr std::uint32_t icon_black = 0x000000;
constexpr std::uint32_t icon_brown = 0x433900;
constexpr std::uint32_t icon_orange = 0x6f4f25;
constexpr std::uint32_t icon_yellow = 0xb8c76f;
constexpr std::uint32_t icon_white = 0xffffff;

constexpr std::array<IconRun, 25> icon_runs{{
    {2, icon_grey},   {2, icon_dark_grey}, {4, icon_black},  {2, icon_brown},  {2, icon_orange},
    {2, icon_brown},  {4, icon_orange},    {2, icon_yellow}, {2, icon_orange}, {4, icon_yellow},
    {2, icon_white},  {2, icon_yellow},    {4, icon_white},  {2, icon_yellow}, {2, icon_white},
    {4, icon_yellow}, {2, icon_orange},    {2, icon_yellow}, {4, icon_orange}, {2, icon_brown},
    {2, icon_orange}, {2, icon_brown},     {4, icon_black},  {2, icon_dark_grey}, {2, icon_grey},
}};

constexpr bool icon_runs_fill_the_icon()
{
    int rows = 0;
    for (const IconRun &run : icon_runs)
        rows += run.rows;
    return rows == icon_size;
}

constexpr bool icon_runs_are_symmetric()
{
    for (std::size_t i = 0; i < icon_runs.size(); i++) {
        const IconRun &top = icon_runs[i];
        const IconRun &bottom = icon_runs[icon_runs.size() - 1 - i];
        if (top.rows != bottom.rows || top.rgb != bottom.rgb)
            return false;
    }
    return true;
}

static_assert(icon_runs_fill_the_icon());
static_assert(icon_runs_are_symmetric());

}  // namespace

GdkPixbuf *controls_new_icon_pixbuf()
{
    GdkPixbuf *icon = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, icon_size, icon_size);
    if (!icon)
        return nullptr;
    guchar *pixels = gdk_pixbuf_get_pixels(icon);
    const int rowstride = gdk_pixbuf_get_rowstride(icon);
    const int channels = gdk_pixbuf_get_n_channels(icon);
    int y = 0;
    for (const IconRun &run : icon_runs) {
        for (int row = 0; row < run.rows; row++, y++) {
            guchar *p = pixels + y * rowstride;
            for (int x = 0; x < icon_size; x++, p += channels) {
                p[0] = static_cast<guchar>(run.rgb >> 16);
                p[1] = static_cast<guchar>(run.rgb >> 8);
                p[2] = static_cast<guchar>(run.rgb);
            }
        }
    }
    return icon;
}
