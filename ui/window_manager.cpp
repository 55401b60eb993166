/*
 * Asks the X server whether a living window manager lists the full-screen state. The answer comes
 * from properties on the root window, read through two small helpers that wait for the server's
 * reply. Nothing is kept between calls, so a window manager started or ended meanwhile is noticed.
 */
#include "ui/window_manager.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace skorvane::ui {

namespace {

// xcb allocates its replies with malloc and leaves them to the caller, so they go back through
// free, not delete.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The 1 asks for the atom only if it already exists, so asking creates nothing; a failed request
// gives none too.
xcb_atom_t ExistingAtom(xcb_connection_t* connection, const char* name) {
  const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The values of a property of `window` whose items are 32 bits wide (windows,
// atoms); none when the window or the property is not there.
std::optional<std::vector<std::uint32_t>> Property(xcb_connection_t* connection,
                                                   xcb_window_t window, xcb_atom_t name,
                                                   xcb_atom_t type) {
  constexpr std::uint32_t MostItems = 4096;
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, name, type, 0, MostItems), nullptr));
  // A window that is gone gives no reply, and a missing property comes back with format 0. The
  // type is compared as well, since a mismatch returns no values.
  if (!reply || reply->format != 32 || reply->type != type) return std::nullopt;
  const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 12 bytes are 3 items. They are copied out because the reply is freed
  // on return.
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::vector<std::uint32_t>(items, items + count);
}

}  // namespace

bool WindowManagerShowsFullScreen() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return true;
  xcb_connection_t* connection = x11->connection();
  const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  if (screens.rem == 0) return false;
  const xcb_window_t root = screens.data->root;
  const xcb_atom_t check = ExistingAtom(connection, "_NET_SUPPORTING_WM_CHECK");
  const xcb_atom_t supported = ExistingAtom(connection, "_NET_SUPPORTED");
  const xcb_atom_t fullScreen = ExistingAtom(connection, "_NET_WM_STATE_FULLSCREEN");
  // An atom nobody has made cannot be in a property, so there is no need to read on.
  if (check == XCB_ATOM_NONE || supported == XCB_ATOM_NONE || fullScreen == XCB_ATOM_NONE)
    return false;
  // A window manager that ended leaves its root property behind: its check
  // window, gone with it, no longer names itself.
  const auto named = Property(connection, root, check, XCB_ATOM_WINDOW);
  if (!named || named->empty()) return false;
  const auto own = Property(connection, named->front(), check, XCB_ATOM_WINDOW);
  if (!own || own->empty() || own->front() != named->front()) return false;
  const auto states = Property(connection, root, supported, XCB_ATOM_ATOM);
  if (!states) return false;
  for (const std::uint32_t atom : *states) {
    if (atom == fullScreen) return true;
  }
  return false;
}

}  // namespace skorvane::ui
