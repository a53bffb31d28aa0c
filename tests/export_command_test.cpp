// SPDX-License-Identifier: GPL-2.0-or-later
// "Export to executable..." on the real main window with the real chooser and the cruncher
// stand-in: the gate, the proposed name, the suffix rule, the image of each kind with the
// tables of both input modes, re-encoding, and every way the write or the cruncher fails,
// with the busy pointer restored whatever happens.
#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/holders.h"
#include "export/executable.h"
#include "export/image.h"
#include "export/sfx.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/controls.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/window_work.h"
#include "support/core/outside_cruncher_fixtures.h"
#include "support/core/picture_fixtures.h"
#include "support/core/sid_fixtures.h"
#include "support/core/strings.h"
#include "support/window/app.h"
#include "support/window/chooser_fixtures.h"
#include "support/window/driver.h"
#include "support/window/export_fixtures.h"
#include "support/window/raster_fixtures.h"
#include "support/window/save_fixtures.h"

namespace {

constexpr char chooser_title[] = "Save executable file";
constexpr char png_chooser_title[] = "Save screenshot file";
constexpr char success[] = " Info: Successfully exported to executable PRG";
constexpr char untouched_status[] = " Info: before the export";

std::string as_text(const std::vector<guint8> &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The image the exporter of the loaded picture's kind builds from the editor's state now.
std::string expected_image()
{
    return as_text(window_work_build_export_image(export_kind_of_format(picture_data.format)));
}

GdkCursor *main_window_cursor()
{
    return gdk_window_get_cursor(gtk_widget_get_window(window_main));
}

// Makes `folder` the program's folder, where the export looks for the cruncher, while it
// lives.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string &folder) : saved_(app_folder)
    {
        app_folder = g_strdup(folder.c_str());
    }
    ~ProgramFolder()
    {
        g_free(app_folder);
        app_folder = saved_;
    }
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

private:
    char *saved_;
};

class ExportCommandTest : public testing::Test {
protected:
    // Start-up sets app_folder, so it runs before a test puts its own folder there.
    static void SetUpTestSuite() { test_app_start(); }

    void SetUp() override
    {
        kept_ = export_work_prepare(output_, untouched_status);
        saved_png_dir_ = text_of(options_export_png_dir_string);
        saved_reencode_ = options_reencode_graphics;
        set_text(&options_export_png_dir_string, output_);
        options_reencode_graphics = 0;
    }

    void TearDown() override
    {
        export_work_restore(kept_);
        set_text(&options_export_png_dir_string, saved_png_dir_);
        options_reencode_graphics = saved_reencode_;
    }

    // Loads a picture of `format` named `name` from the test's picture folder.
    void load(int format, const std::string &name = "")
    {
        const FixtureFormat &f = fixture_format(format);
        const std::string path =
            pictures_.write(name.empty() ? f.file_name : name, fixture_picture_bytes(f));
        ASSERT_EQ(open_picture(path.c_str(), 0), 1);
    }

    // Runs the command, confirming `name` in `folder` in the chooser.
    void export_as(const std::string &folder, const std::string &name)
    {
        test_when_window(chooser_title_, [=](GtkWindow *window) {
            confirm_new_file(window, folder, name);
        });
        test_activate(command_);
    }

    void export_as(const std::string &name) { export_as(output_, name); }

    // Makes export_as run the command with the built-in cruncher.
    void use_builtin_cruncher() { command_ = "menuitem_export_builtin"; }
    // Makes export_as run "Export to PNG image...", or again "Export to executable...".
    void use_png_export(bool png)
    {
        command_ = png ? "menuitem_export_to_png" : "menuitem_export";
        chooser_title_ = png ? png_chooser_title : chooser_title;
    }

    // Writes a SID tune the exported program can play, named `name`, in the picture folder.
    std::string write_tune(const std::string &name)
    {
        return pictures_.write(name, fixture_sid_file(fixture_counting_player(100)));
    }

