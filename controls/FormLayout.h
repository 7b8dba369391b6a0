#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "controls/FormControl.h"
#include "controls/PageChrome.h"
#include "core/DesignLayout.h"
#include "core/FormDesign.h"

namespace controls {

/// A picture at the size its control has at 96 DPI and, when there is one,
/// at twice that size, for display scales above 100 %.
struct PictureSet {
  HBITMAP normal = nullptr;
  HBITMAP large = nullptr;
};

/// How a control's text is measured to fit it.
enum class TextFit { None, Wrapping, SingleLine, Button, CheckBox };

/// Where a form's controls stand, and the fonts they write in, at the DPI
/// of the form's window. Each control stands at its place in the design,
/// scaled to that DPI; a label, button or check box whose text its scaled
/// place cannot hold grows within the window until it can. A picture is
/// shown at its control's size. When the DPI changes, all of it is laid
/// out anew.
class FormLayout {
 public:
  FormLayout(const core::FormDesign& design, const PageChrome& chrome)
      : design_(design), chrome_(chrome) {}
  ~FormLayout();
  FormLayout(const FormLayout&) = delete;
  FormLayout& operator=(const FormLayout&) = delete;

  int Dpi() const { return dpi_; }
  /// The DPI of a window that has no controls yet: makes its fonts.
  void StartAt(int dpi);
  /// Lays the window out for `dpi`: fonts, controls, pictures. False when
  /// the window has that DPI already.
  bool ApplyDpi(int dpi);

  /// The forms' font: Tahoma at 8 points; bold for titles, underlined for
  /// links.
  HFONT Font() const { return font_; }
  HFONT BoldFont() const { return boldFont_; }
  HFONT LinkFont() const { return linkFont_; }

  /// Where a control stands before its text is fitted; for "" the client
  /// area.
  core::Bounds Place(std::string_view name) const;
  /// Keeps the stock control `window` at the place of `name`, grown as far
  /// as its text needs, now and after every change of its text or the DPI.
  void Track(std::string_view name, HWND window, TextFit fit, bool growLeft = false);
  /// Grows or shrinks a tracked control to its new text; nothing for a
  /// control it does not track.
  void Refit(std::string_view name);
  /// Moves an owned control with the DPI; it is at its place already.
  void TrackOwned(std::string_view name, FormControl& control);

  /// Keeps the pictures of the image control `image` of `name`, which has
  /// none yet.
  void TrackImage(std::string_view name, HWND image);
  bool IsImage(HWND image) const { return pictures_.contains(image); }
  /// The picture of an image control; none when it has none.
  PictureSet Picture(HWND image) const;
  /// Shows the picture at the image control's size: as it is at 96 DPI,
  /// drawn with a smooth filter from the large picture above (from the
  /// normal one when there is no large one). The bitmaps stay the caller's.
  void SetPicture(HWND image, PictureSet picture);

 private:
  struct Placed {
    HWND window = nullptr;
    TextFit fit = TextFit::None;
    bool growLeft = false;
  };
  /// A picture as it was given and the copy scaled to the control, which
  /// the layout made and owns (nullptr when the given one is shown as it
  /// is).
  struct ShownPicture {
    std::string name;
    PictureSet source;
    HBITMAP scaled = nullptr;
    HBITMAP shown = nullptr;
  };

  /// The area a control of `name` may grow into to hold its text.
  core::Bounds Room(std::string_view name) const;
  /// Moves a control to its place, grown as far as its text needs.
  void Fit(const std::string& name, const Placed& placed);
  void ShowPicture(HWND image, ShownPicture& picture);
  void MakeFonts();
  void DeleteFonts();

  const core::FormDesign& design_;
  const PageChrome& chrome_;
  int dpi_ = core::kDesignDpi;
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
  HFONT linkFont_ = nullptr;
  std::map<std::string, Placed, std::less<>> placed_;
  std::map<std::string, FormControl*, std::less<>> owned_;
  std::map<HWND, ShownPicture> pictures_;
};

}  // namespace controls
