// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/keyfiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <glib/gstdio.h>
#include <sys/stat.h>

#include "core/holders.h"

namespace {

// GLib's own catalogue, so that the refusal reads as GLib words it for a folder.
constexpr char glib_domain[] = "glib20";

// The value's length without a lone escape character at its end (an odd run of
// backslashes ends in one); `value` is the stored text, before unescaping.
std::size_t keyfiles_length_before_lone_escape(const char *value)
{
    const std::size_t length = std::strlen(value);
    std::size_t backslashes = 0;
    while (backslashes < length && value[length - 1 - backslashes] == '\\')
        backslashes++;
    return backslashes % 2 ? length - 1 : length;
}

// TRUE when GLib's parser takes `line` under the group header `group` ("" for none): a
// comment, a group header, or a key. A line with a zero byte GLib would read only up to it.
bool keyfiles_line_taken(const std::string &group, const std::string &line, bool header)
{
    const std::string trial = header || group.empty() ? line : group + "\n" + line;
    const KeyFileHolder probe(g_key_file_new());
    return line.find('\0') == std::string::npos &&
           g_key_file_load_from_data(probe.get(), trial.data(), trial.size(), G_KEY_FILE_NONE,
                                     nullptr);
}

bool keyfiles_is_header(const std::string &line)
{
    const std::size_t first = line.find_first_not_of(" \t\n\r\f\v");
    return first != std::string::npos && line[first] == '[';
}

// Tells `visit` each line of `text` and whether GLib's parser takes it where it stands, in
// order, until `visit` answers true. The keys under a header that is refused belong to no
// group that was taken.
template <typename Visit> void keyfiles_walk_lines(std::string_view text, Visit visit)
{
    std::string group;  // the last group header taken, which a key line is tried under
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        start = end + 1;
        const bool header = keyfiles_is_header(line);
        const bool taken = keyfiles_line_taken(group, line, header);
        if (header)
            group = taken ? line : std::string();
        if (visit(line, taken))
            return;
    }
}

}  // namespace

gboolean keyfiles_is_special_file(const char *path)
{
    GStatBuf status;
    return g_stat(path, &status) == 0 && !S_ISREG(status.st_mode);
}

gboolean keyfiles_load_from_file(GKeyFile *key_file, const char *path, GKeyFileFlags flags,
                                 GError **error)
{
    if (keyfiles_is_special_file(path)) {
        g_set_error_literal(error, G_KEY_FILE_ERROR, G_KEY_FILE_ERROR_PARSE,
                            g_dgettext(glib_domain, "Not a regular file"));
        return FALSE;
    }
    return g_key_file_load_from_file(key_file, path, flags, error);
}

void keyfiles_load_valid_lines(GKeyFile *key_file, const char *data, gsize length,
                               GKeyFileFlags flags)
{
    std::string kept;
    keyfiles_walk_lines({data, length}, [&](const std::string &line, bool taken) {
        if (taken)
            kept += line + "\n";
        return false;
    });
    g_key_file_load_from_data(key_file, kept.data(), kept.size(), flags, nullptr);
}

std::string keyfiles_first_refused_line(const char *data, gsize length, std::size_t max_bytes,
                                        int *number)
{
    std::string refused;
    int line_number = 0;
    *number = 0;
    keyfiles_walk_lines({data, length}, [&](const std::string &line, bool taken) {
        ++line_number;
        if (taken)
            return false;
        *number = line_number;
        refused = line;
        return true;
    });
    std::string shown;
    for (std::size_t i = 0; i < refused.size() && i < max_bytes; ++i) {
        const auto byte = static_cast<unsigned char>(refused[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\')
            shown += char(byte);
        else
            shown += keyfiles_problem("\\x%02X", byte);
    }
    return refused.size() > max_bytes ? shown + "\u2026" : shown;
}

char *keyfiles_get_string(GKeyFile *key_file, const char *group, const char *key)
{
    const StringHolder value(g_key_file_get_value(key_file, group, key, nullptr));
    if (!value)
        return nullptr;
    const std::size_t length = keyfiles_length_before_lone_escape(value.get());
    if (value.get()[length] == '\0')
        return g_key_file_get_string(key_file, group, key, nullptr);
    // GLib reads the text before the lone escape character; so does a copy without it.
    const KeyFileHolder copy(g_key_file_new());
    const StringHolder before(g_strndup(value.get(), length));
    g_key_file_set_value(copy.get(), group, key, before.get());
    return g_key_file_get_string(copy.get(), group, key, nullptr);
}

char *keyfiles_get_bytes(GKeyFile *key_file, const char *group, const char *key)
{
    const StringHolder value(g_key_file_get_value(key_file, group, key, nullptr));
    if (!value)
        return nullptr;
    if (g_utf8_validate(value.get(), -1, nullptr))
        return keyfiles_get_string(key_file, group, key);
    // GLib's escapes and what each stands for; one it does not know it keeps as written.
    constexpr std::string_view escapes = "sntr\\";
    constexpr std::string_view resolved = " \n\t\r\\";
    GString *bytes = g_string_sized_new(std::strlen(value.get()));
    for (const char *c = value.get(); *c; ++c) {
        if (*c != '\\') {
            g_string_append_c(bytes, *c);
            continue;
        }
        // A lone escape character ends the text, as keyfiles_get_string reads it.
        if (*++c == '\0')
            break;
        const std::size_t known = escapes.find(*c);
        if (known == std::string_view::npos)
            g_string_append_c(bytes, '\\');
        g_string_append_c(bytes, known == std::string_view::npos ? *c : resolved[known]);
    }
    return g_string_free(bytes, FALSE);
}

gint *keyfiles_get_integer_list(GKeyFile *key_file, const char *group, const char *key,
                                gsize *length)
{
    *length = 0;
    const StringHolder value(g_key_file_get_value(key_file, group, key, nullptr));
    if (!value || value.get()[keyfiles_length_before_lone_escape(value.get())] != '\0')
        return nullptr;
    return g_key_file_get_integer_list(key_file, group, key, length, nullptr);
}

char **keyfiles_get_string_list(GKeyFile *key_file, const char *group, const char *key,
                                gsize *length)
{
    *length = 0;
    const StringHolder value(g_key_file_get_value(key_file, group, key, nullptr));
    if (!value || value.get()[keyfiles_length_before_lone_escape(value.get())] != '\0')
        return nullptr;
    return g_key_file_get_string_list(key_file, group, key, length, nullptr);
}

KeyfilesInteger keyfiles_parse_integer(const char *text, int &value)
{
    char *end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    const bool range_error = errno == ERANGE;
    if (*text == '\0' || (*end != '\0' && !g_ascii_isspace(*end)))
        return KeyfilesInteger::not_a_number;
    if (range_error || number < INT_MIN || number > INT_MAX)
        return KeyfilesInteger::out_of_range;
    value = static_cast<int>(number);
    return KeyfilesInteger::valid;
}

std::string keyfiles_problem(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const StringHolder text(g_strdup_vprintf(format, arguments));
    va_end(arguments);
    return text.get();
}