    // The name the command's chooser proposes, in full; the chooser is then cancelled.
    std::string proposed_target(const std::string &expected)
    {
        std::string proposed;
        test_when_window(chooser_title_, [&](GtkWindow *window) {
            GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
            run_until([&] { return chooser_filename(chooser) == expected; });
            proposed = chooser_filename(chooser);
            cancel_chooser(window);
        });
        test_activate(command_);
        return proposed;
    }

    FixtureFolder pictures_;
    FixtureFolder outputs_;
    const std::string output_ = outputs_.subfolder("out");
    CruncherFolder cruncher_;
    const ProgramFolder program_folder_{cruncher_.path()};
    TestStateGuard state_;

private:
    ExportWorkKept kept_;
    std::string saved_png_dir_;
    int saved_reencode_;
    const char *command_ = "menuitem_export";
    const char *chooser_title_ = chooser_title;
};

TEST_F(ExportCommandTest, WithoutAPictureOnlyTheGateAnswers)
{
    state_drop_picture();
    int choosers = 0;
    // Should a chooser come after all, it is cancelled so that the test goes on.
    const guint guard = g_timeout_add(20, [](gpointer count) -> gboolean {
        if (GtkWindow *window = test_find_window(chooser_title)) {
            ++*static_cast<int *>(count);
            cancel_chooser(window);
        }
        return TRUE;
    }, &choosers);
    test_activate("menuitem_export");
    test_process_events();
    g_source_remove(guard);
    EXPECT_EQ(choosers, 0);
    EXPECT_EQ(test_statusbar_text(), " Info: First open a picture or project");
    EXPECT_FALSE(cruncher_.ran());
}

// A picture whose file has gone since it was opened is exported all the same after a
// palette change: the editor renders the record it keeps and reads no file.
TEST_F(ExportCommandTest, APictureWhoseFileHasGoneIsExportedAfterAPaletteChange)
{
    cruncher_.install_stand_in();
    load(7);
    ASSERT_EQ(g_remove(utf8_path_and_filename_picture), 0);
    test_activate("menuitem_palette_pixcen");
    EXPECT_EQ(picture_loaded, 1);
    EXPECT_NE(pixbuf_picture, nullptr);
    controls_update_main_statusbar(untouched_status);
    export_as("gone.prg");
    EXPECT_EQ(cruncher_.input(), expected_image());
    EXPECT_EQ(test_statusbar_text(), success);
    EXPECT_EQ(take_error_dialog(0), "");
    test_activate("menuitem_palette_peptos");
}

TEST_F(ExportCommandTest, ProposesTheProjectOrPictureNameAndCancelWritesNothing)
{
    cruncher_.install_stand_in();
    const struct {
        const char *picture;
        const char *project;  // made in a folder whose name has a dot
        const char *proposed;
    } cases[] = {
        {"scene.koa", nullptr, "scene.prg"},
        {"archive.tar.kla", nullptr, "archive.tar.prg"},
        {"scene.kla", "work.ini", "work.prg"},
    };
    const std::string dotted = pictures_.subfolder("a.b");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.proposed);
        load(7, c.picture);
        set_text(&utf8_path_and_filename_project, c.project ? dotted + "/" + c.project : "");
        std::string proposed;
        test_when_window(chooser_title, [&](GtkWindow *window) {
            GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
            const std::string full = output_ + "/" + c.proposed;
            run_until([&] { return chooser_filename(chooser) == full; });
            proposed = chooser_filename(chooser);
            cancel_chooser(window);
        });
        test_activate("menuitem_export");
        EXPECT_EQ(proposed, output_ + "/" + c.proposed);
    }
    EXPECT_EQ(test_statusbar_text(), untouched_status);
    EXPECT_FALSE(cruncher_.ran());
    EXPECT_EQ(fixture_read_file(output_ + "/scene.prg"), "");
}

