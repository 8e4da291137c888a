#pragma once
// Tessaro's HTTP text client and online-state monitor.
//
//   Http::DownloadText(url, [](std::optional<std::string> text) { ... });           // GET
//   Http::DownloadText(url, body, onText, /*timeout*/ 5, /*efforts*/ 3);              // POST JSON
//   Http::DownloadText(url, body, header, [](Http::Status s, std::optional<std::string> text) { ... },
//                      onProgress, timeout, efforts);
//
// Every request completes exactly once: with the text (byte-order mark
// removed) on a 2xx answer, else with nothing after its last attempt
// (attempts 1 s of real time apart). Timeouts count real time, so a paused
// game still gives up; 0 waits without limit. Each request and response is
// logged, with credentials redacted. Transfers run on libcurl's multi interface, polled once per
// frame by the persistent "Internet" object; all callbacks run on the main
// thread.
//
// The connectivity loop keeps IsOnline() current with an HTTPS GET of
// "/generate_204" on a configurable host, every 5 s while online and every
// second while offline, unless the Core asset's CheckInternetConnection is off.
// Only a 204 answer is online: any other, such as a captive portal's login
// page, is not.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/net/transfers.h"
#include "platform/scene/component.h"
#include "platform/tasks/task.h"

namespace tessaro {

class Http : public platform::Component {
 public:
  enum class Status { Ready = 0, Downloading = 1, Done = 2, NetworkError = 3, ServerError = 4 };
  using Header = std::map<std::string, std::string>;
  using StatusCallback = std::function<void(Status, std::optional<std::string>)>;
  using TextCallback = std::function<void(std::optional<std::string>)>;
  using ProgressCallback = std::function<void(float)>;

  struct Request {
    Status status = Status::Ready;
    int timeout = 0;  // seconds of real time; 0 or less: no limit
    int efforts = 1;  // attempts left
    std::string url;
    std::optional<std::string> postData;  // present: a POST of this JSON
    std::optional<Header> header;
    StatusCallback onCompleted;
    ProgressCallback onProgress;  // 0 to 1, once per frame while downloading
  };
  using RequestRef = std::shared_ptr<const Request>;

  static RequestRef DownloadText(const std::string& url, std::optional<std::string> postdata,
                                 std::optional<Header> header, StatusCallback onCompleted,
                                 ProgressCallback onProgress, int timeout = 0, int efforts = 1);
  static RequestRef DownloadText(const std::string& url, std::optional<std::string> postdata,
                                 std::optional<Header> header, TextCallback onCompleted,
                                 ProgressCallback onProgress, int timeout = 0, int efforts = 1);
  static RequestRef DownloadText(const std::string& url, TextCallback onCompleted, int timeout = 0, int efforts = 1);
  static RequestRef DownloadText(const std::string& url, std::string postdata, TextCallback onCompleted,
                                 int timeout = 0, int efforts = 1);

  // Result of the latest connectivity check; true until the first one.
  static bool IsOnline();
  // The component every request runs on (created on first use).
  static Http* instance();

  // Start-up hook (before the first scene): takes IsOnline from the
  // device's network state and creates the persistent "Internet" object,
  // whose component starts the connectivity loop.
  static void Initialize();

  // Where the connectivity check goes: "https://" and a host (with an
  // optional port). Plain "http://" is accepted for loopback hosts only, for
  // tests. Returns false (keeping the old one) for anything else.
  static bool SetConnectivityEndpoint(const std::string& baseUrl);
  static std::string ConnectivityEndpoint();
  static constexpr const char* kDefaultConnectivityEndpoint = "https://connectivitycheck.gstatic.com";

  ~Http() override;
  void Start() override;
  void Update() override;

 private:
  static RequestRef Send(Request request);
  platform::Task<> RunRequest(std::shared_ptr<Request> request);
  platform::Task<> ConnectivityLoop();
  void StartConnectivityLoop();
  void Complete(Request& request, Status status, std::optional<std::string> text);

  net::TransferPool pool_;
  bool started_ = false;
  bool connectivityWanted_ = false;
  bool connectivityRunning_ = false;
};

}  // namespace tessaro
