/*
 * Runs the net transfer functions against servers started on this machine and judges them by
 * return value, error text and the files left behind. Tests plant files straight on disk, call
 * ftpPut, ftpGet or httpGet, then read the results from disk again, so the server's folder is
 * checked without another transfer. Destinations often exist beforehand, which shows whether
 * success replaces them and failure spares them. The fixtures give a test fresh temporary folders
 * and a started server.
 */
#include "platform/net/transfer.h"
#include "support/local_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>


namespace {

// A file that can't be opened and an empty one both give an empty array, so compare the result
// with non-empty data if a missing file has to be noticed.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT macros return from this helper only, so the caller goes on after a failure. Buffered
// bytes reach the file when f is destroyed on return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Hidden files are listed too, so a leftover with a dot name can't slip past the checks. Sorting
// by name lets callers compare with a fixed list.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Every byte value and both kinds of line end (a text-mode transfer would
// change them), then `randomBytes` of noise.
QByteArray binaryData(int randomBytes)
{
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data.append(char(i));
    data += QByteArray("\r\n\n\r").repeated(100);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated. bounded(256)
    // leaves out its upper limit and yields 0 to 255. With 300000 random bytes the result has 256
    // + 400 + 300000 = 300656.
    QRandomGenerator random(2121);
    data.reserve(data.size() + randomBytes);
    for (int i = 0; i < randomBytes; ++i)
        data.append(char(random.bounded(256)));
    return data;
}

const QString kUser = QStringLiteral("copias");
const QString kPassword = QStringLiteral("s3creto-ftp");

// server_ is declared last and so destroyed first, while the folders still exist. Keep that order
// when adding members.
class FtpTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(remote_.isValid() && local_.isValid());
        ASSERT_TRUE(startFtpServer(server_, remote_.path(), kUser, kPassword));
    }

    QString server() const { return server_.address(); }
    QString remote(const QString &name) const { return remote_.filePath(name); }
    QString local(const QString &name) const { return local_.filePath(name); }

    QTemporaryDir remote_;  // the account's folder on the server
    QTemporaryDir local_;
    LocalServer server_;
};

TEST_F(FtpTransfer, PutThenGetKeepsEveryByte)
{
    const QByteArray data = binaryData(300000);
    // Unescaped, the '#' would start a URL fragment and the name would end at "copia 8".
    const QString remoteName = QStringLiteral("copia 8#1.zip");  // characters that must be escaped in the address
    writeFile(local(QStringLiteral("8.zip")), data);
    writeFile(remote(remoteName), "yesterday's copy");
    writeFile(local(QStringLiteral("back.zip")), "an older download");

    QString error;
    ASSERT_TRUE(net::ftpPut(server(), kUser, kPassword, local(QStringLiteral("8.zip")), remoteName, &error))
        << error.toStdString();
    EXPECT_EQ(readFile(remote(remoteName)), data);
    EXPECT_EQ(filesIn(remote_.path()), QStringList{remoteName});

    ASSERT_TRUE(net::ftpGet(server(), kUser, kPassword, remoteName, local(QStringLiteral("back.zip")), &error))
        << error.toStdString();
    EXPECT_EQ(readFile(local(QStringLiteral("back.zip"))), data);
    EXPECT_EQ(filesIn(local_.path()), (QStringList{QStringLiteral("8.zip"), QStringLiteral("back.zip")}));
}

