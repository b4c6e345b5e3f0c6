/*
 * Tests two bulk operations on a firm's article table: exporting it to a data base copied to the
 * home folder, and replacing it with the rows staged in T_TEMP. A common fixture builds a program
 * folder with one firm and a private HOME, and records the dialogs instead of showing them. Each
 * test fills the tables, scripts the answers, runs the operation and then reads the tables again
 * over a new connection. The failure tests compare whole rows from before and after, because a
 * refused row must undo the work already done in that run.
 */
#include "masterfiles/exportacion.h"
#include "masterfiles/frminsertarenalmacen.h"
#include "platform/db/money.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QDir>
#include <QLabel>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Dialogo = ui::DialogRequest;

// A program folder with firm 1 open, and a home folder of its own.
class ArticulosFirmaDb : public ::testing::Test {
protected:
    // The order matters: HOME is redirected before anything is exported, Preparar runs before the
    // firm's data base is created, and the session names are set last, since conexion() finds the
    // firm through them.
    void SetUp() override
    {
        homeAnterior_ = qgetenv("HOME");
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        QString error;
        ASSERT_TRUE(Instalacion::Preparar(&error)) << error.toStdString();
        db::Connection firma(testdb::freshLinkFile(QStringLiteral("1.UDL"), QStringLiteral("1.mdb")));
        ASSERT_TRUE(Instalacion::Completar_Base(firma, &error)) << error.toStdString();
        padre.sesion.DB_FILE = QStringLiteral("1.UDL");
        padre.sesion.CFG_FILE = QStringLiteral("1.CFG");
        padre.sesion.AnoActual = QStringLiteral("T_2026");
    }
    // HOME belongs to the whole process, so it is put back for the tests that run after this one.
    void TearDown() override { qputenv("HOME", homeAnterior_); }

    // Opens a new connection from the session on each call, so a test reads what was stored and
    // not the state of a connection used earlier.
    db::Connection conexion() { return Configuracion::Conexion_Empresa(padre.sesion); }

    void ejecutar(const QString &sql, const QVariantList &params = {})
    {
        db::Connection c = conexion();
        ASSERT_TRUE(c.exec(sql, params)) << c.lastError().toStdString();
    }

    // Every column of every row of `tabla`, in code order: "a|b|...".
    static QStringList filas(db::Connection &c, const QString &tabla, const QString &orden)
    {
        // NULL is written as a word so that it differs from an empty text, which leaves nothing
        // between the bars. Table and order are spliced into the statement because SQL cannot bind
        // identifiers; pass fixed names here. A failed query is recorded as a test failure and
        // gives an empty list.
        QStringList res;
        auto q = c.select(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tabla, orden));
        EXPECT_TRUE(q) << c.lastError().toStdString();
        while (q && q->next()) {
            QStringList campos;
            for (int i = 0; i < q->record().count(); ++i)
                campos << (q->value(i).isNull() ? QStringLiteral("NULL") : q->value(i).toString());
            res << campos.join(u'|');
        }
        return res;
    }
    // The same listing for the open firm's data base; the static overload also serves the exchange
    // data base, which the session does not reach.
    QStringList filas(const QString &tabla, const QString &orden)
    {
        db::Connection c = conexion();
        return filas(c, tabla, orden);
    }

    // Declaration order counts here: scope refers to dialogs, and padre is built after both and
    // destroyed before them, so the main window lives entirely within the scripted provider.
    QTemporaryDir home;
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;

private:
    QByteArray homeAnterior_;
};

// ---------------------------------------------------------------- export

