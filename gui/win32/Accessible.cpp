/*
 * Answers WM_GETOBJECT for forms and their controls with objects that wrap the system's standard
 * accessible object and override only what the controls know better. A request enters through
 * `ServeFormAccessible` or the replaced control procedure, and `ServeAround` creates a fresh
 * object around the window handle. The objects look the form or control up from that handle when
 * they need it, so one that outlives its window reports a disconnection. The other direction is
 * events: the functions at the end raise WinEvents for changed names, descriptions and
 * announcements, and a client then reads the new text back through the objects. `clientAsked` and
 * `toldNames` are the state that both directions share.
 */
#include "gui/win32/Accessible.h"

#include <oleacc.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>

#include "gui/AccessibleName.h"
#include "gui/BitBtn.h"
#include "gui/Edit.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/win32/FormWindow.h"
#include "gui/win32/Win32Application.h"

namespace {

// Whether an accessibility client has asked for an object: until one does, nothing needs the
// COM apartment that marking a live region takes.
bool clientAsked = false;

// For example OBJID_CLIENT is -4: it may arrive in 64 bits as 0xFFFFFFFFFFFFFFFC or
// 0x00000000FFFFFFFC, and both are cut to 0xFFFFFFFC before they are compared.
bool IsObject(LPARAM lParam, LONG object) {
  // The identifier arrives as a 32-bit value, sign-extended or not.
  return static_cast<DWORD>(lParam) == static_cast<DWORD>(object);
}

// A variant of another type is not taken for the object itself, even if its bits are zero; the
// type is tested before `lVal` is read.
bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Hands the client a new BSTR that it must free. Empty text is a success without a string, S_FALSE
// and null, which differs from `NoString`, where the element does not have the property at all.
HRESULT StringResult(const std::string& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  const std::wstring wide = WideFromUtf8(text);
  *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT NumberResult(LONG value, VARIANT* out) {
  if (out == nullptr) return E_POINTER;
  VariantInit(out);
  out->vt = VT_I4;
  out->lVal = value;
  return S_OK;
}

// Clears the result even as it fails, so that a caller which ignores the code does not read a
// stale pointer.
HRESULT NoString(BSTR* out) {
  if (out != nullptr) *out = nullptr;
  return DISP_E_MEMBERNOTFOUND;
}

// Anything that is not a label, an image or an edit is a push button. `IsButton` rests on this, so
// a new kind of control also gets a pressed state and a default action until it has a role of its
// own here.
LONG RoleOf(const TControl& control) {
  if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
    return label->IsStatus() ? ROLE_SYSTEM_STATUSBAR : ROLE_SYSTEM_STATICTEXT;
  }
  if (dynamic_cast<const TImage*>(&control) != nullptr) return ROLE_SYSTEM_GRAPHIC;
  if (dynamic_cast<const TEdit*>(&control) != nullptr) return ROLE_SYSTEM_TEXT;
  return ROLE_SYSTEM_PUSHBUTTON;
}

bool IsButton(const TControl& control) {
  return RoleOf(control) == ROLE_SYSTEM_PUSHBUTTON;
}

// A button's default action, in the interface's language, as the system's objects name it.
constexpr char kPress[] = "Нажать";

// Sent, not posted, since the answer is needed at once. BM_GETSTATE returns several bits together,
// and only BST_PUSHED matters here.
bool IsPushed(HWND button) {
  return button != nullptr && (SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

// Posted, so that a client in another process does not wait for what the click does.
HRESULT PressButton(HWND button) {
  // A control without a window has nothing to receive the click, so it is answered as having no
  // such action.
  if (button == nullptr) return DISP_E_MEMBERNOTFOUND;
  if (IsWindowEnabled(button) == FALSE) return E_FAIL;
  PostMessageW(button, BM_CLICK, 0, 0);
  // Success means that the click is queued, not that its handler has run.
  return S_OK;
}

// The kind is tested first because the low style bits mean different things in different window
// classes: ES_READONLY says something only of an edit.
bool IsReadOnlyEdit(const TControl& control) {
  return dynamic_cast<const TEdit*>(&control) != nullptr &&
         (GetWindowLongPtrW(SiteOf(control).window, GWL_STYLE) & ES_READONLY) != 0;
}

// Builds the state of a form's child from its site. A painted control can only be invisible or
// unavailable; focus, read-only and pressed belong to a window. An enabled, visible edit with the
// focus gives STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED, or 0x100000 | 0x4 = 0x100004.
LONG StateOf(const TControl& control) {
  const ControlSite& site = SiteOf(control);
  LONG state = 0;
  if (!site.visible) state |= STATE_SYSTEM_INVISIBLE;
  if (!site.enabled) state |= STATE_SYSTEM_UNAVAILABLE;
  if (site.window != nullptr) {
    if (site.enabled) state |= STATE_SYSTEM_FOCUSABLE;
    // GetFocus sees only the calling thread's queue, so this holds when it is asked on the thread
    // that owns the window.
    if (GetFocus() == site.window) state |= STATE_SYSTEM_FOCUSED;
    if (IsReadOnlyEdit(control)) state |= STATE_SYSTEM_READONLY;
    if (IsButton(control) && IsPushed(site.window)) state |= STATE_SYSTEM_PRESSED;
  }
  return state;
}

// The element of a form's client object that says its announcements: numbered after its
// children, and not counted among them.
LONG AnnouncementId(const TForm& form) {
  // With three controls the children are 1 to 3 and the announcement is 4. `ChildOf` refuses that
  // number, so a method that supports the announcement has to test `IsAnnouncement` before it
  // looks for a control.
  return static_cast<LONG>(form.Controls().size()) + 1;
}

// An object of a window that answers as the standard one does, but for what its kinds override.
// It holds the window, not what the window shows: a client may keep it after the control or the
// form is gone.
class Forwarding : public IAccessible, public IOleWindow {
 public:
  // Takes over the one reference the caller holds.
  Forwarding(HWND window, IAccessible* standard) : window_(window), standard_(standard) {}
  // Virtual, because `Release` deletes through this class while the object is one of the derived
  // kinds.
  virtual ~Forwarding() { standard_->Release(); }
  Forwarding(const Forwarding&) = delete;
  Forwarding& operator=(const Forwarding&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    // IUnknown is given through the IAccessible base, as COM requires the same IUnknown pointer at
    // each request and this class inherits IUnknown by more than one path.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      // The pointer handed out carries a reference of its own, which the client releases.
      AddRef();
      return S_OK;
    }
    if (iid == __uuidof(IOleWindow)) {
      *out = static_cast<IOleWindow*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local because the member is gone once the object has deleted itself.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // No type information: the standard object's would dispatch to its own answers, not ours.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    return E_NOTIMPL;
  }

  // The window the object stands for, as WindowFromAccessibleObject asks.
  STDMETHODIMP GetWindow(HWND* out) override {
    if (out == nullptr) return E_POINTER;
    *out = window_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  STDMETHODIMP get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  STDMETHODIMP get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** out) override {
    return standard_->get_accChild(child, out);
  }
  STDMETHODIMP get_accName(VARIANT child, BSTR* out) override {
    return standard_->get_accName(child, out);
  }
  STDMETHODIMP get_accValue(VARIANT child, BSTR* out) override {
    return standard_->get_accValue(child, out);
  }
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* out) override {
    return standard_->get_accDescription(child, out);
  }
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* out) override {
    return standard_->get_accRole(child, out);
  }
  STDMETHODIMP get_accState(VARIANT child, VARIANT* out) override {
    return standard_->get_accState(child, out);
  }
  STDMETHODIMP get_accHelp(VARIANT child, BSTR* out) override {
    return standard_->get_accHelp(child, out);
  }
  STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    return standard_->get_accKeyboardShortcut(child, out);
  }
  STDMETHODIMP get_accFocus(VARIANT* out) override { return standard_->get_accFocus(out); }
  STDMETHODIMP get_accSelection(VARIANT* out) override { return standard_->get_accSelection(out); }
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* out) override {
    return standard_->get_accDefaultAction(child, out);
  }
  STDMETHODIMP accSelect(LONG flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  STDMETHODIMP accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                           VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  STDMETHODIMP accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
    return standard_->accNavigate(direction, start, out);
  }
  STDMETHODIMP accHitTest(LONG x, LONG y, VARIANT* out) override {
    return standard_->accHitTest(x, y, out);
  }
  STDMETHODIMP accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  STDMETHODIMP put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 protected:
  HWND window_;
  IAccessible* standard_;

 private:
  // Starts at one for the creator: `Serve` gives that reference up after the object is marshalled,
  // and `Clone` passes it to its caller. Atomic, so that references may be taken and released from
  // different threads.
  std::atomic<ULONG> references_{1};
};

