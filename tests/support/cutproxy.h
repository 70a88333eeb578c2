#pragma once
// A loopback TCP proxy that forwards to a server and cuts the connection at
// a chosen point of the client's talk: when the client's bytes hold `needle`
// for the `nth` time, that request is not passed on and both sides are
// closed, as when a server goes down or a network drops mid-read. Every
// connection made after the cut is closed at once.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mg::testsupport {

// A listening socket on a free port of 127.0.0.1, its port in `port`; -1
// when it could not be made.
int ListenLoopback(int& port);

class CuttingProxy {
 public:
  CuttingProxy(int targetPort, std::string needle, int nth);
  ~CuttingProxy();
  CuttingProxy(const CuttingProxy&) = delete;
  CuttingProxy& operator=(const CuttingProxy&) = delete;

  // The port it listens on (127.0.0.1); 0 when it could not listen.
  int port() const { return port_; }
  // Whether it has cut.
  bool cut() const { return cut_; }

 private:
  void accept();
  void pump(int client);

  int targetPort_;
  std::string needle_;
  int nth_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> cut_{false};
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::vector<std::thread> pumps_;
  std::thread accepter_;
};

}  // namespace mg::testsupport
