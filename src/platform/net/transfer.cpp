/*
 * Copies single files over FTP in both directions, and from HTTP to disk, with libcurl's blocking
 * easy interface. Each call builds one Transfer, prepare sets the shared options on it, and
 * curl_easy_perform then runs the callbacks, which reach that Transfer through their data pointer.
 * Both kinds of download end in download(), which commits its file only after a whole transfer. A
 * callback that fails on the local file sets localFailed, which is tested before curl's own code
 * so that the message names the disk and not the network.
 */
#include "platform/net/transfer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>
#include <memory>

namespace net {

namespace {

// A dead or silent server fails after these instead of hanging the program.
constexpr long kConnectTimeoutSeconds = 15;
// Limits the wait for a server's reply to an FTP command; only prepareFtp sets it.
constexpr long kServerResponseSeconds = 30;
// A transfer that moves no byte for this long is given up.
constexpr long kStalledSeconds = 60;
// The version file is small: the whole download has this long.
constexpr long kHttpTimeoutSeconds = 120;
// Holds the caller's function to about 20 calls a second, however often curl reports progress.
constexpr qint64 kWhileWaitingIntervalMs = 50;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool curlReady()
{
    // The static runs curl's global start once, even with several threads calling; a failure is
    // remembered and not tried again.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// One transfer: the handle, curl's own error text and what the callbacks saw.
struct Transfer {
    Easy curl{curl_easy_init(), &curl_easy_cleanup};
    // Curl keeps the address of this buffer, and of the Transfer for its callbacks, so a Transfer
    // must stay where it is once prepared.
    char curlError[CURL_ERROR_SIZE] = {};
    const std::function<void()> *whileWaiting = nullptr;
    QElapsedTimer sinceWaiting;
    // Neither file is owned here. The pointer a callback uses must be set before
    // curl_easy_perform, since the callbacks do not test it.
    QFile *source = nullptr;    // upload
    QSaveFile *target = nullptr;  // download
    bool localFailed = false;

    QString curlText(CURLcode code) const
    {
        // Curl does not fill the buffer for every error; the general text of the code stands in
        // when it is empty.
        const QString text = QString::fromUtf8(curlError).trimmed();
        return text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : text;
    }
};

int onProgress(void *data, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *t = static_cast<Transfer *>(data);
    // The timer is invalid until its first start, so the first report calls the function at once.
    if (t->sinceWaiting.isValid() && t->sinceWaiting.elapsed() < kWhileWaitingIntervalMs)
        return 0;
    // Started before the call, so the function's own time counts: if it takes 30 ms, the next call
    // may come 20 ms after it returns.
    t->sinceWaiting.start();
    try {
        (*t->whileWaiting)();
    } catch (...) {
        return 1;  // nothing may unwind through curl: abort the transfer instead
    }
    return 0;
}

size_t readSource(char *buffer, size_t size, size_t count, void *data)
{
    auto *t = static_cast<Transfer *>(data);
    const qint64 n = t->source->read(buffer, qint64(size * count));
    // Returning 0 tells curl that the file has ended, so a read error needs the abort code to be
    // told apart from a finished upload.
    if (n < 0) {
        t->localFailed = true;
        return CURL_READFUNC_ABORT;
    }
    return size_t(n);
}

size_t writeTarget(char *buffer, size_t size, size_t count, void *data)
{
    auto *t = static_cast<Transfer *>(data);
    const qint64 wanted = qint64(size * count);
    // A short write counts as a failure too: curl takes any count other than the one it passed as
    // an error.
    if (t->target->write(buffer, wanted) != wanted) {
        t->localFailed = true;
        return 0;  // curl stops with a write error
    }
    return size_t(wanted);
}

// Options every transfer shares. False when curl cannot be used at all.
bool prepare(Transfer &t, const QByteArray &url, const char *protocols, const std::function<void()> &whileWaiting,
             QString *error)
{
    if (!curlReady() || !t.curl) {
        setError(error, QStringLiteral("No se puede iniciar la biblioteca de transferencias."));
        return false;
    }
    CURL *c = t.curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Curl refuses an address whose scheme is not in this list, such as a file address given to
    // httpGet.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, t.curlError);
    // Keeps curl from using signals for its timeouts, which does not suit a process with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Together these end a transfer that stays under 1 byte a second for 60 seconds. A slow FTP
    // transfer that keeps moving has no overall limit.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    if (whileWaiting) {
        // Only the address is kept, so the caller's function must live until curl_easy_perform
        // returns. Without one, curl's progress reports stay off.
        t.whileWaiting = &whileWaiting;
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    }
    return true;
}

bool prepareFtp(Transfer &t, const QString &server, const QString &user, const QString &password,
                const QString &remoteName, const std::function<void()> &whileWaiting, QString *error)
{
    if (server.trimmed().isEmpty()) {
        setError(error, QStringLiteral("No se ha indicado el servidor FTP."));
        return false;
    }
    // The encoding keeps characters with a meaning in an address inside the name: "a b#1.txt"
    // becomes "a%20b%231.txt", where a bare # would cut it short.
    const QString url = QStringLiteral("ftp://%1/%2")
                            .arg(server.trimmed(), QString::fromLatin1(QUrl::toPercentEncoding(remoteName)));
    if (!prepare(t, url.toUtf8(), "ftp", whileWaiting, error))
        return false;
    CURL *c = t.curl.get();
    const QByteArray userBytes = user.toUtf8();
    const QByteArray passwordBytes = password.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, userBytes.constData());  // curl keeps its own copies
    curl_easy_setopt(c, CURLOPT_PASSWORD, passwordBytes.constData());
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, kServerResponseSeconds);
    // Where the server offers TLS the login and the files travel encrypted;
    // a server without it is still served in the clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    return true;
}