// The client object of a button's or an edit's window.
class ControlAccessible : public Forwarding {
 public:
  ControlAccessible(HWND window, IAccessible* standard) : Forwarding(window, standard) {}

  STDMETHODIMP get_accName(VARIANT child, BSTR* out) override {
    // A number other than the object itself goes to the standard object, which knows whether the
    // window has such elements.
    if (!IsSelf(child)) return Forwarding::get_accName(child, out);
    const TControl* control = Control();
    if (control == nullptr) return NoControl(out);
    return StringResult(AccessibleNameOf(*control), out);
  }
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* out) override {
    if (!IsSelf(child)) return Forwarding::get_accRole(child, out);
    const TControl* control = Control();
    if (control == nullptr) return RPC_E_DISCONNECTED;
    return NumberResult(RoleOf(*control), out);
  }
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* out) override {
    if (!IsSelf(child)) return Forwarding::get_accDescription(child, out);
    const TControl* control = Control();
    if (control == nullptr) return NoControl(out);
    return StringResult(control->AccessibleDescription(), out);
  }
  // A button's pressed state, default action and its doing are the button's own to give: the
  // standard object knows them of the system's button class only.
  STDMETHODIMP get_accState(VARIANT child, VARIANT* out) override {
    // The standard object answers first and fills in the variant; the pressed bit is only added to
    // an answer that succeeded and holds a number.
    const HRESULT standard = Forwarding::get_accState(child, out);
    const TControl* control = Control();
    if (!IsSelf(child) || FAILED(standard) || out == nullptr || out->vt != VT_I4) return standard;
    if (control != nullptr && IsButton(*control) && IsPushed(window_)) {
      out->lVal |= STATE_SYSTEM_PRESSED;
    }
    return standard;
  }
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* out) override {
    const TControl* control = Control();
    // An edit, or a control that is gone, falls back to the standard answer; only a live button
    // gets the press action.
    if (!IsSelf(child) || control == nullptr || !IsButton(*control)) {
      return Forwarding::get_accDefaultAction(child, out);
    }
    return StringResult(kPress, out);
  }
  STDMETHODIMP accDoDefaultAction(VARIANT child) override {
    const TControl* control = Control();
    if (!IsSelf(child) || control == nullptr || !IsButton(*control)) {
      return Forwarding::accDoDefaultAction(child);
    }
    return PressButton(window_);
  }

 private:
  // Looks the control up again at each call and keeps no pointer, so an object held by a client
  // after the control is destroyed finds null here and not a dangling address.
  const TControl* Control() const {
    FormWindow* form = FormWindow::Containing(window_);
    const ControlSite* site = form != nullptr ? form->SiteOf(window_) : nullptr;
    // The site must name this very window: a control is returned only if its site still belongs to
    // the handle the object was made for.
    return site != nullptr && site->window == window_ ? site->control : nullptr;
  }
  static HRESULT NoControl(BSTR* out) {
    if (out != nullptr) *out = nullptr;
    return RPC_E_DISCONNECTED;
  }
};

