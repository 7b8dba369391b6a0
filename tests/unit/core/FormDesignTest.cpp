/*
 * Checks that FormDesignOf gives each window a design that matches the design text tables in
 * caption, client bounds, icon and controls, and that its close box and signature pair follow
 * fixed rules for each window. The last test covers lookups: the empty control name stands for the
 * window itself, and a name the design lacks raises std::logic_error.
 */
#include "core/FormDesign.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/DesignTexts.h"
#include "resources/ResourceIds.h"

namespace core {
namespace {

// The thirteen windows each loop below walks; failures are reported against the window's integer
// value.
constexpr WindowId kEveryWindow[] = {
    WindowId::Hauptprogramm, WindowId::Schritt1, WindowId::Schritt2,   WindowId::Schritt3,
    WindowId::Schritt4,      WindowId::Schritt5, WindowId::Schritt7,   WindowId::Schritt6,
    WindowId::Install,       WindowId::Ready,    WindowId::RebootForm, WindowId::PasswordDlg,
    WindowId::Uninstall,
};

// A form builds exactly the controls its design lists, so the design of
// every window must hold every control of the design texts with its text
// and its place, and the window's caption, size and icon.
TEST(FormDesignOf, HoldsEveryControlOfTheDesignTablesWithTextAndPlace) {
  for (WindowId window : kEveryWindow) {
    // SCOPED_TRACE tags every failure in this iteration with the window's number, so a mismatch
    // deep in the control loop still names its window.
    SCOPED_TRACE("window " + std::to_string(static_cast<int>(window)));
    const FormDesign design = FormDesignOf(window);
    EXPECT_EQ(design.window, window);
    // The empty control name stands for the window itself, so the caption is the design text of
    // the window with no control.
    EXPECT_EQ(design.caption, DesignTextOf(window, ""));
    EXPECT_EQ(design.client, DesignBoundsOf(window, ""));
    EXPECT_EQ(design.icon, IDI_APP);
    for (const DesignText& text : DesignTexts()) {
      // Rows of other windows are skipped, and so is the window's own row (empty control), which
      // the caption check above already covered.
      if (text.window != window || text.control.empty())
        continue;
      // ASSERT ends the test at a missing control, because Of on an absent name would throw
      // std::logic_error, as the last test shows.
      ASSERT_TRUE(design.Has(text.control)) << text.control;
      EXPECT_EQ(design.Of(text.control).text, text.text) << text.control;
      EXPECT_EQ(design.BoundsOf(text.control), DesignBoundsOf(window, text.control))
          << text.control;
    }
    // The reverse check: every control the design holds must carry the bounds the tables give its
    // name, so the design places no control anywhere else.
    for (const FormDesign::Control& control : design.controls)
      EXPECT_EQ(control.bounds, DesignBoundsOf(window, control.name)) << control.name;
  }
}

TEST(FormDesignOf, OnlyTheStartUpFormHasNoCloseBox) {
  for (WindowId window : kEveryWindow) {
    // A close box is expected on every window except the start-up form.
    EXPECT_EQ(FormDesignOf(window).closeBox, window != WindowId::Hauptprogramm)
        << static_cast<int>(window);
  }
}

// The pages with a button band sign it with the maker and the version; the
// other windows have no signature.
TEST(FormDesignOf, SignsThePagesWithAButtonBand) {
  struct Case {
    WindowId window;
    bool hasSignature;
  };
  const Case cases[] = {
      {WindowId::Hauptprogramm, false}, {WindowId::Schritt1, false},
      {WindowId::Schritt2, true},       {WindowId::Schritt3, true},
      {WindowId::Schritt4, true},       {WindowId::Schritt5, true},
      {WindowId::Schritt6, true},       {WindowId::Schritt7, true},
      {WindowId::Install, true},        {WindowId::Ready, false},
      {WindowId::RebootForm, true},     {WindowId::PasswordDlg, false},
      {WindowId::Uninstall, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("window " + std::to_string(static_cast<int>(c.window)));
    const FormDesign design = FormDesignOf(c.window);
    // ASSERT, because Of on an absent signature control would throw; the name and the version are
    // present or absent together.
    ASSERT_EQ(design.Has(kSignatureName), c.hasSignature);
    ASSERT_EQ(design.Has(kSignatureVersion), c.hasSignature);
    if (c.hasSignature) {
      EXPECT_EQ(design.Of(kSignatureName).text, "Tessarwolden");
      EXPECT_EQ(design.Of(kSignatureVersion).text, "1.2");
    }
  }
}

// The empty name is always present, passes Require and resolves to the whole client area. An
// unknown name fails Has and makes Require, Of and BoundsOf throw std::logic_error. Button4 shows
// the same throw for a name that is missing only from one window's design.
TEST(FormDesign, AnUnknownControlIsAProgrammingError) {
  const FormDesign design = FormDesignOf(WindowId::Schritt4);
  EXPECT_TRUE(design.Has(""));
  EXPECT_NO_THROW(design.Require(""));
  EXPECT_EQ(design.BoundsOf(""), design.client);
  EXPECT_FALSE(design.Has("Memo1"));
  EXPECT_THROW(design.Require("Memo1"), std::logic_error);
  EXPECT_THROW(design.Of("Memo1"), std::logic_error);
  EXPECT_THROW(design.BoundsOf("Memo1"), std::logic_error);
  EXPECT_THROW(FormDesignOf(WindowId::Schritt1).Of("Button4"), std::logic_error);
}

}  // namespace
}  // namespace core
