/*
 * Wraps a Win32 top-level window built from a core::FormDesign. It registers the window class
 * once, creates the window centred on the screen at the size the layout computes, and adds stock
 * controls or adopted FormControl objects by their design names. Two maps link names and window
 * handles in both directions. Messages from a control are therefore reported to the events_
 * listener under its name, and the text, check, position and picture accessors can find controls
 * by name. The layout follows the window's DPI from WM_CREATE through WM_DPICHANGED, rescaling
 * controls, fonts and icons. WindowProc finds the Form through the window's user data and turns
 * exceptions from handlers into an error display.
 */
#include "controls/Form.h"

#include <commctrl.h>

#include <exception>
#include <stdexcept>
#include <utility>

#include "controls/Dpi.h"
#include "controls/ExceptionDisplay.h"
#include "core/ControlIds.h"
#include "platform/win32/Utf16.h"

namespace controls {

namespace {

using platform::win32::Narrow;
using platform::win32::Widen;

// Text colour of labels created with the link style, set in WM_CTLCOLORSTATIC.
constexpr COLORREF kLinkColor = RGB(0, 0, 192);

// Compares class names without regard to case; GetClassNameW cuts a longer name at the
// 32-character buffer.
bool IsClass(HWND control, const wchar_t* name) {
  wchar_t buffer[32] = {};
  GetClassNameW(control, buffer, 32);
  return lstrcmpiW(buffer, name) == 0;
}

}  // namespace

// chrome_ and layout_ are both built from design_ after it has taken the moved design.
Form::Form(core::FormDesign design, const wchar_t* className, FrameKind frame)
    : design_(std::move(design)),
      className_(className),
      chrome_(frame, design_),
      layout_(design_, chrome_) {}

// Frees the icons the form loaded in SetIcons, which it owns.
Form::~Form() {
  for (HICON icon : {bigIcon_, smallIcon_}) {
    if (icon)
      DestroyIcon(icon);
  }
}

bool Form::Create(HWND owner) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  // The class is registered only for the first form of this class name; later forms reuse its
  // WindowProc, icon and background.
  if (!GetClassInfoExW(instance, className_, &wc)) {
    wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Form::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(design_.icon));
    wc.hbrBackground = chrome_.Background();
    wc.lpszClassName = className_;
    if (!RegisterClassExW(&wc))
      return false;
  }

  // A new window opens on the primary monitor, whose DPI is the system's;
  // the window itself tells when it is created (WM_CREATE).
  layout_.StartAt(SystemDpi());

  // A form without a close box has no system menu either.
  DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
  if (design_.closeBox)
    style |= WS_SYSMENU;
  // Computes the outer window size for the client area the layout gives the whole form (the empty
  // name), at the layout's current DPI.
  const auto windowSize = [&] {
    const core::Bounds client = layout_.Place("");
    RECT rect = {0, 0, client.width, client.height};
    AdjustWindowRectForDpi(rect, style, WS_EX_CONTROLPARENT, layout_.Dpi());
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
  };
  // Remembers the DPI the size was computed at, because WM_CREATE, handled inside CreateWindowExW,
  // may change the layout's DPI.
  const int sizedFor = layout_.Dpi();
  const SIZE size = windowSize();
  // Centres the window on the primary screen; e.g. a window 640 pixels wide on a screen 1920 wide
  // starts at x 640.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;

  const std::wstring caption = Widen(design_.caption);
  // this is passed as the creation parameter, so that WindowProc can bind the handle to the form
  // in WM_NCCREATE.
  hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, className_, caption.c_str(), style, x, y, size.cx,
                          size.cy, owner, nullptr, instance, this);
  if (!hwnd_)
    return false;
  // Opened on a monitor of another scale after all, the window takes the
  // size that its controls were laid out for.
  if (layout_.Dpi() != sizedFor) {
    const SIZE resized = windowSize();
    SetWindowPos(hwnd_, nullptr, 0, 0, resized.cx, resized.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetIcons();
  return true;
}

// Loads both icons at the sizes the system uses for the current DPI and hands them to the window.
// The previous icons are destroyed only after the new ones are set. ApplyDpi calls this again
// after each DPI change.
void Form::SetIcons() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto load = [&](int metricX, int metricY) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(design_.icon), IMAGE_ICON,
                                         SystemMetricForDpi(metricX, layout_.Dpi()),
                                         SystemMetricForDpi(metricY, layout_.Dpi()),
                                         LR_DEFAULTCOLOR));
  };
  HICON big = load(SM_CXICON, SM_CYICON);
  HICON small = load(SM_CXSMICON, SM_CYSMICON);
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  for (HICON icon : {bigIcon_, smallIcon_}) {
    if (icon)
      DestroyIcon(icon);
  }
  bigIcon_ = big;
  smallIcon_ = small;
}

