#include "comun.h"

#include "platform/db/datalink.h"
#include "platform/db/dates.h"
#include "shell/configuracion.h"
#include "shell/instalacion.h"
#include "shell/sesion.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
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

bool otraRonda(int ronda, double inicio) { return ronda < 3 || (ronda < 15 && cpuSeconds() - inicio < 1.0); }

// The firm's data base: the SQLite file "1.mdb", or with MOSTRADOR_BENCH_PG
// (the options of a PostgreSQL server) a new data base on that server named
// after the folder.
std::optional<db::DataLink> baseNueva()
{
    const QString servidor = qEnvironmentVariable("MOSTRADOR_BENCH_PG");
    if (servidor.isEmpty())
        return db::sqliteLink(QStringLiteral("1.mdb"));
    QString nombre = QStringLiteral("mb_") + QDir::current().dirName().toLower();
    nombre.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    db::DataLink admin{db::Engine::PostgreSQL, servidor + QStringLiteral(" dbname=postgres")};
    db::Connection c(admin);
    if (!c.isOpen() || !c.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nombre)) ||
        !c.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'es-ES' "
                               "LOCALE 'C.UTF-8'")
                    .arg(nombre))) {
        std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
        return std::nullopt;
    }
    return db::DataLink{db::Engine::PostgreSQL, servidor + QStringLiteral(" dbname=") + nombre};
}

std::optional<db::Connection> nuevaEmpresa()
{
    QString error;
    const auto base = baseNueva();
    if (!base)
        return std::nullopt;
    if (!db::writeDataLink(QStringLiteral("1.UDL"), *base, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return std::nullopt;
    }
    db::Connection c(*base, db::Connection::Mode::Create);
    if (!Instalacion::Completar_Base(c, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return std::nullopt;
    }
    return c;
}

bool nuevoDiario(const QList<std::pair<QString, QString>> &plan, int filas,
                 const std::function<QString(int, int)> &cuenta, const std::function<double(int)> &importe)
{
    auto empresa = nuevaEmpresa();
    if (!empresa)
        return false;
    db::Connection &c = *empresa;
    Configuracion::Crear_Tabla_Ejercicio(c, QStringLiteral("T_2024"));
    db::Transaction t(c);
    QSqlQuery cuentas(c.database()), linea(c.database());
    // The template's chart already holds some of the plan's accounts.
    cuentas.prepare(QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) SELECT ?, ? WHERE NOT EXISTS "
                                   "(SELECT 1 FROM T_CUENTAS WHERE COD_CUENTA = ?)"));
    for (const auto &[codigo, nombre] : plan) {
        cuentas.bindValue(0, codigo);
        cuentas.bindValue(1, nombre);
        cuentas.bindValue(2, codigo);
        if (!cuentas.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(cuentas.lastError().text()));
            return false;
        }
    }
    linea.prepare(QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) VALUES (?, ?, "
                                 "?, 'Apunte de prueba', ?, ?)"));
    const QDate inicio(2024, 1, 1);
    for (int i = 0; i < filas; ++i) {
        const int asiento = i / 2 + 1;
        linea.bindValue(0, asiento);
        linea.bindValue(1, db::toDbDate(inicio.addDays(qint64(asiento) * 366 / (filas / 2 + 1))));
        linea.bindValue(2, cuenta(asiento, i % 2));
        linea.bindValue(3, i % 2 == 0 ? importe(asiento) : 0.0);
        linea.bindValue(4, i % 2 == 0 ? 0.0 : importe(asiento));
        if (!linea.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(linea.lastError().text()));
            return false;
        }
    }
    return t.commit();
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
