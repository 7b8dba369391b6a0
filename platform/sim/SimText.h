#pragma once

#include <string>
#include <string_view>

// How the simulated machine compares and orders names. Windows works in
// UTF-16 and folds case over more alphabets than the programs' own rule;
// the sim does the same so that lengths and case rules match. Its code pages
// (Windows-1252 for ANSI, 850 for OEM, as on a German system) are those of
// records/CodePages.h.
namespace platform::sim {

/// Orders names as a Western Windows lists them for the user: letters first
/// compared without case and without accents (an umlaut beside its base
/// letter, "ß" as "ss"), then, for names equal so far, with their accents.
int CompareNamesForUser(std::u16string_view a, std::u16string_view b);

/// The lower-case form used to compare names without regard to case (Latin,
/// Greek and Cyrillic letters).
char16_t FoldCase(char16_t c);
/// `text` with every character folded; the key under which names that differ
/// only in case are the same.
std::string FoldCase(std::string_view utf8);

}  // namespace platform::sim
