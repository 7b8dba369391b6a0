#pragma once

// How Windows compares file and folder names: without regard to case. Every
// program that matches a name against one it wrote or read folds both alike.

#include <string>
#include <string_view>

namespace records {

/// The text (UTF-8) with the letters of ASCII and of Latin-1 in upper case,
/// as Windows compares file names.
std::string FoldName(std::string_view text);
/// Whether Windows takes `a` and `b` for the same name.
bool SameName(std::string_view a, std::string_view b);

}  // namespace records