// Creates a stock child control at the place the layout gives its name, with the design's text as
// its caption. It registers the control in both maps and with the layout, which refits it by the
// fit rule. Edit and list box controls get the sunken client edge.
HWND Form::AddControl(std::string_view name, const wchar_t* windowClass, DWORD style, TextFit fit,
                      bool growLeft) {
  const std::string_view text = design_.Of(name).text;
  const bool sunken =
      lstrcmpiW(windowClass, L"EDIT") == 0 || lstrcmpiW(windowClass, L"LISTBOX") == 0;
  const DWORD exStyle = sunken ? WS_EX_CLIENTEDGE : 0;
  const int id = core::ControlId(name);
  const core::Bounds bounds = layout_.Place(name);
  // A name without a control id gets 0xFFFF as its id.
  HWND control =
      CreateWindowExW(exStyle, windowClass, Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style,
                      bounds.left, bounds.top, bounds.width, bounds.height, hwnd_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id ? id : 0xFFFF)),
                      GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(layout_.Font()), FALSE);
  controls_.emplace(std::string(name), control);
  names_.emplace(control, std::string(name));
  layout_.Track(name, control, fit, growLeft);
  return control;
}

// The empty name stands for the form itself. Any other name is checked with design_.Require and
// looked up among the created controls, which gives null when no control was created for it.
HWND Form::Named(std::string_view name) const {
  design_.Require(name);
  return name.empty() ? hwnd_ : Control(name);
}

// Takes ownership of a control that either creates its own window or paints on the form, and
// reports its events under the name it was adopted with. Only a control with its own window enters
// the name maps; a windowless one is drawn in Paint.
void Form::Adopt(std::string_view name, std::unique_ptr<FormControl> control) {
  design_.Require(name);
  control->SetReporter(
      [this, reported = std::string(name)](core::UiEvent event) { Report(reported, event); });
  const core::Bounds bounds = layout_.Place(name);
  control->Create(hwnd_, bounds.left, bounds.top, bounds.width, bounds.height);
  control->SetDpi(layout_.Dpi());
  if (HWND window = control->Window()) {
    // Its id comes from its name, as for the stock controls.
    const int id = core::ControlId(name);
    SetWindowLongPtrW(window, GWLP_ID, id ? id : 0xFFFF);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(layout_.Font()), FALSE);
    controls_.emplace(std::string(name), window);
    names_.emplace(window, std::string(name));
  }
  layout_.TrackOwned(name, *control);
  owned_.emplace(std::string(name), std::move(control));
}

FormControl* Form::Owned(std::string_view name) const {
  auto it = owned_.find(name);
  return it == owned_.end() ? nullptr : it->second.get();
}

HWND Form::AddLabel(std::string_view name, LabelStyle style) {
  // Right alignment takes precedence over word wrap; SS_NOTIFY lets a link label report clicks.
  DWORD ss = style.alignRight ? SS_RIGHT : (style.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
  if (style.link)
    ss |= SS_NOTIFY;
  // SS_RIGHT and SS_LEFT wrap their text; right-aligned text grows to the
  // left.
  const TextFit fit = style.wordWrap || style.alignRight ? TextFit::Wrapping : TextFit::SingleLine;
  // The bold or link font replaces the normal font AddControl set. Refit runs afterwards, so the
  // size is measured with the final font.
  HWND label = AddControl(name, L"STATIC", ss, fit, style.alignRight);
  if (style.bold)
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(layout_.BoldFont()), FALSE);
  if (style.link) {
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(layout_.LinkFont()), FALSE);
    links_.push_back(label);
  }
  if (style.disabled)
    EnableWindow(label, FALSE);
  layout_.Refit(name);
  return label;
}

