// SPDX-License-Identifier: GPL-2.0-or-later
// "Export raster tables..." and "Export to disk image (.d64)..." on the real main window
// with the real choosers: the gate, the format from the name's ending, from the chooser's
// filter or from the question, the disk read back with the project's name, and the targets
// that are refused or cannot be written, which leave every file as it was.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/d64.h"
#include "export/executable.h"
#include "export/raster_routine.h"
#include "export/sfx.h"
#include "export/tables.h"
#include "raster/rastermodel.h"
#include "shell/controls.h"
#include "shell/loading.h"
#include "shell/options.h"
#include "shell/state.h"
#include "shell/window_work.h"
#include "support/core/d64_reader.h"
#include "support/core/file_size_limit.h"
#include "support/core/picture_fixtures.h"
#include "support/core/sid_fixtures.h"
#include "support/core/strings.h"
#include "support/window/app.h"
#include "support/window/chooser_fixtures.h"
#include "support/window/driver.h"
#include "support/window/export_fixtures.h"
#include "support/window/raster_fixtures.h"

namespace {

constexpr char tables_title[] = "Save raster tables file";
constexpr char disk_title[] = "Save disk image file";
constexpr char question_title[] = "Raster table format";
constexpr char untouched_status[] = " Info: before the export";

// The names of the chooser's filters, in their order.
std::vector<std::string> filter_names(GtkFileChooser *chooser)
{
    std::vector<std::string> names;
    GSList *filters = gtk_file_chooser_list_filters(chooser);
    for (GSList *l = filters; l; l = l->next)
        names.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(l->data)));
    g_slist_free(filters);
    return names;
}

// Makes the filter named `name` current; "" leaves the chooser's own.
void select_filter(GtkFileChooser *chooser, const std::string &name)
{
    GSList *filters = gtk_file_chooser_list_filters(chooser);
    for (GSList *l = filters; l; l = l->next)
        if (name == gtk_file_filter_get_name(GTK_FILE_FILTER(l->data)))
            gtk_file_chooser_set_filter(chooser, GTK_FILE_FILTER(l->data));
    g_slist_free(filters);
}

GtkWidget *find_named(GtkWidget *widget, const char *name)
{
    if (g_str_equal(gtk_widget_get_name(widget), name))
        return widget;
    GtkWidget *found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList *l = children; l && !found; l = l->next)
            found = find_named(GTK_WIDGET(l->data), name);
        g_list_free(children);
    }
    return found;
}

// The texts the question offers, in their order.
std::vector<std::string> combo_texts(GtkComboBox *combo)
{
    std::vector<std::string> texts;
    GtkTreeModel *model = gtk_combo_box_get_model(combo);
    GtkTreeIter iter;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter)) {
        char *text = nullptr;
        gtk_tree_model_get(model, &iter, 0, &text, -1);
        texts.push_back(text ? text : "");
        g_free(text);
    }
    return texts;
}

const std::vector<std::string> all_formats = {
    "Binary data",   "Binary data with a load address", "ACME source", "64tass source",
    "KickAssembler source", "ca65 source", "C array"};
const std::vector<std::string> assemblers = {"ACME source", "64tass source",
                                             "KickAssembler source", "ca65 source"};

class HandoverExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        kept_ = export_work_prepare(output_, untouched_status);
    }

    void TearDown() override
    {
        export_work_restore(kept_);
    }

    // Loads a multicolour picture named `name` with bars on both sides, base colour 6.
    void load_with_bars(const std::string &name = "scene.kla")
    {
        const FixtureFormat &f = fixture_format(7);
        const std::string path = pictures_.write(name, fixture_picture_bytes(f));
        ASSERT_EQ(open_picture(path.c_str(), 0), 1);
        state_set_base_color(6);
        raster_add_rows(model_rasters_left, {{51, 1, 2}, {100, 20, 7}, {250, 1, 14}});
        raster_add_rows(model_rasters_right, {{60, 5, 9}});
    }

    // Runs `item`, confirming `name` in `folder` in the chooser `title` with the filter named
    // `filter` current ("": the chooser's own).
    void export_as(const char *item, const char *title, const std::string &folder,
                   const std::string &name, const std::string &filter = "")
    {
        test_when_window(title, [=](GtkWindow *window) {
            select_filter(GTK_FILE_CHOOSER(window), filter);
            confirm_new_file(window, folder, name);
        });
        test_activate(item);
    }

    // The tables as the exported program has them, in `format`.
    std::string expected_tables(TableFormat format, std::optional<guint16> load_address)
    {
        ExportTable left, right;
        export_get_tables(window_work_bars(), border_color_index, left, right);
        return tables_build(format, left, right, border_color_index, load_address);
    }

    FixtureFolder pictures_;
    FixtureFolder outputs_;
    const std::string output_ = outputs_.subfolder("out");
    TestStateGuard state_;

private:
    ExportWorkKept kept_;
};

TEST_F(HandoverExportTest, WithoutAPictureOnlyTheGateAnswers)
{
    state_drop_picture();
    for (const char *item : {"menuitem_export_tables", "menuitem_export_d64"}) {
        SCOPED_TRACE(item);
        int choosers = 0;
        const guint guard = g_timeout_add(20, [](gpointer count) -> gboolean {
            for (const char *title : {tables_title, disk_title})
                if (GtkWindow *window = test_find_window(title)) {
                    ++*static_cast<int *>(count);
                    cancel_chooser(window);
                }
            return TRUE;
        }, &choosers);
        controls_update_main_statusbar(untouched_status);
        test_activate(item);
        test_process_events();
        g_source_remove(guard);
        EXPECT_EQ(choosers, 0);
        EXPECT_EQ(test_statusbar_text(), " Info: First open a picture or project");
    }
}

// The binary tables are the very bytes of the exported program's tables.
TEST_F(HandoverExportTest, BinaryTablesAreTheProgramsTables)
{
    load_with_bars();
    export_as("menuitem_export_tables", tables_title, output_, "bars.bin");
    const std::vector<guint8> image = window_work_build_export_image(ExportKind::multicolour);
    const std::string program(image.begin(), image.end());
    EXPECT_EQ(fixture_read_file(output_ + "/bars.bin"),
              program.substr(770, 200) + program.substr(1026, 200));
    EXPECT_EQ(test_statusbar_text(), " Info: Raster tables exported as Binary data");
    EXPECT_EQ(take_error_dialog(0), "");
}

