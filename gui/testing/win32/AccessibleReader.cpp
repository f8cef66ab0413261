/*
 * Reads windows as an assistive client does, through MSAA, into plain values that keep no COM
 * reference. The public readers get a window's IAccessible object, and ReadOf and ChildFrom copy
 * out what it tells; a failed lookup gives nullopt or an empty list. NameChanges hooks this
 * process's accessibility events and records a name for each that concerns its window. Its
 * callback finds the instance through one static pointer, so only one may live at a time, and its
 * thread must process messages for names to arrive.
 */
#include "gui/testing/win32/AccessibleReader.h"

#include <oleacc.h>

namespace AccessibleReader {

namespace {

NameChanges* watching = nullptr;

// One reference to a COM object, released at the end of its scope.
template <typename Interface>
class Held {
 public:
  Held() = default;
  explicit Held(Interface* object) : object_(object) {}
  ~Held() {
    if (object_ != nullptr) object_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  Interface* operator->() const { return object_; }
  Interface* Get() const { return object_; }
  // For calls that hand back a reference through a pointer. The Held must be empty: a pointer
  // already in it would be overwritten without a Release.
  Interface** Out() { return &object_; }
  void** OutVoid() { return reinterpret_cast<void**>(&object_); }

 private:
  Interface* object_ = nullptr;
};

Read ReadOf(IAccessible& object, LONG id) {
  const VARIANT child = ChildId(id);
  Read read;
  BSTR name = nullptr;
  // A call can succeed and still give a null string, which leaves the field empty. The length
  // comes from the BSTR itself, not from a terminator.
  if (SUCCEEDED(object.get_accName(child, &name)) && name != nullptr) {
    read.name = Utf8FromWide(std::wstring_view(name, SysStringLen(name)));
  }
  SysFreeString(name);
  BSTR description = nullptr;
  if (SUCCEEDED(object.get_accDescription(child, &description)) && description != nullptr) {
    read.description = Utf8FromWide(std::wstring_view(description, SysStringLen(description)));
  }
  SysFreeString(description);
  VARIANT value;
  VariantInit(&value);
  // MSAA allows a role to be a string too; only a number is taken, otherwise the field stays 0.
  if (SUCCEEDED(object.get_accRole(child, &value)) && value.vt == VT_I4) read.role = value.lVal;
  VariantClear(&value);
  if (SUCCEEDED(object.get_accState(child, &value)) && value.vt == VT_I4) read.state = value.lVal;
  VariantClear(&value);
  return read;
}

// A child as a client takes it: a child window's object is that window's, read through its
// client object; an element is read from its parent.
std::optional<Child> ChildFrom(IAccessible& parent, VARIANT& given) {
  Child child;
  if (given.vt == VT_DISPATCH) {
    Held<IAccessible> object;
    // QueryInterface adds a reference, which `object` releases; the one inside the VARIANT stays
    // the caller's to clear.
    if (given.pdispVal == nullptr ||
        FAILED(given.pdispVal->QueryInterface(__uuidof(IAccessible), object.OutVoid())) ||
        FAILED(WindowFromAccessibleObject(object.Get(), &child.window))) {
      return std::nullopt;
    }
    GetWindowRect(child.window, &child.location);
    const std::optional<Read> read = ReadObject(child.window, OBJID_CLIENT);
    if (!read) return std::nullopt;
    child.read = *read;
    return child;
  }
  // CHILDID_SELF is the parent itself, and an empty VARIANT, as a hit test gives for a miss, names
  // nothing: neither is a child.
  if (given.vt != VT_I4 || given.lVal == CHILDID_SELF) return std::nullopt;
  LONG left = 0;
  LONG top = 0;
  LONG width = 0;
  LONG height = 0;
  if (FAILED(parent.accLocation(&left, &top, &width, &height, given))) return std::nullopt;
  // accLocation gives a size, a RECT holds edges: left 10 and width 80 make right 90.
  child.location = {left, top, left + width, top + height};
  child.read = ReadOf(parent, given.lVal);
  return child;
}

}  // namespace

VARIANT ChildId(LONG id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

std::optional<Read> ReadObject(HWND window, LONG object) {
  Held<IAccessible> accessible;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(object), __uuidof(IAccessible),
                                        accessible.OutVoid()))) {
    return std::nullopt;
  }
  return ReadOf(*accessible.Get(), CHILDID_SELF);
}

std::vector<Child> ReadChildren(HWND window) {
  Held<IAccessible> client;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible), client.OutVoid()))) {
    return {};
  }
  LONG count = 0;
  if (FAILED(client->get_accChildCount(&count)) || count <= 0) return {};
  std::vector<VARIANT> given(static_cast<std::size_t>(count));
  LONG obtained = 0;
  if (FAILED(AccessibleChildren(client.Get(), 0, count, given.data(), &obtained))) return {};
  std::vector<Child> children;
  // Fewer entries than asked for may have been filled. Each filled one is cleared whether or not
  // it could be read, as a VT_DISPATCH entry owns a reference.
  for (LONG index = 0; index < obtained; ++index) {
    if (std::optional<Child> child = ChildFrom(*client.Get(), given[index])) {
      children.push_back(*child);
    }
    VariantClear(&given[index]);
  }
  return children;
}

std::optional<Child> ReadChildAt(HWND window, POINT screen) {
  Held<IAccessible> client;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible), client.OutVoid()))) {
    return std::nullopt;
  }
  VARIANT hit;
  VariantInit(&hit);
  if (FAILED(client->accHitTest(screen.x, screen.y, &hit))) return std::nullopt;
  std::optional<Child> child = ChildFrom(*client.Get(), hit);
  VariantClear(&hit);
  return child;
}

NameChanges::NameChanges(HWND window, DWORD event) : window_(window) {
  watching = this;
  // Out of context, the events are queued to this thread and Deliver runs while it processes
  // messages, not inside the call that raised them. The process id keeps other programs' events
  // out; thread 0 takes in every thread of this one.
  hook_ = SetWinEventHook(event, event, nullptr, &Deliver, GetCurrentProcessId(), 0,
                          WINEVENT_OUTOFCONTEXT);
}

NameChanges::~NameChanges() {
  // A hook can be removed only by the thread that set it, so the object must be destroyed on the
  // thread that made it.
  if (hook_ != nullptr) UnhookWinEvent(hook_);
  watching = nullptr;
}

void CALLBACK NameChanges::Deliver(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child,
                                   DWORD, DWORD) {
  if (watching == nullptr || object != OBJID_CLIENT) return;
  if (window != watching->window_ && IsChild(watching->window_, window) == FALSE) return;
  Held<IAccessible> parent;
  VARIANT id;
  VariantInit(&id);
  if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                       static_cast<DWORD>(child), parent.Out(), &id))) {
    return;
  }
  // The name is read on delivery, not when the event was raised: two quick changes can both record
  // the later name.
  watching->names_.push_back(ReadOf(*parent.Get(), id.vt == VT_I4 ? id.lVal : CHILDID_SELF).name);
  VariantClear(&id);
}

}  // namespace AccessibleReader