HWND Form::AddButton(std::string_view name) {
  // Only the button SetDefaultButtons named for Enter gets the default style, so SetDefaultButtons
  // has to be called before AddButton for that style to show.
  const DWORD kind = name == enterButton_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  HWND button = AddControl(name, L"BUTTON", kind | WS_TABSTOP, TextFit::Button);
  layout_.Refit(name);
  return button;
}

HWND Form::AddEdit(std::string_view name) {
  return AddControl(name, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, TextFit::None);
}

HWND Form::AddMemo(std::string_view name) {
  return AddControl(name, L"EDIT",
                    ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL |
                        WS_HSCROLL | WS_TABSTOP,
                    TextFit::None);
}

HWND Form::AddListBox(std::string_view name) {
  return AddControl(name, L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                    TextFit::None);
}

HWND Form::AddCheckBox(std::string_view name) {
  HWND box = AddControl(name, L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, TextFit::CheckBox);
  layout_.Refit(name);
  return box;
}

HWND Form::AddRadioButton(std::string_view name, bool firstOfGroup) {
  HWND radio =
      AddControl(name, L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP | (firstOfGroup ? WS_GROUP : 0),
                 TextFit::CheckBox);
  layout_.Refit(name);
  return radio;
}

HWND Form::AddProgressBar(std::string_view name, int max) {
  HWND bar = AddControl(name, PROGRESS_CLASSW, PBS_SMOOTH, TextFit::None);
  // The bar's range is 0 to max.
  SendMessageW(bar, PBM_SETRANGE32, 0, max);
  return bar;
}

HWND Form::AddImage(std::string_view name, PictureSet picture) {
  HWND image = AddControl(name, L"STATIC", SS_BITMAP | SS_CENTERIMAGE, TextFit::None);
  layout_.TrackImage(name, image);
  // The picture is set only when one of its bitmaps is given; AddPageHeader passes none.
  if (picture.normal || picture.large)
    layout_.SetPicture(image, picture);
  return image;
}

void Form::AddPageHeader() {
  // The title is bold, the subtitle appears only when the chrome has one, and the header picture
  // starts without a bitmap.
  AddLabel(PageChrome::kTitle, {.bold = true});
  if (chrome_.HasSubtitle())
    AddLabel(PageChrome::kSubtitle);
  AddImage(PageChrome::kHeaderPicture, {});
}

void Form::AddPageButtons() {
  // Adds the band buttons, then the two signature labels, which are shown disabled.
  for (std::string_view button : chrome_.BandButtons())
    AddButton(button);
  for (std::string_view signature : {core::kSignatureName, core::kSignatureVersion}) {
    HWND label = AddControl(signature, L"STATIC", SS_LEFT, TextFit::Wrapping);
    EnableWindow(label, FALSE);
    layout_.Refit(signature);
  }
}