class ExportacionDb : public ArticulosFirmaDb {
protected:
    // The INSERT names no columns, so resto must hold exactly 13 values in table order:
    // description, family, supplier, purchase price, margins 1 and 2, prices 1 and 2, stock,
    // minimum stock, guarantee, picture and VAT.
    void articulo(const QString &codigo, const QVariantList &resto)
    {
        ejecutar(QStringLiteral("INSERT INTO T_ALMACEN VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 QVariantList{codigo} + resto);
    }

    // Where the export must leave its result: under the redirected HOME, apart from the file of
    // the same name in the program folder.
    QString copia() const { return home.filePath(QStringLiteral("ARTEXP.MDB")); }
    QString mensajeHecho() const
    {
        return QStringLiteral("Proceso Concluido Satisfactoriamente, los articulos se encuentran en ") + copia();
    }
};

TEST_F(ExportacionDb, TheTwelveColumnsOfEveryArticleLandInTheCopyAtHome)
{
    // A value in each of the 14 columns, all distinct, so that two swapped columns would show. The
    // last two, picture and VAT rate, have no place in the twelve exported ones.
    articulo(QStringLiteral("100001"), {QStringLiteral("Tornillo ñandú"), QStringLiteral("FERRETERIA"),
                                        QStringLiteral("Suministros SL"), 1.2345, 20.5, 10.0, 1.8, 1.65, 7, 2,
                                        QStringLiteral("2 años"), QStringLiteral("foto.jpg"), 21.0});
    articulo(QStringLiteral("100002"), {QStringLiteral("Sin datos"), QVariant(), QVariant(), QVariant(), QVariant(),
                                        QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                        QVariant(), QVariant()});
    // An earlier copy at home is replaced without a question.
    ASSERT_TRUE(QFile(copia()).open(QIODevice::WriteOnly));

    // Twice: each run starts from an empty exchange table.
    for (int vez = 0; vez < 2; ++vez) {
        // Cleared on each pass so that the count of one dialog below belongs to this run alone.
        dialogs.clear();
        ASSERT_TRUE(Exportacion::Exportar(padre.sesion));
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.last().text, mensajeHecho());
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Exportar Articulos"));
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    }
    EXPECT_TRUE(db::readDataLink(QStringLiteral("ARTICULOSEXP.udl")));
    // The exchange data base stays in the program folder and the copy at home must hold the same
    // contents.
    EXPECT_EQ(testdb::sqliteContents(copia()), testdb::sqliteContents(QStringLiteral("ARTEXP.MDB")));

    db::Connection exportada(db::sqliteLink(copia()));
    ASSERT_TRUE(exportada.isOpen()) << exportada.lastError().toStdString();
    auto q = exportada.select(QStringLiteral("SELECT * FROM T_ALMACEN ORDER BY COD_ART"));
    ASSERT_TRUE(q);
    QStringList nombres;
    for (int i = 0; i < q->record().count(); ++i)
        nombres << q->record().fieldName(i);
    // Names and order are both part of the format: IMG_ART and IVA_ART are left out, and the
    // values below are read by these positions.
    EXPECT_EQ(nombres, QStringList({"COD_ART", "DES_ART", "FAM_ART", "PRO_ART", "PVD_ART", "MAR1_ART", "MAR2_ART",
                                    "PVP1_ART", "PVP2_ART", "STK_ART", "STKM_ART", "GAR_ART"}));
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("100001"));
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("Tornillo ñandú"));
    EXPECT_EQ(q->value(2).toString(), QStringLiteral("FERRETERIA"));
    EXPECT_EQ(q->value(3).toString(), QStringLiteral("Suministros SL"));
    // Amounts are compared as Money, which keeps the four decimals of 1.2345; an export rounded to
    // two would fail here.
    EXPECT_EQ(db::Money::fromVariant(q->value(4)), db::Money::fromDecimalText(QStringLiteral("1.2345")));
    EXPECT_DOUBLE_EQ(q->value(5).toDouble(), 20.5);
    EXPECT_DOUBLE_EQ(q->value(6).toDouble(), 10.0);
    EXPECT_EQ(db::Money::fromVariant(q->value(7)), db::Money::fromDecimalText(QStringLiteral("1.8")));
    EXPECT_EQ(db::Money::fromVariant(q->value(8)), db::Money::fromDecimalText(QStringLiteral("1.65")));
    EXPECT_EQ(q->value(9).toInt(), 7);
    EXPECT_EQ(q->value(10).toInt(), 2);
    EXPECT_EQ(q->value(11).toString(), QStringLiteral("2 años"));
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("Sin datos"));
    // Unset values must arrive as NULL, not as 0 or an empty text.
    for (int i = 2; i < 12; ++i)
        EXPECT_TRUE(q->value(i).isNull()) << i;
    EXPECT_FALSE(q->next());

    // Other programs read it with plain SQLite, comparing and sorting its text.
    QProcess sqlite;
    // Needs the sqlite3 command on the path. The comparison and the ORDER BY make it use the
    // column's collation: a table declared with a collation registered by this program alone would
    // make the command fail.
    sqlite.start(QStringLiteral("sqlite3"), {copia(), QStringLiteral("SELECT COD_ART FROM T_ALMACEN WHERE DES_ART > 'A' "
                                                                      "ORDER BY DES_ART")});
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    // "Sin datos" sorts before "Tornillo", so the second article comes first.
    EXPECT_EQ(sqlite.readAllStandardOutput(), QByteArray("100002\n100001\n"));
}