// The Spanish text for a failed FTP transfer. The server's own words are
// part of it; the user and the password never are, even where the server
// repeats them.
QString ftpFailure(const Transfer &t, CURLcode code, const QString &server, const QString &remoteName, bool sending,
                   const QString &user, const QString &password)
{
    QString detail = t.curlText(code);
    // The password goes first because it may contain the user name: with user "ana" and password
    // "ana99", the other order would leave "***99" in the text. Empty ones are skipped, since
    // replacing an empty string would put asterisks between all the characters.
    for (const QString &secret : {password, user}) {
        if (!secret.isEmpty())
            detail.replace(secret, QStringLiteral("***"));
    }
    // Stays 0 until a connection is made, which tells a timeout while connecting from one later
    // on; the later one gets the general sending or receiving message.
    curl_off_t connectTime = 0;
    curl_easy_getinfo(t.curl.get(), CURLINFO_CONNECT_TIME_T, &connectTime);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("No se ha podido conectar con el servidor %1: %2").arg(server, detail);
    case CURLE_OPERATION_TIMEDOUT:
        if (connectTime == 0)
            return QStringLiteral("No se ha podido conectar con el servidor %1: %2").arg(server, detail);
        break;
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("El servidor %1 no ha aceptado el usuario o la contraseña: %2").arg(server, detail);
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("El archivo %1 no está en el servidor %2: %3").arg(remoteName, server, detail);
    default:
        break;
    }
    return sending ? QStringLiteral("No se ha podido enviar %1 al servidor %2: %3").arg(remoteName, server, detail)
                   : QStringLiteral("No se ha podido recibir %1 del servidor %2: %3").arg(remoteName, server, detail);
}

long responseCode(const Transfer &t)
{
    // Remains 0 when no reply came, which the callers' test for a 2xx code turns down.
    long code = 0;
    curl_easy_getinfo(t.curl.get(), CURLINFO_RESPONSE_CODE, &code);
    return code;
}

}  // namespace

