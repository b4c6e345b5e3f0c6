// Receipts: numbering, the editor's boxes read as a receipt, saving over the
// receipt that was opened and nothing else.
#include "receipts_workshop/recibos.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

namespace Recibos {
namespace {

class RecibosDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
    }
    void recibo(int numero, const char *cliente = "PAGADOR")
    {
        testdb::ejecutar(sesion, QStringLiteral("INSERT INTO T_RECIBOS (COD_REC, CLIENTE_REC) VALUES (?, ?)"),
                         {numero, QString::fromLatin1(cliente)});
    }
    TempProgramFolder folder;
    Sesion sesion;
    std::optional<db::Connection> conexion;
};

TEST_F(RecibosDb, NextNumberIsTheHighestPlusOne)
{
    QString error;
    EXPECT_EQ(Siguiente_Numero(*conexion, &error), 1);
    for (int n : {1, 2, 10})
        recibo(n);
    EXPECT_EQ(Siguiente_Numero(*conexion, &error), 11);
}

TEST(RecibosCajas, BoxesReadAsAReceipt)
{
    Lectura l = Leer_Cajas({"7", "05/03/2026", "JUAN", "", "REPARACION", "12,3456"});
    ASSERT_TRUE(l.recibo) << l.error.toStdString();
    EXPECT_EQ(l.recibo->COD_REC, 7);
    EXPECT_EQ(l.recibo->FECHA_REC.toDate(), QDate(2026, 3, 5));
    EXPECT_TRUE(l.recibo->CANTTXT_REC.isNull());
    EXPECT_DOUBLE_EQ(l.recibo->CANTNUM_REC.toDouble(), 12.35);
    EXPECT_DOUBLE_EQ(Leer_Cajas({"1", "", "", "", "", "-0,005"}).recibo->CANTNUM_REC.toDouble(), -0.01);
    EXPECT_DOUBLE_EQ(Leer_Cajas({"1", "", "", "", "", "1.234,505"}).recibo->CANTNUM_REC.toDouble(), 1234.51);
    EXPECT_TRUE(Leer_Cajas({"1", "", "", "", "", ""}).recibo->CANTNUM_REC.isNull());

    // A box that holds no valid value is named, and nothing is read.
    struct Caso {
        Cajas cajas;
        const char *error;
    };
    for (const Caso &c : {Caso{{"", "", "", "", "", ""}, "El numero de recibo no es correcto"},
                          Caso{{"12a", "", "", "", "", ""}, "El numero de recibo no es correcto"},
                          Caso{{"2147483648", "", "", "", "", ""}, "El numero de recibo no es correcto"},
                          Caso{{"1", "31/02/2026", "", "", "", ""}, "La fecha no es correcta"},
                          Caso{{"1", "ayer", "", "", "", ""}, "La fecha no es correcta"},
                          Caso{{"1", "", "", "", "", "12a"}, "La cantidad no es correcta"},
                          Caso{{"1", "", "", "", "", "1,2,3"}, "La cantidad no es correcta"}}) {
        const Lectura r = Leer_Cajas(c.cajas);
        EXPECT_FALSE(r.recibo) << c.error;
        EXPECT_EQ(r.error, QString::fromLatin1(c.error));
    }
}

TEST_F(RecibosDb, SavingWritesTheOpenedReceiptOnly)
{
    recibo(1, "ANA");
    recibo(2, "LUIS");
    QString error;
    Recibo r = *Leer(*conexion, 1, &error);
    r.CLIENTE_REC = QStringLiteral("ANA MARIA");
    r.CONCEP_REC = QVariant();
    r.CANTNUM_REC = 5.5;
    ASSERT_EQ(Guardar(*conexion, r, 1, &error), Resultado::Guardado) << error.toStdString();
    const Recibo leido = *Leer(*conexion, 1, &error);
    EXPECT_EQ(leido.CLIENTE_REC.toString(), QStringLiteral("ANA MARIA"));
    EXPECT_TRUE(leido.CONCEP_REC.isNull());
    EXPECT_EQ(Leer(*conexion, 2, &error)->CLIENTE_REC.toString(), QStringLiteral("LUIS"));

    // Another receipt's number, typed or taken meanwhile at another station.
    r.COD_REC = 2;
    EXPECT_EQ(Guardar(*conexion, r, 1, &error), Resultado::NumeroRepetido);
    Recibo nuevo;
    nuevo.COD_REC = 1;
    EXPECT_EQ(Guardar(*conexion, nuevo, std::nullopt, &error), Resultado::NumeroRepetido);
    EXPECT_EQ(Leer(*conexion, 2, &error)->CLIENTE_REC.toString(), QStringLiteral("LUIS"));

    // Deleted at another station while open here: nothing is written.
    db::Connection otra = Configuracion::Conexion_Empresa(sesion);
    ASSERT_TRUE(Borrar(otra, 1, &error)) << error.toStdString();
    r.COD_REC = 1;
    EXPECT_EQ(Guardar(*conexion, r, 1, &error), Resultado::NoExiste);
    EXPECT_FALSE(Leer(*conexion, 1, &error));
    EXPECT_EQ(testdb::valor(sesion, QStringLiteral("SELECT COUNT(*) FROM T_RECIBOS")).toInt(), 1);
}

}  // namespace
}  // namespace Recibos