// The client object of a form: its controls are its children, numbered from 1 in the form's
// order of creation, and it enumerates them as the standard objects do.
class FormAccessible : public Forwarding, public IEnumVARIANT {
 public:
  FormAccessible(HWND form, IAccessible* standard) : Forwarding(form, standard) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    // A null `out` skips this branch and is refused with E_POINTER by the base.
    if (out != nullptr && iid == __uuidof(IEnumVARIANT)) {
      *out = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    return Forwarding::QueryInterface(iid, out);
  }
  // IEnumVARIANT brings its own IUnknown methods, which `Forwarding` does not override. These two
  // route them to the one shared count, so a reference taken through any interface keeps the whole
  // object alive.
  STDMETHODIMP_(ULONG) AddRef() override { return Forwarding::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return Forwarding::Release(); }

  STDMETHODIMP get_accChildCount(LONG* count) override {
    if (count == nullptr) return E_POINTER;
    const FormWindow* form = Form();
    // A null form means that the window no longer has one; the client is told of a disconnection
    // rather than of a form with no children.
    if (form == nullptr) return RPC_E_DISCONNECTED;
    *count = static_cast<LONG>(form->form.Controls().size());
    return S_OK;
  }
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // The announcement is a plain element without an object. S_FALSE with a null result tells the
    // client to go on asking this parent, with the child's number.
    if (IsAnnouncement(child)) return S_FALSE;
    const TControl* control = ChildOf(child);
    if (control == nullptr) return E_INVALIDARG;
    HWND window = SiteOf(*control).window;
    // A painted control has no object either, and is answered through the form by its number.
    if (window == nullptr) return S_FALSE;
    // Asks for the child's window object, not its client object. The request reaches
    // `ControlProcedure` as WM_GETOBJECT and comes back as a `WindowAccessible`, whose client
    // object is a level below.
    return AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                      reinterpret_cast<void**>(out));
  }
  STDMETHODIMP get_accName(VARIANT child, BSTR* out) override {
    if (IsSelf(child)) return Forwarding::get_accName(child, out);
    // `Form()` cannot be null here, as `IsAnnouncement` is true only when it found the form.
    if (IsAnnouncement(child)) return StringResult(Form()->announcement, out);
    const TControl* control = ChildOf(child);
    if (control == nullptr) return Invalid(out);
    return StringResult(AccessibleNameOf(*control), out);
  }
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* out) override {
    if (IsSelf(child)) return Forwarding::get_accRole(child, out);
    if (IsAnnouncement(child)) return NumberResult(ROLE_SYSTEM_STATICTEXT, out);
    const TControl* control = ChildOf(child);
    if (control == nullptr) return E_INVALIDARG;
    return NumberResult(RoleOf(*control), out);
  }
  STDMETHODIMP get_accState(VARIANT child, VARIANT* out) override {
    if (IsSelf(child)) return Forwarding::get_accState(child, out);
    if (IsAnnouncement(child)) return NumberResult(STATE_SYSTEM_READONLY, out);
    const TControl* control = ChildOf(child);
    if (control == nullptr) return E_INVALIDARG;
    return NumberResult(StateOf(*control), out);
  }
  // A child window's value is its own object's to give.
  STDMETHODIMP get_accValue(VARIANT child, BSTR* out) override {
    if (IsSelf(child)) return Forwarding::get_accValue(child, out);
    // Tells two failures apart: a real child simply has no value here, while a number that fits no
    // control is an invalid argument or a lost form.
    return ChildOf(child) != nullptr ? NoString(out) : Invalid(out);
  }
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* out) override {
    if (IsSelf(child)) return Forwarding::get_accDescription(child, out);
    const TControl* control = ChildOf(child);
    if (control == nullptr) return Invalid(out);
    return StringResult(control->AccessibleDescription(), out);
  }
  STDMETHODIMP get_accHelp(VARIANT child, BSTR* out) override {
    if (IsSelf(child)) return Forwarding::get_accHelp(child, out);
    return ChildOf(child) != nullptr ? NoString(out) : Invalid(out);
  }
  STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    if (IsSelf(child)) return Forwarding::get_accHelpTopic(file, child, topic);
    if (topic != nullptr) *topic = 0;
    return ChildOf(child) != nullptr ? NoString(file) : Invalid(file);
  }
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    if (IsSelf(child)) return Forwarding::get_accKeyboardShortcut(child, out);
    return ChildOf(child) != nullptr ? NoString(out) : Invalid(out);
  }
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* out) override {
    if (IsSelf(child)) return Forwarding::get_accDefaultAction(child, out);
    const TControl* control = ChildOf(child);
    if (control == nullptr) return Invalid(out);
    // Gives a string only for what `accDoDefaultAction` treats as a button; keep the two tests
    // alike, so that the action named is the one performed.
    return IsButton(*control) ? StringResult(kPress, out) : NoString(out);
  }
  STDMETHODIMP accSelect(LONG flags, VARIANT child) override {
    if (IsSelf(child)) return Forwarding::accSelect(flags, child);
    return ChildOf(child) != nullptr ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
  }
  STDMETHODIMP accDoDefaultAction(VARIANT child) override {
    if (IsSelf(child)) return Forwarding::accDoDefaultAction(child);
    const TControl* control = ChildOf(child);
    if (control == nullptr) return E_INVALIDARG;
    return IsButton(*control) ? PressButton(SiteOf(*control).window) : DISP_E_MEMBERNOTFOUND;
  }
  STDMETHODIMP put_accName(VARIANT child, BSTR name) override {
    if (IsSelf(child)) return Forwarding::put_accName(child, name);
    // A child's name comes from its control, so a client cannot set it.
    return E_NOTIMPL;
  }
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) override {
    if (IsSelf(child)) return Forwarding::put_accValue(child, value);
    return E_NOTIMPL;
  }

  STDMETHODIMP accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                           VARIANT child) override {
    if (IsSelf(child)) return Forwarding::accLocation(left, top, width, height, child);
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
      return E_POINTER;
    }
    const TControl* control = ChildOf(child);
    if (control == nullptr) return E_INVALIDARG;
    // The bounds are in client pixels, so only the corner is moved to the screen; the size is
    // taken from the edges. With a client origin at (200, 150), bounds of (10, 20, 110, 45) give
    // left 210, top 170, width 100 and height 25.
    const RECT bounds = WindowOf(control->Owner()).DeviceBounds(SiteOf(*control));
    POINT origin{bounds.left, bounds.top};
    ClientToScreen(window_, &origin);
    *left = origin.x;
    *top = origin.y;
    *width = bounds.right - bounds.left;
    *height = bounds.bottom - bounds.top;
    return S_OK;
  }

  // Child windows lie above what the form paints; of the painted controls, the last drawn.
  STDMETHODIMP accHitTest(LONG x, LONG y, VARIANT* out) override {
    const FormWindow* form = Form();
    if (out == nullptr) return E_POINTER;
    if (form == nullptr) return RPC_E_DISCONNECTED;
    // The point is taken from the screen to the client area and then from device pixels to
    // designed units, as `site.bounds` is kept in designed units. Comparing it unscaled would miss
    // the controls on a scaled form.
    POINT device{x, y};
    ScreenToClient(window_, &device);
    const POINT at = form->Scale().ToDesigned(device);
    const std::vector<TControl*>& controls = form->form.Controls();
    // CHILDID_SELF is zero, so it also serves as "nothing found yet", and `hit - 1` is used as an
    // index only after a hit.
    LONG hit = CHILDID_SELF;
    for (std::size_t index = 0; index < controls.size(); ++index) {
      const ControlSite& site = SiteOf(*controls[index]);
      if (!site.visible || PtInRect(&site.bounds, at) == FALSE) continue;
      // Later controls replace earlier ones, except that a painted one does not replace one with a
      // window. If controls 1 (painted), 2 (windowed) and 3 (painted) all lie under the point,
      // `hit` goes to 1, then 2, and 3 is skipped, so the answer is 2.
      if (hit != CHILDID_SELF && site.Painted() && !SiteOf(*controls[hit - 1]).Painted()) continue;
      hit = static_cast<LONG>(index + 1);
    }
    // No child is there; the standard object decides whether the point is in the client area or
    // outside it.
    if (hit == CHILDID_SELF) return Forwarding::accHitTest(x, y, out);
    return ChildVariant(hit, out);
  }

  // The form's children in order; elsewhere as the standard object goes.
  STDMETHODIMP accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    VariantInit(out);
    LONG count = 0;
    // Calls the override above, so the count leaves out the announcement, and navigation does not
    // reach it.
    if (FAILED(get_accChildCount(&count))) return RPC_E_DISCONNECTED;
    LONG target = CHILDID_SELF;
    if (IsSelf(start)) {
      if (direction == NAVDIR_FIRSTCHILD)
        target = 1;
      else if (direction == NAVDIR_LASTCHILD)
        target = count;
      else
        return Forwarding::accNavigate(direction, start, out);
    } else {
      // Refuses numbers that fit no control, and by that also proves that `start` holds a number,
      // so `lVal` may be read below.
      if (ChildOf(start) == nullptr) return E_INVALIDARG;
      if (direction == NAVDIR_NEXT)
        target = start.lVal + 1;
      else if (direction == NAVDIR_PREVIOUS)
        target = start.lVal - 1;
      else
        return DISP_E_MEMBERNOTFOUND;
    }
    // Past either end is no error, just no element. With three controls, next from 3 gives 4 and
    // previous from 1 gives 0, both S_FALSE. In an empty form the first child is 1 and the last is
    // 0, which fail the same test.
    if (target < 1 || target > count) return S_FALSE;
    return ChildVariant(target, out);
  }

  // Gives up to `wanted` children from the cursor on. With five controls and the cursor at 3, a
  // request for four yields children 4 and 5, sets `fetched` to 2 and returns S_FALSE.
  STDMETHODIMP Next(ULONG wanted, VARIANT* children, ULONG* fetched) override {
    if (children == nullptr) return E_POINTER;
    LONG count = 0;
    if (FAILED(get_accChildCount(&count))) return RPC_E_DISCONNECTED;
    ULONG given = 0;
    while (given < wanted && cursor_ < static_cast<ULONG>(count)) {
      // The cursor counts from zero and child numbers from one, hence the added one.
      const HRESULT result = ChildVariant(static_cast<LONG>(cursor_ + 1), &children[given]);
      if (FAILED(result)) {
        // A failed call must leave the caller nothing to free, so the children already written are
        // cleared, which releases the window objects among them.
        for (ULONG index = 0; index < given; ++index) VariantClear(&children[index]);
        if (fetched != nullptr) *fetched = 0;
        return result;
      }
      ++cursor_;
      ++given;
    }
    if (fetched != nullptr) *fetched = given;
    return given == wanted ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG skipped) override {
    LONG count = 0;
    if (FAILED(get_accChildCount(&count))) return RPC_E_DISCONNECTED;
    cursor_ += skipped;
    if (cursor_ <= static_cast<ULONG>(count)) return S_OK;
    cursor_ = static_cast<ULONG>(count);
    return S_FALSE;
  }
  STDMETHODIMP Reset() override {
    cursor_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnumVARIANT** out) override {
    if (out == nullptr) return E_POINTER;
    // The new object's constructor takes over a reference and its destructor releases it. Without
    // this one, the first of the two objects to die would take away the standard object the other
    // still uses.
    standard_->AddRef();
    auto* clone = new FormAccessible(window_, standard_);
    // A clone goes on from the same place, and then moves independently of the original.
    clone->cursor_ = cursor_;
    *out = clone;
    return S_OK;
  }

 private:
  // Looked up by handle at each call, as a client may hold the object longer than the form lives.
  const FormWindow* Form() const { return FormWindow::FromHandle(window_); }

  bool IsAnnouncement(const VARIANT& child) const {
    const FormWindow* form = Form();
    return form != nullptr && child.vt == VT_I4 && child.lVal == AnnouncementId(form->form);
  }

  // Returns null for a lost form, a variant that is not a number, CHILDID_SELF, the announcement
  // and anything beyond. With three controls, numbers 1 to 3 become indexes 0 to 2.
  const TControl* ChildOf(const VARIANT& child) const {
    const FormWindow* form = Form();
    if (form == nullptr || child.vt != VT_I4) return nullptr;
    const std::vector<TControl*>& controls = form->form.Controls();
    // The lower bound is tested before the cast, since a negative number would turn into a huge
    // unsigned one.
    if (child.lVal < 1 || static_cast<std::size_t>(child.lVal) > controls.size()) return nullptr;
    return controls[static_cast<std::size_t>(child.lVal) - 1];
  }

  // A windowed child as its window's object, a painted one by its number.
  HRESULT ChildVariant(LONG id, VARIANT* out) const {
    // Emptied first, so that after a failure the caller finds an empty variant, which is harmless
    // to clear.
    VariantInit(out);
    VARIANT child;
    child.vt = VT_I4;
    child.lVal = id;
    const TControl* control = ChildOf(child);
    if (control == nullptr) return E_INVALIDARG;
    HWND window = SiteOf(*control).window;
    if (window == nullptr) return NumberResult(id, out);
    IDispatch* object = nullptr;
    const HRESULT result =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                   reinterpret_cast<void**>(&object));
    if (FAILED(result)) return result;
    out->vt = VT_DISPATCH;
    // The reference that came with the object passes to the variant; VariantClear on the caller's
    // side releases it.
    out->pdispVal = object;
    return S_OK;
  }

  // For a number that `ChildOf` refused: tells a wrong number in a living form from a form that is
  // gone.
  HRESULT Invalid(BSTR* out) const {
    if (out != nullptr) *out = nullptr;
    return Form() != nullptr ? E_INVALIDARG : RPC_E_DISCONNECTED;
  }

  // The index of the next child that `Next` gives, counted from zero. Each served object has its
  // own, so clients that asked separately do not move each other's place.
  ULONG cursor_ = 0;
};

