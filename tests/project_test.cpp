// SPDX-License-Identifier: GPL-2.0-or-later
// The project file in both input modes: the exact text written, the readers with every
// kind of bad entry, round trips of random projects, the open flow with its picture found
// or missing, the save commands with their names, what they refuse or ask before replacing
// a file, and a failed save that keeps the old file and the project path.
#include <algorithm>
#include <climits>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gdk/gdkkeysyms.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include "bars/keyfile_bars.h"
#include "core/holders.h"
#include "raster/rasterarray.h"
#include "raster/rastermodel.h"
#include "shell/controls.h"
#include "shell/filenames.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/project.h"
#include "shell/state.h"
#include "shell/support.h"
#include "shell/unsaved.h"
#include "support/core/fifo_fixtures.h"
#include "support/core/picture_fixtures.h"
#include "support/core/strings.h"
#include "support/window/driver.h"
#include "support/window/project_fixtures.h"
#include "support/window/raster_fixtures.h"
#include "support/window/save_fixtures.h"

namespace {

using BarList = std::vector<RasterBar>;

constexpr char header[] = "# Velmora 1.4.2 project file - do NOT edit\n";

std::string window_title() { return gtk_window_get_title(GTK_WINDOW(window_main)); }

unsigned mode_of(const std::string &path)
{
    GStatBuf status;
    return g_stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The array a compact-mode reader must give for `bars`: every bar of height 1 or more
// painted in order, later bars over earlier ones.
RasterLineColors painted(const BarList &bars)
{
    RasterLineColors colors;
    colors.fill(raster_no_bar);
    for (const RasterBar &bar : bars)
        for (int line = bar.start; line < bar.start + bar.height; line++)
            colors[line] = bar.color;
    return colors;
}

// The text of one side's group as the writer puts it.
std::string group_text(const char *group, const BarList &bars)
{
    std::string start, height, color;
    for (const RasterBar &bar : bars) {
        start += std::to_string(bar.start) + ";";
        height += std::to_string(bar.height) + ";";
        color += std::to_string(bar.color) + ";";
    }
    return std::string("[") + group + "]\nstart=" + start + "\nheight=" + height +
           "\ncolor=" + color + "\n";
}

// Answers No to every confirmation dialog while alive, keeping their questions, so that a
// question where none belongs fails the test instead of waiting for an answer.
class UnexpectedQuestions {
public:
    UnexpectedQuestions() : source_(g_timeout_add(20, answer, &questions_)) {}
    ~UnexpectedQuestions() { g_source_remove(source_); }
    UnexpectedQuestions(const UnexpectedQuestions &) = delete;
    UnexpectedQuestions &operator=(const UnexpectedQuestions &) = delete;

    const std::vector<std::string> &questions() const { return questions_; }

private:
    static gboolean answer(gpointer questions)
    {
        if (GtkWindow *dialog = test_find_window("Confirmation request")) {
            GtkWidget *widget = GTK_WIDGET(dialog);
            static_cast<std::vector<std::string> *>(questions)->push_back(
                gtk_label_get_text(GTK_LABEL(lookup_widget(widget, "label_yes_no_confirmation"))));
            gtk_button_clicked(GTK_BUTTON(lookup_widget(widget, "button_yes_no_confirmation_no")));
        }
        return TRUE;
    }
    std::vector<std::string> questions_;
    guint source_;
};

class ProjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_app_start();
        saved_picture_ = text_of(utf8_path_and_filename_picture);
        saved_project_ = text_of(utf8_path_and_filename_project);
        saved_folder_ = text_of(options_picture_dir_string);
        raster_clear_bars();
        interface_extended = 1;
        set_text(&options_picture_dir_string, folder_.path());
    }

    void TearDown() override
    {
        while (!take_error_dialog(0).empty() || !take_message_dialog("Warning", 0).empty()) {
        }
        raster_clear_bars();
        set_text(&utf8_path_and_filename_picture, saved_picture_);
        set_text(&utf8_path_and_filename_project, saved_project_);
        set_text(&options_picture_dir_string, saved_folder_);
        controls_set_start_window_title(window_main);
    }

    // A Koala Painter picture (no border colour) or an Art Studio one (border colour 14).
    std::string write_picture(const std::string &name, int format = 7)
    {
        return folder_.write(name, fixture_picture_bytes(fixture_format(format), 0x2E));
    }

    void load_picture(const std::string &path)
    {
        open_picture(path.c_str(), 1);
        ASSERT_EQ(picture_loaded, 1);
    }

    // Runs "Open project..." with the chooser answered by confirming `path`; the work of the
    // test before is dropped unsaved when the editor asks.
    void open_through_menu(const std::string &path)
    {
        if (unsaved_changes())
            test_answer_save_question(TestSaveAnswer::drop);
        test_when_window("Open a project file",
                         [path](GtkWindow *window) { confirm_file(window, path); });
        test_activate("menuitem_open_project");
    }

    TestStateGuard state_;
    FixtureFolder folder_;
    std::string saved_picture_, saved_project_, saved_folder_;
};

// --- Writers -----------------------------------------------------------------------------

TEST_F(ProjectTest, WorkedExampleIsWrittenByteForByteInExtendedMode)
{
    set_text(&utf8_path_and_filename_picture, "/home/user/pictures/tree.kla");
    state_set_base_color(14);
    raster_add_rows(model_rasters_left, {{60, 10, 2}, {100, 5, 7}});
    const std::string path = folder_.file("tree.ini");

    GError *error = nullptr;
    ASSERT_TRUE(test_write_project(path.c_str(), &error)) << error->message;

    EXPECT_EQ(fixture_read_file(path), std::string(header) +
                                           "\n"
                                           "[image]\n"
                                           "file=file:///home/user/pictures/tree.kla\n"
                                           "\n"
                                           "[colors]\n"
                                           "base=14\n"
                                           "\n"
                                           "[left]\n"
                                           "start=60;100;\n"
                                           "height=10;5;\n"
                                           "color=2;7;\n"
                                           "\n"
                                           "[right]\n"
                                           "start=\n"
                                           "height=\n"
                                           "color=\n");
}

TEST_F(ProjectTest, ExtendedWriterKeepsEveryRowAsItStands)
{
    set_text(&utf8_path_and_filename_picture, "/p.kla");
    // Adjacent bars of one colour stay two; a bar of height 0 and overlaps are kept.
    const BarList left = {{51, 3, 4}, {54, 3, 4}, {60, 0, 9}, {70, 20, 1}, {75, 2, 15}};
    const BarList right = {{250, 1, 0}};
    raster_add_rows(model_rasters_left, left);
    raster_add_rows(model_rasters_right, right);
    const std::string path = folder_.file("rows.ini");
    ASSERT_TRUE(test_write_project(path.c_str(), nullptr));
    const std::string text = fixture_read_file(path);
    EXPECT_NE(text.find(group_text("left", left) + "\n" + group_text("right", right)),
              std::string::npos)
        << text;
}

struct RunCase {
    const char *name;
    std::vector<std::pair<RasterLineRange, int>> paint;  // lines and the value painted
    BarList runs;                                            // what the file must hold
};

