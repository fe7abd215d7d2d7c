// What a save folder holds, for the durability harness (tools/durability/run):
// one line per save slot, then the newest valid save's number and values.
//
//   progress.0.save valid 12
//   progress.1.save damaged: its checksum does not match
//   newest 12 KnifeSave=1,Step=4
//
// "newest none" when no slot holds a valid save. Exits 1 when a slot is
// damaged (a torn save), 2 when the folder cannot be read at all.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "store/save_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SAVE-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool damaged = false;
    std::optional<engine::ParsedSave> newest;
    for (const char* name : {"progress.0.save", "progress.1.save"}) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        if (!in) {
            std::printf("%s missing\n", name);
            continue;
        }
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        engine::ParsedSave save = engine::ParseSave(text);
        if (!save.problem.empty()) {
            std::printf("%s damaged: %s\n", name, save.problem.c_str());
            damaged = true;
            continue;
        }
        std::printf("%s valid %llu\n", name, static_cast<unsigned long long>(*save.sequence));
        if (!newest || *save.sequence > *newest->sequence) newest = std::move(save);
    }
    if (!newest) {
        std::printf("newest none\n");
    } else {
        std::string values;
        for (const auto& [key, value] : newest->values)
            values += (values.empty() ? "" : ",") + key + "=" + std::to_string(value);
        std::printf("newest %llu %s\n", static_cast<unsigned long long>(*newest->sequence), values.c_str());
    }
    return damaged ? 1 : 0;
}
