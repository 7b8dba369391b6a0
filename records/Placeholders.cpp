/*
 * Holds the fixed table of folder placeholders and finds a name in it by a linear scan in table
 * order. Only A to Z of the given name are folded to lower case before the comparison, so
 * "%WinDir%" finds "%windir%". The result is a pointer into the static table, which lives as long
 * as the program.
 */
#include "records/Placeholders.h"

namespace records {

namespace {

// The Shell Folders values after the first are the names Windows really
// writes there when they differ from the documented one.
constexpr Placeholder kPlaceholders[] = {
    {"%windir%", PlaceholderFolder::Windows, {}},
    {"%selected%", PlaceholderFolder::Selected, {}},
    {"%programfiles%", PlaceholderFolder::ProgramFiles, {}},
    {"%programs%", PlaceholderFolder::Programs, {"Programs"}},
    {"%desktop%", PlaceholderFolder::Desktop, {"Desktop"}},
    {"%personal%", PlaceholderFolder::Personal, {"Personal"}},
    {"%sendto%", PlaceholderFolder::SendTo, {"SendTo"}},
    {"%recent%", PlaceholderFolder::Recent, {"Recent"}},
    {"%appdata%", PlaceholderFolder::AppData, {"AppData"}},
    {"%favorites%", PlaceholderFolder::Favorites, {"Favorites"}},
    {"%mymusic%", PlaceholderFolder::MyMusic, {"MyMusic", "My Music"}},
    {"%mypictures%", PlaceholderFolder::MyPictures, {"MyPictures", "My Pictures"}},
    {"%myvideo%", PlaceholderFolder::MyVideo, {"MyVideo", "My Video"}},
    {"%startup%", PlaceholderFolder::Startup, {"Startup"}},
};

// Every byte outside A to Z stays as it is, so letters beyond ASCII are never folded.
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is folded, because the table names are lower case already. Unequal lengths fail at
// once: "%windir" never matches "%windir%".
bool SameIgnoringAsciiCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size())
    return false;
  for (size_t k = 0; k < text.size(); ++k) {
    if (LowerAscii(text[k]) != lower[k])
      return false;
  }
  return true;
}

}  // namespace

std::span<const Placeholder> Placeholders() {
  return kPlaceholders;
}

const Placeholder* FindPlaceholder(std::string_view name) {
  for (const Placeholder& placeholder : kPlaceholders) {
    if (SameIgnoringAsciiCase(name, placeholder.name))
      return &placeholder;
  }
  return nullptr;
}

}  // namespace records
