#include "comun.h"

#include "platform/db/datalink.h"
#include "shell/configuracion.h"
#include "shell/instalacion.h"
#include "shell/sesion.h"

#include <QDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace bench {

long peakKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

std::optional<db::Connection> nuevaEmpresa()
{
    QString error;
    if (!db::writeDataLink(QStringLiteral("1.UDL"), db::sqliteLink(QStringLiteral("1.mdb")), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return std::nullopt;
    }
    db::Connection c(db::sqliteLink(QStringLiteral("1.mdb")), db::Connection::Mode::Create);
    if (!Instalacion::Completar_Base(c, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return std::nullopt;
    }
    return c;
}

std::optional<QString> empezar(int argc, char **argv, const std::function<bool(int)> &preparar, int &salida)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <folder> prepare <rows> | <folder> <measure>\n", argv[0]);
        salida = 2;
        return std::nullopt;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    const QString medida = QString::fromLocal8Bit(argv[2]);
    if (medida == u"prepare") {
        salida = argc > 3 && preparar(QString::fromLocal8Bit(argv[3]).toInt()) ? 0 : 1;
        return std::nullopt;
    }
    salida = 0;
    return medida;
}

std::optional<db::Connection> abrirEmpresa(Sesion &sesion)
{
    sesion.DB_FILE = QStringLiteral("1.UDL");
    db::Connection c = Configuracion::Conexion_Empresa(sesion);
    if (!c.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
        return std::nullopt;
    }
    return c;
}

std::optional<db::Connection> empresaConStock(Sesion &sesion)
{
    sesion.CONTROL_STOCK = QStringLiteral(" 1");
    return abrirEmpresa(sesion);
}

}  // namespace bench