// The chooser offers every format as a filter. The name's ending decides where it tells the
// format; an assembler ending takes the assembler of the filter, and a name without an
// ending takes the filter's format and ending. What is left is asked, the assemblers only
// for an assembler ending, and a question cancelled writes nothing.
TEST_F(HandoverExportTest, TheFormatFollowsTheEndingTheFilterOrTheAnswer)
{
    load_with_bars();
    const struct {
        const char *name;
        const char *filter;  // "" the chooser's own, the one last confirmed
        const char *written;
        TableFormat format;
        std::optional<guint16> load_address;
        const std::vector<std::string> *offered;  // when asked: what the question offers
        int answer;                               // the offer taken; -1 cancels
        const char *status;
    } cases[] = {
        {"t1.bin", "", "t1.bin", TableFormat::binary, std::nullopt, nullptr, 0,
         "Binary data"},
        {"t2.prg", "  C source (.c; .h) ", "t2.prg", TableFormat::binary, 0xC000, nullptr, 0,
         "Binary data with a load address"},
        {"t3.h", "  ACME source (.a; .asm; .s) ", "t3.h", TableFormat::c, std::nullopt, nullptr,
         0, "C array"},
        {"t4.asm", "  64tass source (.asm; .s) ", "t4.asm", TableFormat::tass64, std::nullopt,
         nullptr, 0, "64tass source"},
        {"t5.a", "  ca65 source (.s; .asm) ", "t5.a", TableFormat::ca65, std::nullopt, nullptr,
         0, "ca65 source"},
        {"t6", "  KickAssembler source (.asm; .s) ", "t6.asm", TableFormat::kickass,
         std::nullopt, nullptr, 0, "KickAssembler source"},
        {"t7", "  ACME source (.a; .asm; .s) ", "t7.a", TableFormat::acme, std::nullopt, nullptr,
         0, "ACME source"},
        {"t8.s", "  Binary tables (.bin) ", "t8.s", TableFormat::ca65, std::nullopt, &assemblers,
         3, "ca65 source"},
        {"t9", "  All files (*) ", "t9.c", TableFormat::c, std::nullopt, &all_formats, 6,
         "C array"},
        {"t10.txt", "  All files (*) ", "t10.txt.bin", TableFormat::binary, std::nullopt,
         &all_formats, 0, "Binary data"},
        {"t11.asm", "  All files (*) ", nullptr, TableFormat::binary, std::nullopt, &assemblers,
         -1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        controls_update_main_statusbar(untouched_status);
        std::vector<std::string> offered;
        bool asked = false;
        if (c.offered) {
            test_when_window(question_title, [&](GtkWindow *window) {
                asked = true;
                GtkComboBox *combo =
                    GTK_COMBO_BOX(find_named(GTK_WIDGET(window), "combobox_table_format"));
                offered = combo_texts(combo);
                if (c.answer >= 0)
                    gtk_combo_box_set_active(combo, c.answer);
                gtk_dialog_response(GTK_DIALOG(window),
                                    c.answer >= 0 ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
            });
        }
        std::vector<std::string> filters;
        test_when_window(tables_title, [&](GtkWindow *window) {
            filters = filter_names(GTK_FILE_CHOOSER(window));
            select_filter(GTK_FILE_CHOOSER(window), c.filter);
            confirm_new_file(window, output_, c.name);
        });
        test_activate("menuitem_export_tables");
        EXPECT_EQ(filters, (std::vector<std::string>{
                               "  Binary tables (.bin) ",
                               "  Binary tables with a load address (.prg) ",
                               "  ACME source (.a; .asm; .s) ", "  64tass source (.asm; .s) ",
                               "  KickAssembler source (.asm; .s) ", "  ca65 source (.s; .asm) ",
                               "  C source (.c; .h) ", "  All files (*) "}));
        if (c.offered) {
            EXPECT_TRUE(run_until([&] { return asked; }, "the question"));
            EXPECT_EQ(offered, *c.offered);
        }
        if (!c.written) {
            EXPECT_FALSE(g_file_test((output_ + "/" + c.name).c_str(), G_FILE_TEST_EXISTS));
            EXPECT_EQ(test_statusbar_text(), untouched_status);
            continue;
        }
        EXPECT_EQ(fixture_read_file(output_ + "/" + c.written),
                  expected_tables(c.format, c.load_address));
        EXPECT_EQ(test_statusbar_text(),
                  std::string(" Info: Raster tables exported as ") + c.status);
        if (std::string(c.written) != c.name) {
            EXPECT_FALSE(g_file_test((output_ + "/" + c.name).c_str(), G_FILE_TEST_EXISTS));
        }
    }
}

// The chooser opens again with the filter last confirmed, and proposes its ending.
TEST_F(HandoverExportTest, TheChooserKeepsTheLastFilter)
{
    load_with_bars("sunset.kla");
    export_as("menuitem_export_tables", tables_title, output_, "first.s",
              "  ca65 source (.s; .asm) ");
    std::string current, proposed;
    test_when_window(tables_title, [&](GtkWindow *window) {
        GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);
        run_until([&] { return chooser_filename(chooser) == output_ + "/sunset.s"; });
        proposed = chooser_filename(chooser);
        current = gtk_file_filter_get_name(gtk_file_chooser_get_filter(chooser));
        cancel_chooser(window);
    });
    test_activate("menuitem_export_tables");
    EXPECT_EQ(current, "  ca65 source (.s; .asm) ");
    EXPECT_EQ(proposed, output_ + "/sunset.s");
}

// The disk holds the program of the built-in cruncher under the project's name, the name
// shortened and its characters replaced where a disk cannot hold them, as the status bar
// says; only the two spellings of .d64 are kept.
TEST_F(HandoverExportTest, TheDiskHoldsTheCrunchedProgramUnderTheProjectsName)
{
    load_with_bars();
    const struct {
        const char *project;  // none: the picture names the disk
        const char *chosen;
        const char *written;
        const char *disk_name;
        bool noted;
    } cases[] = {
        {nullptr, "d1.d64", "d1.d64", "SCENE", false},
        {"work.ini", "d2", "d2.d64", "WORK", false},
        {"work.ini", "d3.D64", "d3.D64", "WORK", false},
        {"a project name of exactly forty letters!.ini", "d4.d64", "d4.d64",
         "A PROJECT NAME O", true},
        {"Grüße_Ω.ini", "d5.d64", "d5.d64", "GRUSSE--", true},
    };
    std::vector<guint8> program;
    ASSERT_TRUE(sfx_build(window_work_build_export_image(ExportKind::multicolour), program));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        set_text(&utf8_path_and_filename_project,
                 c.project ? pictures_.write_text(c.project, "[colors]\nbase=6\n") : "");
        export_as("menuitem_export_d64", disk_title, output_, c.chosen);
        const std::string disk = fixture_read_file(output_ + "/" + c.written);
        const D64Read read = d64_read(std::vector<uint8_t>(disk.begin(), disk.end()));
        for (const std::string &fault : read.faults)
            ADD_FAILURE() << fault;
        EXPECT_EQ(read.disk_name, c.disk_name);
        ASSERT_EQ(read.files.size(), 1u);
        EXPECT_EQ(read.files[0].name, c.disk_name);
        EXPECT_TRUE(read.files[0].bytes == program) << "the disk holds another program";
        const std::string status =
            c.noted ? std::string(" Info: Exported to disk image as \"") + c.disk_name +
                          "\", the name a disk can hold: at most 16 characters, in upper case, "
                          "of those PETSCII has"
                    : std::string(" Info: Successfully exported to disk image as \"") +
                          c.disk_name + "\"";
        EXPECT_EQ(test_statusbar_text(), status);
        EXPECT_EQ(take_error_dialog(0), "");
    }
}

