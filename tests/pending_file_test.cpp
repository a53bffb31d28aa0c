// SPDX-License-Identifier: GPL-2.0-or-later
// Writing a file beside its target: the file a chain of symbolic links ends in is replaced
// and the links stay, the target keeps its permissions, names as long as the system allows
// work, a failure names the target and leaves nothing behind, and the stamp of what was
// written tells it from a later change.
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/pending_file.h"
#include "support/core/file_size_limit.h"
#include "support/core/files.h"

namespace {

// The length of the new file's name beside its target: ".velmora-" and six characters.
constexpr std::size_t pending_name_length = 15;

bool is_link(const std::string &path)
{
    return g_file_test(path.c_str(), G_FILE_TEST_IS_SYMLINK);
}

unsigned mode_of(const std::string &path)
{
    GStatBuf status;
    return g_stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Writes `bytes` to `target` through a PendingFile; the error's message, "" on success.
std::string write_through(const std::string &target, const std::string &bytes)
{
    PendingFile file(target.c_str());
    GError *error = nullptr;
    if (file.write(bytes, &error) && file.commit(&error))
        return "";
    std::string message = error ? error->message : "no error set";
    g_clear_error(&error);
    return message;
}

// Sets the process's file mode creation mask while alive.
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(umask(mask)) {}
    ~Umask() { umask(saved_); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t saved_;
};

TEST(PendingFile, NewFileIsMadeInTheTargetsFolderUnderAShortNameAndTakesItsPlace)
{
    const FixtureFolder folder;
    const std::string target = folder.file("shot.png");
    PendingFile file(target.c_str());
    ASSERT_TRUE(file.write("first", nullptr));
    ASSERT_TRUE(file.write("second", nullptr));
    const std::string pending = file.path;
    EXPECT_EQ(pending.rfind(folder.path() + "/.velmora-", 0), 0u) << pending;
    EXPECT_EQ(pending.size(), folder.path().size() + 1 + pending_name_length) << pending;
    EXPECT_FALSE(g_file_test(target.c_str(), G_FILE_TEST_EXISTS));

    ASSERT_TRUE(file.commit(nullptr));

    EXPECT_EQ(fixture_read_file(target), "second");
    EXPECT_EQ(fixture_names_in(folder.path()), std::set<std::string>{"shot.png"});
}

TEST(PendingFile, UncommittedFileIsRemoved)
{
    const FixtureFolder folder;
    const std::string target = folder.write_text("kept.ini", "old");
    {
        PendingFile file(target.c_str());
        ASSERT_TRUE(file.write("new", nullptr));
    }
    EXPECT_EQ(fixture_read_file(target), "old");
    EXPECT_EQ(fixture_names_in(folder.path()), std::set<std::string>{"kept.ini"});
}

// A name of 255 bytes is the longest a folder may hold; the new file's name is short
// whatever the target's.
TEST(PendingFile, NamesAsLongAsTheSystemAllowsWork)
{
    const FixtureFolder folder;
    for (const std::size_t length : {std::size_t(252), std::size_t(255)}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".ini";
        const std::string target = folder.file(name);
        EXPECT_EQ(write_through(target, "long"), "");
        EXPECT_EQ(fixture_read_file(target), "long");
        g_remove(target.c_str());
    }
    EXPECT_TRUE(fixture_names_in(folder.path()).empty());
}

// The links stay as they are, however they name the next one; the file at the end of the
// chain is replaced, or made when it is not there yet.
TEST(PendingFile, FileAChainOfLinksEndsInIsWrittenAndTheLinksKept)
{
    const struct {
        const char *name;
        std::vector<std::pair<const char *, const char *>> links;  // link, what it names
        const char *written;                                       // under the folder
        std::set<std::string> top, real;  // what the folder and its folder "real" hold after
    } cases[] = {
        {"absolute", {{"link.ini", "FOLDER/real/work.ini"}}, "real/work.ini",
         {"link.ini", "real"}, {"work.ini"}},
        {"relative", {{"link.ini", "real/work.ini"}}, "real/work.ini", {"link.ini", "real"},
         {"work.ini"}},
        {"relative_from_its_own_folder",
         {{"link.ini", "real/hop.ini"}, {"real/hop.ini", "../real/work.ini"}}, "real/work.ini",
         {"link.ini", "real"}, {"hop.ini", "work.ini"}},
        {"chain", {{"link.ini", "hop.ini"}, {"hop.ini", "FOLDER/real/work.ini"}},
         "real/work.ini", {"hop.ini", "link.ini", "real"}, {"work.ini"}},
        {"dangling", {{"link.ini", "real/new.ini"}}, "real/new.ini", {"link.ini", "real"},
         {"new.ini", "work.ini"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FixtureFolder folder;
        folder.subfolder("real");
        folder.write_text("real/work.ini", "old");
        for (const auto &[link, named] : c.links) {
            std::string to = named;
            if (to.rfind("FOLDER/", 0) == 0)
                to = folder.path() + to.substr(6);
            ASSERT_EQ(symlink(to.c_str(), folder.file(link).c_str()), 0) << link;
        }

        EXPECT_EQ(write_through(folder.file("link.ini"), "new"), "");

        EXPECT_EQ(fixture_read_file(folder.file(c.written)), "new");
        for (const auto &[link, named] : c.links)
            EXPECT_TRUE(is_link(folder.file(link))) << link;
        EXPECT_EQ(fixture_names_in(folder.path()), c.top);
        EXPECT_EQ(fixture_names_in(folder.file("real")), c.real);
    }
}

TEST(PendingFile, LinksThatNeverEndAreRefused)
{
    const FixtureFolder folder;
    ASSERT_EQ(symlink("b.ini", folder.file("a.ini").c_str()), 0);
    ASSERT_EQ(symlink("a.ini", folder.file("b.ini").c_str()), 0);
    const std::string message = write_through(folder.file("a.ini"), "new");
    EXPECT_NE(message.find(folder.file("a.ini")), std::string::npos) << message;
    EXPECT_TRUE(is_link(folder.file("a.ini")));
    EXPECT_EQ(fixture_names_in(folder.path()), (std::set<std::string>{"a.ini", "b.ini"}));
}

TEST(PendingFile, TargetKeepsItsPermissionsAndANewFileGetsTheDefaultMode)
{
    const Umask mask(022);
    const FixtureFolder folder;
    for (const unsigned mode : {0600u, 0640u, 0755u, 0444u}) {
        SCOPED_TRACE(mode);
        const std::string target = folder.write_text("kept.prg", "old");
        ASSERT_EQ(g_chmod(target.c_str(), mode), 0);
        EXPECT_EQ(write_through(target, "new"), "");
        EXPECT_EQ(mode_of(target), mode);
        // Through a link, the file at its end keeps its own.
        const std::string link = folder.file("link.prg");
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
        EXPECT_EQ(write_through(link, "newer"), "");
        EXPECT_EQ(fixture_read_file(target), "newer");
        EXPECT_EQ(mode_of(target), mode);
        g_remove(link.c_str());
        g_remove(target.c_str());
    }
    for (const mode_t mask_bits : {mode_t(022), mode_t(077), mode_t(002)}) {
        SCOPED_TRACE(mask_bits);
        const Umask inner(mask_bits);
        const std::string target = folder.file("new.png");
        EXPECT_EQ(write_through(target, "new"), "");
        EXPECT_EQ(mode_of(target), 0666u & ~unsigned(mask_bits));
        g_remove(target.c_str());
    }
}

// Every failure names the file the user gave, never the new one beside it, and leaves
// nothing behind; an earlier file stays as it was.
TEST(PendingFile, FailureNamesTheTargetAndLeavesNothingBehind)
{
    const FixtureFolder folder;
    const std::string kept = folder.write_text("kept.ini", "old");
    const std::string plain = folder.write_text("plain", "a file, not a folder");
    const std::string folder_target = folder.subfolder("folder.ini");
    const struct {
        const char *name;
        std::string target;
        rlim_t limit;  // the largest file that can be written
        const char *says;
    } cases[] = {
        {"missing_folder", folder.file("missing/out.prg"), RLIM_INFINITY,
         "No such file or directory"},
        {"under_a_regular_file", plain + "/out.prg", RLIM_INFINITY, "Not a directory"},
        {"full_disk", kept, 4, "File too large"},
        {"folder", folder_target, RLIM_INFINITY, "is a folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        {
            const FileSizeLimit limit(c.limit);
            message = write_through(c.target, std::string(64, 'x'));
        }
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        const std::string name = c.target.substr(c.target.rfind('/') + 1);
        EXPECT_NE(message.find(name), std::string::npos) << message;
        EXPECT_EQ(message.find(".velmora-"), std::string::npos) << message;
        EXPECT_EQ(fixture_names_in(folder.path()),
                  (std::set<std::string>{"folder.ini", "kept.ini", "plain"}));
        EXPECT_EQ(fixture_read_file(kept), "old");
    }
    EXPECT_TRUE(fixture_names_in(folder_target).empty());
}

TEST(PendingFile, FolderIsRefusedBeforeAnythingIsWritten)
{
    const FixtureFolder folder;
    const std::string target = folder.subfolder("dirproj.ini");
    const std::string link = folder.file("link.ini");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    for (const std::string &path : {target, link}) {
        SCOPED_TRACE(path);
        GError *error = nullptr;
        EXPECT_FALSE(pending_file_check_target(path.c_str(), &error));
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_ISDIR));
        const std::string name = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(std::string(error->message), "\u201c" + name + "\u201d is a folder");
        g_error_free(error);
    }
    for (const std::string &free : {folder.file("free.ini"), folder.write_text("file.ini", "")})
        EXPECT_TRUE(pending_file_check_target(free.c_str(), nullptr)) << free;
}

// The stamp of the committed file is the one the target shows afterwards; a later change
// of its size, its modification time or only its bytes shows in the target's stamp.
TEST(PendingFile, StampOfTheCommittedFileTellsItFromALaterChange)
{
    const FixtureFolder folder;
    const std::string target = folder.file("work.ini");
    EXPECT_FALSE(pending_file_stamp(target.c_str()).exists);
    PendingFile file(target.c_str());
    ASSERT_TRUE(file.write("written", nullptr));
    ASSERT_TRUE(file.commit(nullptr));
    const FileStamp written = file.committed;
    EXPECT_TRUE(written.exists);
    EXPECT_EQ(written.size, 7);
    EXPECT_EQ(pending_file_stamp(target.c_str()), written);

    // Another program writes as many bytes; only the time tells.
    g_file_set_contents(target.c_str(), "changed", -1, nullptr);
    const timespec times[2] = {{0, UTIME_OMIT}, {written.modified_ns / 1000000000 + 5, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, target.c_str(), times, 0), 0);
    EXPECT_NE(pending_file_stamp(target.c_str()), written);

    // As many bytes again at the very time written: only the size tells.
    g_file_set_contents(target.c_str(), "longer text", -1, nullptr);
    const timespec same[2] = {{0, UTIME_OMIT},
                              {written.modified_ns / 1000000000, written.modified_ns % 1000000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, target.c_str(), same, 0), 0);
    EXPECT_NE(pending_file_stamp(target.c_str()), written);

    // As many other bytes at the very time written, as a copy that keeps times leaves them:
    // only the bytes tell.
    g_file_set_contents(target.c_str(), "WRITTEN", -1, nullptr);
    ASSERT_EQ(utimensat(AT_FDCWD, target.c_str(), same, 0), 0);
    const FileStamp rewritten = pending_file_stamp(target.c_str());
    EXPECT_EQ(rewritten.size, written.size);
    EXPECT_EQ(rewritten.modified_ns, written.modified_ns);
    EXPECT_NE(rewritten, written);

    // The very bytes again: the stamp is the one written.
    g_file_set_contents(target.c_str(), "written", -1, nullptr);
    ASSERT_EQ(utimensat(AT_FDCWD, target.c_str(), same, 0), 0);
    EXPECT_EQ(pending_file_stamp(target.c_str()), written);
}

// A FIFO's stamp is taken without waiting for a writer, and without reading it.
TEST(PendingFile, StampOfAFifoDoesNotWait)
{
    const FixtureFolder folder;
    const std::string fifo = folder.file("pipe.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const FileStamp stamp = pending_file_stamp(fifo.c_str());
    EXPECT_TRUE(stamp.exists);
    EXPECT_TRUE(stamp.checksum.empty());
}

}  // namespace
