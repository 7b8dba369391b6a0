#include "controls/PageChrome.h"

namespace controls {

namespace {

using core::ScaleToDpi;

// Back, forward and cancel, as they stand from the left.
constexpr std::string_view kBandButtons[] = {"Button4", "Button2", "Button1"};

}  // namespace

HBRUSH PageChrome::Background() const {
  return frame_ == FrameKind::White ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))
                                    : reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
}

core::Bounds PageChrome::Room(const core::Bounds& bounds) const {
  const core::Bounds client = design_.client;
  const int margin = core::kFitMargin;
  core::Bounds room = {margin, 0, client.width - 2 * margin, client.height};
  if (frame_ != FrameKind::Plain) {
    const int bandTop = client.height - core::kButtonBandHeight - 2;
    if (frame_ == FrameKind::Page && bounds.top < core::kHeaderBandHeight) {
      const core::Bounds picture = design_.BoundsOf(kHeaderPicture);
      room = {margin, 0, picture.left - 2 * margin, core::kHeaderBandHeight};
    } else if (bounds.top < bandTop) {
      room.height = bandTop;
    }
  }
  return room;
}

bool PageChrome::OnWhite(HWND form, HWND control, int dpi) const {
  if (frame_ == FrameKind::White)
    return true;
  if (frame_ != FrameKind::Page)
    return false;
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
  return rect.top < ScaleToDpi(core::kHeaderBandHeight, dpi);
}

void PageChrome::Paint(HDC dc, HWND form, int dpi) const {
  if (frame_ != FrameKind::Page)
    return;
  RECT client;
  GetClientRect(form, &client);
  const int headerHeight = ScaleToDpi(core::kHeaderBandHeight, dpi);
  // The etched lines are two lines of one pixel at 96 DPI, each as thick
  // as a pixel scales to, from where the scaled design puts their top:
  // like every control, they begin at a scaled edge, and so never cover
  // what stands above them.
  const int line = ScaleToDpi(1, dpi);
  RECT header = {0, 0, client.right, headerHeight};
  FillRect(dc, &header, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (int top :
       {headerHeight, ScaleToDpi(design_.client.height - core::kButtonBandHeight - 2, dpi)}) {
    RECT shadow = {0, top, client.right, top + line};
    RECT light = {0, top + line, client.right, top + 2 * line};
    FillRect(dc, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(dc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  }
}

bool PageChrome::HasSubtitle() const {
  return design_.Has(kSubtitle);
}

std::vector<std::string_view> PageChrome::BandButtons() const {
  std::vector<std::string_view> buttons;
  for (std::string_view button : kBandButtons) {
    if (design_.Has(button))
      buttons.push_back(button);
  }
  return buttons;
}

}  // namespace controls