// The cruncher rewrites the image in a file beside the target, which then replaces the
// target.
TEST_F(ExportCommandTest, EachKindIsWrittenAndCrunchedBesideTheTarget)
{
    cruncher_.install_stand_in();
    for (int format : {1, 3, 8}) {
        SCOPED_TRACE(format);
        load(format);
        picture_data.lowercase_charset = 1;
        state_set_base_color(11);
        const std::string name = "kind" + std::to_string(format) + ".prg";
        const std::string path = output_ + "/" + name;
        controls_update_main_statusbar(untouched_status);
        export_as(name);
        EXPECT_TRUE(cruncher_.crunched_beside(path));
        EXPECT_EQ(cruncher_.input(), expected_image());
        EXPECT_EQ(fixture_read_file(path), stand_in_crunched(expected_image()));
        EXPECT_EQ(test_statusbar_text(), success);
        EXPECT_EQ(take_error_dialog(0), "");
        EXPECT_EQ(main_window_cursor(), nullptr);
    }
}

TEST_F(ExportCommandTest, OnlyTheTwoPrgSuffixesAreKept)
{
    cruncher_.install_stand_in();
    load(2);
    const struct {
        const char *chosen;
        const char *written;
    } cases[] = {
        {"out.prg", "out.prg"},
        {"out.PRG", "out.PRG"},
        {"out", "out.prg"},
        {"out.Prg", "out.Prg.prg"},
    };
    // Each case in a folder of its own: a typed name that begins the name of a file there
    // may be lengthened by the chooser's completion, and an appended suffix that names an
    // existing file would be asked about first.
    int folder_number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        const std::string folder = outputs_.subfolder("case" + std::to_string(folder_number++));
        export_as(folder, c.chosen);
        const std::string path = folder + "/" + c.written;
        EXPECT_TRUE(cruncher_.crunched_beside(path));
        EXPECT_EQ(fixture_read_file(path), stand_in_crunched(expected_image()));
        if (std::string(c.chosen) != c.written) {
            EXPECT_FALSE(g_file_test((folder + "/" + c.chosen).c_str(), G_FILE_TEST_EXISTS));
        }
    }
}

TEST_F(ExportCommandTest, TablesComeFromTheActiveInputModeWithTheBaseColourElsewhere)
{
    cruncher_.install_stand_in();
    load(2);
    state_set_base_color(6);
    struct Mode {
        const char *name;
        int extended;
        void (*paint)();  // left: 2 on line 51, 5 on 250; right: 3 on 51, 9 on 250
    };
    const Mode modes[] = {
        {"extended", 1,
         [] {
             raster_add_rows(model_rasters_left, {{250, 1, 5}, {51, 1, 2}});
             raster_add_rows(model_rasters_right, {{51, 1, 3}, {250, 1, 9}});
         }},
        {"compact", 0,
         [] {
             colors_left[51] = 2;
             colors_left[250] = 5;
             colors_right[51] = 3;
             colors_right[250] = 9;
         }},
    };
    for (const Mode &mode : modes) {
        SCOPED_TRACE(mode.name);
        interface_extended = mode.extended;
        rastermodel_delete_all_bars();
        colors_left.fill(raster_no_bar);
        colors_right.fill(raster_no_bar);

        // No bars: both tables in the base colour.
        export_as(std::string(mode.name) + "-plain.prg");
        std::string image = cruncher_.input();
        ASSERT_EQ(image.size(), 15145u);
        const std::string start("\x01\x08\x0B\x08\x0A\x00\x9E\x32\x30\x36\x31\x00\x00\x00", 14);
        EXPECT_EQ(image.substr(0, 14), start);
        EXPECT_EQ(image.substr(770, 200), std::string(200, '\x06'));
        EXPECT_EQ(image.substr(1026, 200), std::string(200, '\x06'));
        EXPECT_EQ(image[1281], 6);

        // Bars on the first and the last picture line.
        mode.paint();
        export_as(std::string(mode.name) + "-bars.prg");
        image = cruncher_.input();
        ASSERT_EQ(image.size(), 15145u);
        EXPECT_EQ(image.substr(770, 200), "\x02" + std::string(198, '\x06') + "\x05");
        EXPECT_EQ(image.substr(1026, 200), "\x03" + std::string(198, '\x06') + "\x09");
        EXPECT_EQ(image[1281], 6);
    }
}

