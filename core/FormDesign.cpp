#include "core/FormDesign.h"

#include <stdexcept>
#include <string>

#include "core/DesignTexts.h"
#include "resources/ResourceIds.h"

namespace core {

namespace {

// What the page frame shows greyed below its body: the maker and the version
// of the wizard.
constexpr std::string_view kSignatureNameText = "Tessarwolden";
constexpr std::string_view kSignatureVersionText = "1.2";

// The text a control is created with: the signature's, which the design
// texts do not hold, or its design text.
std::string_view InitialText(WindowId window, std::string_view control) {
  if (control == kSignatureName)
    return kSignatureNameText;
  if (control == kSignatureVersion)
    return kSignatureVersionText;
  return DesignTextOf(window, control);
}

}  // namespace

bool FormDesign::Has(std::string_view name) const {
  if (name.empty())
    return true;
  for (const Control& control : controls) {
    if (control.name == name)
      return true;
  }
  return false;
}

const FormDesign::Control& FormDesign::Of(std::string_view name) const {
  for (const Control& control : controls) {
    if (control.name == name)
      return control;
  }
  throw std::logic_error("Fenster " + std::to_string(static_cast<int>(window)) +
                         " hat kein Steuerelement \"" + std::string(name) + "\"");
}

void FormDesign::Require(std::string_view name) const {
  if (!name.empty())
    Of(name);
}

Bounds FormDesign::BoundsOf(std::string_view name) const {
  return name.empty() ? client : Of(name).bounds;
}

FormDesign FormDesignOf(WindowId window) {
  FormDesign design;
  design.window = window;
  design.caption = DesignTextOf(window, "");
  design.client = DesignBoundsOf(window, "");
  // The start-up form has no system menu and so no close box; every other
  // form has only the close box.
  design.closeBox = window != WindowId::Hauptprogramm;
  design.icon = IDI_APP;
  for (const DesignPlace& place : DesignLayout()) {
    if (place.window != window || place.control.empty())
      continue;
    design.controls.push_back({std::string(place.control), place.bounds,
                               std::string(InitialText(window, place.control))});
  }
  return design;
}

}  // namespace core
