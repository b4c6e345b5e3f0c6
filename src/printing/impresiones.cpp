#include "printing/impresiones.h"

#include "shell/sesion.h"

#include <QRegularExpression>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace Impresiones {

namespace {

// The device behind a port name: DOS port names map to their Linux devices,
// anything else is a path used as it stands.
QByteArray rutaPuerto(const QString &puerto)
{
    static const QRegularExpression dos(QStringLiteral("^(LPT|COM)([1-9][0-9]*)$"));
    const QRegularExpressionMatch m = dos.match(puerto);
    if (m.hasMatch()) {
        const int n = m.captured(2).toInt() - 1;
        const QString base = m.captured(1) == QLatin1String("LPT") ? QStringLiteral("/dev/lp") : QStringLiteral("/dev/ttyS");
        return (base + QString::number(n)).toLocal8Bit();
    }
    return puerto.toLocal8Bit();
}

}  // namespace

void Abrir_Cajon(const Sesion &sesion, bool &flag)
{
    (void)flag;
    if (sesion.APERTURA_CAJON.isEmpty())
        return;
    const int fd = ::open(rutaPuerto(sesion.APERTURA_CAJON).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    static const QStringList modelos = {
        QStringLiteral("EPSON"),          QStringLiteral("BIXOLON SRP350"), QStringLiteral("BIXOLON SRP275"),
        QStringLiteral("EPSON TM-T70"), QStringLiteral("EPSON GENERICO"),
    };
    if (modelos.contains(sesion.SECUENCIA_APERTURA_CAJON, Qt::CaseSensitive)) {
        static const char secuencia[] = {'\x1B', '\x70', '\x00', '\x0D', '\x0A'};
        const ssize_t escrito = ::write(fd, secuencia, sizeof secuencia);
        (void)escrito;
    }
    ::close(fd);
}

}  // namespace Impresiones