class CompactWriter : public ProjectTest, public testing::WithParamInterface<RunCase> {};

TEST_P(CompactWriter, WritesTheRunsOfTheLineArray)
{
    const RunCase &c = GetParam();
    set_text(&utf8_path_and_filename_picture, "/p.kla");
    interface_extended = 0;
    for (int side : {side_left, side_right}) {
        SCOPED_TRACE(raster_side_name(side));
        rasterarray_delete_all_bars();
        for (const auto &[lines, value] : c.paint)
            for (int line = lines.first; line <= lines.last; line++)
                rasterarray_colors(side)[line] = value;
        const std::string path = folder_.file("runs.ini");
        ASSERT_TRUE(test_write_project(path.c_str(), nullptr));
        const std::string text = fixture_read_file(path);
        const std::string expected = side == side_left
                                         ? group_text("left", c.runs) + "\n" + group_text("right", {})
                                         : group_text("left", {}) + "\n" + group_text("right", c.runs);
        EXPECT_NE(text.find(expected), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CompactWriter,
    testing::Values(
        RunCase{"empty", {}, {}},
        RunCase{"merged", {{{60, 69}, 2}, {{70, 74}, 2}}, {{60, 15, 2}}},
        RunCase{"adjacent_colours", {{{60, 61}, 2}, {{62, 62}, 3}}, {{60, 2, 2}, {62, 1, 3}}},
        RunCase{"negative_runs_unwritten",
                {{{51, 52}, -1}, {{53, 54}, -5}, {{55, 55}, 0}, {{56, 57}, -7}, {{58, 58}, 0}},
                {{55, 1, 0}, {58, 1, 0}}},
        RunCase{"full_height", {{{51, 250}, 11}}, {{51, 200, 11}}},
        RunCase{"first_and_last_line", {{{51, 51}, 5}, {{250, 250}, 6}}, {{51, 1, 5}, {250, 1, 6}}},
        RunCase{"lines_outside_the_picture", {{{0, 50}, 3}, {{251, 311}, 4}}, {}}),
    RasterCaseName());

// --- Readers -----------------------------------------------------------------------------

struct ReadCase {
    const char *name;
    const char *groups;  // the "left" and "right" groups of the file
    BarList left;           // the rows extended mode must give; compact paints them
    BarList right;
};

class Reader : public ProjectTest,
               public testing::WithParamInterface<std::tuple<ReadCase, int>> {};

TEST_P(Reader, FillsTheBarsOfTheActiveMode)
{
    const auto &[c, extended] = GetParam();
    interface_extended = extended;
    // Whatever was there goes.
    raster_add_rows(model_rasters_left, {{100, 1, 3}});
    raster_add_rows(model_rasters_right, {{100, 1, 3}});
    raster_paint_lines(side_left, 0, 311, 3);
    raster_paint_lines(side_right, 0, 311, 3);
    const std::string path = folder_.write_text("read.ini", std::string(header) + c.groups);

    GError *error = nullptr;
    ASSERT_TRUE(project_open_file(path.c_str(), &error)) << error->message;

    if (extended) {
        EXPECT_EQ(raster_bars_of(model_rasters_left), c.left);
        EXPECT_EQ(raster_bars_of(model_rasters_right), c.right);
    } else {
        EXPECT_TRUE(colors_left == painted(c.left));
        EXPECT_TRUE(colors_right == painted(c.right));
    }
}

const ReadCase read_cases[] = {
    {"only_bars_on_the_picture_lines",
     "[left]\nstart=40;60;240;\nheight=5;10;20;\ncolor=1;2;3;\n",
     {{60, 10, 2}},
     {}},
    {"first_and_last_lines",
     "[left]\nstart=50;51;241;242;\nheight=3;1;10;10;\ncolor=1;2;3;4;\n"
     "[right]\nstart=51;\nheight=200;\ncolor=9;\n",
     {{51, 1, 2}, {241, 10, 3}},
     {{51, 200, 9}}},
    {"shortest_list_counts",
     "[left]\nstart=60;70;80;\nheight=2;2;\ncolor=1;2;3;4;\n"
     "[right]\nstart=60;\nheight=2;3;\ncolor=5;6;\n",
     {{60, 2, 1}, {70, 2, 2}},
     {{60, 2, 5}}},
    {"colours_by_their_low_four_bits",
     "[left]\nstart=60;70;80;\nheight=1;1;1;\ncolor=18;-1;-16;\n",
     {{60, 1, 2}, {70, 1, 15}, {80, 1, 0}},
     {}},
    {"heights_below_one_colour_nothing",
     "[left]\nstart=60;70;\nheight=0;-3;\ncolor=1;2;\n",
     {{60, 0, 1}, {70, -3, 2}},
     {}},
    {"later_entries_win", "[left]\nstart=60;62;\nheight=5;1;\ncolor=1;2;\n",
     {{60, 5, 1}, {62, 1, 2}}, {}},
    {"missing_key", "[left]\nstart=60;\nheight=5;\n[right]\nstart=60;\ncolor=1;\n", {}, {}},
    {"missing_groups", "[colors]\nbase=3\n", {}, {}},
    // An entry with an item that is no integer is left out; the others stay.
    {"list_that_does_not_parse",
     "[left]\nstart=60;x;\nheight=5;5;\ncolor=1;1;\n[right]\nstart=60;\nheight=5;\ncolor=1;\n",
     {{60, 5, 1}},
     {{60, 5, 1}}},
    {"numbers_beyond_the_int_range",
     "[left]\nstart=60;99999999999;\nheight=5;5;\ncolor=1;1;\n"
     "[right]\nstart=60;70;\nheight=5;5;\ncolor=1;-99999999999;\n",
     {{60, 5, 1}},
     {{60, 5, 1}}},
    {"numbers_near_the_int_limits",
     "[left]\nstart=2147483647;60;2147483647;-2147483648;60;\n"
     "height=1;2147483647;-2147483600;300;-2147483648;\ncolor=1;2;3;4;5;\n",
     {{60, INT_MIN, 5}},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Reader,
                         testing::Combine(testing::ValuesIn(read_cases), testing::Values(1, 0)),
                         [](const auto &info) {
                             return std::string(std::get<1>(info.param) ? "extended_"
                                                                        : "compact_") +
                                    std::get<0>(info.param).name;
                         });

TEST_F(ProjectTest, BaseColourCountsByItsLowFourBits)
{
    const struct {
        const char *line;
        int base;
    } cases[] = {{"base=14", 14}, {"base=17", 1}, {"base=-1", 15}, {"base=-16", 0},
                 // Not an integer, or missing: without a picture, none.
                 {"base=red", 0}, {"base=99999999999", 0}, {"", 0}};
    state_drop_picture();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        state_set_base_color(6);
        const std::string path =
            folder_.write_text("base.ini", std::string(header) + "[colors]\n" + c.line + "\n");
        ASSERT_TRUE(project_open_file(path.c_str(), nullptr));
        EXPECT_EQ(border_color_index, c.base);
    }
}

// A damaged project opens with what could be read of it, and a warning that names the
// rest; an intact one opens without.
TEST_F(ProjectTest, DamagedProjectOpensWithAWarningThatNamesWhatCouldNotBeRead)
{
    const std::string picture = write_picture("tree.kla");
    const StringHolder uri(g_filename_to_uri(picture.c_str(), nullptr, nullptr));
    const std::string image = std::string("[image]\nfile=") + uri.get() + "\n";
    const std::string damaged = folder_.write_text(
        "damaged.ini", std::string(header) + image + "[colors]\nbase=abc\n" +
                           "[left]\nstart=60;70;\nheight=5;\ncolor=2;3;\n");
    const std::string intact = folder_.write_text(
        "intact.ini", std::string(header) + image + "[colors]\nbase=4\n" +
                          group_text("left", {{80, 2, 7}}) + group_text("right", {}));
    raster_add_rows(model_rasters_right, {{100, 1, 3}});

    open_through_menu(damaged);

    EXPECT_EQ(take_message_dialog("Warning"),
              "The project was opened, but not all of it could be read:\n"
              "The base colour \"abc\" is not a number\n"
              "The lists of the group [left] differ in length: start 2, height 1, color 2\n"
              "The group [right] is missing");
    EXPECT_EQ(take_error_dialog(0), "");
    EXPECT_EQ(test_statusbar_text(), " Info: Project opened with problems");
    EXPECT_EQ(text_of(utf8_path_and_filename_project), damaged);
    EXPECT_EQ(window_title(), "Velmora - damaged.ini");
    EXPECT_EQ(picture_loaded, 1);
    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{60, 5, 2}}));
    EXPECT_TRUE(raster_bars_of(model_rasters_right).empty());

    open_through_menu(intact);

    EXPECT_EQ(take_message_dialog("Warning", 0), "");
    EXPECT_EQ(test_statusbar_text(), " Info: Project opened");
    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{80, 2, 7}}));
}

