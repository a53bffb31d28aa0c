// The settings file at the start of the real program, one run per case with its own
// configuration folder: no file, a file that is applied, values out of range, a malformed
// file, and a configuration folder that cannot be made.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/picture_fixtures.h"

namespace {

bool eventually(const std::function<bool()> &condition, int timeout_ms = 10000)
{
    const gint64 deadline = g_get_monotonic_time() + gint64(timeout_ms) * 1000;
    while (!condition()) {
        if (g_get_monotonic_time() > deadline)
            return false;
        g_usleep(50 * 1000);
    }
    return true;
}

std::string run_and_capture(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    char *out = nullptr;
    int status = 0;
    if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out,
                      nullptr, &status, nullptr))
        return {};
    std::string text = out ? out : "";
    g_free(out);
    return text;
}

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// The editor started with XDG_CONFIG_HOME at `config_home` in the working folder `cwd`,
// ended when the case is over.
class EditorRun {
public:
    EditorRun(const std::string &config_home, const std::string &cwd)
    {
        const char *binary = g_getenv("VELMORA_BINARY");
        if (!binary) {
            ADD_FAILURE() << "VELMORA_BINARY names no program";
            return;
        }
        char **envp = g_environ_setenv(g_get_environ(), "XDG_CONFIG_HOME", config_home.c_str(),
                                       TRUE);
        char *argv[] = {const_cast<char *>(binary), nullptr};
        GError *error = nullptr;
        if (!g_spawn_async(cwd.c_str(), argv, envp, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                           &pid_, &error)) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
            pid_ = 0;
        }
        g_strfreev(envp);
    }

    ~EditorRun()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    EditorRun(const EditorRun &) = delete;
    EditorRun &operator=(const EditorRun &) = delete;

    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

    // The shown main window, found by the program's process id.
    std::string window() const
    {
        std::string id;
        eventually([&] {
            const std::string found =
                run_and_capture({"xdotool", "search", "--onlyvisible", "--pid",
                                 std::to_string(pid_), "--name", "^Velmora"});
            id = found.substr(0, found.find('\n'));
            return !id.empty();
        });
        return id;
    }

    // The window's place and size from the lines KEY=value that xdotool prints.
    static WindowGeometry geometry(const std::string &window)
    {
        WindowGeometry geometry;
        const std::string text =
            run_and_capture({"xdotool", "getwindowgeometry", "--shell", window});
        char **lines = g_strsplit(text.c_str(), "\n", -1);
        for (char **line = lines; *line; ++line) {
            for (const auto &[key, field] :
                 {std::pair("X=", &geometry.x), std::pair("Y=", &geometry.y),
                  std::pair("WIDTH=", &geometry.width), std::pair("HEIGHT=", &geometry.height)})
                if (g_str_has_prefix(*line, key))
                    *field = std::atoi(*line + std::strlen(key));
        }
        g_strfreev(lines);
        return geometry;
    }

private:
    GPid pid_ = 0;
};

class SettingsStartTest : public testing::Test {
protected:
    FixtureFolder folder_;
    std::string config_home() const { return folder_.path() + "/config"; }
    std::string settings_path() const { return config_home() + "/velmora/user.ini"; }
    void write_settings(const std::string &text) const
    {
        g_mkdir_with_parents((config_home() + "/velmora").c_str(), 0700);
        g_file_set_contents(settings_path().c_str(), text.data(),
                            static_cast<gssize>(text.size()), nullptr);
    }
};