// The object of a window itself, around its client area: a form's named by its caption, a
// control's window by the control's name.
class WindowAccessible : public Forwarding {
 public:
  WindowAccessible(HWND window, IAccessible* standard) : Forwarding(window, standard) {}

  STDMETHODIMP get_accName(VARIANT child, BSTR* out) override {
    if (!IsSelf(child)) return Forwarding::get_accName(child, out);
    // A destroyed window is ruled out first; otherwise the lookups below would find nothing and
    // the last fallback would name it by its text.
    if (IsWindow(window_) == FALSE) {
      if (out != nullptr) *out = nullptr;
      return RPC_E_DISCONNECTED;
    }
    // A control is looked for first, then a form of its own, and last the bare window text. The
    // site must match the handle, so that a window which is no control is not given another's
    // name.
    const FormWindow* form = FormWindow::Containing(window_);
    const ControlSite* site = form != nullptr ? form->SiteOf(window_) : nullptr;
    if (site != nullptr && site->window == window_) {
      return StringResult(AccessibleNameOf(*site->control), out);
    }
    if (const FormWindow* own = FormWindow::FromHandle(window_)) {
      return StringResult(own->form.AccessibleName(), out);
    }
    return StringResult(WindowTextOf(window_), out);
  }
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* out) override {
    const FormWindow* own = FormWindow::FromHandle(window_);
    if (!IsSelf(child) || own == nullptr) return Forwarding::get_accDescription(child, out);
    return StringResult(own->form.AccessibleDescription(), out);
  }
  // A form that describes itself is a dialog, which a reader reads out as it opens.
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* out) override {
    if (!IsSelf(child)) return Forwarding::get_accRole(child, out);
    const FormWindow* own = FormWindow::FromHandle(window_);
    const bool dialog = own != nullptr && !own->form.AccessibleDescription().empty();
    return NumberResult(dialog ? ROLE_SYSTEM_DIALOG : ROLE_SYSTEM_WINDOW, out);
  }
  // As the standard object gives it; where it gives none, from the window's own state.
  STDMETHODIMP get_accState(VARIANT child, VARIANT* out) override {
    const HRESULT standard = Forwarding::get_accState(child, out);
    // Only a failed standard answer about the window itself is replaced; a successful one goes
    // through unchanged.
    if (!IsSelf(child) || SUCCEEDED(standard) || out == nullptr) return standard;
    LONG state = 0;
    if (IsWindowVisible(window_) == FALSE) state |= STATE_SYSTEM_INVISIBLE;
    if (IsWindowEnabled(window_) == FALSE)
      state |= STATE_SYSTEM_UNAVAILABLE;
    else
      state |= STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == window_) state |= STATE_SYSTEM_FOCUSED;
    return NumberResult(state, out);
  }
};