// Nothing of the project before is carried into one whose base colour cannot be read: the
// base colour is the picture's own, else 0, and saving writes that.
TEST_F(ProjectTest, UnreadableBaseColourIsThePicturesNeverThePreviousProjects)
{
    const struct {
        const char *name;
        int format;  // 7 stores no border colour, 2 stores 14
        const char *colors;
        int base;
    } cases[] = {
        {"no_border_colour_and_no_number", 7, "[colors]\nbase=abc\n", 0},
        {"no_border_colour_and_no_key", 7, "[colors]\n", 0},
        {"no_border_colour_and_no_group", 7, "", 0},
        {"border_colour_and_no_number", 2, "[colors]\nbase=abc\n", 14},
        {"border_colour_and_no_group", 2, "", 14},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string picture = write_picture("picture", c.format);
        const StringHolder uri(g_filename_to_uri(picture.c_str(), nullptr, nullptr));
        const std::string image = std::string("[image]\nfile=") + uri.get() + "\n";
        const std::string bars = group_text("left", {}) + group_text("right", {});
        const std::string previous = folder_.write_text(
            "previous.ini", std::string(header) + image + "[colors]\nbase=9\n" + bars);
        const std::string damaged =
            folder_.write_text("damaged.ini", std::string(header) + image + c.colors + bars);
        open_through_menu(previous);
        ASSERT_EQ(border_color_index, 9);

        open_through_menu(damaged);
        EXPECT_FALSE(take_message_dialog("Warning").empty());
        EXPECT_EQ(border_color_index, c.base);

        test_activate("menuitem_save_project");
        EXPECT_EQ(test_statusbar_text(), " Info: Project saved");
        EXPECT_TRUE(fixture_has_line(fixture_read_file(damaged),
                                     "base=" + std::to_string(c.base)));
    }
}

TEST_F(ProjectTest, FileThatIsNoKeyFileChangesNothing)
{
    const std::string picture = write_picture("kept.kla");
    load_picture(picture);
    state_name_project("/old/project.ini");
    raster_add_rows(model_rasters_left, {{60, 1, 3}});
    state_set_base_color(4);
    const std::string title = window_title();
    const std::string tail = "\", is neither a group, a key nor a comment";
    const std::string long_line(10000, 'x');
    std::vector<guint8> koala(10003, '.');
    koala[0] = 0x00;
    koala[1] = 0x60;
    const struct {
        std::string path, message;
    } bad[] = {
        {folder_.write_text("bad.ini", "this is not a key file\n"),
         "\"bad.ini\" is not a Velmora project: its line 1, \"this is not a key file" + tail},
        {folder_.write("binary.ini", {0xff, 0xfe, 0x00, 0x01, '\\', '\n'}),
         "\"binary.ini\" is not a Velmora project: its line 1, \"\\xFF\\xFE\\x00\\x01\\x5C" + tail},
        // A picture opened as a project: the message quotes the start of one line only.
        {folder_.write("picture.ini", koala),
         "\"picture.ini\" is not a Velmora project: its line 1, \"\\x00`" +
             std::string(38, '.') + "\u2026" + tail},
        {folder_.write_text("long.ini", "[image]\nfile=a\n" + long_line + "\n"),
         "\"long.ini\" is not a Velmora project: its line 3, \"" + long_line.substr(0, 40) +
             "\u2026" + tail},
        {folder_.write_text("damaged.ini", header + std::string("\n[image]\nfile=x\noops\n")),
         "The project \"damaged.ini\" is damaged: its line 5, \"oops" + tail},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.path);
        open_through_menu(c.path);
        const std::string message = take_error_dialog();
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(test_statusbar_text(), " Error: " + message);
        EXPECT_EQ(window_title(), title);
        EXPECT_EQ(border_color_index, 4);
        EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{60, 1, 3}}));
        EXPECT_STREQ(utf8_path_and_filename_project, "/old/project.ini");
        EXPECT_EQ(picture_loaded, 1);
    }
    GError *error = nullptr;
    EXPECT_FALSE(project_open_file(folder_.file("missing.ini").c_str(), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) << error->message;
    g_error_free(error);
    EXPECT_STREQ(utf8_path_and_filename_project, "/old/project.ini");
}

// A value ending in a lone escape character after a bad escape sequence makes GLib log a
// warning of its own; a hand-edited project must read quietly, and as GLib reads it: the
// text before that character, and no list.
TEST_F(ProjectTest, ValueEndingInALoneEscapeReadsWithoutAWarning)
{
    const std::string text = "[image]\nfile=\\x\\\n"
                             "[left]\nstart=60;\\x;\\\nheight=1;1;\ncolor=1;2;\n"
                             "[right]\nstart=70;\nheight=2;\ncolor=3;\n";
    const KeyFileHolder project(g_key_file_new());
    ASSERT_TRUE(g_key_file_load_from_data(project.get(), text.data(), text.size(),
                                          G_KEY_FILE_KEEP_COMMENTS, nullptr));
    TestLogCatcher log;
    const StringHolder picture = project_picture_path(project.get(), "/work/scene.ini");
    EXPECT_STREQ(picture.get(), "/work/\\x");
    std::vector<std::string> problems;
    EXPECT_TRUE(keyfile_bars_read(project.get(), keyfile_group_left, problems).empty());
    EXPECT_EQ(keyfile_bars_read(project.get(), keyfile_group_right, problems),
              (BarList{{70, 2, 3}}));
    EXPECT_TRUE(log.messages().empty()) << testing::PrintToString(log.messages());
}