TEST_F(SettingsStartTest, FirstStartWritesTheDefaultsIntoAPrivateFolder)
{
    g_mkdir(config_home().c_str(), 0755);
    EditorRun run(config_home(), folder_.path());
    ASSERT_FALSE(run.window().empty());

    std::string text;
    ASSERT_TRUE(eventually([&] {
        text = fixture_read_file(settings_path());
        return fixture_has_line(text, "reencode_graphics=false");
    })) << text;
    const std::vector<std::string> expected_start = {
        "# Velmora config file - do NOT edit", "", "[directories]", "picture_dir=(NULL)",
        "export_png_dir=(NULL)", "export_dir=(NULL)", "", "[interface]", "input_mode=1",
        "palette=0", "expansion=1", "", "[misc]", "reencode_graphics=false", "",
        "[application]"};
    std::string expected;
    for (const std::string &line : expected_start)
        expected += line + "\n";
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(text.rfind("position=", expected.size()), expected.size()) << text;

    struct stat info = {};
    ASSERT_EQ(stat((config_home() + "/velmora").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(run.running());
}

TEST_F(SettingsStartTest, StoredSettingsAreAppliedAndTheWindowMoves)
{
    const std::string pictures = folder_.subfolder("pictures");
    char *uri = g_filename_to_uri(pictures.c_str(), nullptr, nullptr);
    const std::string picture_dir = std::string("picture_dir=") + uri;
    g_free(uri);
    write_settings("[directories]\n" + picture_dir +
                   "\n[interface]\ninput_mode=0\npalette=2\nexpansion=2\n"
                   "[misc]\nreencode_graphics=true\n[application]\nposition=100;60;\n");
    EditorRun run(config_home(), folder_.path());
    const std::string window = run.window();
    ASSERT_FALSE(window.empty());

    // Zoom 2 in compact mode: the framed screen of 832 pixels and no bar lists beside it.
    // The window is shown at its first size and may move before it takes the new one.
    WindowGeometry geometry;
    EXPECT_TRUE(eventually([&] {
        geometry = run.geometry(window);
        return geometry.x == 100 && geometry.y == 60 && geometry.width >= 832 &&
               geometry.width < 900;
    })) << geometry.x << ", " << geometry.y << ", width " << geometry.width;

    std::string text;
    EXPECT_TRUE(eventually([&] {
        text = fixture_read_file(settings_path());
        return fixture_has_line(text, picture_dir) && fixture_has_line(text, "input_mode=0") &&
               fixture_has_line(text, "palette=2") && fixture_has_line(text, "expansion=2") &&
               fixture_has_line(text, "reencode_graphics=true");
    })) << text;
}

TEST_F(SettingsStartTest, ValuesOutOfRangeAreReplacedAndWrittenBack)
{
    write_settings("[interface]\ninput_mode=2\npalette=-1\nexpansion=7\n"
                   "[misc]\nreencode_graphics=maybe\n[application]\nposition=10;20;30;\n");
    EditorRun run(config_home(), folder_.path());
    const std::string window = run.window();
    ASSERT_FALSE(window.empty());

    std::string text;
    EXPECT_TRUE(eventually([&] {
        text = fixture_read_file(settings_path());
        return fixture_has_line(text, "input_mode=1") && fixture_has_line(text, "palette=0") &&
               fixture_has_line(text, "expansion=1") &&
               fixture_has_line(text, "reencode_graphics=false");
    })) << text;
    // The three-element position was dropped: the window stays where it was centred.
    const WindowGeometry geometry = run.geometry(window);
    EXPECT_NE(geometry.x, 10);
    EXPECT_NE(geometry.y, 20);
}

TEST_F(SettingsStartTest, MalformedFileIsReplacedWithoutHarm)
{
    const char garbage[] = "\x7f" "ELF\x00\x00 [interface\nexpansion=3";
    write_settings(std::string(garbage, sizeof garbage - 1));
    EditorRun run(config_home(), folder_.path());
    ASSERT_FALSE(run.window().empty());

    std::string text;
    EXPECT_TRUE(eventually([&] {
        text = fixture_read_file(settings_path());
        return text.rfind("# Velmora config file - do NOT edit\n", 0) == 0 &&
               fixture_has_line(text, "expansion=1");
    })) << text;
    EXPECT_TRUE(run.running());
}

TEST_F(SettingsStartTest, WorkingFolderHoldsTheFileWhenTheConfigFolderIsMissing)
{
    // The configuration folder itself is missing; only one level is ever created.
    const std::string work = folder_.subfolder("work");
    EditorRun run(config_home() + "/deeper", work);
    ASSERT_FALSE(run.window().empty());

    EXPECT_TRUE(eventually([&] {
        return fixture_has_line(fixture_read_file(work + "/user.ini"), "expansion=1");
    }));
    EXPECT_FALSE(g_file_test(config_home().c_str(), G_FILE_TEST_EXISTS));
}

}  // namespace
