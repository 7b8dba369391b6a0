/*
 * Maps root names to registry roots and back through one table. A name is upper-cased and may
 * match either the short or the long form. A root yields the long form.
 */
#include "records/RegistryRoots.h"

#include <string>

#include "core/Convert.h"

namespace records {

namespace {

using platform::RegRoot;

struct Root {
  std::string_view shortName;
  std::string_view longName;
  RegRoot root;
};

constexpr Root kRoots[] = {
    {"HKCR", "HKEY_CLASSES_ROOT", RegRoot::ClassesRoot},
    {"HKCU", "HKEY_CURRENT_USER", RegRoot::CurrentUser},
    {"HKLM", "HKEY_LOCAL_MACHINE", RegRoot::LocalMachine},
    {"HKU", "HKEY_USERS", RegRoot::Users},
    {"HKCC", "HKEY_CURRENT_CONFIG", RegRoot::CurrentConfig},
    {"HKDD", "HKEY_DYN_DATA", RegRoot::DynData},
};

}  // namespace

std::optional<RegRoot> RootNamed(std::string_view name) {
  // Upper-casing once lets "hklm", "Hklm" and "hkey_local_machine" match the upper-case names in
  // the table.
  const std::string upper = core::UpperAscii(name);
  for (const Root& root : kRoots) {
    if (upper == root.shortName || upper == root.longName)
      return root.root;
  }
  return std::nullopt;
}

RegRoot RootOf(std::string_view name) {
  return RootNamed(name).value_or(RegRoot::CurrentUser);
}

std::string_view RootName(RegRoot root) {
  for (const Root& known : kRoots) {
    if (known.root == root)
      return known.longName;
  }
  // A root missing from the table is named as the current user, the same root RootOf picks for an
  // unknown name.
  return "HKEY_CURRENT_USER";
}

}  // namespace records