TEST_F(ExportCommandTest, ReencodingTouchesOnlyMulticolourDataAndNeverThePicture)
{
    cruncher_.install_stand_in();
    load(7);
    const PictureData before = picture_data;
    const PixbufHolder shown(gdk_pixbuf_copy(pixbuf_picture));
    export_as("plain.prg");
    const std::string plain = cruncher_.input();
    options_reencode_graphics = 1;
    export_as("reencoded.prg");
    const std::string reencoded = cruncher_.input();
    EXPECT_EQ(reencoded, expected_image());
    ASSERT_EQ(reencoded.size(), plain.size());
    EXPECT_EQ(reencoded.substr(0, 6145), plain.substr(0, 6145));
    EXPECT_NE(reencoded, plain);
    EXPECT_EQ(std::memcmp(&before, &picture_data, sizeof before), 0)
        << "the loaded picture changed";
    EXPECT_EQ(std::memcmp(gdk_pixbuf_get_pixels(shown.get()), gdk_pixbuf_get_pixels(pixbuf_picture),
                          gdk_pixbuf_get_byte_length(pixbuf_picture)),
              0)
        << "the picture on screen changed";

    // Other kinds are exported as they are.
    load(4);
    export_as("hires.prg");
    const std::string hires = cruncher_.input();
    options_reencode_graphics = 0;
    EXPECT_EQ(hires, expected_image());
}

TEST_F(ExportCommandTest, UnwritableTargetIsReportedAndNothingRuns)
{
    cruncher_.install_stand_in();
    load(8);
    {
        // As on a full disk: the image cannot be written whole.
        const FileSizeLimit limit(16);
        export_as("full");
    }
    const std::string status = test_statusbar_text();
    const std::string message = take_error_dialog();
    EXPECT_EQ(status, " Error: " + message);
    EXPECT_FALSE(cruncher_.ran());
    EXPECT_EQ(main_window_cursor(), nullptr);
    // No partial or temporary file is left.
    GDir *dir = g_dir_open(output_.c_str(), 0, nullptr);
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(g_dir_read_name(dir), nullptr);
    g_dir_close(dir);

    // An uncrunched program for a path in a missing folder says why and creates nothing.
    const std::string missing = outputs_.file("missing/out.prg");
    const ExportTable left{}, right{};
    const std::vector<guint8> image =
        export_build_image(ExportKind::multicolour, {picture_data, left, right, 0, false});
    GError *error = nullptr;
    EXPECT_EQ(export_write_program(missing.c_str(), image, ExportCruncher::none, nullptr,
                                   ExportCruncherFailure::keep_target, &error),
              ExportWritten::nothing);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->message[0], '\0');
    g_error_free(error);
    EXPECT_FALSE(g_file_test(outputs_.file("missing").c_str(), G_FILE_TEST_EXISTS));
}

struct CruncherFailure {
    const char *name;
    void (*install)(const CruncherFolder &);
    const char *message_end;  // what the message ends with
    bool started;             // the cruncher was found and ran
};

class ExportCruncherFailure : public ExportCommandTest,
                              public testing::WithParamInterface<CruncherFailure> {};

