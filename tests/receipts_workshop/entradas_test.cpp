// Workshop entries: numbering, the card's boxes read as an entry, a save that
// writes the entry and its first history row together or nothing, and the
// deletion of an entry with its history.
#include "platform/db/dates.h"
#include "receipts_workshop/entradas.h"
#include "shell/configuracion.h"
#include "shell/sesion.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QThread>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace Entradas {
namespace {

class EntradasDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(sesion));
        conexion.emplace(Configuracion::Conexion_Empresa(sesion));
    }
    void entrada(qint64 numero, const char *estado = "Entrada")
    {
        testdb::ejecutar(sesion, QStringLiteral("INSERT INTO T_ENTRADATALLER (COD_ENT, NOMBRE_ENT, ESTADO_ENT) VALUES (?, ?, ?)"),
                         {numero, QStringLiteral("CLIENTE %1").arg(numero), QString::fromLatin1(estado)});
    }
    int contar(const QString &sql, const QVariantList &v = {}) { return testdb::valor(sesion, sql, v).toInt(); }
    static Entrada nueva(qint32 numero)
    {
        Cajas c;
        c.txt[C_COD_ENT] = QString::number(numero);
        c.txt[C_FECHA_ENT] = QStringLiteral("17/12/2026");
        c.txt[C_NOMBRE_ENT] = QStringLiteral("ANA");
        const Lectura l = Leer_Cajas(c);
        EXPECT_TRUE(l.entrada) << l.error.toStdString();
        return *l.entrada;
    }
    TempProgramFolder folder;
    Sesion sesion;
    std::optional<db::Connection> conexion;
    const QDate hoy{2026, 12, 17};
};

TEST_F(EntradasDb, NumbersStartAtTheYearAndNeverRestart)
{
    QString error;
    EXPECT_EQ(Siguiente_Numero(*conexion, hoy, &error), 20260001);
    entrada(20260057);
    entrada(20260003);
    EXPECT_EQ(Siguiente_Numero(*conexion, hoy, &error), 20260058);
    // The next calendar year goes on from the highest number.
    EXPECT_EQ(Siguiente_Numero(*conexion, QDate(2027, 1, 2), &error), 20260058);
    // Deleting the highest gives its number again.
    ASSERT_TRUE(Borrar(*conexion, 20260057, &error)) << error.toStdString();
    EXPECT_EQ(Siguiente_Numero(*conexion, hoy, &error), 20260004);
    // No number is left after the largest an entry can take.
    entrada(std::numeric_limits<qint32>::max());
    EXPECT_EQ(Siguiente_Numero(*conexion, hoy, &error), std::nullopt);
    EXPECT_EQ(error, QStringLiteral("No quedan numeros de entrada libres"));
}

