// The cash-drawer kick on a regular file and on a pseudo-terminal.

#include "printing/impresiones.h"

#include "shell/sesion.h"

#include "support/pty.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.isOpen());
    Sesion s;
    s.APERTURA_CAJON = terminal.name();
    s.SECUENCIA_APERTURA_CAJON = QStringLiteral("BIXOLON SRP275");
    bool flag = false;
    Abrir_Cajon(s, flag);
    EXPECT_EQ(terminal.read(5), kKick);
    // Nothing more follows.
    EXPECT_FALSE(terminal.moreWithin(100));
}

}  // namespace
}  // namespace Impresiones
