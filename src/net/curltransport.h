#pragma once
#include "supplier/transport.h"

namespace kaltor {

// SMTP through libcurl: STARTTLS whenever the server offers it, and required
// before a password is sent; port 465 is TLS from the start.
class CurlMailTransport : public MailTransport {
public:
    SmtpResult Send(const SmtpRequest& request, const SmtpProgress& progress) override;
};

// FTP, FTPS and SFTP through libcurl, bounded by the request's timeouts and size.
class CurlFileFetcher : public FileFetcher {
public:
    FetchResult Fetch(const FetchRequest& request) override;
};

}  // namespace kaltor
