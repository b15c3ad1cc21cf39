// Builds the program's icon files from its pixel-art source:
//   makeicon SOURCE OUTPUT_DIR
// writes zolk.ico (every image, 4 bits a pixel with an AND mask), icon-N.png
// for each image, icon.svg from the largest image, and the largest image
// enlarged, pixel for pixel, to the sizes an installed web page asks for.

#include "pixelart.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

class ByteWriter
{
public:
    void u8(unsigned value) { m_bytes.push_back(static_cast<char>(value & 0xFFU)); }
    void u16(unsigned value)
    {
        u8(value);
        u8(value >> 8U);
    }
    void u32(unsigned value)
    {
        u16(value);
        u16(value >> 16U);
    }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// A row of a bottom-up DIB is padded to whole 32-bit words.
unsigned rowBytes(int size, int bitsPerPixel)
{
    return static_cast<unsigned>((size * bitsPerPixel + 31) / 32 * 4);
}

unsigned dibSize(const PixelImage& image)
{
    return 40 + 16 * 4 + (rowBytes(image.size, 4) + rowBytes(image.size, 1)) * static_cast<unsigned>(image.size);
}

void writeDib(ByteWriter& out, const PixelImage& image, const PixelArt& art)
{
    const auto size = static_cast<unsigned>(image.size);
    out.u32(40); // BITMAPINFOHEADER
    out.u32(size);
    out.u32(2 * size); // colour bitmap and mask, stacked
    out.u16(1);
    out.u16(4);
    out.u32(0);
    out.u32(dibSize(image) - 40 - 16 * 4);
    out.u32(0);
    out.u32(0);
    out.u32(16);
    out.u32(0);
    for (const PaletteColour& colour : art.palette) {
        out.u8(colour.blue);
        out.u8(colour.green);
        out.u8(colour.red);
        out.u8(0);
    }
    // Colour bitmap, bottom row first, two pixels a byte; transparent pixels are 0.
    for (int y = image.size - 1; y >= 0; --y) {
        for (unsigned byte = 0; byte < rowBytes(image.size, 4); ++byte) {
            const auto nibble = [&](int x) { return x < image.size ? image.at(x, y).value_or(0) : 0U; };
            out.u8(static_cast<unsigned>(nibble(static_cast<int>(2 * byte)) << 4U)
                   | nibble(static_cast<int>(2 * byte + 1)));
        }
    }
    // AND mask: a set bit is a transparent pixel.
    for (int y = image.size - 1; y >= 0; --y) {
        for (unsigned byte = 0; byte < rowBytes(image.size, 1); ++byte) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = static_cast<int>(byte * 8) + bit;
                if (x < image.size && !image.at(x, y))
                    bits |= 0x80U >> static_cast<unsigned>(bit);
            }
            out.u8(bits);
        }
    }
}

std::string icoFile(const PixelArt& art)
{
    ByteWriter out;
    out.u16(0);
    out.u16(1); // icon
    out.u16(static_cast<unsigned>(art.images.size()));
    auto offset = static_cast<unsigned>(6 + 16 * art.images.size());
    for (const PixelImage& image : art.images) {
        out.u8(static_cast<unsigned>(image.size % 256));
        out.u8(static_cast<unsigned>(image.size % 256));
        out.u8(16);
        out.u8(0);
        out.u16(1);
        out.u16(4);
        out.u32(dibSize(image));
        out.u32(offset);
        offset += dibSize(image);
    }
    for (const PixelImage& image : art.images)
        writeDib(out, image, art);
    return out.bytes();
}

QImage qimage(const PixelImage& image, const PixelArt& art)
{
    QImage result(image.size, image.size, QImage::Format_ARGB32);
    for (int y = 0; y < image.size; ++y) {
        for (int x = 0; x < image.size; ++x) {
            const auto index = image.at(x, y);
            const PaletteColour colour = art.palette[index.value_or(0)];
            result.setPixel(x, y, qRgba(colour.red, colour.green, colour.blue, index ? 255 : 0));
        }
    }
    return result;
}

// One rectangle for each run of equal pixels in a row, edges kept crisp.
std::string svgFile(const PixelImage& image, const PixelArt& art)
{
    const std::string size = std::to_string(image.size);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
        + size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size
        + "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < image.size; ++y) {
        for (int x = 0; x < image.size;) {
            const auto index = image.at(x, y);
            int end = x + 1;
            while (end < image.size && image.at(end, y) == index)
                ++end;
            if (index) {
                const PaletteColour& c = art.palette[*index];
                char fill[8];
                std::snprintf(fill, sizeof fill, "#%02X%02X%02X", c.red, c.green, c.blue);
                svg += "  <rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\""
                    + std::to_string(end - x) + R"(" height="1" fill=")" + fill + "\"/>\n";
            }
            x = end;
        }
    }
    return svg + "</svg>\n";
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    if (!(file << bytes))
        throw std::runtime_error("cannot write " + path);
}

// An installed web page wants icons of at least 144 pixels; 192 and 512 are
// the sizes browsers look for. Pixel art grows by whole pixels, kept crisp.
constexpr std::array kEnlargedSizes { 192, 512 };

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeicon SOURCE OUTPUT_DIR\n");
        return 2;
    }
    try {
        std::ifstream source(argv[1]);
        if (!source)
            throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const PixelArt art = readPixelArt(source);
        if (art.images.empty())
            throw std::runtime_error("the icon source holds no image");
        const std::string outputDir = argv[2];
        writeFile(outputDir + "/zolk.ico", icoFile(art));
        for (const PixelImage& image : art.images) {
            const std::string path = outputDir + "/icon-" + std::to_string(image.size) + ".png";
            if (!qimage(image, art).save(QString::fromStdString(path), "PNG"))
                throw std::runtime_error("cannot write " + path);
        }
        const auto largest = std::ranges::max_element(
            art.images, [](const PixelImage& x, const PixelImage& y) { return x.size < y.size; });
        writeFile(outputDir + "/icon.svg", svgFile(*largest, art));
        for (const int size : kEnlargedSizes) {
            const std::string path = outputDir + "/icon-" + std::to_string(size) + ".png";
            if (!qimage(*largest, art)
                     .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                     .save(QString::fromStdString(path), "PNG"))
                throw std::runtime_error("cannot write " + path);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "makeicon: %s\n", error.what());
        return 1;
    }
    return 0;
}
