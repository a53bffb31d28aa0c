// SPDX-License-Identifier: GPL-2.0-or-later
// Picture loading: the one way a picture file enters the editor, used by the picture
// commands and the project flow, and the loaded picture rendered anew for the palette
// commands.
#pragma once

#include <glib.h>

// Decodes the picture file at `path` and makes it the loaded picture (picture_data and
// pixbuf_picture), remembers the path and titles the window after it; with `take_border` 1
// a border colour stored in the file becomes the base colour. Returns 1 on success; on
// failure reports the error to the user and leaves no picture loaded, returning 0.
int open_picture(const char *path, int take_border);

// open_picture for the picture an opened project names. A failure is reported as the
// project's picture that could not be opened, with how to give it one; the project goes on
// naming the picture at `path`, which utf8_path_and_filename_picture keeps while none is
// loaded.
int loading_open_project_picture(const char *path, int take_border);

// TRUE when the file at `path` decodes as a picture, which is then dropped again; FALSE with
// the decoder's `error` set otherwise.
gboolean loading_check_picture(const char *path, GError **error);

// Renders the loaded picture anew from picture_data into pixbuf_picture in the palette of
// the settings, reading no file, so a picture whose file has gone since stays on screen.
// On failure reports the error and keeps the rendering there was.
void loading_render_picture();
