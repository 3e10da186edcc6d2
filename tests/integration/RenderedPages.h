#pragma once

// PostScript rendered for real: Ghostscript (found on PATH) draws a job's pages
// as PNG files in a scratch folder, and the tests read their pixels.

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// A fresh folder, removed with its files when the object goes.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "kzo-scratch") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        mPath = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // row by row from the top, three bytes a pixel

    const uint8_t* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

inline Image readPng(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        throw std::runtime_error("cannot read " + path + ": " + png.message);
    }
    png.format = PNG_FORMAT_RGB;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        throw std::runtime_error("cannot decode " + path + ": " + png.message);
    }
    return image;
}

// Renders postscript with "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m" and
// the further arguments, and answers its pages in order. Throws when gs cannot
// start or fails on the document.
inline std::vector<Image> renderWithGhostscript(const std::string& postscript,
                                                const std::vector<std::string>& arguments) {
    ScratchDir dir("kzo-render");
    const std::string input = dir.Path() + "/job.ps";
    {
        std::ofstream out(input, std::ios::binary);
        out << postscript;
    }
    std::vector<std::string> args = {"gs",      "-q",        "-dSAFER",
                                     "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    args.push_back("-sOutputFile=" + dir.Path() + "/page-%d.png");
    args.push_back(input);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "gs", nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        throw std::runtime_error(std::string("cannot start gs from PATH (scripts/bootstrap "
                                             "installs ghostscript): ") +
                                 std::strerror(spawned));
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("gs failed on the document:\n" + postscript);
    }
    std::vector<Image> pages;
    for (int n = 1;; ++n) {
        const std::string page = dir.Path() + "/page-" + std::to_string(n) + ".png";
        if (!std::filesystem::exists(page)) {
            break;
        }
        pages.push_back(readPng(page));
    }
    return pages;
}
