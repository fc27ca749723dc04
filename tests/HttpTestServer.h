// A small HTTP server on 127.0.0.1 for the tests of the HTTP client and the
// firmware query.  It listens on a free port and answers each request with
// the reply scripted for the request's path (the target without its query),
// one connection at a time, recording every request head.  It stops when it
// is destroyed or, at the latest, after its life time, so no test can hang on
// it.
#pragma once

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class HttpTestServer {
#if defined(_WIN32)
  using Socket = SOCKET;
  static constexpr Socket kNoSocket = INVALID_SOCKET;
  static void CloseSocket(Socket s) { closesocket(s); }
  static int PollOne(Socket s) {
    WSAPOLLFD entry{s, POLLIN, 0};
    return WSAPoll(&entry, 1, 20);
  }
  static constexpr int kSendFlags = 0;
  // Winsock is set up once for the process and left so.
  static bool StartSockets() {
    static const bool started = [] {
      WSADATA data;
      return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
  }
#else
  using Socket = int;
  static constexpr Socket kNoSocket = -1;
  static void CloseSocket(Socket s) { close(s); }
  static int PollOne(Socket s) {
    pollfd entry{s, POLLIN, 0};
    return poll(&entry, 1, 20);
  }
  static constexpr int kSendFlags = MSG_NOSIGNAL;
  static bool StartSockets() { return true; }
#endif

 public:
  struct Reply {
    int status = 200;
    std::string body;
    // Further header lines, such as {"Location", "/new"}.
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;  // before anything is sent
    // Sends nothing and keeps the connection open until the client leaves.
    bool silent = false;
    // The body goes in this many chunks with chunkGapMs between them.
    int chunks = 1;
    int chunkGapMs = 0;
    // Called on the server's thread once the request head has arrived, while
    // the client waits for the answer.
    std::function<void()> onRequest;
  };

  static Reply Json(const std::string& body) { return Reply{200, body, {}, 0, false, 1, 0, {}}; }
  static Reply Status(int status, const std::string& body = "{}") {
    return Reply{status, body, {}, 0, false, 1, 0, {}};
  }
  static Reply Silent() { return Reply{200, "", {}, 0, true, 1, 0, {}}; }
  static Reply Redirect(const std::string& location) {
    return Reply{302, "", {{"Location", location}}, 0, false, 1, 0, {}};
  }

  explicit HttpTestServer(std::map<std::string, Reply> replies,
                          std::chrono::seconds lifeTime = std::chrono::seconds(30))
      : replies_(std::move(replies)),
        deadline_(std::chrono::steady_clock::now() + lifeTime) {
    listener_ = StartSockets() ? socket(AF_INET, SOCK_STREAM, 0) : kNoSocket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // the system chooses a free port
    socklen_t length = sizeof address;
    if (listener_ == kNoSocket || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      if (listener_ != kNoSocket) CloseSocket(listener_);
      throw std::runtime_error("the test server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  ~HttpTestServer() {
    stop_ = true;
    thread_.join();
    CloseSocket(listener_);
  }

  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Every request head received so far: its lines, each with its CR LF,
  // without the blank line that ends it.
  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // The request lines ("GET /fw?name=Q70 HTTP/1.1") received so far.
  std::vector<std::string> RequestLines() const {
    std::vector<std::string> lines;
    for (const std::string& head : Requests()) lines.push_back(head.substr(0, head.find("\r\n")));
    return lines;
  }

 private:
  bool Over() const { return stop_ || std::chrono::steady_clock::now() > deadline_; }

  // Waits until fd has something to read; false when the server is over.
  bool WaitReadable(Socket fd) const {
    while (!Over()) {
      if (PollOne(fd) > 0) return true;
    }
    return false;
  }

  // Sleeps up to ms, cut short when the server is over.
  void Pause(int ms) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!Over() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  void Serve() {
    while (WaitReadable(listener_)) {
      const Socket client = accept(listener_, nullptr, nullptr);
      if (client == kNoSocket) continue;
      Answer(client);
      CloseSocket(client);
    }
  }

  static bool SendAll(Socket fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const auto n = send(fd, bytes.data() + sent, static_cast<int>(bytes.size() - sent), kSendFlags);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  void Answer(Socket client) {
    std::string head;
    char received[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (!WaitReadable(client)) return;
      const auto n = recv(client, received, sizeof received, 0);
      if (n <= 0) return;
      head.append(received, static_cast<size_t>(n));
    }
    head.resize(head.find("\r\n\r\n") + 2);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(head);
    }
    const std::string line = head.substr(0, head.find("\r\n"));
    const size_t from = line.find(' ') + 1;
    const std::string target = line.substr(from, line.find(' ', from) - from);
    const auto found = replies_.find(target.substr(0, target.find('?')));
    const Reply reply = found != replies_.end() ? found->second : Status(404, "");
    if (reply.onRequest) reply.onRequest();

    if (reply.silent) {
      // Holds the connection until the client gives up (recv gives 0).
      while (WaitReadable(client) && recv(client, received, sizeof received, 0) > 0) {
      }
      return;
    }
    Pause(reply.delayMs);
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n" +
                           "Content-Type: application/json; charset=utf-8\r\n" +
                           "Content-Length: " + std::to_string(reply.body.size()) + "\r\n" +
                           "Connection: close\r\n";
    for (const auto& [name, value] : reply.headers) response += name + ": " + value + "\r\n";
    if (!SendAll(client, response + "\r\n")) return;
    const size_t chunkSize = reply.body.size() / static_cast<size_t>(reply.chunks) + 1;
    for (size_t at = 0; at < reply.body.size(); at += chunkSize) {
      if (at > 0) Pause(reply.chunkGapMs);
      if (!SendAll(client, reply.body.substr(at, chunkSize))) return;
    }
  }

  std::map<std::string, Reply> replies_;
  std::chrono::steady_clock::time_point deadline_;
  Socket listener_ = kNoSocket;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};