// Turns the object into the reply to WM_GETOBJECT. LresultFromObject keeps its own reference for
// the client, so the creator's is released here whether or not it succeeded; afterwards `object`
// must not be used.
LRESULT Serve(Forwarding* object, WPARAM wParam) {
  const LRESULT result =
      LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
  object->Release();
  // Failures come back as negative error codes. They become zero, which the callers treat as "not
  // served", so an error is not mistaken for a reply.
  return result > 0 ? result : 0;
}

// The object of a window, or of its client area, as `Kind` answers around the standard one.
template <typename Kind>
LRESULT ServeAround(HWND window, LONG object, WPARAM wParam) {
  // Set before anything can fail: from now on `AnnounceForForm` marks its live region.
  clientAsked = true;
  EnterApartment();
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(window, object, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&standard)))) {
    return 0;
  }
  // The reference to the standard object goes to the new object, which releases it when it is
  // destroyed.
  return Serve(new Kind(window, standard), wParam);
}

// The procedures of the controls' windows that the accessible objects stand in front of; never
// destroyed, as a window may be destroyed after the program's static objects are.
ReplacedProcedures& ControlProcedures() {
  static auto* const procedures = new ReplacedProcedures;
  return *procedures;
}

// The name each edit's and picture button's window was last known by, so that a change of a label
// it follows is told as a change of its name too.
std::map<HWND, std::string> toldNames;

