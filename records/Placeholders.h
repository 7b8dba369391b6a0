#pragma once

// The folder placeholders a destination may begin with ("%selected%\a.txt").
// The builder accepts exactly these and the installation run resolves them.

#include <array>
#include <span>
#include <string_view>

namespace records {

/// The folder a placeholder stands for.
enum class PlaceholderFolder {
  Windows,
  Selected,
  ProgramFiles,
  Programs,
  Desktop,
  Personal,
  SendTo,
  Recent,
  AppData,
  Favorites,
  MyMusic,
  MyPictures,
  MyVideo,
  Startup,
};

struct Placeholder {
  /// With its two "%", in lower case.
  std::string_view name;
  PlaceholderFolder folder;
  /// The values of the user's Shell Folders key that name the folder, in the
  /// order they are tried; empty for the three folders the key does not hold
  /// (Windows, Selected, ProgramFiles).
  std::array<std::string_view, 2> shellFolderValues;
};

/// Every placeholder, in the order the run tests a name against them.
std::span<const Placeholder> Placeholders();

/// The placeholder `name` (with its two "%", any case of A to Z) is; nullptr
/// for a name that is none.
const Placeholder* FindPlaceholder(std::string_view name);

}  // namespace records
