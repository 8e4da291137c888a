#include "framework/net/http.h"

#include <chrono>

#include "framework/core/core.h"
#include "framework/net/http_log.h"
#include "framework/net/reachability.h"
#include "framework/text/utf8.h"
#include "framework/util/mono_ex.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/tasks/waits.h"

namespace tessaro {
namespace {

constexpr platform::Logger kHttpLog{"Http"};
constexpr double kConnectivityWaitSeconds = 5.0;

struct HttpState {
  platform::Ref<Http> instance;
  bool online = true;
  std::string endpoint = Http::kDefaultConnectivityEndpoint;
};

HttpState& GetHttpState() {
  static HttpState s;
  static const bool registered = [] {
    platform::OnEngineReset([] {
      GetHttpState().instance.reset();
      GetHttpState().online = true;
    });
    return true;
  }();
  (void)registered;
  return s;
}

// Waits count real time: a paused game (time scale 0, under a popup or an ad)
// must still see a dead request give up and a failed one try again.
double RealTime() { return platform::CurrentEngine().time().realtime(); }

net::TransferSpec SpecOf(const Http::Request& r) {
  net::TransferSpec spec;
  spec.url = r.url;
  spec.body = r.postData;
  // Presence decides, not content: an empty string still makes a POST with this header.
  if (r.postData) spec.headers.emplace_back("Content-Type", "application/json");
  spec.headers.emplace_back("Accept", "*/*");
  spec.headers.emplace_back("Cache-Control", "no-cache, no-store, must-revalidate");
  // The caller's headers come last so that they win. SetHeader() ignores case, so "accept"
  // replaces the value of the default "Accept" instead of adding a second header.
  if (r.header)
    for (const auto& [name, value] : *r.header) net::SetHeader(spec.headers, name, value);
  return spec;
}

// Holds the caller's headers only; the defaults added by SpecOf() don't appear in the request log.
std::optional<net::HeaderList> LoggedHeader(const Http::Request& r) {
  if (!r.header) return std::nullopt;
  return net::HeaderList(r.header->begin(), r.header->end());
}

bool IsLoopbackHost(std::string_view hostAndPort) {
  std::string_view host = hostAndPort;
  // A bracketed IPv6 address has colons of its own, so it is cut after the bracket: "[::1]:8080"
  // gives "[::1]", and "localhost:8080" gives "localhost". Without a closing bracket, npos + 1
  // wraps to 0 and the host is empty, which matches nothing.
  if (host.starts_with("[")) host = host.substr(0, host.find(']') + 1);
  else host = host.substr(0, host.find(':'));
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace

// --- the four forms ---------------------------------------------------------

Http::RequestRef Http::DownloadText(const std::string& url, std::optional<std::string> postdata,
                                    std::optional<Header> header, StatusCallback onCompleted,
                                    ProgressCallback onProgress, int timeout, int efforts) {
  Request r;
  r.url = url;
  r.postData = std::move(postdata);
  r.header = std::move(header);
  r.onCompleted = std::move(onCompleted);
  r.onProgress = std::move(onProgress);
  r.timeout = timeout;
  r.efforts = efforts;
  return Send(std::move(r));
}

Http::RequestRef Http::DownloadText(const std::string& url, std::optional<std::string> postdata,
                                    std::optional<Header> header, TextCallback onCompleted,
                                    ProgressCallback onProgress, int timeout, int efforts) {
  // An empty callback has to stay empty. Wrapped in the lambda it would look callable to
  // Complete() and throw when called.
  StatusCallback withStatus;
  if (onCompleted)
    withStatus = [cb = std::move(onCompleted)](Status, std::optional<std::string> text) { cb(std::move(text)); };
  return DownloadText(url, std::move(postdata), std::move(header), std::move(withStatus), std::move(onProgress),
                      timeout, efforts);
}

Http::RequestRef Http::DownloadText(const std::string& url, TextCallback onCompleted, int timeout, int efforts) {
  return DownloadText(url, std::nullopt, std::nullopt, std::move(onCompleted), nullptr, timeout, efforts);
}

Http::RequestRef Http::DownloadText(const std::string& url, std::string postdata, TextCallback onCompleted,
                                    int timeout, int efforts) {
  return DownloadText(url, std::optional<std::string>(std::move(postdata)), std::nullopt, std::move(onCompleted),
                      nullptr, timeout, efforts);
}

// --- static state -----------------------------------------------------------

Http::RequestRef Http::Send(Request request) {
  auto shared = std::make_shared<Request>(std::move(request));
  Http* http = instance();
  if (!http) {
    kHttpLog.Error("Can't send {}: no engine runs", net::RedactUrl(shared->url));
    return shared;
  }
  // The routine belongs to the "Internet" object and ends with it.
  http->StartRoutine(http->RunRequest(shared));
  return shared;
}

bool Http::IsOnline() { return GetHttpState().online; }

Http* Http::instance() {
  auto& s = GetHttpState();
  if (!s.instance && platform::HasEngine()) {
    auto& world = platform::CurrentEngine().world();
    platform::Object* internet = world.CreateObject("Internet");
    world.DontDestroyOnLoad(internet);
    s.instance = internet->AddComponent<Http>();
  }
  return s.instance.get();
}

void Http::Initialize() {
  GetHttpState().online = net::AnyNetworkReachable();
  Http* http = instance();
  if (!http) {
    kHttpLog.Error("Can't start: no engine runs");
    return;
  }
  http->connectivityWanted_ = true;
  if (http->started_) http->StartConnectivityLoop();
}

bool Http::SetConnectivityEndpoint(const std::string& baseUrl) {
  std::string_view rest = baseUrl;
  bool ok = false;
  if (rest.starts_with("https://")) ok = rest.size() > 8;
  else if (rest.starts_with("http://")) ok = IsLoopbackHost(rest.substr(7));
  if (ok) {
    std::string_view host = rest.substr(rest.find("//") + 2);
    ok = !host.empty() && host.find_first_of("/?#@ \r\n\t") == std::string_view::npos;
  }
  if (!ok) {
    kHttpLog.Error("Refused connectivity endpoint \"{}\": use https:// and a host", baseUrl);
    return false;
  }
  GetHttpState().endpoint = baseUrl;
  return true;
}

std::string Http::ConnectivityEndpoint() { return GetHttpState().endpoint; }

// --- the component ----------------------------------------------------------

Http::~Http() {
  // Routines hold transfers of pool_; end them before the members go.
  StopAllRoutines();
}

void Http::Start() {
  started_ = true;
  if (connectivityWanted_) StartConnectivityLoop();
}

void Http::Update() { pool_.Poll(); }

void Http::StartConnectivityLoop() {
  // Keeps a repeated Initialize() from starting a second loop. ConnectivityLoop() clears the flag
  // when it ends, so a later call can start it again.
  if (connectivityRunning_) return;
  connectivityRunning_ = true;
  StartRoutine(ConnectivityLoop());
}

void Http::Complete(Request& request, Status status, std::optional<std::string> text) {
  request.status = status;
  if (!request.onCompleted) return;
  try {
    request.onCompleted(status, std::move(text));
  } catch (...) {
    kHttpLog.Exception(std::current_exception());
  }
}

platform::Task<> Http::RunRequest(std::shared_ptr<Request> request) {
  Request& r = *request;
  if (r.efforts <= 0) {
    // Nothing to try, but the caller still hears back once (next frame, like every answer).
    kHttpLog.Warning("No attempts asked for {}", net::RedactUrl(r.url));
    co_await platform::NextFrame();
    Complete(r, Status::NetworkError, std::nullopt);
    co_return;
  }
  const char* method = r.postData ? "POST" : "GET";
  while (true) {
    --r.efforts;
    const net::TransferSpec spec = SpecOf(r);
    const auto loggedHeader = LoggedHeader(r);
    const bool credentials = net::CarriesCredentials(r.url, loggedHeader, r.postData);
    kHttpLog.Info("{}", net::RequestLog(method, r.url, loggedHeader, r.postData));
    std::string refusal;
    std::shared_ptr<net::Transfer> transfer = pool_.Start(spec, &refusal);
    if (!transfer) {
      // Trying again would be refused the same way.
      kHttpLog.Error("Refused {} {}: {}", method, net::RedactUrl(r.url), refusal);
      co_await platform::NextFrame();
      Complete(r, Status::NetworkError, std::nullopt);
      co_return;
    }
    const double start = RealTime();
    r.status = Status::Downloading;
    bool timedOut = false;
    while (!transfer->done()) {
      if (r.onProgress) {
        try {
          r.onProgress(transfer->progress());
        } catch (...) {
          kHttpLog.Exception(std::current_exception());
        }
      }
      if (r.timeout > 0 && RealTime() - start > double(r.timeout)) {
        timedOut = true;
        break;
      }
      co_await platform::NextFrame();
    }
    kHttpLog.Info("{}", net::ResponseLog(method, r.url, transfer.get(),
                                     timedOut ? "Timed out after " + std::to_string(r.timeout) + " s" : "",
                                     credentials));
    const long code = transfer->done() ? transfer->responseCode() : 0;
    // A transfer that broke off (its answer over the size limit, the
    // connection lost mid-body) is no success, whatever its status line said.
    if (transfer->done() && transfer->error().empty() && code >= 200 && code <= 299) {
      std::string text = MonoEx::GetWithoutBOM(utf8::Repaired(transfer->body()));
      transfer.reset();
      Complete(r, Status::Done, std::move(text));
      co_return;
    }
    r.status = code >= 400 ? Status::ServerError : Status::NetworkError;
    transfer.reset();  // an unfinished one is aborted here
    if (r.efforts <= 0) {
      Complete(r, r.status, std::nullopt);
      co_return;
    }
    co_await platform::RealSeconds(1.f);
  }
}

platform::Task<> Http::ConnectivityLoop() {
  while (Core::Instance().CheckInternetConnection) {
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           platform::CurrentEngine().time().Now().time_since_epoch()).count() / 100;
    net::TransferSpec spec;
    spec.url = GetHttpState().endpoint + "/generate_204?" + std::to_string(ticks);
    std::string refusal;
    auto check = pool_.Start(spec, &refusal);
    if (!check) kHttpLog.Error("Can't check the connection: {}", refusal);
    const double start = RealTime();
    while (check && !check->done() && RealTime() - start <= kConnectivityWaitSeconds) co_await platform::NextFrame();
    const long code = check && check->done() ? check->responseCode() : 0;
    // Only the endpoint's own empty answer: a captive portal or a proxy answers
    // 200 with its login page, and that network does not reach the internet.
    GetHttpState().online = code == 204;
    check.reset();
    co_await platform::RealSeconds(GetHttpState().online ? 5.f : 1.f);
  }
  connectivityRunning_ = false;
}

}  // namespace tessaro
