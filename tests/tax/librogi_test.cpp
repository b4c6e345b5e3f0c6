/*
 * Checks how the texts of an income and expense entry become a row of T_LIBROGI, and what stops
 * them on the way. Texts are first read into an Entrada or an Error; an Entrada is then added,
 * rewritten or deleted through a connection, which reports failures by its result and an error
 * text. The data base tests each start from a fresh base that Completar_Base must fill with its
 * tables before any entry is written. The last one uses several connections to the same base to
 * act as different stations.
 */
#include "tax/librogi.h"

#include "platform/db/dates.h"
#include "platform/text/dates.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QSqlRecord>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

using LibroGI::Error;

TEST(LibroGI, TypedTextsMakeAnEntryOnlyWhenEachIsWhatItShouldBe)
{
    // Day and month may have one digit, the point groups thousands and the comma starts the
    // decimals. Money counts ten-thousandths, so 1.234,50 is 12345000 units and 0,0001 is a single
    // one.
    const auto entrada = LibroGI::Leer_Entrada(QStringLiteral("5/3/2026"), QStringLiteral("FACTURA Nº 7 - Ana"),
                                               QStringLiteral("1.234,50"), QStringLiteral("0,0001"));
    ASSERT_TRUE(std::holds_alternative<LibroGI::Entrada>(entrada));
    const auto &e = std::get<LibroGI::Entrada>(entrada);
    EXPECT_EQ(e.fecha, QDate(2026, 3, 5));
    EXPECT_EQ(e.descripcion, QStringLiteral("FACTURA Nº 7 - Ana"));
    EXPECT_EQ(e.ingreso, db::Money::fromUnits(12345000));
    EXPECT_EQ(e.gasto, db::Money::fromUnits(1));

    struct Caso {
        const char *fecha, *descripcion, *ingreso, *gasto;
        Error error;
    };
    // Each row has one thing wrong, so the error names the check that refused it. "12.5" is
    // refused because the point is no decimal mark in a text read here, and the long description
    // has 51 characters, one over the limit.
    const Caso casos[] = {
        {"", "x", "1", "0", Error::FaltanDatos},
        {"05/03/2026", "", "1", "0", Error::FaltanDatos},
        {"05/03/2026", "x", "", "0", Error::FaltanDatos},
        {"05/03/2026", "x", "1", "", Error::FaltanDatos},
        {"31/02/2026", "x", "1", "0", Error::FechaIncorrecta},
        {"mañana", "x", "1", "0", Error::FechaIncorrecta},
        {"05/03/2026", "x", "doce", "0", Error::IngresoIncorrecto},
        {"05/03/2026", "x", "12.5", "0", Error::IngresoIncorrecto},
        {"05/03/2026", "x", "1", "1,2,3", Error::GastoIncorrecto},
        {"05/03/2026", "123456789012345678901234567890123456789012345678901", "1", "0", Error::DescripcionLarga},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.fecha) + "|" + c.descripcion + "|" + c.ingreso + "|" + c.gasto);
        const auto r = LibroGI::Leer_Entrada(QString::fromUtf8(c.fecha), QString::fromUtf8(c.descripcion),
                                             QString::fromUtf8(c.ingreso), QString::fromUtf8(c.gasto));
        ASSERT_TRUE(std::holds_alternative<Error>(r));
        EXPECT_EQ(std::get<Error>(r), c.error);
    }
}

