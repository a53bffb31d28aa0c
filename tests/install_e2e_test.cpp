// SPDX-License-Identifier: GPL-2.0-or-later
// `cmake --install` of the build, into a prefix and staged under DESTDIR: the tree holds
// the program, its desktop files, icons, manual, licence and catalogues, and the installed
// program runs from it, in German from the catalogue installed with it; the desktop's MIME
// database, built from the tree's file types, tells the editor's files by their contents
// and names.
#include <string>
#include <vector>

#include <glib.h>
#include <glib/gstdio.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "core/holders.h"
#include "support/window/app.h"
#include "support/window/e2e.h"

namespace {

constexpr const char *installed_files[] = {
    "bin/velmora",
    "share/applications/velmora.desktop",
    "share/metainfo/org.example.velmora.metainfo.xml",
    "share/mime/packages/velmora.xml",
    "share/man/man1/velmora.1",
    "share/doc/velmora/COPYING",
    "share/locale/de/LC_MESSAGES/velmora.mo",
};
constexpr int icon_sizes[] = {16, 32, 48, 64, 128};
constexpr const char german_summary[] = "Fügt einem C64-Bild Rasterbalken hinzu.";
constexpr const char english_summary[] = "Adds raster bars to a C64 picture.";

class InstallEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        const char *build = g_getenv("VELMORA_BUILD_DIR");
        const char *cmake = g_getenv("VELMORA_CMAKE");
        ASSERT_TRUE(build && cmake) << "VELMORA_BUILD_DIR and VELMORA_CMAKE name the build";
        build_ = build;
        cmake_ = cmake;
        char *dir = g_dir_make_tmp("velmora-install-XXXXXX", nullptr);
        ASSERT_NE(dir, nullptr);
        work_ = dir;
        g_free(dir);
    }
    void TearDown() override { test_remove_tree(work_); }

    // Runs `cmake --install` of the build with `prefix`, DESTDIR set when `destdir` is.
    void install(const std::string &prefix, const std::string &destdir = "")
    {
        E2eEnvironment env;
        if (!destdir.empty())
            env.emplace_back("DESTDIR", destdir);
        int status;
        const std::string out =
            e2e_run({cmake_, "--install", build_, "--prefix", prefix}, &status, env);
        ASSERT_EQ(status, 0) << out;
    }

    std::string build_, cmake_, work_;
};

// Every file in its place under `root`, the icons at their sizes.
void expect_installed_tree(const std::string &root)
{
    for (const char *file : installed_files)
        EXPECT_TRUE(g_file_test((root + "/" + file).c_str(), G_FILE_TEST_IS_REGULAR)) << file;
    EXPECT_TRUE(g_file_test((root + "/bin/velmora").c_str(), G_FILE_TEST_IS_EXECUTABLE));
    for (const int size : icon_sizes) {
        const std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
        const std::string icon = root + "/share/icons/hicolor/" + dimensions + "/apps/velmora.png";
        int width = 0, height = 0;
        EXPECT_NE(gdk_pixbuf_get_file_info(icon.c_str(), &width, &height), nullptr) << icon;
        EXPECT_EQ(width, size) << icon;
        EXPECT_EQ(height, size) << icon;
    }
}

// The installed program's help, asked for in German.
std::string german_help_of(const std::string &program)
{
    int status;
    const std::string help = e2e_run({program, "--help"}, &status, e2e_german_environment());
    EXPECT_EQ(status, 0) << program;
    return help;
}