TEST(EntradasCajas, BoxesReadAsAnEntry)
{
    Cajas c;
    c.txt[C_COD_ENT] = QStringLiteral("20260001");
    c.txt[C_FECHA_ENT] = QStringLiteral("05/03/2026");
    c.txt[C_AVERIA_ENT] = QStringLiteral("NO CARGA\r\nPANTALLA ROTA");
    c.txt[C_TOTAL_ENT] = QStringLiteral("12,5");
    c.txt[C_FECHAREP_ENT] = QStringLiteral("06/03/2026");
    c.tipo = QStringLiteral("Movil");
    Lectura l = Leer_Cajas(c);
    ASSERT_TRUE(l.entrada) << l.error.toStdString();
    EXPECT_EQ(l.entrada->numero(), 20260001);
    EXPECT_EQ(l.entrada->c[C_FECHA_ENT].toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(l.entrada->c[C_FECHAREP_ENT].toDate(), QDate(2026, 3, 6));
    EXPECT_EQ(l.entrada->c[C_AVERIA_ENT].toString(), QStringLiteral("NO CARGA\r\nPANTALLA ROTA"));
    EXPECT_DOUBLE_EQ(l.entrada->c[C_TOTAL_ENT].toDouble(), 12.5);
    EXPECT_EQ(l.entrada->c[C_TIPOART_ENT].toString(), QStringLiteral("Movil"));
    EXPECT_TRUE(l.entrada->c[C_NOMBRE_ENT].isNull());
    EXPECT_TRUE(l.entrada->c[C_ENGARANTIA_ENT].isNull());

    struct Caso {
        int caja;
        const char *texto;
        const char *error;  // nullptr: read; the total rounded half away from zero
        double total;
    };
    for (const Caso &k : {Caso{C_TOTAL_ENT, "1.234,505", nullptr, 1234.51}, Caso{C_TOTAL_ENT, "-0,005", nullptr, -0.01},
                          Caso{C_TOTAL_ENT, "doce", "El total no es correcto", 0},
                          Caso{C_TOTAL_ENT, "12.5", "El total no es correcto", 0},
                          Caso{C_FECHA_ENT, "31/02/2026", "La fecha de entrada no es correcta", 0},
                          Caso{C_FECHAREP_ENT, "mañana", "La fecha de reparacion no es correcta", 0},
                          Caso{C_COD_ENT, "", "El numero de reparacion no es correcto", 0}}) {
        Cajas m = c;
        m.txt[k.caja] = QString::fromUtf8(k.texto);
        const Lectura r = Leer_Cajas(m);
        SCOPED_TRACE(k.texto);
        if (k.error) {
            EXPECT_FALSE(r.entrada);
            EXPECT_EQ(r.error, QString::fromUtf8(k.error));
        } else {
            ASSERT_TRUE(r.entrada);
            EXPECT_DOUBLE_EQ(r.entrada->c[C_TOTAL_ENT].toDouble(), k.total);
        }
    }
}

TEST_F(EntradasDb, SaveWritesTheEntryAndItsFirstStateTogether)
{
    QString error;
    ASSERT_EQ(Guardar(*conexion, nueva(20260001), true, hoy, &error), Resultado::Guardado) << error.toStdString();
    EXPECT_EQ(testdb::valor(sesion, QStringLiteral("SELECT ESTADO_ENT FROM T_ENTRADATALLER")).toString(),
              QStringLiteral("Entrada"));
    const auto historial = Historial(*conexion, QStringLiteral("20260001"), &error);
    ASSERT_TRUE(historial);
    ASSERT_EQ(historial->size(), 1u);
    EXPECT_EQ(historial->at(0).DESC_ESTADO, QStringLiteral("Entrada"));
    EXPECT_EQ(historial->at(0).FECHA_ESTADO, hoy);

    // A number that is taken is refused, and neither row is written.
    EXPECT_EQ(Guardar(*conexion, nueva(20260001), true, hoy, &error), Resultado::NumeroRepetido);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ESTADOS_ENTRADAS")), 1);

    // Saving over a stored entry with a state writes no history; a cleared
    // box empties its column.
    Entrada e = *Leer(*conexion, 20260001, &error);
    e.c[C_NOMBRE_ENT] = QVariant();
    e.c[C_ESTADO_ENT] = QStringLiteral("Archivado");
    e.c[C_TOTAL_ENT] = 12.5;
    ASSERT_EQ(Guardar(*conexion, e, false, hoy, &error), Resultado::Guardado) << error.toStdString();
    const Entrada leida = *Leer(*conexion, 20260001, &error);
    EXPECT_TRUE(leida.c[C_NOMBRE_ENT].isNull());
    EXPECT_EQ(leida.c[C_FECHA_ENT].toDate(), hoy);
    EXPECT_DOUBLE_EQ(leida.c[C_TOTAL_ENT].toDouble(), 12.5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ESTADOS_ENTRADAS")), 1);

    // An entry deleted meanwhile is not written again.
    ASSERT_TRUE(Borrar(*conexion, 20260001, &error));
    EXPECT_EQ(Guardar(*conexion, e, false, hoy, &error), Resultado::NoExiste);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ENTRADATALLER")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ESTADOS_ENTRADAS")), 0);
}

// A name of 256 characters reached the data base, which refused it with its
// own text, different on each engine: every text column takes its full
// length on both engines, and a character more is refused with the box's
// message before the engine sees it, when the boxes are read and when the
// entry is saved, new or over a stored one.
TEST_F(EntradasDb, TextsTakeTheirColumnsLengthOnEveryEngine)
{
    const int textos[] = {C_NOMBRE_ENT, C_TEL_ENT,   C_TIPO_ENT,       C_MOD_ENT,   C_NS_ENT,
                          C_AVERIA_ENT, C_OBSER_ENT, C_REPAR_ENT,      C_ESTADO_ENT, C_DNI_ENT,
                          C_ACCESORIOS_ENT, C_CORREO_ENT, C_TIPOART_ENT, C_ENGARANTIA_ENT};
    QString error;
    Entrada llena = nueva(20260001);
    const QString largo = QStringLiteral("ñ").repeated(LargoTexto);
    for (const int c : textos)
        llena.c[c] = largo;
    llena.c[C_AVERIA_ENT] = QStringLiteral("ñ\r\n").repeated(LargoTexto / 3);  // line ends count two
    ASSERT_EQ(Guardar(*conexion, llena, true, hoy, &error), Resultado::Guardado) << error.toStdString();
    const Entrada leida = *Leer(*conexion, 20260001, &error);
    for (const int c : textos)
        EXPECT_EQ(leida.c[c].toString(), llena.c[c].toString()) << Nombres_Columnas()[c].toStdString();

    for (const int c : textos) {
        for (const QString &texto : {QString(LargoTexto + 1, u'x'), QString(10000, u'x')}) {
            SCOPED_TRACE(Nombres_Columnas()[c].toStdString() + " " + std::to_string(texto.size()));
            const QString mensaje = QStringLiteral("El campo %1 admite como mucho 255 caracteres").arg(Rotulo(c));
            Cajas cajas;
            cajas.txt[C_COD_ENT] = QStringLiteral("20260002");
            if (c == C_TIPOART_ENT)
                cajas.tipo = texto;
            else if (c == C_ENGARANTIA_ENT)
                cajas.garantia = texto;
            else
                cajas.txt[c] = texto;
            const Lectura l = Leer_Cajas(cajas);
            EXPECT_FALSE(l.entrada);
            EXPECT_EQ(l.error, mensaje);
            for (const bool nueva : {true, false}) {
                Entrada e = llena;
                e.c[C_COD_ENT] = nueva ? 20260002 : 20260001;
                e.c[c] = texto;
                error.clear();
                EXPECT_EQ(Guardar(*conexion, e, nueva, hoy, &error), Resultado::Error);
                EXPECT_EQ(error, mensaje);
            }
        }
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ENTRADATALLER")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ESTADOS_ENTRADAS")), 0);
    EXPECT_EQ(Leer(*conexion, 20260001, &error)->c[C_NOMBRE_ENT].toString(), largo);
    // Line ends count two: 128 of them and nothing else are 256 characters.
    Cajas cajas;
    cajas.txt[C_COD_ENT] = QStringLiteral("20260002");
    cajas.txt[C_OBSER_ENT] = QStringLiteral("\r\n").repeated(128);
    EXPECT_EQ(Leer_Cajas(cajas).error, QStringLiteral("El campo Observaciones admite como mucho 255 caracteres"));
}

