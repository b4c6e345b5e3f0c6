/*
 * Runs a Python module as a server on the loopback address and holds the test back until it
 * answers. start picks a port, finds an interpreter that has the module, launches it and tries to
 * connect until that works, the process ends or the time is up. startFtpServer only builds the
 * arguments for it. The destructor kills the process, so the LocalServer must live as long as the
 * test talks to the server.
 */
#include "support/local_server.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Port and address both go into the structure in network byte order.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

quint16 freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 makes the system choose a free one, and getsockname then tells which. The
    // socket is closed before returning so that the server can bind the same number.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    // Stays 0 when a call below fails, which start reads as no port found.
    quint16 port = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (s >= 0)
        ::close(s);
    return port;
}

static bool acceptsConnections(quint16 port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    const sockaddr_in address = loopback(port);
    const bool connected = ::connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
}

namespace
{

// A Python 3 that can import `module`. The system one comes first: that is
// where the Debian package of the FTP server library lives.
QString pythonWith(const QString &module)
{
    // findExecutable gives an empty string when the PATH has no python3, hence the test for empty
    // in the loop.
    const QStringList candidates{QStringLiteral("/usr/bin/python3"),
                                 QStandardPaths::findExecutable(QStringLiteral("python3"))};
    for (const QString &python : candidates) {
        if (python.isEmpty() || !QFileInfo(python).isExecutable())
            continue;
        QProcess probe;
        // The import is really tried: an interpreter without the module ends with a nonzero code
        // and the next candidate gets its turn.
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import ") + module});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return {};
}

} // namespace

LocalServer::~LocalServer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        // The wait lets the kill take effect before process_ is destroyed.
        process_.waitForFinished(5000);
    }
}

::testing::AssertionResult LocalServer::start(const QString &module, const QStringList &arguments)
{
    port_ = freePort();
    if (port_ == 0)
        return ::testing::AssertionFailure() << "no free port on 127.0.0.1";
    const QString python = pythonWith(module);
    if (python.isEmpty())
        return ::testing::AssertionFailure()
               << "no python3 with " << module.toStdString() << " (scripts/install-deps.sh installs it)";
    QStringList all{QStringLiteral("-m"), module};
    // Only an argument that is exactly PORT is replaced: with port 40000, "-p", "PORT" becomes
    // "-p", "40000".
    for (const QString &argument : arguments)
        all << (argument == QLatin1String("PORT") ? QString::number(port_) : argument);
    // With both channels merged, the failure message below and output() also hold what the server
    // writes to its error channel.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(python, all);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        if (acceptsConnections(port_))
            return ::testing::AssertionSuccess();
        // This is also the pause between attempts: up to 50 ms while the server runs, and true as
        // soon as it exits, so a server that dies at once does not cost the whole 15 seconds.
        if (process_.waitForFinished(50))
            break;
    }
    return ::testing::AssertionFailure() << module.toStdString() << " did not start on port " << port_ << ": "
                                         << process_.readAll().toStdString();
}

QByteArray LocalServer::output()
{
    // Gathers until 300 ms pass with nothing new. The text is added to that of earlier calls, so
    // each call returns everything since the start.
    while (process_.waitForReadyRead(300))
        output_ += process_.readAll();
    output_ += process_.readAll();
    return output_;
}

::testing::AssertionResult startFtpServer(LocalServer &server, const QString &folder, const QString &user,
                                          const QString &password, bool logCommands)
{
    // PORT is left for start to fill in, as the port is not chosen yet. The -w option lets the
    // account write; pyftpdlib's is read-only without it.
    QStringList arguments{QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QStringLiteral("PORT"),
                          QStringLiteral("-u"), user, QStringLiteral("-P"), password, QStringLiteral("-d"), folder,
                          QStringLiteral("-w")};
    if (logCommands)
        arguments << QStringLiteral("-D");
    return server.start(QStringLiteral("pyftpdlib"), arguments);
}
