#include "support/testdb.h"

#include "platform/db/connection.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <stdexcept>

namespace testdb {

bool postgres() { return qEnvironmentVariable("MOSTRADOR_TEST_ENGINE") == QLatin1String("postgresql"); }

db::Engine engine() { return postgres() ? db::Engine::PostgreSQL : db::Engine::SQLite; }

db::DataLink fresh(const QString &sqliteFile)
{
    if (!postgres()) {
        db::Connection crear = db::Connection::sqliteFile(sqliteFile, db::Connection::Mode::Create);
        if (!crear.isOpen())
            throw std::runtime_error(crear.lastError().toStdString());
        return db::sqliteLink(sqliteFile);
    }
    const QString servidor = qEnvironmentVariable("MOSTRADOR_TEST_PG");
    if (servidor.isEmpty())
        throw std::runtime_error("MOSTRADOR_TEST_PG does not name the test PostgreSQL server (run scripts/test.sh)");
    static QAtomicInt contador;
    const QString nombre = QStringLiteral("mt_%1_%2_%3")
                               .arg(QCoreApplication::applicationPid())
                               .arg(contador.fetchAndAddRelaxed(1))
                               .arg(QRandomGenerator::global()->bounded(1000000));
    db::DataLink admin;
    admin.engine = db::Engine::PostgreSQL;
    admin.dataSource = servidor + QStringLiteral(" dbname=postgres");
    {
        db::Connection c(admin);
        if (!c.isOpen() || !c.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 LOCALE_PROVIDER icu "
                                                         "ICU_LOCALE 'es-ES' LOCALE 'C.UTF-8'").arg(nombre)))
            throw std::runtime_error(c.lastError().toStdString());
    }
    db::DataLink link;
    link.engine = db::Engine::PostgreSQL;
    link.dataSource = servidor + QStringLiteral(" dbname=") + nombre;
    return link;
}

db::DataLink freshLinkFile(const QString &udl, const QString &sqliteFile)
{
    const db::DataLink link = fresh(sqliteFile);
    QString error;
    if (!db::writeDataLink(udl, link, &error))
        throw std::runtime_error(error.toStdString());
    return link;
}

}  // namespace testdb