// Chooses the controls that get an entry in `toldNames`; others are not watched when a label
// changes.
bool NamedByLabels(const TControl& control) {
  return dynamic_cast<const TEdit*>(&control) != nullptr ||
         dynamic_cast<const TBitBtn*>(&control) != nullptr;
}

// The number that `ChildOf` turns back into the same control. Zero means that the form does not
// list it, and since zero is also CHILDID_SELF, a caller must stop there, or the event would speak
// of the whole form.
LONG ChildIdOf(const TControl& control) {
  const std::vector<TControl*>& controls = control.Owner().Controls();
  const auto found = std::find(controls.begin(), controls.end(), &control);
  return found != controls.end() ? static_cast<LONG>(found - controls.begin()) + 1 : 0;
}

// Polite: a reader says the new text when it is done with what it is saying. Where the platform's
// annotation service is missing, the live region's event is still told.
void MarkAsLiveRegion(HWND form, LONG child) {
  // LiveSetting_Property_GUID, named by the UI Automation headers this tool chain lacks.
  static constexpr GUID kLiveSetting = {
      0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
  constexpr LONG kPolite = 1;
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
    return;
  }
  VARIANT setting;
  VariantInit(&setting);
  setting.vt = VT_I4;
  setting.lVal = kPolite;
  services->SetHwndProp(form, static_cast<DWORD>(OBJID_CLIENT), static_cast<DWORD>(child),
                        kLiveSetting, setting);
  services->Release();
}

