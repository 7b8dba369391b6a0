#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/DesignLayout.h"
#include "core/Ui.h"

namespace core {

/// Everything a form is built from: its caption and client size, its
/// controls with their places at 96 DPI and the texts they carry from their
/// creation, whether it has a close box, its icon, and the signature of the
/// page frame. The form takes all of it from here and knows no window of
/// the program by itself.
struct FormDesign {
  struct Control {
    std::string name;
    Bounds bounds;
    std::string text;
  };

  /// Reported with the form's events, and never looked at by the form.
  WindowId window = WindowId::Hauptprogramm;
  std::string caption;
  /// The client area at 96 DPI.
  Bounds client;
  /// The one list of the form's controls: the form creates nothing else.
  std::vector<Control> controls;
  bool closeBox = true;
  /// The resource id of the window's icon.
  int icon = 0;

  /// Whether the form has a control of that name; "" is the window itself.
  bool Has(std::string_view name) const;
  /// The control of that name; raises std::logic_error when the form has
  /// none.
  const Control& Of(std::string_view name) const;
  /// Raises std::logic_error unless Has(name).
  void Require(std::string_view name) const;
  /// The bounds at 96 DPI of a control, or of the client area for "";
  /// raises std::logic_error when the form has no such control.
  Bounds BoundsOf(std::string_view name) const;
};

/// The names under which a page frame carries the program's signature.
inline constexpr std::string_view kSignatureName = "SignatureName";
inline constexpr std::string_view kSignatureVersion = "SignatureVersion";

/// The design of one of the program's windows, from the design texts and
/// the design layout, with the program's icon and signature.
FormDesign FormDesignOf(WindowId window);

}  // namespace core
