/*
 * Listens on a loopback port, and an accepter thread starts one pump thread for each client; each
 * pump connects to the target and copies bytes both ways, polling every 200 ms so that it sees
 * stop_. A pump keeps everything its client has sent and, once the needle occurs nth_ times, sets
 * the shared cut_ flag and closes both sides without forwarding that chunk. After that, the
 * accepter closes each new connection at once. The destructor sets stop_, shuts down the listening
 * socket to end accept4, and then joins all threads.
 */
#include "support/cutproxy.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace mg::testsupport {
int ListenLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  // The zeroed sin_port asks the kernel for a free port, which getsockname reads back.
  port = ntohs(addr.sin_port);
  return fd;
}

namespace {

int connectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

size_t count(const std::string& text, const std::string& needle) {
  size_t n = 0;
  // Matches may overlap because the search resumes one byte after each hit, so "aaa" holds "aa"
  // twice.
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

}  // namespace

CuttingProxy::CuttingProxy(int targetPort, std::string needle, int nth)
    : targetPort_(targetPort), needle_(std::move(needle)), nth_(nth) {
  fd_ = ListenLoopback(port_);
  if (fd_ >= 0) accepter_ = std::thread([this] { accept(); });
}

CuttingProxy::~CuttingProxy() {
  stop_ = true;
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);  // wakes the accept
  if (accepter_.joinable()) accepter_.join();
  // pumps_ is read here without mu_, but only after the accepter, which is the only code that adds
  // to it, has been joined.
  for (auto& t : pumps_) t.join();
  if (fd_ >= 0) ::close(fd_);
}

void CuttingProxy::accept() {
  for (;;) {
    const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      if (errno == EINTR) continue;
      return;  // shut down
    }
    if (cut_) {
      ::close(c);
      continue;
    }
    std::lock_guard<std::mutex> lock(mu_);
    pumps_.emplace_back([this, c] { pump(c); });
  }
}

void CuttingProxy::pump(int client) {
  const int server = connectLoopback(targetPort_);
  std::string said;  // what the client has sent on this connection
  pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
  char buf[16384];
  // If the target could not be reached, the loop never runs and the client is simply closed.
  while (server >= 0 && !stop_) {
    if (::poll(fds, 2, 200) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) {
      const ssize_t n = ::read(client, buf, sizeof buf);
      if (n <= 0) break;
      // Counting over the whole of said, not just this read, catches a needle split across two
      // reads.
      said.append(buf, static_cast<size_t>(n));
      if (count(said, needle_) >= static_cast<size_t>(nth_)) {
        cut_ = true;
        break;
      }
      if (!writeAll(server, buf, static_cast<size_t>(n))) break;
    }
    if (fds[1].revents) {
      const ssize_t n = ::read(server, buf, sizeof buf);
      if (n <= 0 || !writeAll(client, buf, static_cast<size_t>(n))) break;
    }
  }
  ::shutdown(client, SHUT_RDWR);
  ::close(client);
  if (server >= 0) {
    ::shutdown(server, SHUT_RDWR);
    ::close(server);
  }
}

}  // namespace mg::testsupport
