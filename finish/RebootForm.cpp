/*
 * Builds a paged window with three labels and two radio buttons between the page header and the
 * page buttons. The first radio button is checked both when it is added and once more explicitly.
 */
#include "finish/RebootForm.h"

namespace finish {

TRebootForm::TRebootForm()
    : controls::Form(core::FormDesignOf(core::WindowId::RebootForm), L"TRebootForm",
                     controls::FrameKind::Page) {}

void TRebootForm::OnCreate() {
  AddPageHeader();
  AddLabel("Label2");
  AddLabel("Label5");
  AddRadioButton("RadioButton1", true);
  AddRadioButton("RadioButton2", false);
  SetChecked("RadioButton1", true);
  AddLabel("Label6");
  AddPageButtons();
}

}  // namespace finish