// Two stations open new cards at once: both are offered the same number and
// the second save must not write a second entry (nor its history row).
TEST_F(EntradasDb, TwoStationsCompetingForOneNumber)
{
    db::Connection otra = Configuracion::Conexion_Empresa(sesion);
    QString error;
    const auto mio = Siguiente_Numero(*conexion, hoy, &error);
    const auto suyo = Siguiente_Numero(otra, hoy, &error);
    ASSERT_EQ(mio, suyo);
    EXPECT_EQ(Guardar(otra, nueva(*suyo), true, hoy, &error), Resultado::Guardado) << error.toStdString();
    EXPECT_EQ(Guardar(*conexion, nueva(*mio), true, hoy, &error), Resultado::NumeroRepetido);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ENTRADATALLER")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ESTADOS_ENTRADAS")), 1);
    EXPECT_EQ(Siguiente_Numero(*conexion, hoy, &error), *mio + 1);
}

// The same, with the other station's save still open while this one saves:
// this save waits for it and is then refused, never written twice.
TEST_F(EntradasDb, ASaveWaitingOnAnotherStationsSameNumberIsRefused)
{
    db::Connection otra = Configuracion::Conexion_Empresa(sesion);
    Resultado resultado = Resultado::Guardado;
    QString error;
    {
        db::Transaction t(otra);
        ASSERT_TRUE(t.isActive());
        ASSERT_TRUE(otra.exec(QStringLiteral("INSERT INTO T_ENTRADATALLER (COD_ENT) VALUES (20260001)")));
        std::thread estacion([&] {
            db::Connection mia = Configuracion::Conexion_Empresa(sesion);
            resultado = Guardar(mia, nueva(20260001), true, hoy, &error);
        });
        QThread::msleep(500);
        ASSERT_TRUE(t.commit());
        estacion.join();
    }
    EXPECT_EQ(resultado, Resultado::NumeroRepetido) << error.toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ENTRADATALLER")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ESTADOS_ENTRADAS")), 0);
}

TEST_F(EntradasDb, HistoryByDateThenByRowAndDeletedWithItsEntry)
{
    QString error;
    entrada(20260001);
    entrada(20260002);
    const QString uno = QStringLiteral("20260001");
    const auto a = Anotar_Estado(*conexion, uno, QDate(2026, 12, 17), QStringLiteral("En S.A.T."), &error);
    const auto b = Anotar_Estado(*conexion, uno, QDate(2026, 12, 10), QStringLiteral("Entrada"), &error);
    const auto c = Anotar_Estado(*conexion, uno, QDate(2026, 12, 17), QStringLiteral("Archivado"), &error);
    ASSERT_TRUE(a && b && c) << error.toStdString();
    ASSERT_TRUE(Anotar_Estado(*conexion, QStringLiteral("20260002"), hoy, QStringLiteral("Entrada"), &error));
    const auto h = Historial(*conexion, uno, &error);
    ASSERT_TRUE(h);
    ASSERT_EQ(h->size(), 3u);
    EXPECT_EQ(h->at(0).ID_ESTADO, *b);
    EXPECT_EQ(h->at(1).ID_ESTADO, *a);
    EXPECT_EQ(h->at(2).ID_ESTADO, *c);

    ASSERT_TRUE(Borrar_Estados(*conexion, {*a, *c}, &error));
    EXPECT_EQ(Historial(*conexion, uno, &error)->size(), 1u);
    ASSERT_TRUE(Borrar(*conexion, 20260001, &error));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ESTADOS_ENTRADAS WHERE COD_ESTADO_ENT = ?"), {uno}), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ESTADOS_ENTRADAS")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM T_ENTRADATALLER")), 1);
}

}  // namespace
}  // namespace Entradas
