#pragma once
// A certificate authority of the test process, made with OpenSSL when it is
// first asked for: an EC P-256 CA and one server certificate it signed, for
// 127.0.0.1 and localhost, valid from a day ago for a year. Nothing of it is
// stored in the repository; the files live in a temporary folder that goes
// away with the process.
//
// The in-process FTP server serves with it (TestFtpServer.h); the peer tests
// hand the files to nginx and vsftpd and the CA file to the program's clients
// (TAMARO_CA_FILE, platform/TlsTrust.h).
#include <openssl/ssl.h>

#include <string>

struct TestTlsFiles {
  std::string caFile;    // PEM certificate of the CA
  std::string certFile;  // PEM server certificate
  std::string keyFile;   // PEM private key of the server certificate (mode 0644: servers read it after dropping rights)
};

// Made once per process; any thread.
const TestTlsFiles& TestTls();
// A server context with the certificate and key of TestTls(), TLS 1.2 and 1.3.
SSL_CTX* TestTlsServerContext();
