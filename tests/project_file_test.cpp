// SPDX-License-Identifier: GPL-2.0-or-later
// The project reader on damaged files, without a window: what it still reads of each, and
// the problems it names; an intact project or one without bars has none, and a file that
// is no key file at all is refused.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bars/bars.h"
#include "core/holders.h"
#include "export/project_file.h"
#include "support/core/files.h"

namespace {

using BarList = std::vector<RasterBar>;
using Problems = std::vector<std::string>;

constexpr char header[] = "# Velmora 1.4.2 project file - do NOT edit\n";
constexpr char image[] = "[image]\nfile=file:///pictures/tree.kla\n";
constexpr char colors[] = "[colors]\nbase=3\n";
constexpr char left_bar[] = "[left]\nstart=60;\nheight=2;\ncolor=5;\n";
constexpr char no_left_bars[] = "[left]\nstart=\nheight=\ncolor=\n";
constexpr char no_right_bars[] = "[right]\nstart=\nheight=\ncolor=\n";

struct DamageCase {
    const char *name;
    std::string text;  // the file after its header line
    Problems problems;
    BarList left;
    BarList right;
    std::optional<int> base;
    bool picture;
};

std::string left_group(const std::string &lists) { return "[left]\n" + lists; }

// The line arrays that the compact form reads from `bars`, which do not overlap.
RasterLineColors painted(const BarList &bars)
{
    RasterLineColors lines = bars_empty_lines();
    for (const RasterBar &bar : bars)
        for (int line = bar.start; line < bar.start + bar.height; line++)
            lines[line] = bar.color;
    return lines;
}

const DamageCase damage_cases[] = {
    {"intact", std::string(image) + colors + left_bar + no_right_bars, {}, {{60, 2, 5}}, {}, 3,
     true},
    {"without_bars", std::string(image) + colors + no_left_bars + no_right_bars, {}, {}, {}, 3,
     true},
    {"bars_outside_the_picture_are_dropped_quietly",
     std::string(image) + colors + left_group("start=10;60;\nheight=2;2;\ncolor=1;2;\n") +
         no_right_bars,
     {},
     {{60, 2, 2}},
     {},
     3,
     true},
    {"lists_of_different_lengths",
     std::string(image) + colors + left_group("start=60;70;80;\nheight=2;2;\ncolor=1;2;3;\n") +
         no_right_bars,
     {"The lists of the group [left] differ in length: start 3, height 2, color 3"},
     {{60, 2, 1}, {70, 2, 2}},
     {},
     3,
     true},
    {"item_that_is_not_a_number",
     std::string(image) + colors + left_group("start=60;x;80;y;\nheight=1;1;1;1;\ncolor=1;2;3;4;\n") +
         no_right_bars,
     {"The key start in the group [left] holds \"x\", which is not a number"},
     {{60, 1, 1}, {80, 1, 3}},
     {},
     3,
     true},
    {"empty_item",
     std::string(image) + colors + left_group("start=60;;80;\nheight=1;1;1;\ncolor=1;2;3;\n") +
         no_right_bars,
     {"The key start in the group [left] holds \"\", which is not a number"},
     {{60, 1, 1}, {80, 1, 3}},
     {},
     3,
     true},
    {"item_out_of_range",
     std::string(image) + colors + no_left_bars +
         "[right]\nstart=60;70;\nheight=1;1;\ncolor=99999999999;4;\n",
     {"The key color in the group [right] holds \"99999999999\", which is out of range"},
     {},
     {{70, 1, 4}},
     3,
     true},
    {"key_missing",
     std::string(image) + colors + left_group("start=60;\nheight=2;\n") + no_right_bars,
     {"The key color in the group [left] is missing"},
     {},
     {},
     3,
     true},
    {"list_that_cannot_be_read",
     std::string(image) + colors + left_group("start=60;\\x;\\\nheight=1;1;\ncolor=1;2;\n") +
         no_right_bars,
     {"The key start in the group [left] cannot be read"},
     {},
     {},
     3,
     true},
    {"group_missing", std::string(image) + colors + left_bar,
     {"The group [right] is missing"}, {{60, 2, 5}}, {}, 3, true},
    {"base_colour_that_is_not_a_number",
     std::string(image) + "[colors]\nbase=abc\n" + left_bar + no_right_bars,
     {"The base colour \"abc\" is not a number"},
     {{60, 2, 5}},
     {},
     std::nullopt,
     true},
    {"base_colour_out_of_range",
     std::string(image) + "[colors]\nbase=99999999999\n" + left_bar + no_right_bars,
     {"The base colour \"99999999999\" is out of range"},
     {{60, 2, 5}},
     {},
     std::nullopt,
     true},
    {"base_colour_missing", std::string(image) + "[colors]\n" + left_bar + no_right_bars,
     {"The key base in the group [colors] is missing"}, {{60, 2, 5}}, {}, std::nullopt, true},
    {"colours_group_missing", std::string(image) + left_bar + no_right_bars,
     {"The group [colors] is missing"}, {{60, 2, 5}}, {}, std::nullopt, true},
    {"picture_group_missing", std::string(colors) + left_bar + no_right_bars,
     {"The group [image] is missing"}, {{60, 2, 5}}, {}, 3, false},
    {"picture_entry_missing", std::string("[image]\n") + colors + left_bar + no_right_bars,
     {"The key file in the group [image] is missing"}, {{60, 2, 5}}, {}, 3, false},
    {"everything_missing",
     "",
     {"The group [image] is missing", "The group [colors] is missing",
      "The group [left] is missing", "The group [right] is missing"},
     {},
     {},
     std::nullopt,
     false},
    {"damage_in_several_places_in_the_file_order",
     std::string(image) + "[colors]\nbase=abc\n" +
         left_group("start=60;70;\nheight=1;z;\ncolor=1;2;3;\n"),
     {"The base colour \"abc\" is not a number",
      "The key height in the group [left] holds \"z\", which is not a number",
      "The lists of the group [left] differ in length: start 2, height 2, color 3",
      "The group [right] is missing"},
     {{60, 1, 1}},
     {},
     std::nullopt,
     true},
};

class DamagedProject : public testing::TestWithParam<DamageCase> {
protected:
    FixtureFolder folder_;
};

TEST_P(DamagedProject, ReadsWhatItCanAndNamesTheRest)
{
    const DamageCase &c = GetParam();
    const std::string path = folder_.write_text("work.ini", header + c.text);
    for (const BarForm form : {BarForm::lists, BarForm::lines}) {
        SCOPED_TRACE(form == BarForm::lists ? "lists" : "lines");
        ProjectContent content;
        GError *error = nullptr;
        ASSERT_TRUE(project_read(path.c_str(), form, content, &error)) << error->message;
        EXPECT_EQ(content.problems, c.problems);
        EXPECT_EQ(content.base_color, c.base);
        EXPECT_EQ(content.picture != nullptr, c.picture);
        const Bars &bars = content.bars;
        EXPECT_EQ(bars.form, form);
        if (form == BarForm::lists) {
            EXPECT_EQ(bars.sides[side_left].list, c.left);
            EXPECT_EQ(bars.sides[side_right].list, c.right);
        } else {
            EXPECT_EQ(bars.sides[side_left].lines, painted(c.left));
            EXPECT_EQ(bars.sides[side_right].lines, painted(c.right));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedProject, testing::ValuesIn(damage_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A project cut short, as by a full disk: what lies before the cut is read, and the lists
// cut in two and the group lost behind it are named.
TEST(ProjectCutShort, NamesTheCutListsAndTheLostGroup)
{
    FixtureFolder folder;
    Bars bars = bars_new(BarForm::lists);
    for (int i = 0; i < 44; i++)
        bars.sides[side_left].list.push_back({51 + 4 * i, 2, 10});
    for (int i = 0; i < 36; i++)
        bars.sides[side_right].list.push_back({60 + 5 * i, 3, 7});
    const std::string whole = folder.file("whole.ini");
    ASSERT_TRUE(project_write(whole.c_str(), "/pictures/tree.kla", 10, bars, nullptr));
    const std::string cut = folder.write_text("cut.ini", fixture_read_file(whole).substr(0, 400));

    ProjectContent content;
    ASSERT_TRUE(project_read(cut.c_str(), BarForm::lists, content, nullptr));

    ASSERT_EQ(content.problems.size(), 2u) << testing::PrintToString(content.problems);
    EXPECT_TRUE(content.problems[0].starts_with("The lists of the group [left] differ in length: "
                                                "start 44, height 44, color "))
        << content.problems[0];
    EXPECT_EQ(content.problems[1], "The group [right] is missing");
    const BarList &left = content.bars.sides[side_left].list;
    ASSERT_FALSE(left.empty());
    EXPECT_LT(left.size(), 44u);
    EXPECT_EQ(content.base_color, 10);
    EXPECT_TRUE(content.bars.sides[side_right].list.empty());
}

TEST(ProjectNoKeyFile, IsRefused)
{
    FixtureFolder folder;
    for (const std::string &text : {std::string("this is not a key file\n"),
                                    std::string(header) + "start=60;\n"}) {
        SCOPED_TRACE(text);
        const std::string path = folder.write_text("bad.ini", text);
        ProjectContent content;
        GError *error = nullptr;
        EXPECT_FALSE(project_read(path.c_str(), BarForm::lists, content, &error));
        ASSERT_NE(error, nullptr);
        g_error_free(error);
    }
}

// The extras go into groups of their own, written only for what the work has: a project
// without them is the one it was before, and one without the groups has none.
TEST(ProjectExtras, WrittenInTheirOwnGroupsOnlyWhenSet)
{
    FixtureFolder folder;
    const Bars bars = bars_new(BarForm::lists);
    const std::string tune = folder.write_text("my tune.sid", "PSID");
    const std::string plain = folder.file("plain.ini");
    ASSERT_TRUE(project_write(plain.c_str(), "/pictures/tree.kla", 10, bars, nullptr));
    const std::string text = fixture_read_file(plain);
    EXPECT_EQ(text.find("[music]"), std::string::npos);
    EXPECT_EQ(text.find("[program]"), std::string::npos);
    ProjectContent content;
    ASSERT_TRUE(project_read(plain.c_str(), BarForm::lists, content, nullptr));
    EXPECT_EQ(content.extras, ProgramExtras{});

    const ProgramExtras extras{tune, 3, true};
    const std::string with = folder.file("with.ini");
    ASSERT_TRUE(project_write(with.c_str(), "/pictures/tree.kla", 10, bars, nullptr, nullptr,
                              extras));
    const std::string with_text = fixture_read_file(with);
    EXPECT_NE(with_text.find("\n[music]\nfile=file://" + folder.path() + "/my%20tune.sid\nsong=3\n"),
              std::string::npos)
        << with_text;
    EXPECT_NE(with_text.find("\n[program]\nexit_on_space=true\n"), std::string::npos)
        << with_text;
    ASSERT_TRUE(project_read(with.c_str(), BarForm::lists, content, nullptr));
    EXPECT_TRUE(content.problems.empty());
    EXPECT_EQ(content.extras, extras);
}

// The tune is found beside a moved project as the picture is, and found in neither place it
// is the one the project names; a sub-tune that is no number is the tune's default, and named.
TEST(ProjectExtras, MovedTuneAndBadSubTune)
{
    for (const bool beside : {true, false}) {
        SCOPED_TRACE(beside ? "beside the project" : "missing");
        FixtureFolder folder;
        if (beside)
            folder.write_text("tune.sid", "PSID");
        const std::string path = folder.write_text(
            "work.ini", std::string(header) +
                            "[image]\nfile=file:///gone/tree.kla\n[colors]\nbase=1\n"
                            "[left]\nstart=\nheight=\ncolor=\n[right]\nstart=\nheight=\ncolor=\n"
                            "[music]\nfile=file:///gone/tune.sid\nsong=first\n");
        ProjectContent content;
        ASSERT_TRUE(project_read(path.c_str(), BarForm::lists, content, nullptr));
        EXPECT_EQ(content.extras.music, beside ? folder.file("tune.sid") : "/gone/tune.sid");
        EXPECT_EQ(content.extras.song, 0);
        EXPECT_FALSE(content.extras.exit_on_space);
        EXPECT_EQ(content.problems,
                  std::vector<std::string>{"The sub-tune \"first\" is no number from 1 on"});
    }
}

}  // namespace
