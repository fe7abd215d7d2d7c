/*
 * Each call joins the folder and the relative name with a slash and asks the disk afresh, so a
 * file written between two calls is seen by the second. Read measures the file before opening it
 * and reports a refusal as false with a message.
 */
#pragma once
// The game's data in a folder, for tests that load a scene without a
// backend. Refuses what the platform readers refuse: names outside the
// folder and files over the size asked for.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/files.h"
#include "engine/game_files.h"

namespace testing_support {

class FolderFiles final : public engine::GameFiles {
public:
    explicit FolderFiles(std::string folder) : folder_(std::move(folder)) {}

    bool Exists(std::string_view relative) override
    {
        std::error_code ec;
        return engine::files::IsSafeRelative(relative) && std::filesystem::is_regular_file(Full(relative), ec);
    }

    bool Read(std::string_view relative, size_t maxBytes, std::string& out, std::string& error) override
    {
        std::string path = Full(relative);
        if (!engine::files::IsSafeRelative(relative)) {
            error = "'" + std::string(relative) + "' is not a path inside " + folder_;
            return false;
        }
        std::error_code ec;
        auto size = std::filesystem::file_size(path, ec);
        // Must come before the size is compared: on failure file_size returns the largest value of
        // its type, which would be reported as a file too big.
        if (ec) {
            error = "cannot open " + path + ": " + ec.message();
            return false;
        }
        if (size > maxBytes) {
            error =
                path + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        out.clear();
        if (in) out.assign(std::istreambuf_iterator<char>(in), {});
        // A count unlike the size measured above means a short read or a file changed in between.
        // An empty file passes, with 0 on both sides.
        if (!in.is_open() || out.size() != size) {
            error = "cannot read " + path;
            return false;
        }
        return true;
    }

    std::string Where() const override { return folder_; }

private:
    std::string Full(std::string_view relative) const { return folder_ + "/" + std::string(relative); }
    std::string folder_;
};

}  // namespace testing_support
