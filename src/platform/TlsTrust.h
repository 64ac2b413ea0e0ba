#pragma once
// Which certificates the program's TLS clients trust: the system's store,
// plus the CA bundle named by the environment variable TAMARO_CA_FILE (PEM,
// one or more certificates). The bundle is added to the system's store, never
// put in its place, and certificate and host name checks stay on whatever it
// holds. Scripted runs and tests use it to reach servers on 127.0.0.1 whose
// certificates come from a CA of their own.
//
// Every libcurl handle that may speak TLS (HTTP in HttpTransport.cpp, the FTP
// upload in core/FtpSession.cpp) calls ApplyTlsTrust before each transfer.
// The variable is read at each new TLS connection, so a new bundle is
// trusted from the next one on (a handle keeps trusting a bundle it once
// used). Any thread.
#include <string>

// The CA bundle in use: the one set by SetTlsCaFile, else TAMARO_CA_FILE; empty: the system's store alone.
std::string TlsCaFile();
// Replaces TAMARO_CA_FILE for the whole process (tests); an empty path goes back to the variable.
void SetTlsCaFile(const std::string& path);

// Sets the trust options on a libcurl handle (CURL*): verification on, the
// bundle added when there is one. A bundle that cannot be read, or holds no
// certificate, fails the TLS connection; TlsTrustProblem() then tells why.
void ApplyTlsTrust(void* curl);
// Empty when the bundle in use is fine (or there is none); else one line
// naming the file and what is wrong with it.
std::string TlsTrustProblem();