// The disk's program carries the work's tune and way out as the executable export's does;
// a tune the picture covers is refused with its reason and writes no disk.
TEST_F(HandoverExportTest, TheDiskCarriesTheMusicAndTheWayOut)
{
    load_with_bars();
    state_set_extras({pictures_.write("tune.sid", fixture_sid_file(fixture_counting_player(100))),
                      1, true});
    GError *error = nullptr;
    const std::vector<guint8> image =
        window_work_build_export_image(ExportKind::multicolour, &error);
    ASSERT_FALSE(image.empty()) << error->message;
    ASSERT_EQ(image.at(raster_routine_music_play - raster_routine_address + 2),
              raster_routine_opcode_jsr);
    std::vector<guint8> program;
    ASSERT_TRUE(sfx_build(image, program));
    export_as("menuitem_export_d64", disk_title, output_, "music.d64");
    EXPECT_EQ(take_error_dialog(0), "");
    const std::string disk = fixture_read_file(output_ + "/music.d64");
    const D64Read read = d64_read(std::vector<uint8_t>(disk.begin(), disk.end()));
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_TRUE(read.files[0].bytes == program) << "the disk holds another program";

    FixtureSid covered = fixture_counting_player(100);
    covered.data[1] = 0x20;  // loads at $2000, on the bitmap
    covered.init = 0x2000;
    covered.play = 0x2010;
    program_extras.music = pictures_.write("covered.sid", fixture_sid_file(covered));
    export_as("menuitem_export_d64", disk_title, output_, "covered.d64");
    EXPECT_EQ(take_error_dialog().rfind("covered.sid: The SID tune at $2000-$20FF overlaps the "
                                        "picture data at $2000-$4710.",
                                        0),
              0u);
    EXPECT_FALSE(g_file_test((output_ + "/covered.d64").c_str(), G_FILE_TEST_EXISTS));
}

