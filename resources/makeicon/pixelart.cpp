/*
 * Reads the line-based icon source into a PixelArt: a palette section maps one-character keys to
 * indices 0 to 15 and their colours, and each image section gives a size and then that many rows
 * of keys. Blank lines and lines starting with '#' are skipped. `section` is a small state
 * machine, where "palette" and "image" open a section only from None and "end" closes one. Every
 * error throws through fail() with the line number.
 */
#include "pixelart.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace {

[[noreturn]] void fail(int line, const std::string& why)
{
    throw std::runtime_error("icon source, line " + std::to_string(line) + ": " + why);
}

} // namespace

PixelArt readPixelArt(std::istream& source)
{
    PixelArt art;
    std::map<char, std::uint8_t> indexOf;
    enum class Section : std::uint8_t { None, Palette, Image } section = Section::None;
    PixelImage* image = nullptr;
    int lineNumber = 0;
    for (std::string line; std::getline(source, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (section == Section::None && word == "palette") {
            section = Section::Palette;
        } else if (section == Section::None && word == "image") {
            art.images.push_back({});
            // The pointer stays valid: a new image, the only push_back, needs section None, and
            // "end" has already cleared it.
            image = &art.images.back();
            if (!(words >> image->size) || image->size <= 0 || image->size > 256)
                fail(lineNumber, "an image needs a size from 1 to 256");
            section = Section::Image;
        } else if (section != Section::None && word == "end") {
            // Only an image section is checked; in a palette section image is null.
            if (image && image->pixels.size() != image->pixelCount())
                fail(lineNumber, "the image has too few rows");
            section = Section::None;
            image = nullptr;
        } else if (section == Section::Palette) {
            int index = -1;
            std::string rgb;
            // '.' is kept for a pixel with no colour, so it cannot be a palette key.
            if (word.size() != 1 || word == "." || !(words >> index >> rgb) || index < 0 || index > 15
                || rgb.size() != 6)
                fail(lineNumber, "a palette line is: KEY INDEX RRGGBB");
            // "FF8000" gives red 0xFF, green 0x80 and blue 0x00.
            const auto value = std::stoul(rgb, nullptr, 16);
            art.palette[static_cast<std::size_t>(index)]
                = { static_cast<std::uint8_t>(value >> 16U), static_cast<std::uint8_t>(value >> 8U),
                    static_cast<std::uint8_t>(value) };
            // A key used again takes its latest index; an image row sees only keys defined on
            // earlier lines.
            indexOf[word[0]] = static_cast<std::uint8_t>(index);
        } else if (section == Section::Image) {
            // The width is counted in bytes, one key a byte.
            if (line.size() != static_cast<std::size_t>(image->size))
                fail(lineNumber, "a row must be " + std::to_string(image->size) + " pixels wide");
            if (image->pixels.size() == image->pixelCount())
                fail(lineNumber, "the image has too many rows");
            for (const char key : line) {
                if (key == '.') {
                    // A '.' adds a pixel with no palette index, which the icon writers make
                    // transparent.
                    image->pixels.emplace_back();
                    continue;
                }
                const auto found = indexOf.find(key);
                if (found == indexOf.end())
                    fail(lineNumber, std::string("no palette colour for '") + key + "'");
                image->pixels.emplace_back(found->second);
            }
        } else {
            fail(lineNumber, "unexpected '" + word + "'");
        }
    }
    // A source that ends inside a section fails on its last line read.
    if (section != Section::None)
        fail(lineNumber, "missing 'end'");
    return art;
}
