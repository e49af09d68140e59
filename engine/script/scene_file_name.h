#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrin {

// File systems hold names of at most 255 bytes. A scene file's name is the script's name, " SC",
// the scene number (or its group key) and ".txt", with " (2)" and the like for a second file of
// the same name, so a scene number takes at most 200 bytes, leaving room for the rest.
inline constexpr std::size_t kMaxFileNameBytes = 255;
inline constexpr std::size_t kMaxSceneNumberBytes = 200;

// The file name without its last extension. Dots at the start of the name are part of the name,
// so ".script" keeps its whole name while "script." gives "script".
std::string base_name_of(const std::string& file_name);

// A scene number or group key as file names carry it: "/" becomes "-" and "." becomes "_".
std::string clean_scene_number(std::string key);

// The name as a disk that ignores case and normalisation form sees it: NFD(casefold(NFD(name))).
// Two names with the same caseless name are one file there.
std::string caseless_name(std::string_view name);

// Throws EngineError naming the scene number when it is too long to make a file name.
void check_scene_number_length(std::string_view scene_number);

// Throws EngineError naming the scene number when the name of the folder that its file goes into
// (a ten-scene folder, "{start}-{end}") is too long for a file name.
void check_folder_name(std::string_view folder, std::string_view scene_number);

// Throws EngineError naming the scene number when the file name stem ("{script} SC{number}") with
// ".txt" and room for a copy number is too long for a file name.
void check_scene_file_name(std::string_view stem, std::string_view scene_number);

}  // namespace tavrin
