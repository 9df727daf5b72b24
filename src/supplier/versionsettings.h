#pragma once
#include <string>

#include "shell/inifile.h"

namespace kaltor {

// Where the version check fetches "version.txt" from: the section "VersionCheck"
// of the settings file. There is no built-in server: the keys name it.
//   Server     ftp://host, ftps://host or sftp://host (the scheme picks the protocol)
//   Port       blank: 21 for FTP and FTPS, 22 for SFTP
//   Account    the login name (blank: anonymous FTP)
//   Folder     the remote folder holding version.txt (blank: the login folder)
//   Timeout    seconds before giving up, 2 to 60 (default 10)
//   KnownHosts SFTP only: the known-hosts file the server's key must be in
//              (default ~/.ssh/known_hosts)
//   CaFile     FTP and FTPS only: the certificate authorities (PEM) the server's
//              certificate must come from, instead of the system's
// The password is in the password file (netrc), never in the settings file.
inline constexpr char kVersionSection[] = "VersionCheck";

// FTP uses TLS when the server offers it, and requires it before a password is sent;
// FTPS requires it always (AUTH TLS); SFTP is SSH.
enum class TransferScheme { Ftp, Ftps, Sftp };

// The keys of the section as they stand (trimmed), as the set-up window shows them.
struct VersionSettings {
    std::string server;
    std::string port;
    std::string account;
    std::string folder;
    std::string timeout;
    std::string knownHosts;
    std::string caFile;
};

// The key a problem of the settings is about.
enum class VersionKey { None, Server, Port, Account, Folder, Timeout };

struct VersionSource {
    TransferScheme scheme = TransferScheme::Ftp;
    std::string host;
    int port = 21;
    std::string account;
    std::string folder;
    int timeoutSeconds = 10;
    std::string knownHosts;  // empty: the user's ~/.ssh/known_hosts
    std::string caFile;      // empty: the system's certificate authorities
    std::string problem;     // why the settings name no usable server; empty when they do
    VersionKey problemKey = VersionKey::None;
    bool noServer = false;  // the problem is that no server is named at all
};

VersionSettings ReadVersionSettings(const IniFile& settings);
// The server the settings name. A timeout that is no number reads as the default and
// any other is brought into 2 to 60, as a hand-edited file is read.
VersionSource VersionSourceOf(const VersionSettings& settings);
VersionSource ReadVersionSource(const IniFile& settings);
// What the set-up window refuses to store: the problems above, and a timeout that is not
// blank or a whole number from 2 to 60.
VersionSource CheckVersionSettings(const VersionSettings& settings);
// Stores the keys, trimmed; false (with the reason) when the file cannot be written.
bool WriteVersionSettings(IniFile& settings, const VersionSettings& values, std::string* error = nullptr);

// The URL of the version file: scheme, host, port and the folder's path, each
// folder name percent-encoded.
std::string VersionFileUrl(const VersionSource& source);

}  // namespace kaltor