// The names of the edits and picture buttons whose labels changed.
void TellFollowingNames(const TForm& form) {
  for (const TControl* control : form.Controls()) {
    HWND window = control->Backend().window;
    const auto told = toldNames.find(window);
    // A window without an entry is not watched, and a painted control has no window at all.
    if (window == nullptr || told == toldNames.end()) continue;
    std::string name = AccessibleNameOf(*control);
    // Any label may have changed, so each watched name is worked out again and told only if it
    // differs from the last one told.
    if (name == told->second) continue;
    // Stored before the event is raised, so the same change is not told again by the next call.
    told->second = std::move(name);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
  }
}

// Stands in front of a control's own window procedure once `ServeControlAccessible` has put it
// there. It answers only WM_GETOBJECT for the client and the window object; the rest goes on to
// the procedure it replaced.
LRESULT CALLBACK ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETOBJECT) {
    LRESULT served = 0;
    if (IsObject(lParam, OBJID_CLIENT)) {
      served = ServeAround<ControlAccessible>(window, OBJID_CLIENT, wParam);
    } else if (IsObject(lParam, OBJID_WINDOW)) {
      served = ServeAround<WindowAccessible>(window, OBJID_WINDOW, wParam);
    }
    // When no object could be served, the request falls through to the control's own procedure,
    // and the client still gets an answer from the system.
    if (served != 0) return served;
  } else if (message == WM_NCDESTROY) {
    // WM_NCDESTROY is the last message a window receives, so the former procedure is put back
    // here, and the message is still passed on below.
    SetWindowLongPtrW(window, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(ControlProcedures().Before(window)));
    // Windows reuses handles: an entry left behind would give a later window an old name to
    // compare with.
    toldNames.erase(window);
  }
  return ControlProcedures().PassOn(window, message, wParam, lParam);
}

}  // namespace

