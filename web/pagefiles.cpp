// Writes the page's files that carry the form's texts, from the form library
// itself, so that the page states none of them a second time:
//   zolk_pagefiles TEMPLATE_DIR OUTPUT_DIR
// fills index.html.in and manifest.webmanifest.in from TEMPLATE_DIR into
// OUTPUT_DIR, and writes layout.css there, where the form's controls go. A template names what goes in as @NAME@; a
// name the generator does not know, or a template it cannot read, fails the build.

#include "pagemarkup.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: zolk_pagefiles TEMPLATE_DIR OUTPUT_DIR\n", stderr);
        return 2;
    }
    const std::string templates = argv[1];
    const std::string output = argv[2];
    try {
        for (const char* name : { "index.html", "manifest.webmanifest" })
            writeFile(output + "/" + name, zolk::web::filledTemplate(readFile(templates + "/" + name + ".in")));
        writeFile(output + "/layout.css", zolk::web::layoutStyle());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zolk_pagefiles: %s\n", error.what());
        return 1;
    }
    return 0;
}
