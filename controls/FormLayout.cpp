#include "controls/FormLayout.h"

#include <utility>

namespace controls {

namespace {

using core::ScaleToDpi;

// The forms' font: Tahoma at 8 points, whatever the DPI.
constexpr int kFontPoints = 8;
// What a button and a check box need besides their text at 96 DPI: a push
// button's edges and focus frame on either side; a check box's or radio
// button's box and the gap after it.
constexpr int kButtonTextMargin = 10;
constexpr int kCheckBoxTextIndent = 18;

HFONT MakeFont(int weight, bool underline, int dpi) {
  return CreateFontW(-MulDiv(kFontPoints, dpi, 72), 0, 0, 0, weight, FALSE, underline, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
}

// The size of a bitmap; 0 by 0 for none.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info = {};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
    return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

// `source` at width by height, drawn with the smooth filter: every pixel of
// the copy is the average of the pixels of the source it covers.
HBITMAP ScaledCopy(HBITMAP source, int width, int height) {
  const SIZE size = BitmapSize(source);
  if (size.cx <= 0 || size.cy <= 0 || width <= 0 || height <= 0)
    return nullptr;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!copy)
    return nullptr;
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFrom = SelectObject(from, source);
  HGDIOBJ oldTo = SelectObject(to, copy);
  SetStretchBltMode(to, HALFTONE);
  // HALFTONE needs the brush origin set after the mode.
  SetBrushOrgEx(to, 0, 0, nullptr);
  StretchBlt(to, 0, 0, width, height, from, 0, 0, size.cx, size.cy, SRCCOPY);
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  return copy;
}

}  // namespace

FormLayout::~FormLayout() {
  DeleteFonts();
  for (auto& [image, picture] : pictures_) {
    if (picture.scaled)
      DeleteObject(picture.scaled);
  }
}

void FormLayout::MakeFonts() {
  DeleteFonts();
  font_ = MakeFont(FW_NORMAL, false, dpi_);
  boldFont_ = MakeFont(FW_BOLD, false, dpi_);
  linkFont_ = MakeFont(FW_NORMAL, true, dpi_);
}

void FormLayout::DeleteFonts() {
  for (HFONT* font : {&font_, &boldFont_, &linkFont_}) {
    if (*font)
      DeleteObject(*font);
    *font = nullptr;
  }
}

void FormLayout::StartAt(int dpi) {
  dpi_ = dpi;
  MakeFonts();
}

core::Bounds FormLayout::Place(std::string_view name) const {
  return ScaleToDpi(design_.BoundsOf(name), dpi_);
}

core::Bounds FormLayout::Room(std::string_view name) const {
  return ScaleToDpi(chrome_.Room(design_.BoundsOf(name)), dpi_);
}

void FormLayout::Track(std::string_view name, HWND window, TextFit fit, bool growLeft) {
  placed_[std::string(name)] = {window, fit, growLeft};
}

void FormLayout::Refit(std::string_view name) {
  if (auto placed = placed_.find(name); placed != placed_.end())
    Fit(placed->first, placed->second);
}

void FormLayout::TrackOwned(std::string_view name, FormControl& control) {
  owned_.emplace(std::string(name), &control);
}

void FormLayout::Fit(const std::string& name, const Placed& placed) {
  const core::Bounds place = Place(name);
  core::Bounds bounds = place;
  if (placed.fit != TextFit::None) {
    const int length = GetWindowTextLengthW(placed.window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(placed.window, text.data(), length + 1)));
    HDC dc = GetDC(placed.window);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(placed.window, WM_GETFONT, 0, 0)));
    const auto measure = [&](int width) {
      int extra = 0;
      UINT format = DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE;
      if (placed.fit == TextFit::Wrapping)
        format = DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK;
      else if (placed.fit == TextFit::Button)
        extra = ScaleToDpi(kButtonTextMargin, dpi_);
      else if (placed.fit == TextFit::CheckBox)
        extra = ScaleToDpi(kCheckBoxTextIndent, dpi_);
      RECT rect = {0, 0, width - extra, 0};
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
      return core::TextSize{rect.right + extra, rect.bottom};
    };
    if (!text.empty())
      bounds = core::FitText(place, Room(name), placed.growLeft, measure);
    SelectObject(dc, old);
    ReleaseDC(placed.window, dc);
  }
  RECT current;
  GetWindowRect(placed.window, &current);
  MapWindowPoints(nullptr, GetParent(placed.window), reinterpret_cast<POINT*>(&current), 2);
  if (current.left != bounds.left || current.top != bounds.top || current.right != bounds.Right() ||
      current.bottom != bounds.Bottom()) {
    MoveWindow(placed.window, bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
  }
}

void FormLayout::TrackImage(std::string_view name, HWND image) {
  ShownPicture picture;
  picture.name = name;
  pictures_.emplace(image, std::move(picture));
}

PictureSet FormLayout::Picture(HWND image) const {
  auto it = pictures_.find(image);
  return it == pictures_.end() ? PictureSet{} : it->second.source;
}

void FormLayout::SetPicture(HWND image, PictureSet picture) {
  auto it = pictures_.find(image);
  if (it == pictures_.end())
    return;
  it->second.source = picture;
  ShowPicture(image, it->second);
}

void FormLayout::ShowPicture(HWND image, ShownPicture& picture) {
  const core::Bounds bounds = Place(picture.name);
  HBITMAP source = picture.source.normal;
  if (picture.source.large && (dpi_ > core::kDesignDpi || !source))
    source = picture.source.large;
  const SIZE size = BitmapSize(source);
  HBITMAP scaled = nullptr;
  // At the size it was made for a picture is shown as it is; at any other
  // the control gets a smooth copy at its own size.
  if (source && (size.cx != bounds.width || size.cy != bounds.height))
    scaled = ScaledCopy(source, bounds.width, bounds.height);
  HBITMAP shown = scaled ? scaled : source;
  const auto previous = reinterpret_cast<HBITMAP>(
      SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown)));
  // The control hands back what it showed before: the bitmap given last,
  // or its own copy of it, which it never frees (comctl32 6 copies bitmaps
  // with an alpha channel). A picture given by the caller stays the
  // caller's.
  if (previous && previous != picture.shown && previous != shown)
    DeleteObject(previous);
  if (picture.scaled && picture.scaled != shown)
    DeleteObject(picture.scaled);
  picture.scaled = scaled;
  picture.shown = shown;
}

bool FormLayout::ApplyDpi(int dpi) {
  if (dpi <= 0 || dpi == dpi_)
    return false;
  const HFONT oldFont = font_;
  const HFONT oldBold = boldFont_;
  const HFONT oldLink = linkFont_;
  // The old fonts stay until no control uses them.
  font_ = boldFont_ = linkFont_ = nullptr;
  dpi_ = dpi;
  MakeFonts();
  for (auto& [name, placed] : placed_) {
    const auto used = reinterpret_cast<HFONT>(SendMessageW(placed.window, WM_GETFONT, 0, 0));
    const HFONT font = used == oldBold ? boldFont_ : (used == oldLink ? linkFont_ : font_);
    SendMessageW(placed.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    Fit(name, placed);
  }
  for (auto& [name, control] : owned_) {
    const core::Bounds bounds = Place(name);
    if (HWND window = control->Window())
      SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    control->Move(bounds.left, bounds.top, bounds.width, bounds.height);
    control->SetDpi(dpi_);
  }
  for (auto& [image, picture] : pictures_)
    ShowPicture(image, picture);
  for (HFONT font : {oldFont, oldBold, oldLink}) {
    if (font)
      DeleteObject(font);
  }
  return true;
}

}  // namespace controls
