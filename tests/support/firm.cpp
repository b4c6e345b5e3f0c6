/*
 * Sets up a firm's data base from nothing and lets a test run single statements on it. openFirm
 * comes first, because the session it fills is what ejecutar and valor open their connections
 * from, a new one at each call.
 */
#include "support/firm.h"

#include "platform/db/connection.h"
#include "shell/configuracion.h"
#include "shell/instalacion.h"
#include "shell/sesion.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace testdb {

void openFirm(Sesion &sesion, PlanDeCuentas plan)
{
    db::Connection c(freshLinkFile(QStringLiteral("1.UDL"), QStringLiteral("1.mdb")));
    ASSERT_TRUE(c.isOpen()) << c.lastError().toStdString();
    QString error;
    ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();
    // The template's accounts are already in the table by now, so an empty chart is reached by
    // deleting them.
    if (plan == PlanDeCuentas::Vacio) {
        ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM T_CUENTAS"))) << c.lastError().toStdString();
    }
    // Reached only when the steps above succeeded: a failed ASSERT returns before the session is
    // touched.
    sesion.DB_FILE = QStringLiteral("1.UDL");
    sesion.CFG_FILE = QStringLiteral("1.CFG");
    sesion.AnoActual = QStringLiteral("T_2026");
}

void ejecutar(const Sesion &sesion, const QString &sql, const QVariantList &valores)
{
    db::Connection c = Configuracion::Conexion_Empresa(sesion);
    EXPECT_TRUE(c.exec(sql, valores)) << c.lastError().toStdString();
}

QVariant valor(const Sesion &sesion, const QString &sql, const QVariantList &valores)
{
    db::Connection c = Configuracion::Conexion_Empresa(sesion);
    return c.scalar(sql, valores);
}

}  // namespace testdb