// Whatever the cruncher does wrong, the program that was at the target gives way to the
// uncrunched image, which runs as it is, and never to what the cruncher left; the dialog
// says so, and when the cruncher could not be started, where it is looked for and which
// command needs none.
TEST_P(ExportCruncherFailure, IsReportedAndTheTargetHoldsTheUncrunchedImage)
{
    const CruncherFailure &c = GetParam();
    c.install(cruncher_);
    load(7);
    options_reencode_graphics = 1;
    const std::string target = outputs_.write_text("out/demo.prg", "a good program");
    test_answer_confirmation(TestAnswer::yes);
    export_as("demo");
    const std::string status = test_statusbar_text();
    std::string details;
    const std::string message = take_error_dialog(test_wait_ms, &details);
    EXPECT_EQ(status, " Error: " + message);
    EXPECT_TRUE(g_str_has_suffix(message.c_str(), c.message_end)) << message;
    EXPECT_NE(message.find(cruncher_.program()), std::string::npos) << message;
    EXPECT_TRUE(fixture_read_file(target) == expected_image())
        << "the target does not hold the uncrunched image";
    EXPECT_NE(details.find("The uncrunched program was written to \"demo.prg\""),
              std::string::npos)
        << details;
    EXPECT_EQ(details.find(cruncher_.path()) != std::string::npos, !c.started) << details;
    EXPECT_EQ(details.find("\"Export to executable with built-in cruncher\" needs no outside "
                           "program") != std::string::npos,
              !c.started)
        << details;
    EXPECT_EQ(main_window_cursor(), nullptr);
    // Only the target is left in its folder.
    GDir *dir = g_dir_open(output_.c_str(), 0, nullptr);
    ASSERT_NE(dir, nullptr);
    std::vector<std::string> names;
    while (const char *name = g_dir_read_name(dir))
        names.emplace_back(name);
    g_dir_close(dir);
    EXPECT_EQ(names, std::vector<std::string>{"demo.prg"});
}

const CruncherFailure cruncher_failures[] = {
    {"missing", [](const CruncherFolder &) {}, "(No such file or directory)", false},
    {"not_executable", [](const CruncherFolder &f) { f.install_not_executable(); },
     "(Permission denied)", false},
    {"exit_status",
     [](const CruncherFolder &f) {
         f.install_stand_in();
         f.set_ending("1");
     },
     "ended with exit status 1", true},
    {"signal",
     [](const CruncherFolder &f) {
         f.install_stand_in();
         f.set_ending("signal 9");
     },
     "was stopped by signal 9 (Killed)", true},
    {"status_0_without_a_file",
     [](const CruncherFolder &f) { f.install_script("rm -f \"$3\"\nexit 0\n"); },
     "ended with exit status 0 but left no program", true},
};

INSTANTIATE_TEST_SUITE_P(Failures, ExportCruncherFailure, testing::ValuesIn(cruncher_failures),
                         [](const auto &info) { return std::string(info.param.name); });

// An export never writes over the work's own files: a proposed name that would be the
// picture, the project or the tune gives way to NAME-raster, and a chosen target that is one
// of them, under its own name or through a symbolic link, is refused before anything is
// written, even after the chooser's Replace.
enum class WorkFile { picture, project, tune };

struct InputCase {
    const char *name;
    bool png;
    const char *picture;  // in the folder the choosers start in
    const char *project;  // a file there, or none
    const char *tune;     // a SID tune there, or none
    const char *proposed;
    WorkFile named;  // the file whose name the proposal and the target take
};

const InputCase input_cases[] = {
    {"picture_prg", false, "scene.prg", nullptr, nullptr, "scene-raster.prg", WorkFile::picture},
    {"picture_png", true, "scene.png", nullptr, nullptr, "scene-raster.png", WorkFile::picture},
    {"project_names_the_picture", false, "work.prg", "work.ini", nullptr, "work-raster.prg",
     WorkFile::picture},
    {"project_png", true, "scene.kla", "work.png", nullptr, "work-raster.png", WorkFile::project},
    {"tune_prg", false, "scene.kla", nullptr, "scene.prg", "scene-raster.prg", WorkFile::tune},
    {"tune_png", true, "scene.kla", "work.ini", "work.png", "work-raster.png", WorkFile::tune},
};

// What the refusal of a target that is `file` says of it.
const char *refused_file(WorkFile file)
{
    switch (file) {
    case WorkFile::picture:
        return "the picture";
    case WorkFile::project:
        return "the project";
    case WorkFile::tune:
        return "the work's SID tune";
    }
    return "";
}

