#pragma once

#include <optional>
#include <string_view>

#include "platform/Registry.h"

namespace records {

/// The root a root name selects: "HKLM" or "HKEY_LOCAL_MACHINE" and their
/// kin, in any case; nullopt for any other name.
std::optional<platform::RegRoot> RootNamed(std::string_view name);

/// The root a root name of the control file or of Uninstall.inf selects, as
/// the run and the uninstaller select it: RootNamed, and HKEY_CURRENT_USER
/// for any other name.
platform::RegRoot RootOf(std::string_view name);

/// The full name of a root ("HKEY_LOCAL_MACHINE"), as reports show it and
/// the journal writes it.
std::string_view RootName(platform::RegRoot root);

}  // namespace records