TEST_F(FtpTransfer, WrongPasswordFailsAndWritesNothing)
{
    writeFile(local(QStringLiteral("8.zip")), "data");
    // The two folders hold different names, so a file created by a refused transfer would show up
    // as a second entry in the lists below.
    writeFile(remote(QStringLiteral("7.zip")), "remote data");

    QString error;
    EXPECT_FALSE(net::ftpPut(server(), kUser, QStringLiteral("mala-clave"), local(QStringLiteral("8.zip")),
                             QStringLiteral("8.zip"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("contraseña"))) << error.toStdString();
    EXPECT_TRUE(error.contains(server())) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("mala-clave")));
    EXPECT_EQ(filesIn(remote_.path()), QStringList{QStringLiteral("7.zip")});

    // Without clearing, text left by the failed upload could satisfy the checks on the download.
    error.clear();
    EXPECT_FALSE(net::ftpGet(server(), kUser, QStringLiteral("mala-clave"), QStringLiteral("7.zip"),
                             local(QStringLiteral("7.zip")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("contraseña"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("mala-clave")));
    EXPECT_EQ(filesIn(local_.path()), QStringList{QStringLiteral("8.zip")});
}

// Fault guarded: the login crossed in the clear even to a server that offers
// TLS. One without it (as this one) is still served.
TEST(FtpTls, TlsIsAskedForBeforeTheLogin)
{
    QTemporaryDir remote, local;
    LocalServer server;
    ASSERT_TRUE(startFtpServer(server, remote.path(), kUser, kPassword, true));
    writeFile(local.filePath(QStringLiteral("8.zip")), "data");
    QString error;
    ASSERT_TRUE(net::ftpPut(server.address(), kUser, kPassword, local.filePath(QStringLiteral("8.zip")),
                            QStringLiteral("8.zip"), &error))
        << error.toStdString();
    const QByteArray log = server.output();
    // indexOf gives -1 for missing text, so both checks are needed. With AUTH missing, -1 would
    // still be less than the position of USER, and only the first check fails. With USER missing,
    // no position of AUTH is below -1, so the second fails.
    const qsizetype tls = log.indexOf("<- AUTH TLS");
    EXPECT_GE(tls, 0) << log.toStdString();
    EXPECT_LT(tls, log.indexOf("<- USER"));
}

TEST_F(FtpTransfer, MissingRemoteFileLeavesTheLocalFileAlone)
{
    // Source and destination share the name 8.zip, but only the local one exists. Its contents
    // must survive, so ftpGet can't empty the destination before it knows that the download works.
    writeFile(local(QStringLiteral("8.zip")), "the copy we already had");
    QString error;
    EXPECT_FALSE(
        net::ftpGet(server(), kUser, kPassword, QStringLiteral("8.zip"), local(QStringLiteral("8.zip")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("8.zip"))) << error.toStdString();
    EXPECT_EQ(readFile(local(QStringLiteral("8.zip"))), QByteArray("the copy we already had"));
    EXPECT_EQ(filesIn(local_.path()), QStringList{QStringLiteral("8.zip")});
}

TEST_F(FtpTransfer, WhileWaitingKeepsTheProgramResponsive)
{
    const QByteArray data = binaryData(6 * 1024 * 1024);
    writeFile(local(QStringLiteral("8.zip")), data);

    // The order matters: the download fetches the 8.zip that the upload put on the server, as
    // nothing else plants it there.
    for (const bool sending : {true, false}) {
        SCOPED_TRACE(sending ? "put" : "get");
        // A timer due at once fires only if events are handled during the transfer.
        bool timerFired = false;
        QTimer::singleShot(0, [&] { timerFired = true; });
        int calls = 0;
        // The test runs no event loop of its own, so the timer depends on processEvents being
        // called from here.
        const auto whileWaiting = [&] {
            ++calls;
            QCoreApplication::processEvents();
        };
        QElapsedTimer elapsed;
        elapsed.start();
        QString error;
        const bool done = sending ? net::ftpPut(server(), kUser, kPassword, local(QStringLiteral("8.zip")),
                                                QStringLiteral("8.zip"), &error, whileWaiting)
                                  : net::ftpGet(server(), kUser, kPassword, QStringLiteral("8.zip"),
                                                local(QStringLiteral("back.zip")), &error, whileWaiting);
        ASSERT_TRUE(done) << error.toStdString();
        EXPECT_TRUE(timerFired);
        EXPECT_GE(calls, 1);
        // About one call per 40 ms is allowed, plus two. A transfer of 200 ms may make 200 / 40 +
        // 2 = 7 calls, however many blocks it moves.
        EXPECT_LE(calls, elapsed.elapsed() / 40 + 2);  // not once per block of data
    }
    EXPECT_EQ(readFile(local(QStringLiteral("back.zip"))), data);
}

TEST(FtpNoServer, FailsQuicklyWhenNothingListens)
{
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    writeFile(local.filePath(QStringLiteral("8.zip")), "data");
    const QString server = QStringLiteral("127.0.0.1:%1").arg(freePort());

    QElapsedTimer elapsed;
    elapsed.start();
    QString error;
    EXPECT_FALSE(net::ftpPut(server, kUser, kPassword, local.filePath(QStringLiteral("8.zip")), QStringLiteral("8.zip"),
                             &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se ha podido conectar con el servidor ") + server + u':'))
        << error.toStdString();
    error.clear();
    EXPECT_FALSE(net::ftpGet(server, kUser, kPassword, QStringLiteral("8.zip"), local.filePath(QStringLiteral("9.zip")),
                             &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se ha podido conectar con el servidor ") + server + u':'))
        << error.toStdString();
    // One limit covers both attempts, since the timer isn't restarted between them.
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_EQ(filesIn(local.path()), QStringList{QStringLiteral("8.zip")});
}

// Serves site_ over HTTP. The files are in place before the server starts, and url() is for use
// after that, because it asks server_ for its address.
class HttpTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site_.isValid() && local_.isValid());
        ASSERT_TRUE(QDir(site_.path()).mkdir(QStringLiteral("nueva")));
        writeFile(site_.filePath(QStringLiteral("version.txt")), version_);
        writeFile(site_.filePath(QStringLiteral("nueva/index.html")), "<p>nueva</p>");
        ASSERT_TRUE(server_.start(QStringLiteral("http.server"),
                                  {QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("PORT"),
                                   QStringLiteral("--directory"), site_.path()}));
    }

    QString url(const QString &path) const { return QStringLiteral("http://%1/%2").arg(server_.address(), path); }
    QString local(const QString &name) const { return local_.filePath(name); }

    // 0xF3 followed by 'n' is not valid UTF-8, so a download that decoded the bytes as UTF-8 text
    // would change them. The CRLF pairs would likewise show a conversion of line ends.
    const QByteArray version_ = QByteArray("\"26.12.17\"\r\n\"Versi\xf3n nueva\"\r\n");
    QTemporaryDir site_;
    QTemporaryDir local_;
    LocalServer server_;
};

TEST_F(HttpTransfer, DownloadsAndFollowsRedirects)
{
    writeFile(local(QStringLiteral("version.txt")), "an older download");
    QString error;
    ASSERT_TRUE(net::httpGet(url(QStringLiteral("version.txt")), local(QStringLiteral("version.txt")), &error))
        << error.toStdString();
    EXPECT_EQ(readFile(local(QStringLiteral("version.txt"))), version_);

    // "/nueva" answers with a redirect to "/nueva/".
    ASSERT_TRUE(net::httpGet(url(QStringLiteral("nueva")), local(QStringLiteral("index.html")), &error))
        << error.toStdString();
    EXPECT_EQ(readFile(local(QStringLiteral("index.html"))), QByteArray("<p>nueva</p>"));
    EXPECT_EQ(filesIn(local_.path()), (QStringList{QStringLiteral("index.html"), QStringLiteral("version.txt")}));
}

TEST_F(HttpTransfer, FailuresWriteNothing)
{
    writeFile(local(QStringLiteral("version.txt")), "the file we already had");
    struct Case {
        const char *what;
        QString url;
        const char *message;
    };
    // The second address points to a file that exists, so the failure must come from its scheme
    // and not from a missing file.
    const Case cases[] = {
        {"not on the server", url(QStringLiteral("falta.txt")), "404"},
        {"not http", QUrl::fromLocalFile(site_.filePath(QStringLiteral("version.txt"))).toString(), "file://"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(net::httpGet(c.url, local(QStringLiteral("version.txt")), &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("No se ha podido descargar "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
        // Repeated without an error pointer, which must be optional, and with a destination that
        // doesn't exist yet and must not be created.
        EXPECT_FALSE(net::httpGet(c.url, local(QStringLiteral("new.txt"))));
        EXPECT_EQ(readFile(local(QStringLiteral("version.txt"))), QByteArray("the file we already had"));
        EXPECT_EQ(filesIn(local_.path()), QStringList{QStringLiteral("version.txt")});
    }
}

}  // namespace