TEST_F(ExportCommandTest, ProposesAnotherNameThanThePictureTheProjectOrTheTune)
{
    cruncher_.install_stand_in();
    for (const InputCase &c : input_cases) {
        // Without a remembered folder the chooser starts beside the work, which is where the
        // clash is looked for, wherever the editor was started.
        for (const bool remembered : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (remembered ? "" : " without a remembered folder"));
            use_png_export(c.png);
            load(7, c.picture);
            set_text(&options_export_dir_string, remembered ? pictures_.path() : "");
            set_text(&options_export_png_dir_string, remembered ? pictures_.path() : "");
            set_text(&utf8_path_and_filename_project,
                     c.project ? pictures_.write_text(c.project, "[colors]\nbase=1\n") : "");
            program_extras.music = c.tune ? write_tune(c.tune) : "";
            const std::string expected = pictures_.file(c.proposed);
            EXPECT_EQ(proposed_target(expected), expected);
        }
    }
    EXPECT_FALSE(cruncher_.ran());
}

TEST_F(ExportCommandTest, ATargetThatIsThePictureTheProjectOrTheTuneIsRefused)
{
    cruncher_.install_stand_in();
    for (const InputCase &c : input_cases) {
        for (const bool through_link : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (through_link ? " through a link" : ""));
            use_png_export(c.png);
            load(7, c.picture);
            const std::string project =
                c.project ? pictures_.write_text(c.project, "[colors]\nbase=1\n") : "";
            set_text(&utf8_path_and_filename_project, project);
            program_extras.music = c.tune ? write_tune(c.tune) : "";
            const std::string input = c.named == WorkFile::project ? project
                                      : c.named == WorkFile::tune  ? program_extras.music
                                                                   : pictures_.file(c.picture);
            const std::string input_bytes = fixture_read_file(input);
            const std::string name = c.named == WorkFile::project ? c.project
                                     : c.named == WorkFile::tune  ? c.tune
                                                                  : c.picture;
            std::string folder = pictures_.path();
            if (through_link) {
                folder = outputs_.subfolder(std::string(c.name) + "-link");
                ASSERT_EQ(symlink(input.c_str(), (folder + "/" + name).c_str()), 0);
            }
            controls_update_main_statusbar(untouched_status);
            // The chooser asks before it confirms a file that exists: Replace.
            test_when_window("", [](GtkWindow *window) {
                gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
            });
            export_as(folder, name);
            const std::string message = take_error_dialog(0);
            EXPECT_EQ(test_statusbar_text(), " Error: " + message);
            EXPECT_NE(message.find(refused_file(c.named)), std::string::npos) << message;
            EXPECT_TRUE(fixture_read_file(input) == input_bytes) << "the input was changed";
            EXPECT_FALSE(cruncher_.ran());
            EXPECT_EQ(main_window_cursor(), nullptr);
        }
    }
}

// A PNG that cannot be written is an error with the system's reason, as for the program.
TEST_F(ExportCommandTest, PngFailureIsAnErrorWithItsReason)
{
    use_png_export(true);
    load(7);
    {
        const FileSizeLimit limit(16);
        export_as("full");
    }
    const std::string message = take_error_dialog(0);
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_EQ(test_statusbar_text(), " Error: " + message);
    EXPECT_FALSE(g_file_test((output_ + "/full.png").c_str(), G_FILE_TEST_EXISTS));
}

// The built-in cruncher: the self-extracting program of each kind's image, no outside
// program, and a target that cannot be written reported with nothing left behind.
TEST_F(ExportCommandTest, BuiltinCruncherWritesTheSelfExtractingProgram)
{
    cruncher_.install_stand_in();
    use_builtin_cruncher();
    for (int format : {1, 3, 8}) {
        SCOPED_TRACE(format);
        load(format);
        const std::string path = output_ + "/builtin" + std::to_string(format) + ".prg";
        controls_update_main_statusbar(untouched_status);
        export_as("builtin" + std::to_string(format));
        std::vector<guint8> program;
        ASSERT_TRUE(
            sfx_build(window_work_build_export_image(export_kind_of_format(format)), program));
        EXPECT_EQ(fixture_read_file(path), as_text(program));
        EXPECT_EQ(test_statusbar_text(), success);
        EXPECT_EQ(take_error_dialog(0), "");
        EXPECT_EQ(main_window_cursor(), nullptr);
    }
    EXPECT_FALSE(cruncher_.ran());
}

