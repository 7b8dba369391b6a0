#include "core/SameFolder.h"

#include <string>

#include "core/Convert.h"
#include "records/NameFolding.h"

namespace core {

namespace {

std::string FolderText(std::string_view path) {
  std::string folder = TrimRight(path);
  // A drive root keeps its backslash: "C:" alone is the current folder there.
  while (folder.size() > 3 && folder.back() == '\\')
    folder.pop_back();
  return folder;
}

}  // namespace

bool SameFolder(std::string_view a, std::string_view b) {
  return records::SameName(FolderText(a), FolderText(b));
}

}  // namespace core
