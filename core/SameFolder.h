#pragma once

#include <string_view>

namespace core {

/// Whether `a` and `b` name the same installation folder, compared as the
/// uninstaller compares paths (records::SameName), and without regard to
/// trailing blanks and backslashes.
bool SameFolder(std::string_view a, std::string_view b);

}  // namespace core
