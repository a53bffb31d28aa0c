// SPDX-License-Identifier: GPL-2.0-or-later
// RAII holders for GLib, GdkPixbuf and cairo objects: each lets go of what it holds when it
// goes out of scope, so that no early return leaks a string, key file, buffer or context.
#pragma once

#include <memory>

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
struct GObjectUnrefDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct KeyFileFreeDeleter {
    void operator()(GKeyFile *key_file) const { g_key_file_free(key_file); }
};
struct StrvFreeDeleter {
    void operator()(char **strings) const { g_strfreev(strings); }
};
struct CairoDestroyDeleter {
    void operator()(cairo_t *cr) const { cairo_destroy(cr); }
};
struct CairoSurfaceDestroyDeleter {
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};

using StringHolder = std::unique_ptr<char, GFreeDeleter>;
using PixbufHolder = std::unique_ptr<GdkPixbuf, GObjectUnrefDeleter>;
using KeyFileHolder = std::unique_ptr<GKeyFile, KeyFileFreeDeleter>;
using StrvHolder = std::unique_ptr<char *, StrvFreeDeleter>;
using CairoHolder = std::unique_ptr<cairo_t, CairoDestroyDeleter>;
using SurfaceHolder = std::unique_ptr<cairo_surface_t, CairoSurfaceDestroyDeleter>;
