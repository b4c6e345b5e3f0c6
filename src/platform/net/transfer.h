#pragma once
// Sending and fetching files: the backup copies go to and come from an FTP
// server, the version file comes over HTTP or HTTPS.
//
// Paths are used as given; callers resolve names of the program folder first.
// A download is written beside its target and renamed into place only when it
// is complete, so a failed one leaves no file and never spoils an existing one.
// Failures return false and fill `error` with a Spanish text for the user.

#include <QString>
#include <functional>

namespace net {

// Stores `localPath` on the FTP server as `remoteName`, in the account's own
// folder. `server` is a host name with an optional ":port" ("copias.example.com",
// "127.0.0.1:2121"). The user and password travel only in the FTP login, under
// TLS where the server offers it, and never appear in `error`.
// `whileWaiting` is called now and then during the transfer (at most every
// 50 ms or so) so the caller can keep its windows alive.
// True only when the whole file was stored.
bool ftpPut(const QString &server, const QString &user, const QString &password, const QString &localPath,
            const QString &remoteName, QString *error = nullptr, const std::function<void()> &whileWaiting = {});

// Fetches `remoteName` from the account's folder on the FTP server into `localPath`.
bool ftpGet(const QString &server, const QString &user, const QString &password, const QString &remoteName,
            const QString &localPath, QString *error = nullptr, const std::function<void()> &whileWaiting = {});

// Downloads `url` (http or https, redirects followed) into `localPath`. An
// answer of the server with status 400 or above is a failure.
bool httpGet(const QString &url, const QString &localPath, QString *error = nullptr);

}  // namespace net