// A name given on the command line or chosen by hand may be a FIFO, which would block the
// editor until some other program wrote to it; a folder is refused as before.
TEST_F(ProjectTest, FifoOrFolderIsRefusedUnopened)
{
    load_picture(write_picture("kept.kla"));
    state_name_project("/old/project.ini");
    raster_add_rows(model_rasters_left, {{60, 1, 3}});
    const FifoWatchdog fifo(folder_.file("fifo.ini"));
    for (const std::string &path : {fifo.path(), folder_.subfolder("folder.ini")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(project_is_project_file(path.c_str()));
        GError *error = nullptr;
        EXPECT_FALSE(project_open_file(path.c_str(), &error));
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(g_error_matches(error, G_KEY_FILE_ERROR, G_KEY_FILE_ERROR_PARSE));
        EXPECT_STREQ(error->message, "Not a regular file");
        g_error_free(error);
        EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{60, 1, 3}}));
        EXPECT_STREQ(utf8_path_and_filename_project, "/old/project.ini");
    }
    EXPECT_FALSE(fifo.released_a_reader()) << "a reader waited on the FIFO";
}

// --- Round trips -------------------------------------------------------------------------

TEST_F(ProjectTest, RandomProjectsSurviveAWriteAndAReadInBothModes)
{
    set_text(&utf8_path_and_filename_picture, "/p.kla");
    std::mt19937 random(10);
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const std::string path = folder_.file("random.ini");
    for (int round = 0; round < 40; round++) {
        SCOPED_TRACE(round);
        interface_extended = round % 2;
        state_set_base_color(between(0, 15));
        const int base = border_color_index;
        if (interface_extended) {
            for (GtkListStore *list : {model_rasters_left, model_rasters_right}) {
                BarList bars;
                for (int n = between(0, 30); n > 0; n--) {
                    const int start = between(51, 250);
                    bars.push_back({start, between(0, 251 - start), between(0, 15)});
                }
                raster_add_rows(list, bars);
            }
        } else {
            for (int side : {side_left, side_right})
                for (int line = 51; line <= 250; line++)
                    rasterarray_set_color_at_index(side, line,
                                                   between(0, 3) == 0 ? -1 : between(0, 15) / 4);
        }
        const BarList left = raster_bars_of(model_rasters_left);
        const BarList right = raster_bars_of(model_rasters_right);
        const RasterLineColors array_left = colors_left, array_right = colors_right;

        ASSERT_TRUE(test_write_project(path.c_str(), nullptr));
        raster_clear_bars();
        state_set_base_color(0);
        ASSERT_TRUE(project_open_file(path.c_str(), nullptr));

        EXPECT_EQ(border_color_index, base);
        if (interface_extended) {
            EXPECT_EQ(raster_bars_of(model_rasters_left), left);
            EXPECT_EQ(raster_bars_of(model_rasters_right), right);
        } else {
            EXPECT_TRUE(colors_left == array_left);
            EXPECT_TRUE(colors_right == array_right);
        }
        raster_clear_bars();
    }
}

// --- The open flow -----------------------------------------------------------------------

TEST_F(ProjectTest, OpenFindsThePictureAtItsPathOrBesideTheProjectOrReportsIt)
{
    const std::string elsewhere = folder_.subfolder("pictures");
    const std::string projects = folder_.subfolder("projects");
    const std::string stored = elsewhere + "/tree.art";
    folder_.write("pictures/tree.art", fixture_picture_bytes(fixture_format(2), 0x2E));
    set_text(&utf8_path_and_filename_picture, stored);
    state_set_base_color(9);
    raster_add_rows(model_rasters_left, {{60, 10, 2}});
    const std::string project = projects + "/work.ini";
    ASSERT_TRUE(test_write_project(project.c_str(), nullptr));

    struct Case {
        const char *name;
        bool move_beside;  // the picture moved into the project's folder
        bool remove;       // the picture gone from both places
    };
    for (const Case &c : {Case{"at_its_path", false, false}, Case{"beside_the_project", true, false},
                          Case{"missing", false, true}}) {
        SCOPED_TRACE(c.name);
        const std::string beside = projects + "/tree.art";
        if (c.move_beside) {
            ASSERT_EQ(g_rename(stored.c_str(), beside.c_str()), 0);
        }
        if (c.remove) {
            ASSERT_EQ(g_remove(beside.c_str()), 0);
        }
        raster_clear_bars();
        state_drop_picture();
        state_set_base_color(0);
        state_name_project(nullptr);
        set_text(&options_picture_dir_string, projects);

        open_through_menu(project);

        const bool found = !c.remove;
        EXPECT_EQ(picture_loaded, found ? 1 : 0);
        // The title names the project, the file that Save writes, in every case.
        EXPECT_EQ(window_title(), "Velmora - work.ini");
        if (found) {
            EXPECT_EQ(text_of(utf8_path_and_filename_picture), c.move_beside ? beside : stored);
            EXPECT_EQ(take_error_dialog(0), "");
            EXPECT_TRUE(test_redraw_pending(drawingarea_picture));
            EXPECT_EQ(test_statusbar_text(), " Info: Project opened");
        } else {
            // Said to be the project's picture, with how to give the project one; the
            // project goes on naming it where it named it.
            std::string details;
            const std::string error = take_error_dialog(2000, &details);
            EXPECT_EQ(error.rfind("The project's picture could not be opened: ", 0), 0u) << error;
            EXPECT_NE(error.find(stored), std::string::npos) << error;
            EXPECT_EQ(details, "Give the project a picture with Load picture (F3).");
            EXPECT_EQ(test_statusbar_text(),
                      " Info: Project opened without its picture: give it one with Load picture "
                      "(F3)");
            EXPECT_EQ(text_of(utf8_path_and_filename_picture), stored);
        }
        // The project's base colour wins over the picture's own (14) in every case.
        EXPECT_EQ(border_color_index, 9);
        EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{60, 10, 2}}));
        EXPECT_EQ(text_of(utf8_path_and_filename_project), project);
        for (GtkWidget *area : {drawingarea_upper_border, drawingarea_left_border,
                                drawingarea_right_border, drawingarea_lower_border,
                                drawingarea_border_color})
            EXPECT_TRUE(test_redraw_pending(area)) << gtk_widget_get_name(area);
        // The settings are saved, with the folder the chooser was confirmed in.
        char *uri = g_filename_to_uri(projects.c_str(), nullptr, nullptr);
        EXPECT_TRUE(fixture_has_line(fixture_read_file(utf8_path_configfile),
                                     std::string("picture_dir=") + uri));
        g_free(uri);
    }
}

