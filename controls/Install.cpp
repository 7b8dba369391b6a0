/*
 * Drives the installation page. OnCreate builds the header, the status and detail labels, the
 * owned gradient bar and the button band, then starts the sweep. FormShow arms Timer1, whose
 * single tick calls the run handler. The run's changes collect in progress_, whose callback posts
 * kProgressChanged. The first such message arms a 40 ms paint timer, whose tick clears
 * paintPending_ and applies everything taken at once, including starting or stopping the sweep.
 */
#include "controls/Install.h"

#include <memory>
#include <utility>

namespace controls {

namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr UINT_PTR kAnimation1 = 2;
// Paints what the run changed; the run changes its lines thousands of times
// a second, the eye follows some twenty-five.
constexpr UINT_PTR kPaintProgress = 3;
constexpr UINT kPaintInterval = 40;
// Posted by the run's thread when the progress changed while none was
// waiting to be painted.
constexpr UINT kProgressChanged = WM_APP + 1;

}  // namespace

// The callback posts to Window(), which stays nullptr until Create makes the window.
TInstall::TInstall(core::FormDesign design)
    : Form(std::move(design), L"TInstall", FrameKind::Page),
      progress_([this] { PostMessageW(Window(), kProgressChanged, 0, 0); }) {}

void TInstall::OnCreate() {
  AddPageHeader();
  AddLabel("Label12");
  AddLabel("Label2", {.bold = true, .wordWrap = false});
  AddLabel("Label5", {.wordWrap = false});
  // Added before AddPageButtons, so the bar comes before the band's buttons in the tab order.
  progressBar1_ = &AddOwned("ProgressBar1", std::make_unique<GradientBarControl>()).Bar();
  progressBar1_->SetBarColor1(10053171);
  progressBar1_->SetBarColor2(13602864);
  progressBar1_->SetBarColor3(clBtnFace);
  progressBar1_->SetBarColorStyle(TBarColorStyle::cs2Colors);
  progressBar1_->SetBorderColor1(clGray);
  progressBar1_->SetBorderColor2(clGray);
  progressBar1_->SetMax(30);
  progressBar1_->SetPosTextSuffix("%");
  progressBar1_->SetShowPosText(false);
  AddPageButtons();
  // A 1 ms interval steps the sweep on every tick the system's timer delivers.
  StartTimer(kAnimation1, 1);
}

void TInstall::FormShow() {
  StartTimer(kTimer1, 1000);
}

void TInstall::OnTimer(UINT_PTR id) {
  if (id == kTimer1)
    Timer1Timer();
  if (id == kAnimation1)
    Animation1Timer();
  if (id == kPaintProgress) {
    // Stopped at once so each burst of changes paints once; clearing paintPending_ lets the next
    // change arm the timer again.
    StopTimer(kPaintProgress);
    paintPending_ = false;
    ShowProgress();
  }
}

void TInstall::OnAppMessage(UINT msg) {
  // The changes wait in the view until the timer takes them; the run posts
  // no more messages meanwhile.
  if (msg == kProgressChanged && !paintPending_) {
    paintPending_ = true;
    StartTimer(kPaintProgress, kPaintInterval);
  }
}

void TInstall::Timer1Timer() {
  // Stopped before run_ is called, so the run starts only once.
  StopTimer(kTimer1);
  if (run_)
    run_();
}

void TInstall::Animation1Timer() {
  // With max 30 the bar climbs one step per tick from min. On reaching 30 the direction flips and
  // the bar restarts from min, sweeping the other way.
  progressBar1_->SetPosition(progressBar1_->Position() + 1);
  if (progressBar1_->Position() == progressBar1_->Max()) {
    animationBackwards_ = !animationBackwards_;
    progressBar1_->SetDirection(animationBackwards_ ? TProgressDirection::pdRightToLeft
                                                    : TProgressDirection::pdLeftToRight);
    progressBar1_->SetPosition(progressBar1_->Min());
  }
}

void TInstall::ShowProgress() {
  const core::SharedProgress::Changes changes = progress_.Take();
  if (changes.bar) {
    progressBar1_->SetMax(changes.bar->max);
    progressBar1_->SetMin(changes.bar->min);
    progressBar1_->SetDirection(changes.bar->direction == core::BarDirection::RightToLeft
                                    ? TProgressDirection::pdRightToLeft
                                    : TProgressDirection::pdLeftToRight);
    progressBar1_->SetBarColorStyle(changes.bar->style == core::BarColorStyle::OneColor
                                        ? TBarColorStyle::cs1Color
                                        : TBarColorStyle::cs2Colors);
  }
  if (changes.animation) {
    if (*changes.animation)
      StartTimer(kAnimation1, 1);
    else
      StopTimer(kAnimation1);
  }
  // The bar paints a new position at once.
  if (changes.position)
    progressBar1_->SetPosition(*changes.position);
  if (changes.status) {
    SetText("Label2", *changes.status);
    // SetText only changes the text; PaintNow redraws the label at once.
    PaintNow("Label2");
  }
  if (changes.detail) {
    SetText("Label5", *changes.detail);
    PaintNow("Label5");
  }
  if (changes.repaintForm)
    Repaint();
}

void TInstall::PaintNow(std::string_view control) {
  if (HWND hwnd = Control(control)) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

}  // namespace controls
