/*
 * Builds a drive and folder tree for a tree view. A computer node sits on top, with one node for
 * each logical drive, and folder nodes are read from the file system only when their node expands.
 * Each node owns its children through unique_ptr and points back to its parent, so NodePath can
 * rebuild a path by walking up to the computer node. Clicks and Enter go through Choose, which
 * checks removable and CD drives for a medium before handing the path to the FileList callback.
 * OpenPath walks a given path down the tree, expanding each node it matches. EndLabelEdit renames
 * a folder once the user confirms.
 */
#include "controls/DirTree.h"

#include <algorithm>

#include "records/NameFolding.h"

namespace controls {

namespace {

// A new folder name holding any of these characters is refused by EndLabelEdit with an error box.
constexpr std::string_view kInvalidNameCharacters = "\\*?/=\"<>|:,;+^";

// Appends a backslash unless the path already ends in one, so an empty path becomes a single
// backslash.
std::string WithBackslash(std::string_view path) {
  std::string result(path);
  if (result.empty() || result.back() != '\\')
    result += '\\';
  return result;
}

// The letter and colon of a drive node's text " (X:)  Name".
std::string DrivePart(const TreeNode& node) {
  // The text begins with " (", so characters 2 and 3 are the letter and colon; e.g. " (C:)  Disk"
  // gives "C:". Shorter text yields an empty string.
  return node.text.size() >= 4 ? node.text.substr(2, 2) : std::string();
}

// The name a node of the path walk is matched by: "X:\" or "Name\".
std::string CandidateName(const TreeNode& node) {
  // Folder nodes match by their own text; the added backslash lets them match the segments
  // OpenPath cuts, which keep their trailing backslash.
  return (node.kind == TreeNode::Kind::Drive ? DrivePart(node) : node.text) + "\\";
}

}  // namespace

// Starts with the computer node alone; Fill adds the drives.
TDirTree::TDirTree(platform::Platform& platform, TreeView& view)
    : platform_(platform), view_(view) {
  ResetToTop();
}

// Clears selected_ before replacing top_, because top_ owns every node and the old tree is freed;
// the computer node takes the name the shell gives.
void TDirTree::ResetToTop() {
  selected_ = nullptr;
  top_ = std::make_unique<TreeNode>();
  top_->kind = TreeNode::Kind::Computer;
  top_->text = platform_.shell.ComputerName();
  view_.Reset(*top_);
}

// Rebuilds from scratch and opens the computer node in the view; Expanding finds the drives
// already added and returns at once.
void TDirTree::Fill() {
  ResetToTop();
  AddDrives();
  ExpandNode(*top_);
}

void TDirTree::AddDrives() {
  view_.BeginUpdate();
  // Bit i of the mask stands for drive letter 'A' + i; e.g. a mask of 0b101 gives drives A: and
  // C:.
  const uint32_t drives = platform_.files.LogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(drives & (1u << i)))
      continue;
    const char letter = static_cast<char>('A' + i);
    const std::string root = std::string(1, letter) + ":\\";
    const std::string display = platform_.shell.DisplayName(root);
    auto node = std::make_unique<TreeNode>();
    node->kind = TreeNode::Kind::Drive;
    // The display name is cut at its first '(', which drops any bracketed part; when there is
    // none, find returns npos and substr keeps the whole name.
    node->text = std::string(" (") + letter + ":)  " + display.substr(0, display.find('('));
    // Marked expandable without looking at the drive, so no drive is read until its node is
    // expanded.
    node->hasChildren = true;
    node->parent = top_.get();
    top_->children.push_back(std::move(node));
  }
  view_.ChildrenAdded(*top_);
  view_.EndUpdate();
}

// Collects the nodes from this one up to, but not including, the computer node, then joins them
// from the root down. The computer node alone gives an empty path.
std::string TDirTree::NodePath(const TreeNode& node) const {
  std::vector<const TreeNode*> chain;
  for (const TreeNode* n = &node; n && n->kind != TreeNode::Kind::Computer; n = n->parent)
    chain.push_back(n);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if ((*it)->kind == TreeNode::Kind::Drive) {
      // A drive node starts the path afresh as "X:\" and folders follow, joined by backslashes;
      // e.g. C:, Programme, Bench gives "C:\Programme\Bench".
      path = DrivePart(**it) + "\\";
    } else {
      path += (path.empty() || path.back() == '\\' ? "" : "\\") + (*it)->text;
    }
  }
  return path;
}