TEST_F(InstallEndToEnd, InstallsIntoAPrefixAndRunsFromThere)
{
    const std::string prefix = work_ + "/prefix";
    ASSERT_NO_FATAL_FAILURE(install(prefix));
    expect_installed_tree(prefix);

    const std::string program = prefix + "/bin/velmora";
    int status;
    const std::string version = e2e_run({program, "--version"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(version.rfind("velmora ", 0), 0u) << version;
    const std::string help_all = e2e_run({program, "--help-all"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(help_all.find("--export-prg"), std::string::npos) << help_all;

    ASSERT_NO_FATAL_FAILURE(e2e_run_german_session(program));

    // The German came from the installed catalogue: without it the program speaks English.
    EXPECT_NE(german_help_of(program).find(german_summary), std::string::npos);
    ASSERT_EQ(g_remove((prefix + "/share/locale/de/LC_MESSAGES/velmora.mo").c_str()), 0);
    EXPECT_NE(german_help_of(program).find(english_summary), std::string::npos);
}

TEST_F(InstallEndToEnd, StagesUnderDestdir)
{
    const std::string stage = work_ + "/stage";
    const StringHolder name(g_path_get_basename(work_.c_str()));
    const std::string prefix = "/opt/velmora-staged-" + std::string(name.get());
    ASSERT_NO_FATAL_FAILURE(install(prefix, stage));
    expect_installed_tree(stage + prefix);
    EXPECT_FALSE(g_file_test(prefix.c_str(), G_FILE_TEST_EXISTS)) << "installed outside DESTDIR";
    // Software centres take the metadata only under the file name its component id gives.
    int status;
    const std::string report =
        e2e_run({"appstreamcli", "validate-tree", "--no-net", stage + prefix}, &status);
    EXPECT_EQ(status, 0) << report;

    // A staged tree already finds its own catalogues.
    EXPECT_NE(german_help_of(stage + prefix + "/bin/velmora").find(german_summary),
              std::string::npos);
}

// A project is known by its header line under its own name ending or none, another key file
// is none; the pictures and programs by their name endings.
TEST_F(InstallEndToEnd, TheInstalledFileTypesNameTheEditorsFiles)
{
    const std::string stage = work_ + "/stage";
    const std::string prefix = "/usr";
    ASSERT_NO_FATAL_FAILURE(install(prefix, stage));
    const std::string share = stage + prefix + "/share";
    int status;
    const std::string built = e2e_run({"update-mime-database", share + "/mime"}, &status);
    ASSERT_EQ(status, 0) << built;

    const std::string files = work_ + "/files";
    ASSERT_EQ(g_mkdir(files.c_str(), 0700), 0);
    const struct {
        const char *name, *content, *type;
    } cases[] = {
        {"p2.ini", "# Velmora 1.4.2 project file - do NOT edit\n[image]\n",
         "application/x-velmora-project"},
        {"project", "# Velmora 1.4.2 project file - do NOT edit\n",
         "application/x-velmora-project"},
        {"desktop.ini", "[section]\nkey=1\n", nullptr},
        {"picture.kla", "pixels", "image/x-c64-picture"},
        {"picture.art", "pixels", "image/x-c64-picture"},
        {"screen.pet", "x", "image/x-c64-picture"},
        {"demo.prg", "program", "application/x-c64-program"},
    };
    // The desktop's own database beside the tree's, and no user database.
    const E2eEnvironment env = {{"XDG_DATA_DIRS", share + ":/usr/share"},
                                {"XDG_DATA_HOME", work_ + "/no-user-data"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files + "/" + c.name;
        ASSERT_TRUE(g_file_set_contents(path.c_str(), c.content, -1, nullptr));
        const std::string info =
            e2e_run({"gio", "info", "--attributes=standard::content-type", path}, &status, env);
        ASSERT_EQ(status, 0) << info;
        const std::string line = "standard::content-type: ";
        const std::size_t at = info.find(line);
        ASSERT_NE(at, std::string::npos) << info;
        const std::size_t start = at + line.size();
        const std::string type = info.substr(start, info.find('\n', start) - start);
        if (c.type)
            EXPECT_EQ(type, c.type);
        else
            EXPECT_NE(type, "application/x-velmora-project");
    }

    // The desktop entry offers the editor for its projects and pictures.
    GKeyFile *desktop = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_file(
        desktop, (share + "/applications/velmora.desktop").c_str(), G_KEY_FILE_NONE, nullptr));
    gsize count = 0;
    gchar **types =
        g_key_file_get_string_list(desktop, "Desktop Entry", "MimeType", &count, nullptr);
    const std::vector<std::string> listed(types, types + count);
    g_strfreev(types);
    g_key_file_free(desktop);
    EXPECT_EQ(listed, (std::vector<std::string>{"application/x-velmora-project",
                                                "image/x-c64-picture"}));
}

}  // namespace