void Form::ApplyDpi(int dpi) {
  // The layout reports whether the DPI changed anything; only then are the icons reloaded and the
  // whole window repainted.
  if (!layout_.ApplyDpi(dpi))
    return;
  SetIcons();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Form::OnClick(std::string_view name, std::function<void()> handler) {
  // A handler set here takes the place of the Click event for that control: WM_COMMAND calls it
  // instead of reporting.
  clicks_[Named(name)] = std::move(handler);
}

void Form::ReportKeyUp(std::string_view name) {
  // Subclasses the control so its key-up can be reported; the form pointer travels as the subclass
  // data.
  SetWindowSubclass(Named(name), &Form::KeyUpProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void Form::SetDefaultButtons(std::string_view enter, std::string_view escape) {
  enterButton_ = enter;
  escapeButton_ = escape;
}

LRESULT CALLBACK Form::KeyUpProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
  auto* form = reinterpret_cast<Form*>(data);
  // The control handles the key first, so the event sees what it changed.
  const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
  // Exceptions must not leave the subclass procedure, so any exception is shown here and the
  // control's result is still returned.
  try {
    auto it = form->names_.find(hwnd);
    if (msg == WM_KEYUP && it != form->names_.end())
      form->Report(it->second, core::UiEvent::KeyUp);
  } catch (const std::exception& error) {
    ShowException(error);
  }
  return result;
}

void Form::Report(std::string_view name, core::UiEvent event) {
  // Events are dropped when no listener is set.
  if (events_)
    events_->OnEvent(design_.window, name, event);
}

void Form::ClickButton(std::string_view name) {
  HWND button = Control(name);
  // Enter and Esc do nothing when their button is missing or disabled.
  if (button && IsWindowEnabled(button))
    SendMessageW(button, BM_CLICK, 0, 0);
}

void Form::FormShow() {
  Report("", core::UiEvent::Show);
}

bool Form::FormClose() {
  Report("", core::UiEvent::Close);
  // Returns false, so WM_CLOSE never destroys the window by itself; what Close does is left to the
  // listener.
  return false;
}

HWND Form::Control(std::string_view name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

std::string Form::Text(std::string_view name) const {
  // Adopted controls answer for themselves. A list box gives its selected entry, or an empty
  // string when nothing is selected; other controls give their window text.
  HWND target = Named(name);
  if (FormControl* owned = Owned(name))
    return owned->Text();
  if (!target)
    return {};
  if (IsClass(target, L"LISTBOX")) {
    const auto index = SendMessageW(target, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR)
      return {};
    // The buffer has room for the terminating zero and is cut to the length LB_GETTEXT returns.
    std::wstring entry(static_cast<size_t>(SendMessageW(target, LB_GETTEXTLEN, index, 0)) + 1,
                       L'\0');
    entry.resize(static_cast<size_t>(
        SendMessageW(target, LB_GETTEXT, index, reinterpret_cast<LPARAM>(entry.data()))));
    return Narrow(entry);
  }
  const int length = GetWindowTextLengthW(target);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(target, text.data(), length + 1)));
  return Narrow(text);
}

void Form::SetText(std::string_view name, std::string_view text) {
  HWND target = Named(name);
  if (FormControl* owned = Owned(name)) {
    owned->SetText(text);
  } else if (target) {
    // Stock controls are refitted after a text change, so that a label grows with its text.
    SetWindowTextW(target, Widen(text).c_str());
    layout_.Refit(name);
  }
}

bool Form::Checked(std::string_view name) const {
  HWND box = Named(name);
  return box && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Form::SetChecked(std::string_view name, bool checked) {
  if (HWND box = Named(name))
    SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Form::SetEnabled(std::string_view name, bool enabled) {
  if (HWND control = Named(name))
    EnableWindow(control, enabled);
}

void Form::SetLines(std::string_view name, const std::vector<std::string>& lines) {
  HWND target = Named(name);
  if (!target)
    return;
  // A list box is refilled line by line; any other control gets the lines joined with CRLF, e.g.
  // {"a","b"} becomes "a\r\nb".
  if (IsClass(target, L"LISTBOX")) {
    SendMessageW(target, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : lines) {
      SendMessageW(target, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(line).c_str()));
    }
    return;
  }
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0)
      joined += "\r\n";
    joined += lines[i];
  }
  SetWindowTextW(target, Widen(joined).c_str());
}

