/*
 * Runs an Xvfb process for as long as the object lives and talks to it as an X client of its own.
 * The constructor ends with either name_ or problem_ filled, and an empty name_ is what makes
 * CloseWindows return 0 at once. Each CloseWindows call opens and closes its own connection, so no
 * X state is kept between calls. Without TAMARO_TEST_XCB no server is started and nothing is sent.
 */
#include "TestXDisplay.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#if TAMARO_TEST_XCB
#include <xcb/xcb.h>
#endif

TestXDisplay::TestXDisplay() {
#if !TAMARO_TEST_XCB
  problem_ = "ohne X-Client-Bibliothek (libxcb) gebaut";
#else
  // -displayfd: Xvfb takes a free display number and writes it to its output.
  server_.setProgram(QStringLiteral("Xvfb"));
  // Descriptor 1 is standard output, which is read below for the number.
  server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1600x1000x24")});
  // Keeps the server's messages on standard error out of the number and lets problem_ quote them.
  server_.setProcessChannelMode(QProcess::SeparateChannels);
  server_.start();
  if (!server_.waitForStarted(5000)) {
    problem_ = "Xvfb nicht gestartet (nicht installiert?)";
    return;
  }
  std::string number;
  // The number may come in pieces, and the newline marks its end: "1" followed by "2\n" is display
  // 12, not 1.
  while (number.find('\n') == std::string::npos && server_.waitForReadyRead(10000))
    number += server_.readAllStandardOutput().toStdString();
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    problem_ = "Xvfb nannte keine Display-Nummer: " + server_.readAllStandardError().toStdString();
    return;
  }
  name_ = ":" + number;
#endif
}

// Asks Xvfb to end first, so it can remove its lock file and socket, and kills it only after five
// seconds. The last wait keeps QProcess from being destroyed while its process still runs.
TestXDisplay::~TestXDisplay() {
  if (server_.state() == QProcess::NotRunning) return;
  server_.terminate();
  if (!server_.waitForFinished(5000)) {
    server_.kill();
    server_.waitForFinished(5000);
  }
}

#if TAMARO_TEST_XCB
namespace {

// The 0 has the server create the atom if no client has named it yet. The reply is malloc'ed by
// xcb and freed here; a failed request gives XCB_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_NONE);
  std::free(r);
  return atom;
}

}  // namespace
#endif

// Looks only at direct children of the root window, which is where top-level windows sit when no
// window manager puts them into frames. The result counts requests sent, not windows closed.
int TestXDisplay::CloseWindows(long long pid, const std::string& titleStart) const {
  int sent = 0;
#if TAMARO_TEST_XCB
  if (!Available()) return 0;
  xcb_connection_t* c = xcb_connect(name_.c_str(), nullptr);
  // xcb_connect returns an object even on failure, and that too has to be released.
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return 0;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
  const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
  const xcb_atom_t deleteWindow = Atom(c, "WM_DELETE_WINDOW");
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  const int count = tree ? xcb_query_tree_children_length(tree) : 0;
  // Points into tree, which therefore is freed only after the loop.
  const xcb_window_t* windows = tree ? xcb_query_tree_children(tree) : nullptr;
  for (int i = 0; i < count; ++i) {
    const xcb_window_t w = windows[i];
    xcb_get_property_reply_t* owner =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    // The length is in units of four bytes, so up to 1024 bytes of title are read.
    xcb_get_property_reply_t* title = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    // A window without the property gives a value of length 0, so the length is checked before the
    // number is read.
    const bool ours = owner && xcb_get_property_value_length(owner) == 4 &&
                      *static_cast<const std::uint32_t*>(xcb_get_property_value(owner)) == pid;
    const bool named =
        title && std::string(static_cast<const char*>(xcb_get_property_value(title)),
                             static_cast<std::size_t>(xcb_get_property_value_length(title)))
                         .rfind(titleStart, 0) == 0;
    if (ours && named && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
      xcb_client_message_event_t close{};
      close.response_type = XCB_CLIENT_MESSAGE;
      close.format = 32;
      close.window = w;
      close.type = protocols;
      close.data.data32[0] = deleteWindow;
      close.data.data32[1] = XCB_CURRENT_TIME;
      // With an empty event mask the server delivers the event to the client that created the
      // window.
      xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
      ++sent;
    }
    std::free(owner);
    std::free(title);
    std::free(attributes);
  }
  std::free(tree);
  // Requests are buffered; without the flush the last ones could be lost on disconnecting.
  xcb_flush(c);
  xcb_disconnect(c);
#else
  (void)pid;
  (void)titleStart;
#endif
  return sent;
}
