#include "comun.h"

#include "platform/db/datalink.h"
#include "shell/configuracion.h"
#include "shell/instalacion.h"
#include "shell/sesion.h"

#include <cstdio>
#include <sys/resource.h>

namespace bench {

long peakKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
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

std::optional<db::Connection> empresaConStock(Sesion &sesion)
{
    sesion.DB_FILE = QStringLiteral("1.UDL");
    sesion.CONTROL_STOCK = QStringLiteral(" 1");
    db::Connection c = Configuracion::Conexion_Empresa(sesion);
    if (!c.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
        return std::nullopt;
    }
    return c;
}

}  // namespace bench
