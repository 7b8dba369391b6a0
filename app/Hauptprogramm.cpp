/*
 * The start-up form shows a header image, three labels and a progress bar that runs to 100, and it
 * is driven by two timers. Timer2 fires once after the form shows and runs the start-up handler.
 * Timer1 checks the bar on each tick and, once the bar is full, stops itself and opens the first
 * page. Closing depends on the mayClose handler, and destroying the form ends the message loop.
 */
#include "app/Hauptprogramm.h"

#include <commctrl.h>

#include "resources/PictureResources.h"
#include "resources/ResourceIds.h"

namespace app {

namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr UINT_PTR kTimer2 = 2;
constexpr int kProgressMax = 100;

}  // namespace

THauptprogramm::THauptprogramm(platform::Platform& platform)
    : controls::Form(core::FormDesignOf(core::WindowId::Hauptprogramm), L"THauptprogramm",
                     controls::FrameKind::Plain),
      zipUnpacker1_(platform, "Tessarwolden") {}

void THauptprogramm::OnCreate() {
  AddImage("Image1", {resources::LoadPictureBitmap(IDR_HEADER_JPG),
                      resources::LoadPictureBitmap(IDR_HEADER2X_JPG)});
  AddLabel("Label1", {.bold = true, .wordWrap = false});
  AddLabel("Label2");
  AddLabel("Label3", {.wordWrap = false});
  AddProgressBar("ProgressBar1", kProgressMax);
  // Timer1 runs from creation; it does nothing until the bar is full.
  StartTimer(kTimer1, 1);
}

void THauptprogramm::FormShow() {
  StartTimer(kTimer1, 1);
  StartTimer(kTimer2, 10);
}

bool THauptprogramm::FormClose() {
  // Without a mayClose handler the form refuses to close.
  return handlers_.mayClose && handlers_.mayClose();
}

void THauptprogramm::OnTimer(UINT_PTR id) {
  if (id == kTimer1)
    Timer1Timer();
  if (id == kTimer2)
    Timer2Timer();
}

void THauptprogramm::Timer1Timer() {
  const auto position = SendMessageW(Control("ProgressBar1"), PBM_GETPOS, 0, 0);
  // The bar must be exactly at its maximum: 99 keeps polling, and 100 opens the page.
  if (position != kProgressMax)
    return;
  // Stopped before the handler runs, so the first page opens only once even though the bar stays
  // full.
  StopTimer(kTimer1);
  if (handlers_.openFirstPage)
    handlers_.openFirstPage();
}

void THauptprogramm::Timer2Timer() {
  // Stopping first makes the start-up handler a one-shot.
  StopTimer(kTimer2);
  if (handlers_.runStartup)
    handlers_.runStartup();
}

void THauptprogramm::OnDestroy() {
  PostQuitMessage(0);
}

}  // namespace app
