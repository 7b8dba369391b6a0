/*
 * On creation a page adds its header, then its own body, then its buttons.
 */
#include "wizard/Page.h"

namespace wizard {

Page::Page(core::WindowId id, const wchar_t* className, controls::FrameKind frame)
    : controls::Form(core::FormDesignOf(id), className, frame) {}

void Page::OnCreate() {
  AddPageHeader();
  CreateBody();
  AddPageButtons();
}

}  // namespace wizard
