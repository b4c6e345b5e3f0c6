// Receipts: numbering, the editor's boxes read as a receipt, saving over the
// receipt that was opened and nothing else.
#include "receipts_workshop/recibos.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QThread>
#include <gtest/gtest.h>
#include <thread>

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
                          Caso{{"1", "", "", "", "", "1,2,3"}, "La cantidad no es correcta"},
                          Caso{{"1", "", QString(256, u'n'), "", "", ""},
                               "El nombre de quien paga admite como mucho 255 caracteres"},
                          Caso{{"1", "", "", QString(256, u'n'), "", ""},
                               "La cantidad en letra admite como mucho 255 caracteres"},
                          Caso{{"1", "", "", "", QString(10000, u'n'), ""},
                               "El concepto admite como mucho 255 caracteres"}}) {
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

// A receipt concept of 10,000 characters was stored whole on SQLite and
// refused on PostgreSQL with the engine's raw text: each text column takes
// its full length on both engines, and one character more is refused with
// the box's message before the engine sees it.
TEST_F(RecibosDb, TextsTakeTheirColumnsLengthOnEveryEngine)
{
    QString error;
    Recibo r;
    r.COD_REC = 1;
    const QString largo = QStringLiteral("ñ").repeated(LargoTexto);
    r.CLIENTE_REC = largo;
    r.CANTTXT_REC = largo;
    r.CONCEP_REC = largo;
    ASSERT_EQ(Guardar(*conexion, r, std::nullopt, &error), Resultado::Guardado) << error.toStdString();
    const Recibo leido = *Leer(*conexion, 1, &error);
    EXPECT_EQ(leido.CLIENTE_REC.toString(), largo);
    EXPECT_EQ(leido.CONCEP_REC.toString(), largo);

    struct Caso {
        QVariant Recibo::*columna;
        const char *mensaje;
    };
    for (const Caso &c : {Caso{&Recibo::CLIENTE_REC, "El nombre de quien paga admite como mucho 255 caracteres"},
                          Caso{&Recibo::CANTTXT_REC, "La cantidad en letra admite como mucho 255 caracteres"},
                          Caso{&Recibo::CONCEP_REC, "El concepto admite como mucho 255 caracteres"}}) {
        SCOPED_TRACE(c.mensaje);
        for (std::optional<qint32> original : {std::optional<qint32>(), std::optional<qint32>(1)}) {
            Recibo otro = r;
            otro.COD_REC = original ? 1 : 2;
            otro.*c.columna = QString(10000, u'x');
            error.clear();
            EXPECT_EQ(Guardar(*conexion, otro, original, &error), Resultado::Error);
            EXPECT_EQ(error, QString::fromLatin1(c.mensaje));
        }
    }
    EXPECT_EQ(testdb::valor(sesion, QStringLiteral("SELECT COUNT(*) FROM T_RECIBOS")).toInt(), 1);
    EXPECT_EQ(Leer(*conexion, 1, &error)->CONCEP_REC.toString(), largo);
}

// Two stations saving receipts at once on PostgreSQL: one in twenty saves
// showed the engine's "duplicate key value violates unique constraint" in
// place of the receipt's repeated-number answer. A save that waits on
// another station's insert of the same number is refused as a repeat,
// whether it adds a receipt or renumbers one.
TEST_F(RecibosDb, ASaveWaitingOnAnotherStationsSameNumberIsRefused)
{
    recibo(5, "ANTES");
    for (std::optional<qint32> original : {std::optional<qint32>(), std::optional<qint32>(5)}) {
        SCOPED_TRACE(original ? "renumbered" : "new");
        ASSERT_TRUE(conexion->exec(QStringLiteral("DELETE FROM T_RECIBOS WHERE COD_REC = 7")));
        db::Connection otra = Configuracion::Conexion_Empresa(sesion);
        Resultado resultado = Resultado::Guardado;
        QString error;
        {
            db::Transaction t(otra);
            ASSERT_TRUE(t.isActive());
            ASSERT_TRUE(otra.exec(QStringLiteral("INSERT INTO T_RECIBOS (COD_REC, CLIENTE_REC) VALUES (7, 'OTRO')")));
            std::thread estacion([&] {
                db::Connection mia = Configuracion::Conexion_Empresa(sesion);
                Recibo r;
                r.COD_REC = 7;
                r.CLIENTE_REC = QStringLiteral("MIO");
                resultado = Guardar(mia, r, original, &error);
            });
            QThread::msleep(500);
            ASSERT_TRUE(t.commit());
            estacion.join();
        }
        EXPECT_EQ(resultado, Resultado::NumeroRepetido) << error.toStdString();
        QString e;
        EXPECT_EQ(Leer(*conexion, 7, &e)->CLIENTE_REC.toString(), QStringLiteral("OTRO"));
        EXPECT_EQ(Leer(*conexion, 5, &e)->CLIENTE_REC.toString(), QStringLiteral("ANTES"));
    }
}

// Two stations each adding receipts as fast as they can, each taking the
// number the list proposes: every save gets its own number or the repeat
// answer, and what was answered Guardado is exactly what is stored.
TEST_F(RecibosDb, TwoStationsAddingAtOnceNeverShareANumber)
{
    constexpr int Veces = 40;
    struct Estacion {
        int guardados = 0;
        int repetidos = 0;
        QStringList otros;
    } estaciones[2];
    const auto trabajar = [this](Estacion &e, const QString &nombre) {
        db::Connection c = Configuracion::Conexion_Empresa(sesion);
        for (int i = 0; i < Veces; ++i) {
            QString error;
            const auto numero = Siguiente_Numero(c, &error);
            if (!numero) {
                e.otros << error;
                continue;
            }
            Recibo r;
            r.COD_REC = *numero;
            r.CLIENTE_REC = nombre;
            switch (Guardar(c, r, std::nullopt, &error)) {
            case Resultado::Guardado: ++e.guardados; break;
            case Resultado::NumeroRepetido: ++e.repetidos; break;
            default: e.otros << error; break;
            }
        }
    };
    std::thread a([&] { trabajar(estaciones[0], QStringLiteral("A")); });
    std::thread b([&] { trabajar(estaciones[1], QStringLiteral("B")); });
    a.join();
    b.join();
    for (const Estacion &e : estaciones) {
        EXPECT_TRUE(e.otros.isEmpty()) << e.otros.join(u'\n').toStdString();
        EXPECT_EQ(e.guardados + e.repetidos, Veces);
    }
    const auto contar = [this](const char *cliente) {
        return testdb::valor(sesion, QStringLiteral("SELECT COUNT(*) FROM T_RECIBOS WHERE CLIENTE_REC = ?"),
                             {QString::fromLatin1(cliente)})
            .toInt();
    };
    EXPECT_EQ(contar("A"), estaciones[0].guardados);
    EXPECT_EQ(contar("B"), estaciones[1].guardados);
    EXPECT_EQ(testdb::valor(sesion, QStringLiteral("SELECT MAX(COD_REC) FROM T_RECIBOS")).toInt(),
              estaciones[0].guardados + estaciones[1].guardados);
}

}  // namespace
}  // namespace Recibos