bool ftpPut(const QString &server, const QString &user, const QString &password, const QString &localPath,
            const QString &remoteName, QString *error, const std::function<void()> &whileWaiting)
{
    // Opened before anything is sent, so an unreadable file fails without contacting the server.
    // Declared before the Transfer, it also outlives the curl handle.
    QFile source(localPath);
    if (!source.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("No se puede leer %1: %2").arg(localPath, source.errorString()));
        return false;
    }
    Transfer t;
    if (!prepareFtp(t, server, user, password, remoteName, whileWaiting, error))
        return false;
    t.source = &source;
    CURL *c = t.curl.get();
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &readSource);
    curl_easy_setopt(c, CURLOPT_READDATA, &t);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(source.size()));

    const CURLcode code = curl_easy_perform(c);
    if (t.localFailed) {
        setError(error, QStringLiteral("No se puede leer %1: %2").arg(localPath, source.errorString()));
        return false;
    }
    if (code != CURLE_OK) {
        setError(error, ftpFailure(t, code, server, remoteName, true, user, password));
        return false;
    }
    curl_off_t sent = 0;
    curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &sent);
    const long response = responseCode(t);
    // A reply of 226 passes, since 226 / 100 is 2, while 550 gives 5 and fails. The bytes are
    // compared as well, so a short upload fails even after a good reply.
    if (response / 100 != 2 || sent != source.size()) {
        setError(error, QStringLiteral("El servidor %1 no ha guardado %2 entero (respuesta %3, %4 de %5 bytes).")
                            .arg(server, remoteName)
                            .arg(response)
                            .arg(qint64(sent))
                            .arg(source.size()));
        return false;
    }
    return true;
}

namespace {

// Runs a prepared download into `localPath`: written beside it and put in
// place only when the transfer ended whole. `failure` words a transfer error;
// `incomplete` gives the reason a finished transfer is not whole (empty when
// it is).
bool download(Transfer &t, const QString &localPath, QString *error, const std::function<QString(CURLcode)> &failure,
              const std::function<QString()> &incomplete = {})
{
    QSaveFile target(localPath);
    if (!target.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("No se puede escribir %1: %2").arg(localPath, target.errorString()));
        return false;
    }
    t.target = &target;
    CURL *c = t.curl.get();
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeTarget);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);

    const CURLcode code = curl_easy_perform(c);
    QString reason;
    if (t.localFailed)
        reason = QStringLiteral("No se puede escribir %1: %2").arg(localPath, target.errorString());
    else if (code != CURLE_OK)
        reason = failure(code);
    else if (incomplete)
        reason = incomplete();
    if (!reason.isEmpty()) {
        // Drops what was written beside the target; a file already at localPath stays as it was.
        target.cancelWriting();
        setError(error, reason);
        return false;
    }
    // Buffered data is flushed and the file renamed here, so a full disk may show only now, after
    // curl has reported success.
    if (!target.commit()) {
        setError(error, QStringLiteral("No se puede escribir %1: %2").arg(localPath, target.errorString()));
        return false;
    }
    return true;
}

}  // namespace

bool ftpGet(const QString &server, const QString &user, const QString &password, const QString &remoteName,
            const QString &localPath, QString *error, const std::function<void()> &whileWaiting)
{
    Transfer t;
    if (!prepareFtp(t, server, user, password, remoteName, whileWaiting, error))
        return false;
    // Both lambdas refer to t and to the arguments; download calls them before it returns, while
    // these still exist.
    return download(
        t, localPath, error, [&](CURLcode code) { return ftpFailure(t, code, server, remoteName, false, user, password); },
        [&]() {
            const long response = responseCode(t);
            return response / 100 == 2 ? QString()
                                       : QStringLiteral("No se ha podido recibir %1 del servidor %2 entero (respuesta %3).")
                                             .arg(remoteName, server)
                                             .arg(response);
        });
}

bool httpGet(const QString &url, const QString &localPath, QString *error)
{
    // Any user name or password in the address stays out of the messages.
    const QString shown = QUrl(url).toDisplayString(QUrl::RemoveUserInfo);
    Transfer t;
    // The empty function leaves progress reports off, so the calling thread is held with no
    // callback until the download ends.
    if (!prepare(t, url.toUtf8(), "http,https", {}, error))
        return false;
    CURL *c = t.curl.get();
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    // The first list covers only the address given; this one holds redirects to the same two
    // schemes.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Makes a status of 400 or more, such as 404, a curl error. Without it the server's error page
    // would be committed as the file, since no completeness check is passed below.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kHttpTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Mostrador");
    return download(t, localPath, error, [&](CURLcode code) {
        return QStringLiteral("No se ha podido descargar %1: %2").arg(shown, t.curlText(code));
    });
}

}  // namespace net
