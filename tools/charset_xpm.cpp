// Build-time generator of the character-set images: reads the two glyph tables of
// data/ (screen codes 0 to 127, 8 rows of '.' paper and '#' ink per glyph) and writes a
// C++ source holding the upper-case/graphics and the lower-case set as 256 x 64 XPM
// images, codes 128 to 255 the inverse of 0 to 127.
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
constexpr int authored_glyphs = 128;
constexpr int glyphs_per_image_row = 32;
constexpr int image_glyph_rows = 2 * authored_glyphs / glyphs_per_image_row;  // 0-127 and inverse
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
using Charset = std::array<Glyph, authored_glyphs>;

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

// Reads "code N: description" and checks that N is the code expected next.
void parse_glyph_header(const std::string &path, int line, std::string_view text, int code)
{
    const std::string expected = std::string(glyph_header) + std::to_string(code) + ":";
    if (!text.starts_with(expected))
        fail_at(path, line,
                "expected \"" + expected + " description\", found \"" + std::string(text) + "\"");
    if (trim_right(text.substr(expected.size())).empty())
        fail_at(path, line, "glyph " + std::to_string(code) + " has no description");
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

Charset read_charset(const std::string &path)
{
    std::ifstream input(path);
    if (!input)
        throw std::runtime_error(path + ": cannot be read");

    Charset charset{};
    int code = 0;
    int row = -1;  // -1 while a glyph header is awaited
    int line_number = 0;
    std::string line;
    while (std::getline(input, line)) {
        line_number++;
        const std::string_view text = trim_right(line);
        if (text.empty() || text.front() == ';')
            continue;
        if (code == authored_glyphs)
            fail_at(path, line_number, "text after the last glyph (code 127)");
        if (row < 0) {
            parse_glyph_header(path, line_number, text, code);
            row = 0;
            continue;
        }
        charset[code][row] = parse_glyph_row(path, line_number, text, code);
        if (++row == glyph_size) {
            row = -1;
            code++;
        }
    }
    if (input.bad())
        throw std::runtime_error(path + ": read error");
    if (code != authored_glyphs)
        fail_at(path, line_number, "the table ends inside glyph " + std::to_string(code) +
                                       "; codes 0 to 127 are needed");
    return charset;
}

// One image line of the XPM: pixel row y of the 256 x 64 image in screen-code order.
std::string image_row(const Charset &charset, int y)
{
    std::string pixels(image_width, xpm_paper);
    for (int x = 0; x < image_width; x++) {
        const int code = (y / glyph_size) * glyphs_per_image_row + x / glyph_size;
        std::uint8_t bits = charset[code % authored_glyphs][y % glyph_size];
        if (code >= authored_glyphs)
            bits = static_cast<std::uint8_t>(~bits);
        if (bits & (0x80 >> (x % glyph_size)))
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
