// The cash-drawer kick on a regular file and on a pseudo-terminal.

#include "printing/impresiones.h"

#include "shell/sesion.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace Impresiones {
namespace {

const QByteArray kKick("\x1B\x70\x00\x0D\x0A", 5);

class DrawerKick : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        port = dir.filePath(QStringLiteral("cajon"));
        QFile f(port);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QByteArray kick(const QString &model, const QString &device)
    {
        Sesion s;
        s.APERTURA_CAJON = device;
        s.SECUENCIA_APERTURA_CAJON = model;
        bool flag = true;
        Abrir_Cajon(s, flag);
        QFile f(port);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
    QString port;
};

TEST_F(DrawerKick, EachKnownModelSendsTheFiveBytesInOneWrite)
{
    for (const char *model : {"EPSON", "BIXOLON SRP350", "BIXOLON SRP275", "EPSON TM-T70", "EPSON GENERICO"}) {
        QFile::resize(port, 0);
        EXPECT_EQ(kick(QString::fromLatin1(model), port), kKick) << model;
    }
}

TEST_F(DrawerKick, OtherModelNamesLeaveThePortEmpty)
{
    for (const char *model : {"epson", "Epson TM-T70", "EPSON ", "STAR", ""})
        EXPECT_EQ(kick(QString::fromLatin1(model), port), QByteArray()) << model;
}

TEST_F(DrawerKick, NoPortOpensNothing)
{
    // With no port configured, the file stays untouched even for a known model.
    EXPECT_EQ(kick(QStringLiteral("EPSON"), QString()), QByteArray());
}

TEST_F(DrawerKick, AKickAfterAFailedOneWorks)
{
    const QString missing = dir.filePath(QStringLiteral("absent/cajon"));
    EXPECT_EQ(kick(QStringLiteral("EPSON"), missing), QByteArray());
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(kick(QStringLiteral("EPSON"), port), kKick);
}

TEST(DrawerKickPty, TheBytesReachATerminalUnchanged)
{
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(slave, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);

    Sesion s;
    s.APERTURA_CAJON = QString::fromLocal8Bit(name);
    s.SECUENCIA_APERTURA_CAJON = QStringLiteral("BIXOLON SRP275");
    bool flag = false;
    Abrir_Cajon(s, flag);

    QByteArray got;
    pollfd p{master, POLLIN, 0};
    while (got.size() < 5 && poll(&p, 1, 2000) > 0) {
        char buf[16];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, n);
    }
    EXPECT_EQ(got, kKick);
    // Nothing more follows.
    EXPECT_EQ(poll(&p, 1, 100), 0);
    close(slave);
    close(master);
}

}  // namespace
}  // namespace Impresiones
