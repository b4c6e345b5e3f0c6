/*
 * Runs saving, renaming, refusal and deletion of accounts in sequence on one fresh data base, so
 * each count depends on the steps before it.
 */
#include "journal/cuentas.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

TEST(CuentasDb, AnAccountIsWrittenOncePerCode)
{
    TempProgramFolder folder;
    db::Connection c(testdb::fresh(QStringLiteral("1.mdb")));
    QString error;
    ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();
    ASSERT_TRUE(Cuentas::Grabar_Cuenta(c, QStringLiteral("400000001"), QStringLiteral("UNO"), &error));
    ASSERT_TRUE(Cuentas::Grabar_Cuenta(c, QStringLiteral("400000001"), QStringLiteral("UNO BIS"), &error));
    ASSERT_TRUE(Cuentas::Grabar_Cuenta(c, QStringLiteral("400000011"), QStringLiteral("ONCE"), &error));
    // Three saves leave two rows: the second one reuses 400000001 and replaces UNO with UNO BIS
    // instead of adding a row.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CUENTAS WHERE COD_CUENTA LIKE '4000000%'")).toInt(), 2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT DESCRIPCION FROM T_CUENTAS WHERE COD_CUENTA = '400000001'")).toString(),
              QStringLiteral("UNO BIS"));
    EXPECT_FALSE(Cuentas::Grabar_Cuenta(c, QString(), QStringLiteral("X"), &error));
    EXPECT_EQ(error, QStringLiteral("Debes introducir todos los datos"));
    // Deleting goes by the exact code, never a pattern.
    ASSERT_TRUE(Cuentas::Borrar_Cuenta(c, QStringLiteral("4000000_1")));
    // Read as a LIKE pattern, 4000000_1 would match both 400000001 and 400000011; the count still
    // being 2 shows the underscore is taken literally. Borrar_Cuenta returned true though no row
    // matched.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CUENTAS WHERE COD_CUENTA LIKE '4000000%'")).toInt(), 2);
    ASSERT_TRUE(Cuentas::Borrar_Cuenta(c, QStringLiteral("400000001")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CUENTAS WHERE COD_CUENTA LIKE '4000000%'")).toInt(), 1);
}

}  // namespace
