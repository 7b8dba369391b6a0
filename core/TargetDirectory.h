#pragma once

#include <string>
#include <string_view>

#include "core/Convert.h"

namespace core {

/// The folder a run installs into, taken from the user's or the command
/// line's text once and then passed on as it is. Trailing blanks and control
/// characters go: an edit field or a command line easily carries them, and
/// Windows drops them from a folder name, so the run, its records and the
/// pages would otherwise name a folder that is not the one made.
class TargetDirectory {
 public:
  TargetDirectory() = default;
  // Implicit, so that every text that becomes a target directory passes
  // through the one rule.
  TargetDirectory(std::string_view text) : path_(TrimRight(text)) {}
  TargetDirectory(const std::string& text) : TargetDirectory(std::string_view(text)) {}
  TargetDirectory(const char* text) : TargetDirectory(std::string_view(text)) {}

  const std::string& Path() const { return path_; }

  friend bool operator==(const TargetDirectory& dir, std::string_view text) {
    return dir.path_ == text;
  }

 private:
  std::string path_;
};

}  // namespace core
