// Runs a fuzz target over files and folders of inputs, without libFuzzer, so
// that the saved corpus is replayed by every ordinary build.
#include "fuzzcheck.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The input being replayed, for the report when a check aborts.
std::string g_current;

extern "C" void reportCurrentInput(int)
{
    static constexpr char prefix[] = "while replaying ";
    std::fwrite(prefix, 1, sizeof prefix - 1, stderr);
    std::fwrite(g_current.data(), 1, g_current.size(), stderr);
    std::fputc('\n', stderr);
}

std::vector<fs::path> inputsIn(const fs::path& path)
{
    if (!fs::is_directory(path))
        return { path };
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool replay(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        std::cerr << "cannot read " << file << '\n';
        return false;
    }
    g_current = file.string();
    const std::vector<char> bytes { std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>() };
    // An exact-size heap copy, so that a sanitizer build catches reads past the end.
    const auto input = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), input.get());
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " FILE_OR_FOLDER...\n";
        return 2;
    }
    std::signal(SIGABRT, reportCurrentInput);
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : inputsIn(argv[i])) {
            if (!replay(file))
                return 1;
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::cerr << "no inputs found\n";
        return 1;
    }
    std::cout << "replayed " << replayed << " inputs\n";
    return 0;
}