void TDirTree::SetSelectedPath(std::string_view path) {
  if (!records::SameName(path, selectedPath_))
    selectedPath_ = std::string(path);
}

void TDirTree::SetSelectedFile(std::string_view name) {
  if (!records::SameName(name, selectedFile_))
    selectedFile_ = std::string(name);
}

// Used to decide whether a folder node shows an expand button before its own children are read.
bool TDirTree::HasSubfolder(const std::string& path) {
  return !platform_.files.ListSubdirectories(path).empty();
}

// Reads each node only once: a node that already has children is left as it is, so collapsing and
// expanding again lists no directory.
void TDirTree::Expanding(TreeNode& node) {
  if (!node.children.empty())
    return;
  // The computer's children are its drives; its empty path would list the
  // root of the current drive instead.
  if (node.kind == TreeNode::Kind::Computer) {
    AddDrives();
    return;
  }
  const std::string path = WithBackslash(NodePath(node));
  // Cleared first so that a folder found empty shows no expand button after the listing.
  node.hasChildren = false;
  for (const platform::DirEntry& entry : platform_.files.ListSubdirectories(path)) {
    if (entry.name == "." || entry.name == "..")
      continue;
    auto child = std::make_unique<TreeNode>();
    child->kind = TreeNode::Kind::Folder;
    child->text = entry.name;
    // Each child's subfolders are listed here as well, so that its expand button is correct before
    // it is opened.
    child->hasChildren = HasSubfolder(path + entry.name);
    child->parent = &node;
    node.children.push_back(std::move(child));
  }
  // Sorted with the platform's name comparison; stable_sort keeps the listing order for names that
  // compare equal.
  std::stable_sort(node.children.begin(), node.children.end(),
                   [this](const std::unique_ptr<TreeNode>& a, const std::unique_ptr<TreeNode>& b) {
                     return platform_.system.CompareNames(a->text, b->text) < 0;
                   });
  // The node is redrawn in every case, since hasChildren may have changed; children are announced
  // to the view only when there are some.
  view_.NodeChanged(node);
  if (!node.children.empty())
    view_.ChildrenAdded(node);
}

void TDirTree::ExpandNode(TreeNode& node) {
  Expanding(node);
  view_.Expand(node);
}

void TDirTree::SelectNode(TreeNode& node) {
  selected_ = &node;
  view_.Select(node);
}

// Only records a selection the view made itself; SelectNode also moves the selection in the view.
void TDirTree::SelectionMoved(TreeNode* node) {
  selected_ = node;
}

void TDirTree::Clicked(TreeNode& node) {
  selected_ = &node;
  Choose(node);
}

void TDirTree::EnterPressed() {
  if (selected_)
    Choose(*selected_);
}

void TDirTree::Choose(TreeNode& node) {
  const bool top = node.kind == TreeNode::Kind::Computer;
  std::string path;
  // The computer node has no path. Choosing it reports the pseudo-path "Drives", and first adds
  // the drives if none are there yet.
  if (top && node.children.empty()) {
    AddDrives();
  } else {
    path = NodePath(node);
  }
  selectedPath_ = top ? "Drives" : path;
  bool ready = true;
  // Only removable and CD drives are checked for a medium. DriveReady gets '?' when the drive text
  // is too short, and rejects it as an invalid drive.
  if (node.kind == TreeNode::Kind::Drive) {
    const platform::DriveType type = platform_.files.GetDriveType(selectedPath_);
    if (type == platform::DriveType::Removable || type == platform::DriveType::CdRom)
      ready = DriveReady(DrivePart(node).empty() ? '?' : DrivePart(node)[0]);
  }
  // The callback gets the path only when the callback is set, the path is non-empty and the drive
  // is ready.
  if (FileList && !selectedPath_.empty() && ready)
    FileList(selectedPath_);
}

bool TDirTree::DriveReady(char letter) {
  // Lowercase letters are upper-cased first; anything outside A-Z beeps and shows an error box. A
  // drive counts as ready when DiskSize returns non-zero for its root.
  if (letter >= 'a' && letter <= 'z')
    letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') {
    view_.Beep();
    platform_.dialogs.MessageBox(caption_, "Kein gültiges Laufwerk", platform::MsgButtons::Ok,
                                 platform::MsgIcon::None);
    return false;
  }
  if (platform_.files.DiskSize(std::string(1, letter) + ":\\"))
    return true;
  view_.Beep();
  const std::string drive(1, letter);
  platform_.dialogs.MessageBox(caption_,
                               "FEHLER - Kein Medium im Laufwerk " + drive +
                                   "\r                oder Laufwerk " + drive + " ist nicht bereit",
                               platform::MsgButtons::Ok, platform::MsgIcon::None);
  return false;
}