TEST_F(ProjectTest, ProjectWithoutAPictureKeepsTheCurrentOne)
{
    const std::string picture = write_picture("current.kla");
    load_picture(picture);
    GdkPixbuf *const shown = pixbuf_picture;
    const std::string path = folder_.write_text(
        "bars.ini", std::string(header) + "[colors]\nbase=5\n" +
                        group_text("left", {{70, 3, 8}}) + group_text("right", {{80, 2, 9}}));

    open_through_menu(path);

    EXPECT_EQ(picture_loaded, 1);
    EXPECT_EQ(pixbuf_picture, shown);
    EXPECT_EQ(text_of(utf8_path_and_filename_picture), picture);
    EXPECT_EQ(window_title(), "Velmora - bars.ini");
    EXPECT_EQ(border_color_index, 5);
    EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{70, 3, 8}}));
    EXPECT_EQ(raster_bars_of(model_rasters_right), (BarList{{80, 2, 9}}));
}

TEST_F(ProjectTest, PicturePathsOfAnyBytesSurviveSaveAndOpen)
{
    // Blanks, "#", "%", a letter in UTF-8 and one in Latin-1, which is no UTF-8 at all.
    const std::string names[] = {"my picture.kla", "no#1 100%.kla", "b\xc3\xa4r.kla",
                                 "b\xe4r.kla"};
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const std::string picture = write_picture(name);
        load_picture(picture);
        const std::string project = folder_.file("any.ini");
        ASSERT_TRUE(test_write_project(project.c_str(), nullptr));
        EXPECT_TRUE(g_utf8_validate(fixture_read_file(project).c_str(), -1, nullptr));
        set_text(&utf8_path_and_filename_picture, "");
        state_drop_picture();

        ASSERT_TRUE(project_open_file(project.c_str(), nullptr));

        EXPECT_EQ(picture_loaded, 1);
        EXPECT_EQ(text_of(utf8_path_and_filename_picture), picture);
        EXPECT_EQ(take_error_dialog(0), "");
    }
}

