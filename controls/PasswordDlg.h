#pragma once

#include <string>
#include <utility>

#include "core/FormDesign.h"
#include "core/PasswordPrompt.h"

namespace controls {

/// The archive component's password dialog: a prompt, a masked edit of at
/// most 80 characters, OK and Cancel, on the program's form base. Each
/// question gets a new window, modal over the active one.
class TPasswordDlg : public core::PasswordPrompt {
 public:
  explicit TPasswordDlg(core::FormDesign design) : design_(std::move(design)) {}

  std::string Ask(const std::string& caption, const std::string& prompt) override;

 private:
  core::FormDesign design_;
};

}  // namespace controls