TEST_F(ExportacionDb, AFailureIsReportedAndNothingReachesHome)
{
    // The 5 here and the -1 below are the stock. The first article can be inserted and the second
    // breaks the CHECK of the table created next, so the failure comes after a row has already
    // gone in.
    articulo(QStringLiteral("1"), {QStringLiteral("uno"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                   QVariant(), QVariant(), 5, QVariant(), QVariant(), QVariant(), QVariant()});
    articulo(QStringLiteral("2"), {QStringLiteral("dos"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                   QVariant(), QVariant(), -1, QVariant(), QVariant(), QVariant(), QVariant()});

    // An exchange data base of the installation whose table refuses the second article.
    {
        // The block closes this connection before the export opens the same file.
        db::Connection intercambio = db::Connection::sqliteFile(QStringLiteral("ARTEXP.MDB"), db::Connection::Mode::Create);
        ASSERT_TRUE(intercambio.exec(QStringLiteral(
            "CREATE TABLE T_ALMACEN (COD_ART VARCHAR(49) PRIMARY KEY, DES_ART VARCHAR(119), FAM_ART VARCHAR(25), "
            "PRO_ART VARCHAR(50), PVD_ART NUMERIC, MAR1_ART DOUBLE, MAR2_ART DOUBLE, PVP1_ART NUMERIC, PVP2_ART NUMERIC, "
            "STK_ART SMALLINT CHECK (STK_ART >= 0), STKM_ART SMALLINT, GAR_ART VARCHAR(50))")));
        // An old row that a successful export would remove. Finding it again after the failure
        // proves that emptying the table was undone along with the inserts.
        ASSERT_TRUE(intercambio.exec(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART) VALUES ('9', 'anterior')")));
    }

    EXPECT_FALSE(Exportacion::Exportar(padre.sesion));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Exportar Articulos"));
    // The message has to name the article that was refused, so that the user can find it.
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Articulo 2"))) << dialogs.last().text.toStdString();
    EXPECT_FALSE(QFile::exists(copia()));
    {
        db::Connection intercambio = db::Connection::sqliteFile(QStringLiteral("ARTEXP.MDB"));
        EXPECT_EQ(filas(intercambio, QStringLiteral("T_ALMACEN"), QStringLiteral("COD_ART")),
                  QStringList({"9|anterior|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"}));
    }

    // A copy that cannot be written at home: the user hears of the failure, not of success.
    ejecutar(QStringLiteral("UPDATE T_ALMACEN SET STK_ART = 0"));
    // A folder with the copy's name makes writing the file impossible. With the stock now 0 the
    // CHECK passes, so this run gets through the table and fails at the copy.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("ARTEXP.MDB")));
    dialogs.clear();
    EXPECT_FALSE(Exportacion::Exportar(padre.sesion));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
    EXPECT_FALSE(dialogs.last().text.startsWith(QStringLiteral("Proceso Concluido")));
}

// ---------------------------------------------------------------- replacement from T_TEMP

class FrmInsertarenAlmacenDb : public ArticulosFirmaDb {
protected:
    void SetUp() override
    {
        ArticulosFirmaDb::SetUp();
        // OLD1 has a value in each column and OLD2 mostly NULLs, so the comparison with antes
        // notices a lost value as well as a lost row.
        ejecutar(QStringLiteral("INSERT INTO T_ALMACEN VALUES ('OLD1', 'Antiguo', 'FAM', 'PRO', 1, 2, 3, 4, 5, 6, 7, "
                                "'G', 'I', 21)"));
        ejecutar(QStringLiteral("INSERT INTO T_ALMACEN (COD_ART, DES_ART) VALUES ('OLD2', 'Otro')"));
        antes = filas(QStringLiteral("T_ALMACEN"), QStringLiteral("COD_ART"));
        ASSERT_EQ(antes.size(), 2);
    }

    // The third column gets a marker text that the replacement must not carry over; the NULL
    // checks on the remaining article columns would catch it.
    void temp(const QVariant &codigo, const QVariant &descripcion, const QVariant &valor)
    {
        ejecutar(QStringLiteral("INSERT INTO T_TEMP VALUES (?, ?, 'no se lee', ?)"), {codigo, descripcion, valor});
    }
    int enTemp()
    {
        db::Connection c = conexion();
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM T_TEMP")).toInt();
    }

    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<FrmInsertarenAlmacen> abrir()
    {
        auto w = std::make_unique<FrmInsertarenAlmacen>(padre);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // The click runs the whole replacement before it returns, so the answers to its dialogs must
    // be queued beforehand.
    void pulsar(FrmInsertarenAlmacen &w)
    {
        auto *boton = w.findChild<QToolButton *>(QStringLiteral("CmdACont_0"));
        ASSERT_TRUE(boton);
        QTest::mouseClick(boton, Qt::LeftButton);
    }

    QStringList antes;
};

TEST_F(FrmInsertarenAlmacenDb, ReplacesTheArticleFileWithTheStagedArticles)
{
    // Longer than the article columns hold: the replacement must cut 60 characters to 49 and 130
    // to 119, and not refuse the row.
    const QString codigoLargo = QString(60, u'C');
    const QString descripcionLarga = QString(130, u'd');
    temp(codigoLargo, descripcionLarga, 12.5);
    temp(QStringLiteral("A1"), QVariant(), 3.25);
    temp(QStringLiteral("B1"), QStringLiteral("Bombilla"), QVariant());
    auto w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Insertar en Almacen"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Este proceso puede tardar unos minutos. Recuerde que borrara todo el "
                                                "contenido del almacen."));

    // Saying no leaves everything as it was.
    dialogs.thenAnswer(ui::Answer::No);
    pulsar(*w);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Insertar en Almacen"));
    EXPECT_EQ(filas(QStringLiteral("T_ALMACEN"), QStringLiteral("COD_ART")), antes);
    EXPECT_EQ(enTemp(), 3);

    dialogs.clear();
    // Yes answers the question and Ok closes the final notice, hence two dialogs.
    dialogs.thenAnswer(ui::Answer::Yes).thenAnswer(ui::Answer::Ok);
    pulsar(*w);
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Proceso Finalizado Correctamente"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Proceso Terminado"));
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(enTemp(), 0);

    // Code, description and the staged value in margin 1 and price 1; the rest unset.
    db::Connection c = conexion();
    // The two columns that receive the staged value come at positions 2 and 3, so that the loop
    // from 4 to 13 can check that the other ten are NULL.
    auto q = c.select(QStringLiteral("SELECT COD_ART, DES_ART, MAR1_ART, PVP1_ART, FAM_ART, PRO_ART, PVD_ART, MAR2_ART, "
                                     "PVP2_ART, STK_ART, STKM_ART, GAR_ART, IMG_ART, IVA_ART FROM T_ALMACEN "
                                     "ORDER BY COD_ART"));
    ASSERT_TRUE(q);
    struct Esperado {
        QString codigo;
        QVariant descripcion;
        QVariant valor;
    };
    // In code order, as the query returns them: A1, B1, then the long code cut to 49 characters.
    const Esperado esperados[] = {
        {QStringLiteral("A1"), QVariant(), 3.25},
        {QStringLiteral("B1"), QStringLiteral("Bombilla"), QVariant()},
        {QString(49, u'C'), QString(119, u'd'), 12.5},
    };
    for (const Esperado &e : esperados) {
        ASSERT_TRUE(q->next()) << e.codigo.toStdString();
        EXPECT_EQ(q->value(0).toString(), e.codigo);
        EXPECT_EQ(q->value(1).isNull(), e.descripcion.isNull());
        EXPECT_EQ(q->value(1).toString(), e.descripcion.toString());
        for (int i : {2, 3}) {
            EXPECT_EQ(q->value(i).isNull(), e.valor.isNull()) << e.codigo.toStdString() << ' ' << i;
            EXPECT_DOUBLE_EQ(q->value(i).toDouble(), e.valor.toDouble());
        }
        for (int i = 4; i < 14; ++i)
            EXPECT_TRUE(q->value(i).isNull()) << e.codigo.toStdString() << ' ' << i;
    }
    EXPECT_FALSE(q->next());
}

