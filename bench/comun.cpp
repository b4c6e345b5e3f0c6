#include "comun.h"

#include "platform/db/datalink.h"
#include "platform/db/dates.h"
#include "shell/configuracion.h"
#include "shell/instalacion.h"
#include "shell/sesion.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace bench {

long peakKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

namespace {

// The seconds task `pid` has run (the first figure of its schedstat, in
// nanoseconds); 0 when it is gone.
double ejecutado(long pid)
{
    char ruta[64];
    std::snprintf(ruta, sizeof ruta, "/proc/%ld/schedstat", pid);
    std::FILE *f = std::fopen(ruta, "r");
    if (!f)
        return 0;
    unsigned long long ns = 0;
    if (std::fscanf(f, "%llu", &ns) != 1)
        ns = 0;
    std::fclose(f);
    return double(ns) / 1e9;
}

// The name of the PostgreSQL data base of the current folder's firm.
QString nombreBase()
{
    return QStringLiteral("mb_") + QString::fromLatin1(QCryptographicHash::hash(
        QDir::currentPath().toUtf8(), QCryptographicHash::Md5).toHex().left(16));
}

// Whether the running server process `pid` serves data base `base` (its
// command line, which the server rewrites, names it).
bool sirve(long pid, const QByteArray &base)
{
    char ruta[64];
    std::snprintf(ruta, sizeof ruta, "/proc/%ld/cmdline", pid);
    std::FILE *f = std::fopen(ruta, "r");
    if (!f)
        return false;
    char linea[512];
    const size_t n = std::fread(linea, 1, sizeof linea, f);
    std::fclose(f);
    return QByteArray::fromRawData(linea, qsizetype(n)).contains(base);
}

// The processor seconds of the data-base server MOSTRADOR_BENCH_SERVIDOR
// names (its main process's id; bench/servidor.sh sets it) on behalf of the
// current folder's firm: the main process's own, that of its children that
// have ended (its stat's cutime and cstime: sessions that ended, and the
// server's own passing workers) and that of the running sessions on the
// firm's data base. So another data base in use on the same server, as
// while firms are being made, does not weigh on it. 0 without a server.
double servidorSegundos()
{
    static const long servidor = qEnvironmentVariableIntValue("MOSTRADOR_BENCH_SERVIDOR");
    if (servidor <= 0)
        return 0;
    static const QByteArray base = " " + nombreBase().toLatin1() + " ";
    double total = ejecutado(servidor);
    char ruta[64];
    std::snprintf(ruta, sizeof ruta, "/proc/%ld/stat", servidor);
    if (std::FILE *f = std::fopen(ruta, "r")) {
        char linea[1024];
        const size_t n = std::fread(linea, 1, sizeof linea - 1, f);
        std::fclose(f);
        linea[n] = 0;
        // After the name in parentheses come the fields from the third on:
        // cutime and cstime are the 16th and 17th.
        long long cutime = 0, cstime = 0;
        if (const char *p = std::strrchr(linea, ')');
            p && std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %lld %lld", &cutime,
                             &cstime) == 2)
            total += double(cutime + cstime) / double(sysconf(_SC_CLK_TCK));
    }
    std::snprintf(ruta, sizeof ruta, "/proc/%ld/task/%ld/children", servidor, servidor);
    if (std::FILE *f = std::fopen(ruta, "r")) {
        long hijo = 0;
        while (std::fscanf(f, "%ld", &hijo) == 1)
            if (sirve(hijo, base))
                total += ejecutado(hijo);
        std::fclose(f);
    }
    return total;
}

}  // namespace

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9 + servidorSegundos();
}

bool otraRonda(int ronda, double inicio) { return ronda < 3 || (ronda < 15 && cpuSeconds() - inicio < 1.0); }

namespace {

// The firm's data link: an SQLite file of the folder, or, when
// MOSTRADOR_BENCH_PG names a PostgreSQL server ("host=... user=..."), a data
// base of that server named after the folder, made afresh.
std::optional<db::DataLink> enlaceNuevo()
{
    const QString servidor = qEnvironmentVariable("MOSTRADOR_BENCH_PG");
    if (servidor.isEmpty())
        return db::sqliteLink(QStringLiteral("1.mdb"));
    const QString nombre = nombreBase();
    db::DataLink admin{db::Engine::PostgreSQL, servidor + QStringLiteral(" dbname=postgres")};
    db::Connection c(admin);
    if (!c.isOpen() || !c.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre) ||
        !c.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'es-ES' "
                               "LOCALE 'C.UTF-8'").arg(nombre))) {
        std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
        return std::nullopt;
    }
    return db::DataLink{db::Engine::PostgreSQL, servidor + QStringLiteral(" dbname=") + nombre};
}

}  // namespace

std::optional<db::Connection> nuevaEmpresa()
{
    QString error;
    const auto enlace = enlaceNuevo();
    if (!enlace)
        return std::nullopt;
    if (!db::writeDataLink(QStringLiteral("1.UDL"), *enlace, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return std::nullopt;
    }
    db::Connection c(*enlace, db::Connection::Mode::Create);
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
