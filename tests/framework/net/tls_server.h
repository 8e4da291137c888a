/*
 * Signs a certificate with its own key, listens on a loopback port and serves one connection at a
 * time. The handshake counter rises only when a client completes the TLS handshake, so a test can
 * tell whether the client stopped at the certificate. The destructor joins the thread before it
 * frees the socket and the OpenSSL objects that Serve uses.
 */
#pragma once
// A TLS server on 127.0.0.1 (any free port) with a freshly made self-signed
// certificate, answering "ok" to each request on its own thread: what a
// man in the middle would present.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "framework/net/loopback_socket.h"

namespace net_test {

class SelfSignedTlsServer {
 public:
  SelfSignedTlsServer() {
    key_ = EVP_EC_gen("P-256");
    cert_ = X509_new();
    // X.509 counts versions from zero, so 2 means version 3.
    X509_set_version(cert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    // Valid from a minute ago until an hour ahead, so the dates give a client no reason to refuse.
    X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    X509_set_issuer_name(cert_, name);
    // Signing comes last because the signature covers the fields set above.
    X509_sign(cert_, key_, EVP_sha256());
    ctx_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx_, cert_);
    SSL_CTX_use_PrivateKey(ctx_, key_);

    fd_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~SelfSignedTlsServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
    SSL_CTX_free(ctx_);
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }

  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  int handshakes() const { return handshakes_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      // Without a receive timeout, a client that falls silent would block this thread, and with it
      // the join in the destructor.
      timeval tv{2, 0};
      ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      SSL* ssl = SSL_new(ctx_);
      SSL_set_fd(ssl, client);
      if (SSL_accept(ssl) == 1) {
        ++handshakes_;
        std::string request;
        char buf[4096];
        int n = 0;
        while (request.find("\r\n\r\n") == std::string::npos && (n = SSL_read(ssl, buf, sizeof buf)) > 0)
          request.append(buf, std::size_t(n));
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        SSL_write(ssl, answer.data(), int(answer.size()));
        SSL_shutdown(ssl);
      }
      // A failed handshake leaves entries in this thread's OpenSSL error queue, which could be
      // mistaken for errors of the next connection.
      ERR_clear_error();
      SSL_free(ssl);
      ::close(client);
    }
  }

  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
  SSL_CTX* ctx_ = nullptr;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> handshakes_{0};
  std::thread thread_;
};

}  // namespace net_test
