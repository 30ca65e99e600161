// A headless Chromium driven through the DevTools protocol on a pipe, for the browser tests:
// JSON messages separated by NUL bytes, written to the browser's fd 3 and read from its fd 4.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace nmv::test {

// The browser to run: $NMV_CHROMIUM, else chromium or chromium-browser on the PATH; "" for none.
inline std::string FindChromium() {
  if (const char* env = std::getenv("NMV_CHROMIUM"); env && *env) return env;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    std::size_t start = 0;
    while (start <= dirs.size()) {
      const std::size_t colon = dirs.find(':', start);
      const std::string dir =
          dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  return "";
}

class ChromiumSession {
 public:
  // Starts the browser with a fresh profile in `profileDir` and opens one page, attached.
  // Throws std::runtime_error when it does not start or answer.
  ChromiumSession(const std::string& browser, const std::string& profileDir) {
    int toBrowser[2], fromBrowser[2];
    if (pipe(toBrowser) != 0 || pipe(fromBrowser) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      // The browser reads commands on fd 3 and writes answers on fd 4.
      dup2(toBrowser[0], 3);
      dup2(fromBrowser[1], 4);
      for (int fd : {toBrowser[0], toBrowser[1], fromBrowser[0], fromBrowser[1]})
        if (fd > 4) close(fd);
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
      }
      const std::string profile = "--user-data-dir=" + profileDir;
      std::vector<const char*> args = {browser.c_str(),
                                       "--headless",
                                       "--remote-debugging-pipe",
                                       "--no-first-run",
                                       "--no-default-browser-check",
                                       "--disable-gpu",
                                       "--disable-extensions",
                                       "--disable-background-networking",
                                       "--disable-dev-shm-usage",
                                       "--hide-scrollbars",
                                       profile.c_str()};
      if (geteuid() == 0) args.push_back("--no-sandbox");  // root may not use the sandbox
      args.push_back("about:blank");
      args.push_back(nullptr);
      execv(browser.c_str(), const_cast<char* const*>(args.data()));
      _exit(127);
    }
    close(toBrowser[0]);
    close(fromBrowser[1]);
    out_ = toBrowser[1];
    in_ = fromBrowser[0];
    signal(SIGPIPE, SIG_IGN);
    const auto target = Call("Target.createTarget", {{"url", "about:blank"}}, false);
    const auto attached =
        Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, false);
    session_ = attached["sessionId"].get<std::string>();
    Call("Runtime.enable");
    Call("Page.enable");
    Call("Log.enable");
  }

  ~ChromiumSession() {
    try {
      Send("Browser.close", nlohmann::json::object(), false);
    } catch (...) {
    }
    if (out_ >= 0) close(out_);
    if (in_ >= 0) close(in_);
    // Give the browser a moment to leave by itself, then stop it.
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      usleep(100000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ChromiumSession(const ChromiumSession&) = delete;
  ChromiumSession& operator=(const ChromiumSession&) = delete;

  // Sends a command (to the page unless `toPage` is false) and returns its result; events that
  // arrive meanwhile are kept. Throws std::runtime_error for an error answer or a timeout.
  nlohmann::json Call(const std::string& method,
                      const nlohmann::json& params = nlohmann::json::object(), bool toPage = true) {
    const int id = Send(method, params, toPage);
    for (;;) {
      nlohmann::json m = Read();
      if (m.contains("id") && m["id"] == id) {
        if (m.contains("error")) throw std::runtime_error(method + ": " + m["error"].dump());
        return m["result"];
      }
      events_.push_back(std::move(m));
    }
  }

  // Waits for an event of that name (kept or new) and returns it.
  nlohmann::json WaitFor(const std::string& method) {
    for (;;) {
      for (const auto& e : events_)
        if (e.value("method", "") == method) return e;
      events_.push_back(Read());
    }
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  nlohmann::json Evaluate(const std::string& expression) {
    const auto r =
        Call("Runtime.evaluate",
             {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
    if (r.contains("exceptionDetails"))
      throw std::runtime_error(expression + ": " + r["exceptionDetails"].dump());
    return r["result"].contains("value") ? r["result"]["value"] : nlohmann::json();
  }

  // Console errors, uncaught exceptions and browser log errors (a refused load ...) so far.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& e : events_) {
      const std::string method = e.value("method", "");
      if (method == "Runtime.exceptionThrown")
        errors.push_back(e["params"]["exceptionDetails"].dump());
      else if (method == "Runtime.consoleAPICalled" && e["params"].value("type", "") == "error")
        errors.push_back(e["params"]["args"].dump());
      else if (method == "Log.entryAdded" && e["params"]["entry"].value("level", "") == "error")
        errors.push_back(e["params"]["entry"].dump());
    }
    return errors;
  }

 private:
  int Send(const std::string& method, const nlohmann::json& params, bool toPage) {
    nlohmann::json m = {{"id", ++lastId_}, {"method", method}, {"params", params}};
    if (toPage) m["sessionId"] = session_;
    std::string text = m.dump();
    text.push_back('\0');
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = write(out_, text.data() + done, text.size() - done);
      if (n <= 0) throw std::runtime_error("the browser's pipe closed");
      done += static_cast<std::size_t>(n);
    }
    return lastId_;
  }

  nlohmann::json Read() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      const auto nul = buffer_.find('\0');
      if (nul != std::string::npos) {
        const std::string text = buffer_.substr(0, nul);
        buffer_.erase(0, nul + 1);
        return nlohmann::json::parse(text);
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) throw std::runtime_error("the browser did not answer within 60 s");
      pollfd p{in_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[65536];
      const ssize_t n = read(in_, chunk, sizeof chunk);
      if (n <= 0) throw std::runtime_error("the browser closed its pipe");
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int out_ = -1, in_ = -1;
  int lastId_ = 0;
  std::string session_;
  std::string buffer_;
  std::vector<nlohmann::json> events_;
};

}  // namespace nmv::test