// A description over 50 characters reached the data base, which refused it
// with its own text, different on each engine: the column takes its 50 on
// both engines and one more is refused with the box's message before the
// engine sees it, when the boxes are read and when an entry is added or
// rewritten.
TEST(LibroGIDb, TheDescriptionTakesItsColumnsLengthOnEveryEngine)
{
    TempProgramFolder folder;
    db::Connection c(testdb::fresh(QStringLiteral("1.mdb")));
    QString error;
    ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();
    // The letter takes two bytes in UTF-8, so a limit that counted bytes would refuse these fifty
    // characters.
    const QString cincuenta = QStringLiteral("ñ").repeated(LibroGI::LargoDescripcion);
    // Unlike Leer_Entrada, this reading accepts an empty date and empty amounts, so only the
    // description is being tried.
    const auto leida = LibroGI::Leer_Apunte(QString(), cincuenta, QString(), QString());
    ASSERT_TRUE(std::holds_alternative<LibroGI::Entrada>(leida));
    const auto id = LibroGI::Agregar_Entrada(c, std::get<LibroGI::Entrada>(leida), &error);
    ASSERT_TRUE(id) << error.toStdString();
    const auto desc = [&] { return c.scalar(QStringLiteral("SELECT DESC_ES FROM T_LIBROGI")).toString(); };
    EXPECT_EQ(desc(), cincuenta);

    // 51 is the first length over the limit; the others are far beyond it and must get the same
    // answer.
    for (const int largo : {51, 256, 10000}) {
        SCOPED_TRACE(largo);
        const QString texto(largo, u'x');
        const auto r = LibroGI::Leer_Apunte(QStringLiteral("05/03/2026"), texto, QString(), QString());
        ASSERT_TRUE(std::holds_alternative<Error>(r));
        EXPECT_EQ(std::get<Error>(r), Error::DescripcionLarga);
        // Built by hand to go around the reading of the texts: adding and rewriting must refuse it
        // by themselves.
        const LibroGI::Entrada larga{QDate(2026, 3, 5), texto, db::Money(), db::Money()};
        error.clear();
        EXPECT_FALSE(LibroGI::Agregar_Entrada(c, larga, &error));
        EXPECT_EQ(error, QStringLiteral("La descripcion admite como mucho 50 caracteres"));
        // Cleared between the calls, so the message compared next comes from the rewrite and not
        // from the insert before it.
        error.clear();
        EXPECT_EQ(LibroGI::Modificar_Entrada(c, *id, larga, &error), LibroGI::Modificacion::Error);
        EXPECT_EQ(error, LibroGI::Descripcion_Larga());
    }
    // The refused calls have neither added a row nor changed the first one.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM T_LIBROGI")).toInt(), 1);
    EXPECT_EQ(desc(), cincuenta);
}

