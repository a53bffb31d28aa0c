// SPDX-License-Identifier: GPL-2.0-or-later
// The palette command as the user meets it: with a picture loaded at zoom 4, from the menu
// item's activation until the picture is decoded and rendered again, the settings file is
// written and all six areas have been allocated anew and repainted by the X server.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include "shell/loading.h"
#include "shell/state.h"
#include "support/core/picture_fixtures.h"
#include "support/window/app.h"
#include "support/window/driver.h"

namespace {

// Runs the toolkit until nothing is pending and the X server has drawn everything.
void settle()
{
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
    gdk_window_process_all_updates();
    gdk_display_sync(gdk_display_get_default());
}

void BM_PaletteCommandWithPictureAtZoom4(benchmark::State &state)
{
    test_app_start();
    FixtureFolder folder;
    const FixtureFormat &koala = fixture_format(7);
    const std::string path = folder.write(koala.file_name, fixture_picture_bytes(koala));
    open_picture(path.c_str(), 1);
    if (picture_loaded != 1) {
        state.SkipWithError("the picture did not load");
        return;
    }
    gtk_window_move(GTK_WINDOW(window_main), 0, 0);
    test_activate("menuitem_zoom_4x");
    settle();

    const char *const palettes[] = {"menuitem_palette_pixcen", "menuitem_palette_peptos"};
    int next = 0;
    for (auto _ : state) {
        test_activate(palettes[next]);
        next = 1 - next;
        settle();
    }

    test_activate("menuitem_palette_peptos");
    test_activate("menuitem_zoom_1x");
    settle();
}

}  // namespace

BENCHMARK(BM_PaletteCommandWithPictureAtZoom4)->Unit(benchmark::kMillisecond);
