#include "base/res.hpp"

#include <filesystem>

#include "build_info.hpp"

namespace res {

std::string beside_program(const std::string& program_dir) { return program_dir + "res"; }

std::string installed_for(const std::string& program_dir) {
    return (std::filesystem::path(program_dir) / build_info::RES_FROM_PROGRAM).lexically_normal().string();
}

std::optional<std::string> find_root(const std::string& program_dir) {
    for (const std::string& place : {beside_program(program_dir), installed_for(program_dir)}) {
        std::error_code error;
        if (std::filesystem::is_directory(place, error)) return place;
    }
    return std::nullopt;
}

std::string missing_root_message(const std::string& program_dir) {
    return "Cannot find the game's data: neither " + beside_program(program_dir) + " nor " +
           installed_for(program_dir) + " is a directory";
}

}  // namespace res
