// Numbers of new documents: the list's rule and the other creators' rule,
// both through one service that never gives one number to two documents.
#include "platform/db/dates.h"
#include "platform/ui/scripteddialogs.h"
#include "sales/numeracion.h"
#include "shell/bloqueos.h"
#include "shell/configuracion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QSet>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace Numeracion;
using Documentos::Clase;
using Documentos::TipoDocumento;

namespace {

const QDate Hoy(2026, 3, 5);

// The example firm in single-user (false) or multi-user (true) mode.
class NumeracionDb : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        sesion.MULTIUSER = GetParam();
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
    }
    void cabecera(const TipoDocumento &tipo, qint64 numero, QDate fecha)
    {
        ASSERT_TRUE(conexion->exec(QStringLiteral("INSERT INTO %1 (COD_FACTV, FECHA, CLIENTE) VALUES (?, ?, 1)")
                                       .arg(tipo.T_Principal),
                                   {numero, db::toDbDate(fecha)}))
            << conexion->lastError().toStdString();
    }
    void linea(const TipoDocumento &tipo, qint64 numero)
    {
        ASSERT_TRUE(conexion->exec(
            QStringLiteral("INSERT INTO %1 (COD_ART, UNID, PREUNID, IVA, NLINEA) VALUES (?, 1, 1, 21, 1)").arg(tipo.T_Articulos),
            {numero}))
            << conexion->lastError().toStdString();
    }
    qint64 listado()
    {
        QString error;
        const auto numero = Nuevo_Numero_Listado(sesion, facturas, Hoy, &error);
        EXPECT_TRUE(numero) << error.toStdString();
        return numero.value_or(0);
    }
    qint64 destino()
    {
        QString error;
        const auto numero = Nuevo_Numero_Destino(sesion, facturas, Hoy, &error);
        EXPECT_TRUE(numero) << error.toStdString();
        return numero.value_or(0);
    }
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    Sesion sesion;
    std::optional<db::Connection> conexion;
    const TipoDocumento &facturas = Documentos::Tipo_Documento(Clase::Factura);
};

TEST_P(NumeracionDb, TheListContinuesItsWorkingYearOrStartsTodaysYear)
{
    EXPECT_EQ(listado(), 20260001);  // empty list

    // Another working year with an empty list starts today's year too; the
    // number just held is not given again.
    sesion.AnoActual = QStringLiteral("T_2016");
    EXPECT_EQ(listado(), 20260002);

    // The sequence is not bound to four digits.
    sesion.AnoActual = QStringLiteral("T_2025");
    cabecera(facturas, 20259999, QDate(2025, 12, 30));
    EXPECT_EQ(listado(), 20260000);
    EXPECT_TRUE(dialogs.asked().empty());
}

// A number carried by a stored header dated in another year, or by a line
// whose document is not stored, is skipped.
TEST_P(NumeracionDb, NumbersStoredInAnyYearAreSkipped)
{
    cabecera(facturas, 20260001, QDate(2025, 12, 31));
    linea(facturas, 20260002);
    // The same numbers in another kind do not count.
    cabecera(Documentos::Tipo_Documento(Clase::Presupuesto), 20260003, Hoy);
    EXPECT_EQ(listado(), 20260003);
}

// Working year 2016 while today is in 2026: a new document keeps today's date
// and so leaves the 2016 list, whose last number stays 20160003.
TEST_P(NumeracionDb, ADocumentDatedOutsideTheWorkingYearStillHoldsItsNumber)
{
    sesion.AnoActual = QStringLiteral("T_2016");
    for (qint64 n = 20160001; n <= 20160003; ++n)
        cabecera(facturas, n, QDate(2016, 6, 1));
    const qint64 primero = listado();
    EXPECT_EQ(primero, 20160004);
    EXPECT_EQ(listado(), 20160005);  // the first is still being edited

    ASSERT_TRUE(Liberar_Numero(sesion, facturas, 20160005));
    cabecera(facturas, primero, Hoy);  // the editor stores it at today's date
    ASSERT_TRUE(Liberar_Numero(sesion, facturas, primero));
    EXPECT_EQ(listado(), 20160005);
}

