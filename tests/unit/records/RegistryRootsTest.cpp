#include "records/RegistryRoots.h"

#include <gtest/gtest.h>

#include <vector>

namespace records {
namespace {

using platform::RegRoot;

TEST(RegistryRoots, RootNamesSelectTheirRootInAnyCaseAndEverythingElseIsTheUser) {
  struct Case {
    const char* name;
    RegRoot root;
  };
  for (const Case& c : std::vector<Case>{
           {"hklm", RegRoot::LocalMachine},
           {"HKEY_local_machine", RegRoot::LocalMachine},
           {"HKCR", RegRoot::ClassesRoot},
           {"hkey_classes_root", RegRoot::ClassesRoot},
           {"Hkcu", RegRoot::CurrentUser},
           {"HKU", RegRoot::Users},
           {"HKEY_USERS", RegRoot::Users},
           {"hkcc", RegRoot::CurrentConfig},
           {"HKDD", RegRoot::DynData},
           {"HKEY_DYN_DATA", RegRoot::DynData},
           {"HKLM ", RegRoot::CurrentUser},
           {"LOCAL", RegRoot::CurrentUser},
           {"", RegRoot::CurrentUser},
       }) {
    EXPECT_EQ(records::RootOf(c.name), c.root) << '"' << c.name << '"';
  }
}

// The journal relies on this: a root written by its name reads back as
// the same root, and a name that is none is not taken for the user's.
TEST(RegistryRoots, EachRootsNameSelectsItAndOnlyRootNamesSelectOne) {
  for (const RegRoot root : {RegRoot::ClassesRoot, RegRoot::CurrentUser, RegRoot::LocalMachine,
                             RegRoot::Users, RegRoot::CurrentConfig, RegRoot::DynData}) {
    EXPECT_EQ(RootNamed(RootName(root)), root) << RootName(root);
  }
  EXPECT_EQ(RootName(RegRoot::LocalMachine), "HKEY_LOCAL_MACHINE");
  for (const char* name : {"", "HKLM ", "LOCAL", "HKEY_CURRENT", "1"})
    EXPECT_EQ(RootNamed(name), std::nullopt) << '"' << name << '"';
}

}  // namespace
}  // namespace records
