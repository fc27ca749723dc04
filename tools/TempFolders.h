// Fresh temporary folders and file paths for hosts and tests, written with
// the system's own delimiter, as the library writes its paths.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#if !defined(_WIN32)
#include <stdlib.h>
#endif

#if defined(_WIN32)
constexpr char kHostDelimiter = '\\';
#else
constexpr char kHostDelimiter = '/';
#endif

// Makes a new, empty folder whose name starts with stem, in the system's
// temporary folder, and gives its path; empty when none can be made.
inline std::string NewTempFolder(const std::string& stem) {
#if defined(_WIN32)
  std::error_code error;
  const std::string base = std::filesystem::temp_directory_path(error).string();
  if (error) return {};
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = base;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += kHostDelimiter;
    path += stem + std::to_string(random());
    if (std::filesystem::create_directory(path, error)) return path;
  }
  return {};
#else
  std::string pattern = "/tmp/" + stem + "XXXXXX";
  return mkdtemp(pattern.data()) == nullptr ? std::string() : pattern;
#endif
}
