#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "core/DesignLayout.h"
#include "core/FormDesign.h"

namespace controls {

/// The frame a form draws around its controls.
enum class FrameKind {
  Plain,  // start-up form: controls on the dialog colour
  White,  // welcome and finish pages: white all over
  Page,   // wizard pages: white header band, lines, button band, signature
};

/// What a form's frame looks like: its background, and on a wizard page the
/// white header band with its etched line and the etched line above the
/// button band. It tells which of the controls stand on white, how far a
/// control may grow without crossing into a band, and which of the bands'
/// controls the form's design has.
class PageChrome {
 public:
  /// The header band's title, subtitle and picture.
  static constexpr std::string_view kTitle = "Label1";
  static constexpr std::string_view kSubtitle = "Label4";
  static constexpr std::string_view kHeaderPicture = "Image1";

  PageChrome(FrameKind frame, const core::FormDesign& design) : frame_(frame), design_(design) {}

  /// The brush the window class fills the background with.
  HBRUSH Background() const;
  /// The area, at 96 DPI, that a control designed at `bounds` may grow
  /// into to hold its text: the window less a margin, and on a page the
  /// band it stands in; the header's texts stay left of its picture.
  core::Bounds Room(const core::Bounds& bounds) const;
  /// Whether `control` of the form's window stands on white.
  bool OnWhite(HWND form, HWND control, int dpi) const;
  /// Paints the bands and their lines.
  void Paint(HDC dc, HWND form, int dpi) const;

  /// Whether the header band has a subtitle below its title.
  bool HasSubtitle() const;
  /// Of the button band's back, forward and cancel button those the form
  /// has, in their tab order: as they stand from the left.
  std::vector<std::string_view> BandButtons() const;

 private:
  FrameKind frame_;
  const core::FormDesign& design_;
};

}  // namespace controls