TEST_F(ExportCommandTest, BuiltinCruncherReportsAnUnwritableTarget)
{
    use_builtin_cruncher();
    load(8);
    {
        const FileSizeLimit limit(16);
        export_as("full.prg");
    }
    const std::string message = take_error_dialog();
    EXPECT_NE(message, "");
    EXPECT_EQ(test_statusbar_text(), " Error: " + message);
    EXPECT_EQ(main_window_cursor(), nullptr);
    GDir *dir = g_dir_open(output_.c_str(), 0, nullptr);
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(g_dir_read_name(dir), nullptr);
    g_dir_close(dir);
}

TEST_F(ExportCommandTest, FormatWithoutAnExporterEndsSilently)
{
    cruncher_.install_stand_in();
    load(2);
    for (int format : {11}) {
        SCOPED_TRACE(format);
        picture_data.format = format;
        export_as("none.prg");
        EXPECT_FALSE(g_file_test((output_ + "/none.prg").c_str(), G_FILE_TEST_EXISTS));
        EXPECT_FALSE(cruncher_.ran());
        EXPECT_EQ(test_statusbar_text(), untouched_status);
        EXPECT_EQ(take_error_dialog(0), "");
    }
}

TEST_F(ExportCommandTest, OddNamesReachTheCruncherAsOneArgument)
{
    cruncher_.install_stand_in();
    load(1);
    const std::string folder = outputs_.subfolder("it's \"odd\" $(touch pwned)");
    const std::string dashed = outputs_.subfolder("it's \"odd\" $(touch pwned)/-n");
    const std::string name = "new\nline `touch pwned`.prg";
    export_as(dashed, name);
    EXPECT_EQ(test_statusbar_text(), success);
    EXPECT_TRUE(cruncher_.crunched_beside(dashed + "/" + name));
    EXPECT_EQ(fixture_read_file(dashed + "/" + name), stand_in_crunched(expected_image()));
    for (const std::string &where : {folder, dashed, cruncher_.path(), std::string(".")})
        EXPECT_FALSE(g_file_test((where + "/pwned").c_str(), G_FILE_TEST_EXISTS)) << where;
}

TEST_F(ExportCommandTest, BusyPointerShowsWhileTheCruncherRuns)
{
    cruncher_.install_stand_in();
    cruncher_.hold();
    load(7);
    GdkWindow *window = gtk_widget_get_window(window_main);
    int seen = -1;
    // While the stand-in holds, the main thread waits for it and touches nothing of the
    // toolkit, so this thread may read the window's pointer.
    std::thread watcher([&] {
        const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
        while (!cruncher_.ran() && g_get_monotonic_time() < deadline)
            g_usleep(2000);
        if (cruncher_.ran()) {
            GdkCursor *cursor = gdk_window_get_cursor(window);
            seen = cursor ? gdk_cursor_get_cursor_type(cursor) : GDK_X_CURSOR;
        }
        cruncher_.release();
    });
    export_as("busy.prg");
    watcher.join();
    EXPECT_EQ(seen, GDK_WATCH);
    EXPECT_EQ(main_window_cursor(), nullptr);
    EXPECT_EQ(test_statusbar_text(), success);
}

TEST_F(ExportCommandTest, BusyPointerLastsAsLongAsItsScope)
{
    ASSERT_EQ(main_window_cursor(), nullptr);
    {
        const ControlsBusyCursor busy;
        GdkCursor *cursor = main_window_cursor();
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(gdk_cursor_get_cursor_type(cursor), GDK_WATCH);
    }
    EXPECT_EQ(main_window_cursor(), nullptr);
}

}  // namespace