// A hand-made project may name its picture by bytes that are no UTF-8, as a URI or as a
// plain path: the name is read as the bytes it is and the picture opens. Missing, it is
// reported as the project's picture, and the picture shown before never takes its place.
TEST_F(ProjectTest, PictureNamedByBytesThatAreNoUtf8IsThePictureOpened)
{
    const std::string previous = write_picture("previous.kla");
    const std::string picture = write_picture("caf\xe9.kla");
    const std::string missing = folder_.file("gon\xe9.kla");
    const struct {
        const char *name;
        std::string value;  // of the key file in the group [image], written as it stands
        std::string named;  // the picture the project names
        bool present;
    } cases[] = {
        {"file URI", "file://" + picture, picture, true},
        {"plain path", picture, picture, true},
        {"file URI of a missing picture", "file://" + missing, missing, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        load_picture(previous);
        const std::string project = folder_.write_text(
            "raw.ini", std::string(header) + "[image]\nfile=" + c.value + "\n[colors]\nbase=3\n" +
                           group_text("left", {{60, 2, 5}}) + group_text("right", {}));

        open_through_menu(project);

        EXPECT_EQ(text_of(utf8_path_and_filename_picture), c.named);
        EXPECT_EQ(raster_bars_of(model_rasters_left), (BarList{{60, 2, 5}}));
        const std::string before = fixture_read_file(project);
        test_send_key(window_main, GDK_F2);
        if (c.present) {
            EXPECT_EQ(picture_loaded, 1);
            EXPECT_EQ(take_error_dialog(0), "");
            EXPECT_EQ(test_statusbar_text(), " Info: Project saved");
            // Written as the editor writes every name: a URI, escaped, of the same bytes.
            const StringHolder uri(g_filename_to_uri(picture.c_str(), nullptr, nullptr));
            EXPECT_TRUE(fixture_has_line(fixture_read_file(project),
                                         std::string("file=") + uri.get()))
                << fixture_read_file(project);
        } else {
            EXPECT_EQ(picture_loaded, 0);
            const std::string error = take_error_dialog();
            EXPECT_EQ(error.rfind("The project's picture could not be opened: ", 0), 0u) << error;
            EXPECT_EQ(fixture_read_file(project), before) << "saved without its picture";
        }
    }
}

// A project whose picture is missing says so wherever a picture is needed, with how to give
// it one. Reload tries the project's picture again; Load picture gives the project one.
TEST_F(ProjectTest, ProjectWhosePictureIsMissingSaysHowToGiveItOne)
{
    const std::string picture = write_picture("tree.kla");
    const std::string kept = folder_.file("kept.kla");
    const StringHolder uri(g_filename_to_uri(picture.c_str(), nullptr, nullptr));
    const std::string project = folder_.write_text(
        "work.ini", std::string(header) + "[image]\nfile=" + uri.get() + "\n[colors]\nbase=9\n" +
                        group_text("left", {{60, 10, 2}}) + group_text("right", {}));
    ASSERT_EQ(g_rename(picture.c_str(), kept.c_str()), 0);
    open_through_menu(project);
    EXPECT_NE(take_error_dialog(), "");
    ASSERT_EQ(picture_loaded, 0);

    const char *const needs[] = {"menuitem_save_project", "menuitem_save_project_as",
                                 "menuitem_export_to_png", "menuitem_export_builtin",
                                 "menuitem_tools_run_in_emulator",
                                 "menuitem_tools_auto_expand_picture"};
    for (const char *item : needs) {
        SCOPED_TRACE(item);
        controls_update_main_statusbar("before");
        test_activate(item);
        EXPECT_EQ(test_statusbar_text(), " Info: The project's picture could not be opened: "
                                         "give it one with Load picture (F3)");
        EXPECT_EQ(take_error_dialog(0), "");
    }

    // Still missing, Reload says so again; back in its place, the picture opens, the
    // project's base colour stays and nothing counts as changed.
    test_send_key(window_main, GDK_F4);
    const std::string error = take_error_dialog();
    EXPECT_EQ(error.rfind("The project's picture could not be opened: ", 0), 0u) << error;
    ASSERT_EQ(g_rename(kept.c_str(), picture.c_str()), 0);
    test_send_key(window_main, GDK_F4);
    EXPECT_EQ(picture_loaded, 1);
    EXPECT_EQ(test_statusbar_text(), " Info: Picture reloaded");
    EXPECT_EQ(border_color_index, 9);
    EXPECT_EQ(window_title(), "Velmora - work.ini");

    // Gone again, the project gets another picture from Load picture, which Save writes.
    ASSERT_EQ(g_remove(picture.c_str()), 0);
    open_through_menu(project);
    EXPECT_NE(take_error_dialog(), "");
    const std::string other = write_picture("other.kla");
    test_when_window("Select a picture file",
                     [&](GtkWindow *window) { confirm_file(window, other); });
    test_send_key(window_main, GDK_F3);
    EXPECT_EQ(picture_loaded, 1);
    EXPECT_EQ(window_title(), "*Velmora - work.ini (other.kla)");
    test_send_key(window_main, GDK_F2);
    const StringHolder other_uri(g_filename_to_uri(other.c_str(), nullptr, nullptr));
    EXPECT_TRUE(fixture_has_line(fixture_read_file(project), std::string("file=") + other_uri.get()))
        << fixture_read_file(project);
}

// --- Saving ------------------------------------------------------------------------------

TEST_F(ProjectTest, SaveCommandsNeedAPicture)
{
    state_drop_picture();
    for (const char *item : {"menuitem_save_project", "menuitem_save_project_as"}) {
        SCOPED_TRACE(item);
        controls_update_main_statusbar("before");
        test_activate(item);
        EXPECT_EQ(test_statusbar_text(), " Info: First open a picture or project");
    }
}

TEST_F(ProjectTest, SaveAsProposesANameAndGivesTheChosenOneItsExtension)
{
    const struct {
        const char *picture;
        const char *project;  // the project path known before, or ""
        const char *typed;
        const char *proposed;
        const char *written;
    } cases[] = {
        {"shot.final.kla", "", "work", "shot.final.ini", "work.ini"},
        {"koala", "", "work.Ini", "koala.ini", "work.Ini.ini"},
        {"tree.kla", "", "work.ini", "tree.ini", "work.ini"},
        {"tree.kla", "", "WORK.INI", "tree.ini", "WORK.INI"},
        {"tree.kla", "/some/where/old.project.ini", "next", "old.project.ini", "next.ini"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        load_picture(write_picture(c.picture));
        set_text(&utf8_path_and_filename_project, c.project);
        state_set_base_color(12);
        std::string proposed;
        answer_save_chooser("Save project file", folder_.path(), c.typed, &proposed);

        test_activate("menuitem_save_project_as");

        EXPECT_EQ(proposed, c.proposed);
        const std::string written = folder_.file(c.written);
        EXPECT_TRUE(fixture_has_line(fixture_read_file(written), "base=12"));
        EXPECT_EQ(text_of(utf8_path_and_filename_project), written);
        EXPECT_EQ(test_statusbar_text(), " Info: Project saved");
        EXPECT_EQ(window_title(), std::string("Velmora - ") + c.written);
        g_remove(written.c_str());
    }
}

TEST_F(ProjectTest, SaveWritesTheKnownProjectWithoutAsking)
{
    load_picture(write_picture("tree.kla"));
    const std::string project = folder_.file("known.ini");
    set_text(&utf8_path_and_filename_project, project);
    raster_add_rows(model_rasters_right, {{90, 4, 6}});

    // Written at once: a chooser here would wait for an answer that never comes.
    test_activate("menuitem_save_project");

    EXPECT_NE(fixture_read_file(project).find(group_text("right", {{90, 4, 6}})),
              std::string::npos);
    EXPECT_EQ(test_statusbar_text(), " Info: Project saved");

    // Without a known project it asks for a name.
    state_name_project(nullptr);
    answer_save_chooser("Save project file", folder_.path(), "asked");
    test_activate("menuitem_save_project");
    EXPECT_EQ(text_of(utf8_path_and_filename_project), folder_.file("asked.ini"));
}

// Another program that changed the project file since this editor opened or saved it is
// asked about before Save replaces its work: its change may be in the size, only in the
// time, or only in the bytes. No writes nothing and says nothing more. A file that is gone
// is written again.
TEST_F(ProjectTest, SaveAsksBeforeReplacingAFileAnotherProgramChanged)
{
    enum class Change { none, longer, same_size_later, same_size_same_time, removed };
    const struct {
        const char *name;
        bool saved_first;  // this editor saved the file after opening it
        Change change;     // what the other program did then
        TestAnswer answer;
        bool asked, written;
    } cases[] = {
        {"unchanged_since_opened", false, Change::none, TestAnswer::no, false, true},
        {"unchanged_since_saved", true, Change::none, TestAnswer::no, false, true},
        {"changed_since_opened_no", false, Change::longer, TestAnswer::no, true, false},
        {"changed_since_saved_no", true, Change::longer, TestAnswer::no, true, false},
        {"changed_in_time_only_no", true, Change::same_size_later, TestAnswer::no, true, false},
        {"changed_in_bytes_only_no", true, Change::same_size_same_time, TestAnswer::no, true,
         false},
        {"changed_in_bytes_only_since_opened_no", false, Change::same_size_same_time,
         TestAnswer::no, true, false},
        {"changed_closed_unanswered", false, Change::longer, TestAnswer::close, true, false},
        {"changed_yes", false, Change::longer, TestAnswer::yes, true, true},
        {"removed", true, Change::removed, TestAnswer::no, false, true},
    };
    load_picture(write_picture("tree.kla"));
    const std::string project = folder_.file("shared.ini");
    const std::string ours = group_text("left", {{60, 2, 5}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        raster_clear_bars();
        ASSERT_TRUE(test_write_project(project.c_str(), nullptr));
        ASSERT_TRUE(project_open_file(project.c_str(), nullptr));
        if (c.saved_first) {
            test_send_key(window_main, GDK_F2);
            EXPECT_EQ(test_statusbar_text(), " Info: Project saved");
        }
        const std::string before = fixture_read_file(project);
        GStatBuf status;
        ASSERT_EQ(g_stat(project.c_str(), &status), 0);
        std::string theirs = before + "\n[other]\nkey=1\n";
        if (c.change == Change::same_size_later || c.change == Change::same_size_same_time) {
            theirs = before;
            theirs.back() = ' ';
        }
        if (c.change == Change::removed) {
            g_remove(project.c_str());
        } else if (c.change != Change::none) {
            ASSERT_TRUE(g_file_set_contents(project.c_str(), theirs.c_str(), -1, nullptr));
        }
        if (c.change == Change::same_size_later) {
            const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 5, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, project.c_str(), later, 0), 0);
        }
        // As a copy that keeps times leaves it: only the bytes tell.
        if (c.change == Change::same_size_same_time) {
            const timespec same[2] = {{0, UTIME_OMIT}, status.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, project.c_str(), same, 0), 0);
        }
        raster_add_rows(model_rasters_left, {{60, 2, 5}});
        controls_update_main_statusbar("before");

        std::string question;
        std::optional<UnexpectedQuestions> unexpected;
        if (c.asked)
            test_answer_confirmation(c.answer, &question);
        else
            unexpected.emplace();
        test_send_key(window_main, GDK_F2);
        if (c.asked) {
            EXPECT_TRUE(run_until([&] { return !question.empty(); }, "the question"));
        }

        EXPECT_EQ(question, c.asked ? "The project file was changed by another program since it "
                                      "was opened. Replace it?"
                                    : "");
        if (unexpected) {
            test_process_events();
            EXPECT_TRUE(unexpected->questions().empty());
        }
        EXPECT_EQ(take_error_dialog(0), "");
        if (c.written) {
            EXPECT_NE(fixture_read_file(project).find(ours), std::string::npos);
            EXPECT_EQ(test_statusbar_text(), " Info: Project saved");
            // What it wrote is known: the next Save asks nothing.
            const UnexpectedQuestions none;
            controls_update_main_statusbar("before");
            test_send_key(window_main, GDK_F2);
            EXPECT_EQ(test_statusbar_text(), " Info: Project saved");
            test_process_events();
            EXPECT_TRUE(none.questions().empty());
        } else {
            EXPECT_EQ(fixture_read_file(project), theirs);
            EXPECT_EQ(test_statusbar_text(), "before");
        }
    }
}

