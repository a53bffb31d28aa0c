// SPDX-License-Identifier: GPL-2.0-or-later
// The disk image of the exported program. The program is made in the very file that then
// takes the disk image, so that the outside cruncher has a file of its own to rewrite.
#include "export/disk.h"

#include <cstring>
#include <vector>

#include <glib/gi18n.h>

#include "core/d64.h"
#include "core/holders.h"
#include "core/pending_file.h"

namespace {

// A disk whose work has no name to give it.
constexpr char unnamed_disk[] = "VELMORA";

}  // namespace

std::string disk_name_of(const char *work_file, bool &changed)
{
    const StringHolder base(g_filename_display_basename(work_file));
    std::string stem = base.get();
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0)
        stem.resize(dot);
    return d64_petscii_name(stem.c_str(), unnamed_disk, changed);
}

gboolean disk_prepare_image(PendingFile &disk, std::span<const guint8> image,
                            const std::string &name, ExportCruncher cruncher,
                            const char *cruncher_folder, GError **error)
{
    if (!export_prepare_program(disk, image, cruncher, cruncher_folder, error))
        return FALSE;
    char *contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(disk.path.c_str(), &contents, &length, nullptr)) {
        const StringHolder target(g_filename_display_name(disk.target.c_str()));
        g_set_error(error, G_FILE_ERROR, G_FILE_ERROR_IO,
                    _("The program for “%s” could not be read back"), target.get());
        return FALSE;
    }
    const StringHolder program_bytes(contents);
    const D64File program{name, {reinterpret_cast<const guint8 *>(contents), length}};
    std::vector<guint8> d64;
    if (!d64_build(name, d64_disk_id(name), std::span(&program, 1), d64, error))
        return FALSE;
    return disk.write({reinterpret_cast<const char *>(d64.data()), d64.size()}, error);
}

gboolean disk_write_image(const char *path, std::span<const guint8> image,
                          const std::string &name, ExportCruncher cruncher,
                          const char *cruncher_folder, GError **error)
{
    PendingFile disk(path);
    return disk_prepare_image(disk, image, name, cruncher, cruncher_folder, error) &&
           disk.commit(error);
}
