// SPDX-License-Identifier: GPL-2.0-or-later
// The names the save commands propose, and the suffix rule of a chosen name.
#include <gtest/gtest.h>

#include "shell/filenames.h"
#include "shell/state.h"

namespace {

// The project path wins when both globals are set. Only the last path component counts, and only
// its last suffix is replaced: "archive.tar.gz" keeps ".tar", "trailing." loses its bare dot, and
// the dot of folder "a.b" is left out of it.
TEST(Filenames, ExportNameFollowsTheProjectElseThePictureWithoutItsLastSuffix)
{
    const struct {
        const char *project;
        const char *picture;
        const char *proposed;
    } cases[] = {
        {"/work/a.b/scene.ini", "/work/other.koa", "scene.prg"},
        {nullptr, "/work/a.b/scene.koa", "scene.prg"},
        {nullptr, "/work/a.b/scene", "scene.prg"},
        {nullptr, "/work/archive.tar.gz", "archive.tar.prg"},
        {"/work/project", "/work/scene.kla", "project.prg"},
        {nullptr, "/work/trailing.", "trailing.prg"},
        {nullptr, "scene.kla", "scene.prg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        utf8_path_and_filename_project = const_cast<char *>(c.project);
        utf8_path_and_filename_picture = const_cast<char *>(c.picture);
        EXPECT_STREQ(filenames_proposed_export_name(".prg").get(), c.proposed);
    }
    // The globals still point at string literals here. Code that replaces such a path frees the
    // old one first, which a literal would not survive.
    utf8_path_and_filename_project = nullptr;
    utf8_path_and_filename_picture = nullptr;
}

// Letter case must match an accepted suffix exactly: "out.Prg" is neither ".PRG" nor ".prg", so it
// becomes "out.Prg.prg".
TEST(Filenames, ChosenNameKeepsOnlyTheAcceptedSuffixes)
{
    const struct {
        const char *chosen;
        const char *path;
    } cases[] = {
        {"/out/out.prg", "/out/out.prg"},     {"/out/out.PRG", "/out/out.PRG"},
        {"/out/out", "/out/out.prg"},         {"/out/out.Prg", "/out/out.Prg.prg"},
        {"/out/out.pRG", "/out/out.pRG.prg"}, {"/a.prg/out", "/a.prg/out.prg"},
        {"/out/prg", "/out/prg.prg"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(filenames_with_suffix(c.chosen, {".PRG", ".prg"}, ".prg").get(), c.path);
}

}  // namespace
