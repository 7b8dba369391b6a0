/*
 * The wizard's page order for the Next and Back buttons. The license page (Schritt2) and
 * information page (Schritt3) are skipped when their settings are off, and each Back target
 * mirrors the Next one for every combination of the two. After Schritt4 the order runs Schritt6,
 * Schritt5, Schritt7, then Install, and a page without the button throws logic_error.
 */
#include "wizard/Navigation.h"

#include <stdexcept>

namespace wizard {

using core::WindowId;

WindowId ForwardTarget(WindowId page, const core::SetupSettings& settings) {
  switch (page) {
    case WindowId::Schritt1:
      if (settings.LicensePage)
        return WindowId::Schritt2;
      // With no license page but an information page, Schritt1 leads to Schritt3, and Back from
      // Schritt3 returns to Schritt1.
      return settings.InformationPage ? WindowId::Schritt3 : WindowId::Schritt4;
    case WindowId::Schritt2:
      return settings.InformationPage ? WindowId::Schritt3 : WindowId::Schritt4;
    case WindowId::Schritt3:
      return WindowId::Schritt4;
    case WindowId::Schritt4:
      return WindowId::Schritt6;
    case WindowId::Schritt6:
      return WindowId::Schritt5;
    case WindowId::Schritt5:
      return WindowId::Schritt7;
    case WindowId::Schritt7:
      return WindowId::Install;
    default:
      throw std::logic_error("Fenster ohne Weiter-Schaltfläche");
  }
}

WindowId BackTarget(WindowId page, const core::SetupSettings& settings) {
  switch (page) {
    case WindowId::Schritt2:
      return WindowId::Schritt1;
    case WindowId::Schritt3:
      return settings.LicensePage ? WindowId::Schritt2 : WindowId::Schritt1;
    case WindowId::Schritt4:
      if (settings.InformationPage)
        return WindowId::Schritt3;
      return settings.LicensePage ? WindowId::Schritt2 : WindowId::Schritt1;
    case WindowId::Schritt6:
      return WindowId::Schritt4;
    case WindowId::Schritt5:
      return WindowId::Schritt6;
    case WindowId::Schritt7:
      return WindowId::Schritt5;
    default:
      throw std::logic_error("Fenster ohne Zurück-Schaltfläche");
  }
}

}  // namespace wizard
