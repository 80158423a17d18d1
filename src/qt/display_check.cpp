#include "qt/display_check.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

namespace veltra {
namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

// True when a local X display (":N" or ":N.S") has no server listening; any other form
// (a host name, a forwarded display) is left to the toolkit.
bool LocalServerMissing(std::string_view display) {
  if (display.size() < 2 || display[0] != ':') return false;
  const std::string_view rest = display.substr(1);
  const std::string number(rest.substr(0, rest.find('.')));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  const std::string path = "/tmp/.X11-unix/X" + number;
  for (bool abstract : {true, false}) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Linux X servers also listen on the abstract name, which a missing /tmp does not hide.
    const std::size_t offset = abstract ? 1 : 0;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(fd);
    if (connected) return false;
  }
  return true;
}

// True when a Wayland compositor listens where WAYLAND_DISPLAY points (a name in
// XDG_RUNTIME_DIR, or a full path) and the toolkit has its Wayland plugin: otherwise the
// toolkit falls back to X and ends the program when there is none.
bool WaylandUsable(std::string_view name) {
  if (name.empty()) return false;
  std::string socketPath(name);
  if (name[0] != '/') {
    const std::string_view runtime = Variable("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    socketPath = std::string(runtime) + "/" + socketPath;
  }
  struct stat info {};
  if (::stat(socketPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

}  // namespace

std::string MissingDisplayMessage() {
  const std::string_view platform = Variable("QT_QPA_PLATFORM");
  if (!platform.empty() && platform.substr(0, 3) != "xcb") return {};
  const std::string_view display = Variable("DISPLAY");
  if (display.empty() && platform.empty() && WaylandUsable(Variable("WAYLAND_DISPLAY"))) return {};
  if (display.empty() || LocalServerMissing(display)) return "no display: set DISPLAY, or use --render";
  return {};
}

}  // namespace veltra