void Form::SetPosition(std::string_view name, int position) {
  HWND bar = Named(name);
  if (FormControl* owned = Owned(name))
    owned->SetPosition(position);
  else if (bar)
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

PictureSet Form::Picture(std::string_view name) const {
  return layout_.Picture(Named(name));
}

void Form::SetPicture(std::string_view name, PictureSet picture) {
  layout_.SetPicture(Named(name), picture);
}

void Form::Show() {
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  // The first field of the tab order gets the focus, as in a dialog; on a
  // page without one the button that Enter clicks, so that Enter never
  // goes back.
  HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
  // Only push buttons count (style type up to BS_DEFPUSHBUTTON); a check box or radio button that
  // comes first keeps the focus.
  if (first && IsClass(first, L"BUTTON") &&
      (GetWindowLongW(first, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
    if (HWND enter = Control(enterButton_))
      first = enter;
  }
  if (first)
    SetFocus(first);
  Repaint();
}

void Form::Hide() {
  ShowWindow(hwnd_, SW_HIDE);
}

void Form::Repaint() {
  // Redraws the form and all its children at once, erasing the background first.
  RedrawWindow(hwnd_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Form::Close() {
  // Sent as WM_CLOSE, so the close event is reported just as it is for the close box.
  SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void Form::StartTimer(UINT_PTR id, UINT milliseconds) {
  SetTimer(hwnd_, id, milliseconds, nullptr);
}

void Form::StopTimer(UINT_PTR id) {
  KillTimer(hwnd_, id);
}

void Form::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  // The chrome is painted first, then each adopted control without a window of its own, on the
  // same device context.
  chrome_.Paint(dc, hwnd_, layout_.Dpi());
  for (const auto& [name, control] : owned_) {
    if (!control->Window())
      control->Paint(dc);
  }
  EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is the first message that carries the form pointer. Messages that come earlier, or
  // arrive without user data, go to the default procedure.
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* form = static_cast<Form*>(create->lpCreateParams);
    form->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!form)
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  // No exception may leave the window procedure; after one is shown, the message returns 0.
  try {
    return form->HandleMessage(msg, wParam, lParam);
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(std::runtime_error("Unbekannter Fehler"));
  }
  return 0;
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      // Per-monitor aware, the window takes the DPI of the monitor it
      // opens on.
      if (const int dpi = WindowDpi(hwnd_); dpi != layout_.Dpi())
        layout_.StartAt(dpi);
      OnCreate();
      return 0;
    case WM_DPICHANGED: {
      // Moved to a monitor of another scale, or the scale changed: Windows
      // suggests the window's new place and size, which keep it where it
      // was in the eyes of the user. Wine has one DPI for all monitors and
      // never sends this.
      ApplyDpi(LOWORD(wParam));
      // lParam points at the suggested rectangle, which is applied after the layout has rescaled.
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      HWND control = reinterpret_cast<HWND>(lParam);
      // Link labels get the link colour. Edit controls that arrive here, and controls the chrome
      // places on white, get a white background.
      for (HWND link : links_) {
        if (link == control)
          SetTextColor(dc, kLinkColor);
      }
      if (IsClass(control, L"EDIT") || chrome_.OnWhite(hwnd_, control, layout_.Dpi())) {
        SetBkColor(dc, RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
      }
      break;
    }
    case WM_SETCURSOR:
      // Shows the hand cursor over link labels; returning TRUE stops further cursor processing.
      for (HWND link : links_) {
        if (reinterpret_cast<HWND>(wParam) == link) {
          SetCursor(LoadCursorW(nullptr, IDC_HAND));
          return TRUE;
        }
      }
      break;
    case WM_COMMAND: {
      const WORD code = HIWORD(wParam);
      HWND control = reinterpret_cast<HWND>(lParam);
      if (!control) {
        // Enter and Esc, as the dialog manager reports them.
        if (LOWORD(wParam) == IDOK)
          ClickButton(enterButton_);
        else if (LOWORD(wParam) == IDCANCEL)
          ClickButton(escapeButton_);
        return 0;
      }
      // Button clicks and list box selection changes go to the handler set with OnClick if there
      // is one; otherwise they are reported as Click events under the control's name.
      if (code == BN_CLICKED || code == LBN_SELCHANGE) {
        if (auto it = clicks_.find(control); it != clicks_.end()) {
          it->second();
        } else if (auto named = names_.find(control); named != names_.end()) {
          Report(named->second, core::UiEvent::Click);
        }
        return 0;
      }
      break;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Each adopted control may handle a notification from its own window and supply the result.
      for (const auto& [name, control] : owned_) {
        LRESULT result = 0;
        if (control->Window() == header->hwndFrom && control->Notify(*header, result))
          return result;
      }
      break;
    }
    case WM_SHOWWINDOW:
      // A form is shown and hidden along with its owner too (lParam
      // SW_PARENTOPENING when the program is restored from the taskbar);
      // only lParam 0, a ShowWindow call for the form itself, is its own
      // showing, which the form's show event stands for.
      if (wParam && lParam == 0)
        FormShow();
      break;
    case WM_TIMER:
      // Timers started with StartTimer arrive here with their id.
      OnTimer(wParam);
      return 0;
    case WM_CLOSE:
      if (FormClose())
        DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      // Messages from WM_APP up to 0xBFFF are the application's own range and go to OnAppMessage.
      if (msg >= WM_APP && msg <= 0xBFFF) {
        OnAppMessage(msg);
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

}  // namespace controls
