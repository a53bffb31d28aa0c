// SPDX-License-Identifier: GPL-2.0-or-later
// The tables of the active form and the writing of the exported program through a file
// beside its target.
#include "export/executable.h"

#include <string_view>
#include <vector>

#include <glib/gi18n.h>

#include "core/holders.h"
#include "core/pending_file.h"
#include "export/outside_cruncher.h"
#include "export/sfx.h"

namespace {

// Builds the program image of a picture, crunches it or leaves it plain, and puts it at the target
// path through a pending file. The per-kind exports at the end build their image and hand it
// uncrunched to export_write_program. There the preparation fills the pending file and a separate
// commit replaces the target, so a failure before the commit leaves the target alone. A failed
// outside cruncher alone can lead to a second attempt, with the plain image.
// export_prepare_program shares the preparation but leaves the commit to its caller.
static_assert(export_table_size == picture_height);

// The view owns nothing and copies nothing, so the bytes must stay alive and unchanged until the
// write that takes it has returned.
std::string_view export_bytes(std::span<const guint8> bytes)
{
    return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

}  // namespace

void export_get_tables(const Bars &bars, int base_color, ExportTable &left, ExportTable &right)
{
    bars_get_table(bars, side_left, base_color, left);
    bars_get_table(bars, side_right, base_color, right);
}

namespace {

// Writes the program; `cruncher_failed` tells afterwards whether the outside cruncher was
// the one that failed, after the image itself had been written whole.
gboolean export_prepare(PendingFile &program, std::span<const guint8> image,
                        ExportCruncher cruncher, const char *cruncher_folder, bool &cruncher_failed,
                        GError **error)
{
    cruncher_failed = false;
    if (cruncher == ExportCruncher::builtin) {
        std::vector<guint8> crunched;
        return sfx_build(image, crunched, error) && program.write(export_bytes(crunched), error);
    }
    if (!program.write(export_bytes(image), error))
        return FALSE;
    if (cruncher == ExportCruncher::outside &&
        !outside_cruncher_run(cruncher_folder, program.path.c_str(), error)) {
        cruncher_failed = true;
        return FALSE;
    }
    // A cruncher that reports success but removed the file it was to rewrite failed.
    if (cruncher == ExportCruncher::outside &&
        !g_file_test(program.path.c_str(), G_FILE_TEST_IS_REGULAR)) {
        const StringHolder name(
            g_build_filename(cruncher_folder, outside_cruncher_name, nullptr));
        g_set_error(error, G_SPAWN_EXIT_ERROR, 0,
                    _("The cruncher \"%s\" ended with exit status 0 but left no program"),
                    name.get());
        cruncher_failed = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::vector<guint8> export_build_work_image(ExportKind kind, const PictureData &picture,
                                            const Bars &bars, int base_color, bool reencode,
                                            const ExportExtras &extras)
{
    ExportTable left, right;
    export_get_tables(bars, base_color, left, right);
    ExportSource source{picture, left, right, base_color, reencode};
    source.tune = extras.tune ? &*extras.tune : nullptr;
    source.song = extras.song;
    source.exit_on_space = extras.exit_on_space;
    return export_build_image(kind, source);
}

gboolean export_prepare_program(PendingFile &program, std::span<const guint8> image,
                                ExportCruncher cruncher, const char *cruncher_folder,
                                GError **error)
{
    bool cruncher_failed = false;
    return export_prepare(program, image, cruncher, cruncher_folder, cruncher_failed, error);
}

ExportWritten export_write_program(const char *path, std::span<const guint8> image,
                                   ExportCruncher cruncher, const char *cruncher_folder,
                                   ExportCruncherFailure failure, GError **error)
{
    PendingFile program(path);
    bool cruncher_failed = false;
    // A failed commit ends here with nothing, without trying the plain image: that is kept for a
    // cruncher that failed before any commit.
    if (export_prepare(program, image, cruncher, cruncher_folder, cruncher_failed, error))
        return program.commit(error) ? ExportWritten::program : ExportWritten::nothing;
    if (!cruncher_failed || failure == ExportCruncherFailure::keep_target)
        return ExportWritten::nothing;
    // A file of its own, since what the cruncher left in the first one is unknown.
    PendingFile uncrunched(path);
    // A separate error is needed because the caller's may already hold the cruncher's failure, and
    // GLib does not allow a set error to be set again.
    GError *write_error = nullptr;
    if (uncrunched.write(export_bytes(image), &write_error) && uncrunched.commit(&write_error))
        return ExportWritten::image;
    // The cruncher's failure stays the error, of its kind; the user learns that nothing
    // was written either.
    if (error && *error) {
        // Keeping domain and code lets export_cruncher_not_started judge the joined error as it
        // would the first one. The new error must be made before the old one is freed, since its
        // text is formatted from the old message.
        GError *both = g_error_new((*error)->domain, (*error)->code,
                                   _("%s. The uncrunched program could not be written either: %s"),
                                   (*error)->message, write_error->message);
        g_error_free(*error);
        *error = both;
    }
    g_error_free(write_error);
    return ExportWritten::nothing;
}