// Conversion while an editor holds a number it has not stored yet.
TEST_P(NumeracionDb, OtherCreatorsTakeTheHighestStoredPlusOneAndSkipHeldNumbers)
{
    EXPECT_EQ(destino(), 20260001);  // empty table
    ASSERT_TRUE(Liberar_Numero(sesion, facturas, 20260001));

    cabecera(facturas, 20260003, QDate(2024, 1, 1));  // whatever its year
    const qint64 editado = listado();                 // the 2026 list is empty
    EXPECT_EQ(editado, 20260001);
    EXPECT_EQ(destino(), 20260004);
    EXPECT_EQ(listado(), 20260002);
    EXPECT_EQ(destino(), 20260005);

    // A released number is free again.
    ASSERT_TRUE(Liberar_Numero(sesion, facturas, editado));
    EXPECT_EQ(listado(), 20260001);
}

// Fault guarded: two stations (or two windows) were given the same number.
TEST_P(NumeracionDb, TwoConnectionsAskingAtOnceNeverGetOneNumberTwice)
{
    constexpr int Vueltas = 30;
    std::vector<qint64> numeros[2];
    std::atomic<int> fallos = 0;
    auto estacion = [&](int cual) {
        Sesion propia = sesion;
        db::Connection c = Configuracion::Conexion_Empresa(propia);
        for (int i = 0; i < Vueltas; ++i) {
            QString error;
            // One station makes documents from the list, the other converts.
            const auto numero = cual == 0 ? Nuevo_Numero_Listado(propia, facturas, Hoy, &error)
                                          : Nuevo_Numero_Destino(propia, facturas, Hoy, &error);
            if (!numero) {
                ADD_FAILURE() << error.toStdString();
                ++fallos;
                continue;
            }
            numeros[cual].push_back(*numero);
            if (!c.exec(QStringLiteral("INSERT INTO T_FACTVENTAS (COD_FACTV, FECHA) VALUES (?, ?)"),
                        {*numero, db::toDbDate(Hoy)}))
                ++fallos;
            if (!Liberar_Numero(propia, facturas, *numero))
                ++fallos;
        }
    };
    std::thread a(estacion, 0), b(estacion, 1);
    a.join();
    b.join();
    EXPECT_EQ(fallos, 0);
    QSet<qint64> distintos;
    for (const auto &lista : numeros)
        for (qint64 n : lista)
            distintos.insert(n);
    EXPECT_EQ(distintos.size(), 2 * Vueltas);
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT count(*) FROM T_FACTVENTAS")).toInt(), 2 * Vueltas);
    EXPECT_EQ(conexion->scalar(QStringLiteral("SELECT count(*) FROM T_BLOQUEO")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modo, NumeracionDb, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Multipuesto" : "Monopuesto"; });

// Multi-user mode: the number is held by a lock row that other stations see.
class MultipuestoDb : public NumeracionDb {};

TEST_P(MultipuestoDb, NumbersLockedByAnotherStationAreSkippedSilently)
{
    Sesion otra = sesion;
    for (const char *n : {"20260001", "20260002", "20260003"})
        ASSERT_TRUE(BLOQUEOS::Bloquear_Registro(otra, QStringLiteral("FACTURAS"), QString::fromLatin1(n)));
    // Another kind's locks of the same number are no hindrance.
    ASSERT_TRUE(BLOQUEOS::Bloquear_Registro(otra, QStringLiteral("ALBARANES"), QStringLiteral("20260004")));

    EXPECT_EQ(listado(), 20260004);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(BLOQUEOS::Registro_Bloqueado(otra, QStringLiteral("FACTURAS"), QStringLiteral("20260004"), false));

    ASSERT_TRUE(Liberar_Numero(sesion, facturas, 20260004));
    EXPECT_FALSE(BLOQUEOS::Registro_Bloqueado(otra, QStringLiteral("FACTURAS"), QStringLiteral("20260004"), false));
    EXPECT_TRUE(BLOQUEOS::Registro_Bloqueado(otra, QStringLiteral("FACTURAS"), QStringLiteral("20260003"), false));
}

INSTANTIATE_TEST_SUITE_P(Modo, MultipuestoDb, ::testing::Values(true));

}  // namespace