// Called with a form's WM_GETOBJECT parameters. Zero means that nothing was served: the request
// was for another kind of object, or the object could not be made.
LRESULT ServeFormAccessible(HWND form, WPARAM wParam, LPARAM lParam) {
  if (IsObject(lParam, OBJID_CLIENT))
    return ServeAround<FormAccessible>(form, OBJID_CLIENT, wParam);
  if (IsObject(lParam, OBJID_WINDOW)) {
    return ServeAround<WindowAccessible>(form, OBJID_WINDOW, wParam);
  }
  return 0;
}

// Call it once the control's site knows its window: the first name is recorded only if the lookup
// finds that site, and without the entry later label changes are not told for the control.
void ServeControlAccessible(HWND child) {
  ControlProcedures().Replace(child, &ControlProcedure);
  const FormWindow* form = FormWindow::Containing(child);
  const ControlSite* site = form != nullptr ? form->SiteOf(child) : nullptr;
  if (site != nullptr && site->window == child && NamedByLabels(*site->control)) {
    toldNames[child] = AccessibleNameOf(*site->control);
  }
}

// `renamed` says whether the label's own name changed. If not, only the edits and picture buttons
// that may be named by it are checked.
void AnnounceLabelChange(const TLabel& label, bool renamed) {
  // A form without its window has had no client to tell.
  HWND form = WindowOf(label.Owner()).Existing();
  if (form == nullptr) return;
  if (renamed) {
    const LONG child = ChildIdOf(label);
    if (child == 0) return;
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, form, OBJID_CLIENT, child);
  }
  TellFollowingNames(label.Owner());
}

void TellNameChange(const TControl& control) {
  HWND form = WindowOf(control.Owner()).Existing();
  if (form == nullptr) return;
  if (HWND window = control.Backend().window) {
    const auto told = toldNames.find(window);
    // Updates a watched name as it is told, so that the next `TellFollowingNames` does not find a
    // difference and tell it a second time.
    if (told != toldNames.end()) told->second = AccessibleNameOf(control);
    // A control with a window is reported on that window, a painted one as a numbered child of the
    // form; these are the places where a client will ask for the name.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
  } else if (const LONG child = ChildIdOf(control)) {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, form, OBJID_CLIENT, child);
  }
}

// Raises the event in the same two places as a name change, but keeps no record, as descriptions
// are not compared with earlier ones.
void TellDescriptionChange(const TControl& control) {
  HWND form = WindowOf(control.Owner()).Existing();
  if (form == nullptr) return;
  if (HWND window = control.Backend().window) {
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT, CHILDID_SELF);
  } else if (const LONG child = ChildIdOf(control)) {
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, form, OBJID_CLIENT, child);
  }
}

void TellFormTextChange(const TForm& form) {
  HWND window = WindowOf(form).Existing();
  if (window == nullptr) return;
  // Sent for the window object, because `WindowAccessible` is what answers with the form's name
  // and description. Both events are raised, whichever text changed.
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_WINDOW, CHILDID_SELF);
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_WINDOW, CHILDID_SELF);
}

void AnnounceForForm(const TForm& form, const std::string& text) {
  FormWindow& window = WindowOf(form);
  // Stored before the event, because a client answers the event by asking for the name of the
  // announcement element, which is read from here. It is kept even if the form has no window yet.
  window.announcement = text;
  HWND handle = window.Existing();
  if (handle == nullptr) return;
  // Marked once a client is there to read it; the annotation lives with the form's window.
  if (clientAsked && !window.announcementLive) {
    EnterApartment();
    MarkAsLiveRegion(handle, AnnouncementId(form));
    window.announcementLive = true;
  }
  // Told whether or not the region was marked. The element's number follows the last control: in a
  // form with three controls the event is for child 4, the one that `get_accName` answers with the
  // text.
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, handle, OBJID_CLIENT, AnnouncementId(form));
}
