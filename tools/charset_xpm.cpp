// SPDX-License-Identifier: GPL-2.0-or-later
// Build-time generator of the character-set images: reads the two glyph tables of
// data/ (screen codes 0 to 127, 8 rows of '.' paper and '#' ink per glyph) and writes a
// C++ source holding the upper-case/graphics and the lower-case set as 256 x 64 XPM
// images. Codes 128 to 255 are the inverse of codes 0 to 127, except where a table states
// one of them after code 127, as the ROM's own glyph that is no pure inverse.
//
// Usage: charset_xpm UPPER-TABLE LOWER-TABLE OUTPUT.cpp
// A malformed table stops the build with the file and line at fault.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr int glyph_size = 8;
constexpr int authored_glyphs = 128;  // codes 0-127, each stated in the table
constexpr int charset_glyphs = 256;   // and 128-255, their inverses or stated exceptions
constexpr int glyphs_per_image_row = 32;
constexpr int image_glyph_rows = charset_glyphs / glyphs_per_image_row;
constexpr int image_width = glyph_size * glyphs_per_image_row;                 // 256
constexpr int image_height = glyph_size * image_glyph_rows;                    // 64

constexpr char table_ink = '#';
constexpr char table_paper = '.';
constexpr std::string_view glyph_header = "code ";

// The XPM's two colours, paper Pepto colour 6 and ink Pepto colour 14, as C string literals.
constexpr char xpm_paper = ' ';
constexpr char xpm_ink = '.';
constexpr std::string_view xpm_paper_line = " \\tc #352879";
constexpr std::string_view xpm_ink_line = ".\\tc #6c5eb5";

using Glyph = std::array<std::uint8_t, glyph_size>;  // one byte per row, bit 7 leftmost
using Charset = std::array<Glyph, charset_glyphs>;

[[noreturn]] void fail_at(const std::string &path, int line, const std::string &message)
{
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + message);
}

std::string_view trim_right(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

[[noreturn]] void fail_header(const std::string &path, int line, std::string_view text)
{
    fail_at(path, line,
            "expected \"" + std::string(glyph_header) + "N: description\", found \"" +
                std::string(text) + "\"");
}

// Reads "code N: description" and returns N.
int parse_glyph_header(const std::string &path, int line, std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (!text.starts_with(glyph_header) || colon == std::string_view::npos)
        fail_header(path, line, text);
    const std::string_view number = text.substr(glyph_header.size(), colon - glyph_header.size());
    if (number.empty() || number.size() > 3 ||
        number.find_first_not_of("0123456789") != std::string_view::npos)
        fail_header(path, line, text);
    const int code = std::stoi(std::string(number));
    if (trim_right(text.substr(colon + 1)).empty())
        fail_at(path, line, "glyph " + std::to_string(code) + " has no description");
    return code;
}

Glyph inverse_of(const Glyph &glyph)
{
    Glyph inverse{};
    for (int row = 0; row < glyph_size; row++)
        inverse[row] = static_cast<std::uint8_t>(~glyph[row]);
    return inverse;
}

std::uint8_t parse_glyph_row(const std::string &path, int line, std::string_view text, int code)
{
    if (text.size() != glyph_size)
        fail_at(path, line, "glyph " + std::to_string(code) + ": a row must be 8 pixels wide");
    std::uint8_t row = 0;
    for (char pixel : text) {
        if (pixel != table_ink && pixel != table_paper)
            fail_at(path, line, "glyph " + std::to_string(code) + ": a pixel must be '#' or '.'");
        row = static_cast<std::uint8_t>((row << 1) | (pixel == table_ink ? 1 : 0));
    }
    return row;
}

// Codes 0 to 127 come first, in order; then any exceptions among 128 to 255, ascending.
// An exception that is the pure inverse would hide nothing and is refused.
Charset read_charset(const std::string &path)
{
    std::ifstream input(path);
    if (!input)
        throw std::runtime_error(path + ": cannot be read");

    Charset charset{};
    std::array<bool, charset_glyphs> stated{};
    int code = -1;  // the glyph being read
    int row = -1;   // -1 while a glyph header is awaited
    int line_number = 0;
    std::string line;
    while (std::getline(input, line)) {
        line_number++;
        const std::string_view text = trim_right(line);
        if (text.empty() || text.front() == ';')
            continue;
        if (row >= 0) {
            charset[code][row] = parse_glyph_row(path, line_number, text, code);
            if (++row == glyph_size)
                row = -1;
            if (row < 0 && code >= authored_glyphs &&
                charset[code] == inverse_of(charset[code - authored_glyphs]))
                fail_at(path, line_number,
                        "glyph " + std::to_string(code) + " is the inverse of glyph " +
                            std::to_string(code - authored_glyphs) + " and needs no entry");
            continue;
        }
        const int next = parse_glyph_header(path, line_number, text);
        const bool in_order = code < authored_glyphs - 1 ? next == code + 1
                                                          : next > code && next < charset_glyphs;
        if (!in_order)
            fail_at(path, line_number,
                    code < authored_glyphs - 1
                        ? "expected glyph " + std::to_string(code + 1)
                        : "after glyph 127 only codes up to 255 may follow, in ascending order");
        code = next;
        stated[code] = true;
        row = 0;
    }
    if (input.bad())
        throw std::runtime_error(path + ": read error");
    if (row >= 0)
        fail_at(path, line_number, "the table ends inside glyph " + std::to_string(code));
    if (code < authored_glyphs - 1)
        fail_at(path, line_number, "the table ends after glyph " + std::to_string(code) +
                                       "; codes 0 to 127 are needed");
    for (int inverse = authored_glyphs; inverse < charset_glyphs; inverse++)
        if (!stated[inverse])
            charset[inverse] = inverse_of(charset[inverse - authored_glyphs]);
    return charset;
}

// One image line of the XPM: pixel row y of the 256 x 64 image in screen-code order.
std::string image_row(const Charset &charset, int y)
{
    std::string pixels(image_width, xpm_paper);
    for (int x = 0; x < image_width; x++) {
        const int code = (y / glyph_size) * glyphs_per_image_row + x / glyph_size;
        if (charset[code][y % glyph_size] & (0x80 >> (x % glyph_size)))
            pixels[x] = xpm_ink;
    }
    return pixels;
}

void write_xpm(std::ostream &output, const char *name, const Charset &charset)
{
    output << "\nconst char *const " << name << "[] = {\n";
    // Two colours, one character per pixel.
    output << "    \"" << image_width << ' ' << image_height << " 2 1\",\n";
    output << "    \"" << xpm_paper_line << "\",\n";
    output << "    \"" << xpm_ink_line << "\",\n";
    for (int y = 0; y < image_height; y++)
        output << "    \"" << image_row(charset, y) << "\",\n";
    output << "};\n";
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s UPPER-TABLE LOWER-TABLE OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    try {
        const Charset upper = read_charset(argv[1]);
        const Charset lower = read_charset(argv[2]);

        std::ostringstream source;
        source << "// Generated at build time from the glyph tables charset_upper.txt and\n"
                  "// charset_lower.txt by tools/charset_xpm.cpp; edit the tables, not this file.\n"
                  "#include \"c64charsets.h\"\n";
        write_xpm(source, "c64_upp_xpm", upper);
        write_xpm(source, "c64_low_xpm", lower);

        std::ofstream output(argv[3], std::ios::trunc);
        output << source.str();
        output.close();
        if (!output) {
            std::remove(argv[3]);
            throw std::runtime_error(std::string(argv[3]) + ": cannot be written");
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "charset_xpm: %s\n", error.what());
        return 1;
    }
    return 0;
}
