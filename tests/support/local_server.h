#pragma once
// Servers the tests run on 127.0.0.1: Python's FTP server (Debian's
// python3-pyftpdlib) and HTTP server, started per test and killed at the end.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A port of 127.0.0.1 that nothing listens on at the moment of asking.
quint16 freePort();

// A Python server module run by the test on 127.0.0.1, killed at the end.
// In `arguments`, "PORT" stands for the port chosen.
class LocalServer {
public:
    ~LocalServer();
    ::testing::AssertionResult start(const QString &module, const QStringList &arguments);
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    quint16 port() const { return port_; }
    // What the server has written so far (both channels).
    QByteArray output();

private:
    QProcess process_;
    QByteArray output_;
    quint16 port_ = 0;
};

// An FTP server with one account whose folder is `folder`. With `logCommands`
// its output lists every command it receives (the password masked).
::testing::AssertionResult startFtpServer(LocalServer &server, const QString &folder, const QString &user,
                                          const QString &password, bool logCommands = false);