TEST(LibroGIDb, AnEntryIsOneNumberedRowWithItsAmountsExact)
{
    TempProgramFolder folder;
    db::Connection c(testdb::fresh(QStringLiteral("1.mdb")));
    QString error;
    ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();

    const LibroGI::Entrada uno{QDate(2026, 3, 5), QStringLiteral("FACTURA Nº 7 - Ana"),
                               db::Money::fromUnits(12345000), db::Money()};
    // 0.1 has no exact form as a binary fraction, so a column or a conversion through one could
    // give back a different amount.
    const LibroGI::Entrada dos{QDate(2026, 3, 6), QStringLiteral("Alquiler"), db::Money(),
                               *db::Money::fromDecimalText(QStringLiteral("0.1"))};
    ASSERT_TRUE(LibroGI::Insertar_Entrada(c, uno, &error)) << error.toStdString();
    ASSERT_TRUE(LibroGI::Insertar_Entrada(c, dos, &error)) << error.toStdString();

    auto q = c.select(QStringLiteral("SELECT * FROM T_LIBROGI ORDER BY ID_ES"));
    ASSERT_TRUE(q);
    // The names are compared in capitals, as engines differ in the case they report. Their order
    // matters, since the values below are read by position.
    QStringList columnas;
    for (int i = 0; i < q->record().count(); ++i)
        columnas << q->record().fieldName(i).toUpper();
    EXPECT_EQ(columnas, (QStringList{"ID_ES", "FECHA_ES", "DESC_ES", "INGRESO_ES", "GASTO_ES"}));
    QList<qint64> ids;
    // Rows come by ID_ES and are matched with the entries in the order they were inserted, so the
    // second number must also be the higher one.
    for (const LibroGI::Entrada *e : {&uno, &dos}) {
        ASSERT_TRUE(q->next());
        ids << q->value(0).toLongLong();
        // A stored value that is no date becomes an invalid one, whose text differs from the
        // expected, and the check fails instead of reading an empty optional.
        EXPECT_EQ(text::formatDate(db::fromDbDate(q->value(1)).value_or(QDate())), text::formatDate(e->fecha));
        EXPECT_EQ(q->value(2).toString(), e->descripcion);
        EXPECT_EQ(db::Money::fromVariant(q->value(3)), e->ingreso);
        EXPECT_EQ(db::Money::fromVariant(q->value(4)), e->gasto);
    }
    EXPECT_FALSE(q->next());
    EXPECT_NE(ids[0], ids[1]);

    // A write the data base refuses says why.
    ASSERT_TRUE(c.exec(QStringLiteral("DROP TABLE T_LIBROGI")));
    error.clear();
    EXPECT_FALSE(LibroGI::Insertar_Entrada(c, uno, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Saving an edit to an entry another station deleted said nothing and wrote
// nothing: the rewrite now tells that the entry no longer exists, also when
// it waited for the other station's delete to commit.
TEST(LibroGIDb, AnEditOfAnEntryDeletedAtAnotherStationIsTold)
{
    TempProgramFolder folder;
    // The link is kept so that more connections, each acting as a station, can open the same base.
    const db::DataLink enlace = testdb::fresh(QStringLiteral("1.mdb"));
    db::Connection c(enlace);
    QString error;
    ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();
    const LibroGI::Entrada entrada{QDate(2026, 3, 5), QStringLiteral("Alquiler"), db::Money(),
                                   db::Money::fromUnits(5000000)};
    const auto uno = LibroGI::Agregar_Entrada(c, entrada, &error);
    const auto dos = LibroGI::Agregar_Entrada(c, entrada, &error);
    ASSERT_TRUE(uno && dos) << error.toStdString();
    LibroGI::Entrada cambiada = entrada;
    cambiada.descripcion = QStringLiteral("Alquiler marzo");
    // While the row exists the same call succeeds, so the refusal below can only come from the
    // deletion.
    EXPECT_EQ(LibroGI::Modificar_Entrada(c, *uno, cambiada, &error), LibroGI::Modificacion::Hecha);

    db::Connection otra(enlace);
    ASSERT_TRUE(LibroGI::Borrar_Entrada(otra, *uno, &error)) << error.toStdString();
    EXPECT_EQ(LibroGI::Modificar_Entrada(c, *uno, cambiada, &error), LibroGI::Modificacion::NoExiste);
    EXPECT_EQ(error, LibroGI::Entrada_No_Existe());

    // Starts as the wrong answer, so the check at the end passes only if the thread has stored its
    // own.
    auto resultado = LibroGI::Modificacion::Hecha;
    {
        // Holds the delete uncommitted, so the other station's edit arrives while the row's fate
        // is still open.
        db::Transaction t(otra);
        ASSERT_TRUE(t.isActive());
        ASSERT_TRUE(otra.exec(QStringLiteral("DELETE FROM T_LIBROGI WHERE ID_ES = ?"), {*dos}));
        std::thread estacion([&] {
            // A Qt data base connection may only be used in the thread that created it, so the
            // thread opens its own.
            db::Connection mia(enlace);
            resultado = LibroGI::Modificar_Entrada(mia, *dos, cambiada);
        });
        // Gives the edit time to reach the row and wait there. If it comes later, after the
        // commit, it finds no row and the result is the same.
        QThread::msleep(500);
        ASSERT_TRUE(t.commit());
        // The result is read only after the thread has ended, since both threads use the variable.
        estacion.join();
    }
    EXPECT_EQ(resultado, LibroGI::Modificacion::NoExiste);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM T_LIBROGI")).toInt(), 0);
}

}  // namespace
