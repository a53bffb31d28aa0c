// SPDX-License-Identifier: GPL-2.0-or-later
// Files for tests that need no display: a temporary folder that cleans up after itself,
// folders removed whole, files and recorded argument vectors read back, and the PATH
// replaced for a test.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <glib.h>
#include <glib/gstdio.h>

// Removes a folder with everything in it (symbolic links are removed, not followed).
void test_remove_tree(const std::string &path);

// A fresh folder under the system's temporary folder, removed with the files in it.
class FixtureFolder {
public:
    FixtureFolder()
    {
        char *dir = g_dir_make_tmp("velmora-fixture-XXXXXX", nullptr);
        path_ = dir ? dir : "";
        g_free(dir);
    }
    ~FixtureFolder() { test_remove_tree(path_); }
    FixtureFolder(const FixtureFolder &) = delete;
    FixtureFolder &operator=(const FixtureFolder &) = delete;

    const std::string &path() const { return path_; }

    std::string file(const std::string &name) const { return path_ + "/" + name; }

    // Writes `bytes` into the file `name` of the folder and returns its path.
    std::string write(const std::string &name, const std::vector<guint8> &bytes) const
    {
        const std::string file_path = file(name);
        g_file_set_contents(file_path.c_str(), reinterpret_cast<const char *>(bytes.data()),
                            static_cast<gssize>(bytes.size()), nullptr);
        return file_path;
    }

    std::string write_text(const std::string &name, const std::string &text) const
    {
        return write(name, std::vector<guint8>(text.begin(), text.end()));
    }

    std::string subfolder(const std::string &name) const
    {
        const std::string folder = file(name);
        g_mkdir(folder.c_str(), 0700);
        return folder;
    }

private:
    std::string path_;
};

// The whole content of the file at `path`; "" when it cannot be read.
inline std::string fixture_read_file(const std::string &path)
{
    char *contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr))
        return {};
    std::string text(contents, length);
    g_free(contents);
    return text;
}

// The argument vector a stand-in program recorded in the file at `path`, its arguments
// each ended by a NUL byte.
inline std::vector<std::string> fixture_read_arguments(const std::string &path)
{
    const std::string text = fixture_read_file(path);
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\0', start);
        arguments.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return arguments;
}

// The PATH, replaced while it lives.
class PathGuard {
public:
    explicit PathGuard(const std::string &path)
        : saved_(g_getenv("PATH") ? g_getenv("PATH") : "")
    {
        g_setenv("PATH", path.c_str(), TRUE);
    }
    ~PathGuard() { g_setenv("PATH", saved_.c_str(), TRUE); }
    PathGuard(const PathGuard &) = delete;
    PathGuard &operator=(const PathGuard &) = delete;

private:
    std::string saved_;
};

// TRUE when `line` is one whole line of `text`.
inline bool fixture_has_line(const std::string &text, const std::string &line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The names of the entries of `folder`; none when it cannot be read.
inline std::set<std::string> fixture_names_in(const std::string &folder)
{
    std::set<std::string> names;
    if (GDir *dir = g_dir_open(folder.c_str(), 0, nullptr)) {
        while (const char *name = g_dir_read_name(dir))
            names.insert(name);
        g_dir_close(dir);
    }
    return names;
}