TEST_F(FrmInsertarenAlmacenDb, AnEmptyStagingTableIsRefused)
{
    auto w = abrir();
    // The question comes before the check for rows: Yes is answered first, and the second dialog
    // is the refusal.
    dialogs.thenAnswer(ui::Answer::Yes).thenAnswer(ui::Answer::Ok);
    pulsar(*w);
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Insertar en Almacen"));
    EXPECT_EQ(filas(QStringLiteral("T_ALMACEN"), QStringLiteral("COD_ART")), antes);
}

// A staging row the article file refuses mid-way must not leave the article
// file emptied or half replaced, nor the staging table emptied.
TEST_F(FrmInsertarenAlmacenDb, ARefusedRowLeavesBothTablesAsTheyWere)
{
    // Note the field order: the colliding code stands before the code it collides with, although
    // it is staged after it.
    struct Caso {
        const char *nombre;
        QVariant segundo;  // the staged code that collides with the first, "X..."
        QString primero;
    };
    // In the second case both codes have 50 characters and differ in the last, so cutting them to
    // 49 makes them equal. The last case collides with nothing: it is refused for having no code.
    const Caso casos[] = {
        {"same code", QStringLiteral("X1"), QStringLiteral("X1")},
        {"codes equal in their first 49 characters", QString(49, u'X') + u'2', QString(49, u'X') + u'1'},
        {"codes that differ only in letter case", QStringLiteral("xa"), QStringLiteral("XA")},
        {"no code", QVariant(), QStringLiteral("X1")},
    };
    // One window serves the four cases, so a failed run must also leave it able to start another.
    auto w = abrir();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ejecutar(QStringLiteral("DELETE FROM T_TEMP"));
        // P1 can be inserted before the refused row and Z9 would follow it, which places the
        // failure in the middle of the run.
        temp(QStringLiteral("P1"), QStringLiteral("primero"), 1.0);
        temp(caso.primero, QStringLiteral("a"), 1.0);
        temp(caso.segundo, QStringLiteral("b"), 2.0);
        temp(QStringLiteral("Z9"), QStringLiteral("ultimo"), 3.0);
        // Ordered by description because the four descriptions differ, while codes may repeat or
        // be NULL.
        const QStringList staged = filas(QStringLiteral("T_TEMP"), QStringLiteral("DES_TEMP"));

        dialogs.clear();
        dialogs.thenAnswer(ui::Answer::Yes).thenAnswer(ui::Answer::Ok);
        pulsar(*w);
        ASSERT_EQ(dialogs.asked().size(), 2u);
        EXPECT_EQ(dialogs.last().icon, ui::Icon::Critical);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Insertar en Almacen"));
        EXPECT_EQ(filas(QStringLiteral("T_ALMACEN"), QStringLiteral("COD_ART")), antes);
        EXPECT_EQ(filas(QStringLiteral("T_TEMP"), QStringLiteral("DES_TEMP")), staged);
    }
}

}  // namespace
