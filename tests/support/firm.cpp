#include "support/firm.h"

#include "platform/db/connection.h"
#include "shell/instalacion.h"
#include "shell/sesion.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace testdb {

void openFirm(Sesion &sesion)
{
    db::Connection c(freshLinkFile(QStringLiteral("1.UDL"), QStringLiteral("1.mdb")));
    ASSERT_TRUE(c.isOpen()) << c.lastError().toStdString();
    QString error;
    ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();
    sesion.DB_FILE = QStringLiteral("1.UDL");
    sesion.CFG_FILE = QStringLiteral("1.CFG");
    sesion.AnoActual = QStringLiteral("T_2026");
}

}  // namespace testdb
