/*
 * The progress window the uninstaller shows while it removes a product: Open builds the form on
 * first use and resets it for a plan of a given number of steps, SetStatus and SetProgress then
 * update it and repaint at once, and Finish hides it.
 */
#include "uninstall/TUninstall.h"

#include <commctrl.h>

namespace uninstall {

TUninstall::TUninstall()
    : controls::Form(core::FormDesignOf(core::WindowId::Uninstall), L"TUninstall",
                     controls::FrameKind::Plain) {}

void TUninstall::OnCreate() {
  AddLabel("Label1", {.bold = true, .wordWrap = false});
  AddLabel("Label2", {.wordWrap = false});
  AddProgressBar("ProgressBar1", 1);
}

void TUninstall::Open(std::string_view caption, int steps) {
  // The form is created only when Label1 does not exist yet, so a second Open reuses the window;
  // when creating fails, Open shows nothing.
  if (!Control("Label1") && !Create(nullptr))
    return;
  SetText("", caption);
  SetText("Label1", "Bitte warten Sie, während die Bestandteile entfernt werden.");
  SetText("Label2", "");
  // The upper bound is at least 1, so a plan of 0 steps still gives the bar a valid range of 0 to
  // 1.
  SendMessageW(Control("ProgressBar1"), PBM_SETRANGE32, 0, steps > 0 ? steps : 1);
  SetPosition("ProgressBar1", 0);
  Show();
  Repaint();
}

void TUninstall::SetStatus(std::string_view text) {
  SetText("Label2", text);
  PaintNow("Label2");
}

void TUninstall::SetProgress(int done) {
  SetPosition("ProgressBar1", done);
  PaintNow("ProgressBar1");
}

void TUninstall::Finish() {
  Hide();
}

void TUninstall::PaintNow(std::string_view control) {
  // RDW_UPDATENOW paints the control before the call returns instead of waiting for the next
  // WM_PAINT; a control that does not exist is skipped.
  if (HWND hwnd = Control(control))
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}  // namespace uninstall