bool TDirTree::CanEditLabel(const TreeNode& node) const {
  return node.kind == TreeNode::Kind::Folder;
}

// Returns whether the view may keep the new label. Only folder nodes can be renamed; a cancelled
// or empty edit just beeps.
bool TDirTree::EndLabelEdit(TreeNode& node, const std::optional<std::string>& newName) {
  if (!CanEditLabel(node))
    return false;
  if (!newName || newName->empty()) {
    view_.Beep();
    return false;
  }
  if (newName->find_first_of(kInvalidNameCharacters) != std::string::npos) {
    view_.Beep();
    platform_.dialogs.MessageBox("Fehler", "Error - invalid folder name\r" + *newName,
                                 platform::MsgButtons::Ok, platform::MsgIcon::Error);
    return false;
  }
  const std::string oldPath = NodePath(node);
  // The new name replaces the last segment of the old path; e.g. "C:\Programme\Alt" renamed to
  // "Neu" gives "C:\Programme\Neu".
  const std::string newPath = oldPath.substr(0, oldPath.find_last_of('\\') + 1) + *newName;
  // The busy cursor stays on through the confirmation box and the rename, and is cleared whichever
  // answer is given.
  platform_.system.SetBusyCursor(true);
  const platform::MsgAnswer answer = platform_.dialogs.MessageBox(
      "Bestätigen",
      "Rename the selected folder?\r\r    From  : " + node.text + "\r    To     : " + *newName,
      platform::MsgButtons::YesNo, platform::MsgIcon::Question);
  bool renamed = false;
  // The node keeps its old text unless the user answers Yes and the shell rename succeeds; after a
  // rename the parent node is selected.
  if (answer == platform::MsgAnswer::Yes && platform_.shell.RenameFolder(oldPath, newPath)) {
    node.text = *newName;
    view_.NodeChanged(node);
    if (node.parent)
      SelectNode(*node.parent);
    renamed = true;
  }
  platform_.system.SetBusyCursor(false);
  return renamed;
}

void TDirTree::OpenPath(std::string_view path) {
  // Paths of zero or one character, and folders that do not exist, are ignored.
  if (path.size() <= 1 || !platform_.files.DirectoryExists(path))
    return;
  // The trailing backslash makes every segment, the last included, end in a backslash, as
  // CandidateName expects.
  const std::string full = WithBackslash(path);
  view_.BeginUpdate();
  if (top_->children.empty())
    AddDrives();
  // Everything is collapsed first, so that only the branch of the path stays open.
  view_.CollapseAll(*top_);

  // Each segment is looked for among the children of the node matched last,
  // so that the walk follows the path down its own branch.
  TreeNode* matched = top_.get();
  std::string_view rest = full;
  // Tells whether the walk reached the end of the path; only then is the path taken as the
  // selection.
  bool ended = true;
  for (size_t slash = rest.find('\\'); slash != std::string_view::npos; slash = rest.find('\\')) {
    const std::string_view segment = rest.substr(0, slash + 1);
    rest.remove_prefix(slash + 1);
    if (matched->children.empty()) {
      // A matched node without children stops the walk; it still counts as ended when the segment
      // just cut was the last one.
      ended = rest.find('\\') == std::string_view::npos;
      break;
    }
    TreeNode* found = nullptr;
    for (const std::unique_ptr<TreeNode>& child : matched->children) {
      if (records::SameName(CandidateName(*child), segment)) {
        found = child.get();
        break;
      }
    }
    if (!found) {
      // A segment with no matching child ends the walk and leaves selectedPath_ unchanged; the
      // nodes matched so far stay selected and expanded.
      ended = false;
      break;
    }
    // Each matched node is selected and expanded, which reads its subfolders so that the next
    // segment can be matched.
    SelectNode(*found);
    ExpandNode(*found);
    matched = found;
  }
  view_.EndUpdate();
  // The path is stored with its trailing backslash, e.g. "C:\Programme\".
  if (ended && !records::SameName(selectedPath_, full))
    selectedPath_ = full;
}

}  // namespace controls