// Neither export writes over the picture, the project or the tune, through the name the
// chooser was given, a link or the name the export adds an ending to; the refusal is an
// error and every file stays as it was.
TEST_F(HandoverExportTest, ATargetThatIsThePictureTheProjectOrTheTuneIsRefused)
{
    load_with_bars("pic.prg");
    const std::string project = pictures_.write_text("bars.c", "[colors]\nbase=6\n");
    const std::string disk_project = pictures_.write_text("old.d64", "[colors]\nbase=6\n");
    const std::vector<guint8> tune_bytes = fixture_sid_file(fixture_counting_player(100));
    const std::string tables_tune = pictures_.write("tune.bin", tune_bytes);
    const std::string disk_tune = pictures_.write("tune.d64", tune_bytes);
    ASSERT_EQ(symlink(tables_tune.c_str(), pictures_.file("link.bin").c_str()), 0);
    ASSERT_EQ(symlink(disk_tune.c_str(), pictures_.file("link.d64").c_str()), 0);
    const struct {
        const char *item;
        const char *title;
        std::string project;
        std::string tune;  // the work's, or none
        const char *chosen;
        std::string input;
        const char *message;
    } cases[] = {
        {"menuitem_export_tables", tables_title, project, "", "pic.prg",
         pictures_.file("pic.prg"), "the picture"},
        {"menuitem_export_tables", tables_title, project, "", "bars.c", project, "the project"},
        {"menuitem_export_d64", disk_title, disk_project, "", "old.d64", disk_project,
         "the project"},
        {"menuitem_export_d64", disk_title, disk_project, "", "old", disk_project, "the project"},
        {"menuitem_export_tables", tables_title, project, tables_tune, "tune.bin", tables_tune,
         "the work's SID tune"},
        {"menuitem_export_tables", tables_title, "", tables_tune, "link.bin", tables_tune,
         "the work's SID tune"},
        {"menuitem_export_d64", disk_title, disk_project, disk_tune, "tune", disk_tune,
         "the work's SID tune"},
        {"menuitem_export_d64", disk_title, "", disk_tune, "link.d64", disk_tune,
         "the work's SID tune"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        set_text(&utf8_path_and_filename_project, c.project);
        program_extras.music = c.tune;
        const std::string before = fixture_read_file(c.input);
        controls_update_main_statusbar(untouched_status);
        // The chooser asks before it confirms a file that exists: Replace.
        test_when_window("", [](GtkWindow *window) {
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
        });
        export_as(c.item, c.title, pictures_.path(), c.chosen);
        const std::string message = take_error_dialog(0);
        EXPECT_EQ(test_statusbar_text(), " Error: " + message);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_TRUE(fixture_read_file(c.input) == before) << "the input was changed";
    }
}

// A target that cannot be written, as on a full disk, is an error with the system's reason,
// and nothing is left in its folder.
TEST_F(HandoverExportTest, AnUnwritableTargetIsAnErrorWithItsReason)
{
    load_with_bars();
    const struct {
        const char *item;
        const char *title;
        const char *name;
    } cases[] = {{"menuitem_export_tables", tables_title, "full.c"},
                 {"menuitem_export_d64", disk_title, "full.d64"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        const std::string folder = outputs_.subfolder(std::string("full-") + c.name);
        {
            const FileSizeLimit limit(16);
            export_as(c.item, c.title, folder, c.name);
        }
        const std::string message = take_error_dialog();
        EXPECT_NE(message.find("File too large"), std::string::npos) << message;
        EXPECT_EQ(test_statusbar_text(), " Error: " + message);
        GDir *dir = g_dir_open(folder.c_str(), 0, nullptr);
        ASSERT_NE(dir, nullptr);
        EXPECT_EQ(g_dir_read_name(dir), nullptr);
        g_dir_close(dir);
    }
}

}  // namespace