// A name whose bytes are no UTF-8 is shown as well as the chooser can show it, and the
// file saved under the proposed name has the very bytes: a new project named after the
// picture, the known project saved as itself again (asked about, since the chooser knew
// only the name it showed), and the screenshot named after the project.
TEST_F(ProjectTest, ProposedNamesKeepTheirBytes)
{
    load_picture(write_picture("b\xe9r.kla"));
    state_name_project(nullptr);
    const std::string saved_png_folder = text_of(options_export_png_dir_string);
    set_text(&options_export_png_dir_string, folder_.path());
    const std::string project = folder_.file("b\xe9r.ini");
    const std::string shown_project = "b\uFFFDr.ini";
    const std::set<std::string> picture_and_project = {"b\xe9r.kla", "b\xe9r.ini"};

    state_set_base_color(3);
    std::string shown;
    confirm_proposed_name("Save project file", folder_.path(), &shown);
    test_activate("menuitem_save_project_as");
    EXPECT_EQ(shown, shown_project);
    EXPECT_TRUE(fixture_has_line(fixture_read_file(project), "base=3"));
    EXPECT_EQ(text_of(utf8_path_and_filename_project), project);
    EXPECT_EQ(window_title(), "Velmora - " + shown_project);
    EXPECT_EQ(fixture_names_in(folder_.path()), picture_and_project);

    // The name the chooser lists for the file, which its completion may put in the field.
    const std::unique_ptr<GFile, GObjectUnrefDeleter> file(g_file_new_for_path(project.c_str()));
    const std::unique_ptr<GFileInfo, GObjectUnrefDeleter> info(
        g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME,
                          G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    ASSERT_NE(info, nullptr);
    const std::string listed = g_file_info_get_display_name(info.get());
    const struct {
        const char *name;
        std::string confirmed;  // what the field holds when the chooser is confirmed
        TestAnswer answer;
        int colour;  // the base colour of the work saved
        int base;    // the base colour the file has then
    } cases[] = {{"proposed_no", "", TestAnswer::no, 4, 3},
                 {"proposed_yes", "", TestAnswer::yes, 4, 4},
                 {"listed_yes", listed, TestAnswer::yes, 5, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        state_set_base_color(c.colour);
        std::string question;
        confirm_proposed_name("Save project file", folder_.path(), &shown, c.confirmed);
        test_answer_confirmation(c.answer, &question);
        test_activate("menuitem_save_project_as");
        // The chooser's completion may already have put the listed name in the field.
        EXPECT_TRUE(shown == shown_project || shown == listed) << shown;
        EXPECT_EQ(question, "A file named \"" + shown_project +
                                "\" already exists.\n\nDo you want to replace it?");
        EXPECT_TRUE(fixture_has_line(fixture_read_file(project),
                                     "base=" + std::to_string(c.base)));
        EXPECT_EQ(fixture_names_in(folder_.path()), picture_and_project);
    }

    confirm_proposed_name("Save screenshot file", folder_.path(), &shown);
    test_activate("menuitem_export_to_png");
    EXPECT_EQ(shown, "b\uFFFDr.png");
    EXPECT_EQ(fixture_read_file(folder_.file("b\xe9r.png")).substr(0, 4), "\x89PNG");
    EXPECT_EQ(fixture_names_in(folder_.path()).size(), 3u);
    set_text(&options_export_png_dir_string, saved_png_folder);
}

// The chooser asks only about the name as typed; a file the appended extension names is
// asked about before it is replaced. (Asked directly: typing a prefix of an existing name
// into the chooser would let its completion change the name.)
TEST_F(ProjectTest, AppendedExtensionAsksBeforeReplacingAFile)
{
    const std::string existing = folder_.write_text("work.ini", "precious");
    const std::string typed = folder_.file("work");
    for (const TestAnswer answer : {TestAnswer::no, TestAnswer::yes, TestAnswer::escape}) {
        std::string question;
        test_answer_confirmation(answer, &question);
        EXPECT_EQ(filenames_may_replace(existing.c_str(), typed.c_str()),
                  answer == TestAnswer::yes);
        EXPECT_EQ(question, "A file named \"work.ini\" already exists.\n\nDo you want to replace it?");
    }
    // Nothing to ask: the name the chooser confirmed, or a name that is free.
    EXPECT_TRUE(filenames_may_replace(existing.c_str(), existing.c_str()));
    EXPECT_TRUE(filenames_may_replace(folder_.file("free.ini").c_str(), typed.c_str()));
    EXPECT_EQ(test_find_window("Confirmation request"), nullptr);
}

// A folder where the file would go is refused with a message, before any question: under
// the name with the appended extension, under the name the chooser confirmed, through a
// link, and as the known project of Save.
TEST_F(ProjectTest, FolderInPlaceOfTheFileIsRefusedBeforeAnyQuestion)
{
    const std::string folder = folder_.subfolder("dirproj.ini");
    const std::string link = folder_.file("link.ini");
    ASSERT_EQ(symlink(folder.c_str(), link.c_str()), 0);
    const UnexpectedQuestions questions;
    const struct {
        std::string target, chosen;
        const char *name;
    } cases[] = {{folder, folder_.file("dirproj"), "dirproj.ini"},
                 {folder, folder, "dirproj.ini"},
                 {link, link, "link.ini"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        controls_update_main_statusbar("before");
        EXPECT_FALSE(filenames_may_replace(c.target.c_str(), c.chosen.c_str()));
        const std::string message = std::string("\u201c") + c.name + "\u201d is a folder";
        EXPECT_EQ(take_error_dialog(0), message);
        EXPECT_EQ(test_statusbar_text(), " Error: " + message);
    }

    load_picture(write_picture("tree.kla"));
    set_text(&utf8_path_and_filename_project, folder);
    test_activate("menuitem_save_project");
    EXPECT_EQ(take_error_dialog(0), "\u201cdirproj.ini\u201d is a folder");
    EXPECT_TRUE(g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR));
    test_process_events();
    EXPECT_TRUE(questions.questions().empty()) << testing::PrintToString(questions.questions());
}

// A project file its owner may not write (by its mode bits, whoever runs the editor) is
// replaced only when the user says so, by Save and by Save as, through a link too; it keeps
// its mode. Return answers No; a file its owner may write is replaced without a question.
TEST_F(ProjectTest, ReadOnlyProjectIsReplacedOnlyWhenTheUserSaysSo)
{
    enum class Road { save, save_as, save_through_link };
    const struct {
        const char *name;
        unsigned mode;
        Road road;
        std::optional<TestAnswer> answer;  // none: Return; no question asked when mode allows
        bool asked, written;
    } cases[] = {
        {"writable", 0644, Road::save, std::nullopt, false, true},
        {"owner_may_write_only", 0600, Road::save, std::nullopt, false, true},
        {"read_only_no", 0444, Road::save, TestAnswer::no, true, false},
        {"read_only_return", 0444, Road::save, std::nullopt, true, false},
        {"read_only_escape", 0400, Road::save, TestAnswer::escape, true, false},
        {"read_only_yes", 0444, Road::save, TestAnswer::yes, true, true},
        {"others_may_write_yes", 0466, Road::save, TestAnswer::yes, true, true},
        {"read_only_save_as_no", 0444, Road::save_as, TestAnswer::no, true, false},
        {"read_only_save_as_yes", 0444, Road::save_as, TestAnswer::yes, true, true},
        {"read_only_link_no", 0444, Road::save_through_link, TestAnswer::no, true, false},
    };
    load_picture(write_picture("tree.kla"));
    const std::string real = folder_.subfolder("kept") + "/locked.ini";
    const std::string link = folder_.file("locked.ini");
    ASSERT_EQ(symlink("kept/locked.ini", link.c_str()), 0);
    const std::string ours = group_text("left", {{70, 3, 9}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        raster_clear_bars();
        const std::string project = c.road == Road::save_through_link ? link : real;
        g_chmod(real.c_str(), 0644);
        ASSERT_TRUE(test_write_project(real.c_str(), nullptr));
        ASSERT_TRUE(project_open_file(project.c_str(), nullptr));
        ASSERT_EQ(g_chmod(real.c_str(), c.mode), 0);
        const std::string before = fixture_read_file(real);
        raster_add_rows(model_rasters_left, {{70, 3, 9}});
        controls_update_main_statusbar("before");

        std::string question;
        std::optional<UnexpectedQuestions> unexpected;
        if (!c.asked)
            unexpected.emplace();
        else if (c.answer)
            test_answer_confirmation(*c.answer, &question);
        else
            test_when_window("Confirmation request", [&question](GtkWindow *dialog) {
                question = gtk_label_get_text(
                    GTK_LABEL(lookup_widget(GTK_WIDGET(dialog), "label_yes_no_confirmation")));
                test_send_key(GTK_WIDGET(dialog), GDK_Return);
            });
        if (c.road == Road::save_as) {
            answer_save_chooser("Save project file", folder_.path() + "/kept", "locked.ini");
            // The chooser asks before it confirms a file that exists: Replace.
            test_when_window("", [](GtkWindow *window) {
                gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
            });
            test_activate("menuitem_save_project_as");
        } else {
            test_send_key(window_main, GDK_F2);
        }
        if (c.asked) {
            EXPECT_TRUE(run_until([&] { return !question.empty(); }, "the question"));
            EXPECT_EQ(question, "\"locked.ini\" is read-only. Replace it anyway?");
        } else {
            test_process_events();
            EXPECT_TRUE(unexpected->questions().empty());
        }
        EXPECT_EQ(take_error_dialog(0), "");
        if (c.written) {
            EXPECT_NE(fixture_read_file(real).find(ours), std::string::npos);
            EXPECT_EQ(test_statusbar_text(), " Info: Project saved");
        } else {
            EXPECT_EQ(fixture_read_file(real), before);
            EXPECT_EQ(test_statusbar_text(), "before");
        }
        EXPECT_EQ(mode_of(real), c.mode);
        EXPECT_TRUE(g_file_test(link.c_str(), G_FILE_TEST_IS_SYMLINK));
    }
    g_chmod(real.c_str(), 0644);
}

TEST_F(ProjectTest, FailedSaveKeepsTheOldFileAndReportsTheError)
{
    load_picture(write_picture("tree.kla"));
    const std::string project = folder_.file("kept.ini");
    ASSERT_TRUE(test_write_project(project.c_str(), nullptr));
    const std::string before = fixture_read_file(project);
    set_text(&utf8_path_and_filename_project, project);
    raster_add_rows(model_rasters_left, {{51, 200, 1}});
    const std::string title = window_title();

    int saved = 1;
    {
        const FileSizeLimit limit(16);
        saved = save_project_to_file(project.c_str());
    }

    EXPECT_EQ(saved, 0);
    EXPECT_EQ(fixture_read_file(project), before);
    // The message names the project, never the file that was to take its place.
    const std::string message = take_error_dialog();
    EXPECT_EQ(message, "Failed to write file \u201c" + project + "\u201d: File too large");
    EXPECT_EQ(test_statusbar_text(), " Error: " + message);
    EXPECT_EQ(window_title(), title);
    // No temporary file is left beside it.
    GDir *dir = g_dir_open(folder_.path().c_str(), 0, nullptr);
    int files = 0;
    while (g_dir_read_name(dir))
        files++;
    g_dir_close(dir);
    EXPECT_EQ(files, 2);  // the picture and the project
}

// A link stays a link and the file it names is written; a name as long as the folder can
// hold is written as it is.
TEST_F(ProjectTest, SaveWritesThroughALinkAndUnderTheLongestName)
{
    load_picture(write_picture("tree.kla"));
    state_set_base_color(7);
    const std::string real = folder_.subfolder("real") + "/work.ini";
    folder_.write_text("real/work.ini", "old");
    const std::string link = folder_.file("link.ini");
    ASSERT_EQ(symlink("real/work.ini", link.c_str()), 0);
    const std::string longest = folder_.file(std::string(251, 'n') + ".ini");
    const struct {
        const char *name;
        std::string path, written;
    } cases[] = {{"link", link, real}, {"longest name", longest, longest}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(save_project_to_file(c.path.c_str()), 1);
        EXPECT_EQ(take_error_dialog(0), "");
        EXPECT_TRUE(fixture_has_line(fixture_read_file(c.written), "base=7"));
    }
    EXPECT_TRUE(g_file_test(link.c_str(), G_FILE_TEST_IS_SYMLINK));
}

// A Save as that fails leaves the project where it was, as the title says, and the next
// Save writes there, not to the name that failed.
TEST_F(ProjectTest, FailedSaveAsKeepsThePreviousProject)
{
    load_picture(write_picture("tree.kla"));
    const std::string previous = folder_.file("previous.ini");
    ASSERT_EQ(save_project_to_file(previous.c_str()), 1);
    set_text(&utf8_path_and_filename_project, previous);
    raster_add_rows(model_rasters_left, {{51, 200, 1}});
    const std::string failed = folder_.file("elsewhere.ini");

    answer_save_chooser("Save project file", folder_.path(), "elsewhere");
    {
        const FileSizeLimit limit(16);
        test_activate("menuitem_save_project_as");
    }

    const std::string message = take_error_dialog();
    EXPECT_NE(message.find(failed), std::string::npos) << message;
    EXPECT_EQ(test_statusbar_text(), " Error: " + message);
    EXPECT_EQ(text_of(utf8_path_and_filename_project), previous);
    EXPECT_EQ(window_title(), "Velmora - previous.ini");
    EXPECT_FALSE(g_file_test(failed.c_str(), G_FILE_TEST_EXISTS));

    test_activate("menuitem_save_project");
    EXPECT_EQ(test_statusbar_text(), " Info: Project saved");
    EXPECT_NE(fixture_read_file(previous).find(group_text("left", {{51, 200, 1}})),
              std::string::npos);
    EXPECT_FALSE(g_file_test(failed.c_str(), G_FILE_TEST_EXISTS));
}

}  // namespace
