/*
 * Builds a running main window on a test firm before each test body, so that tests can drive the
 * year tools and compare the result as text. The helpers reach the firm through padre.sesion and
 * write rows with SQL of their own; guardadas reads them back as lines joined by bars. rechazar
 * makes the data base itself refuse chosen rows, and dejarDeRechazar must follow before a second
 * refusal is set up, since the trigger name is fixed.
 */
#pragma once
// The fixture of the journal's year tools: an open firm working in 2024
// with an empty journal "T_2024", the journal's menu items registered and
// the main window shown, with helpers to write lines and read them back.

#include "journal/ventanas.h"
#include "platform/db/connection.h"
#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QTest>
#include <gtest/gtest.h>

class DiarioDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside openFirm would only return from that helper; the macro ends SetUp
        // too, and GoogleTest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.AnoActual = QStringLiteral("T_2024");
        Configuracion::Crear_Tabla_Ejercicio(padre.sesion, QStringLiteral("T_2024"));
        Journal::Registrar_Ventanas(padre);
        padre.resize(1024, 768);
        padre.show();
        padre.activateWindow();
        // Key events and focus depend on an active window, so a test does not start until the
        // platform reports it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
    }

    // One line of the year, amounts typed the Spanish way.
    void apunte(int asiento, const char *fecha, const char *cuenta, const char *debe, const char *haber,
                const char *descripcion = "apunte")
    {
        // The values are bound, so quotes in a description need no escaping. Both amounts must be
        // readable, as the parsed results are dereferenced at once.
        testdb::ejecutar(padre.sesion,
                         QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) VALUES "
                                        "(?, ?, ?, ?, ?, ?)"),
                         {asiento, QString::fromLatin1(fecha), QString::fromLatin1(cuenta),
                          QString::fromUtf8(descripcion), db::Money::parse(QString::fromLatin1(debe))->toVariant(),
                          db::Money::parse(QString::fromLatin1(haber))->toVariant()});
    }
    void cuenta(const char *codigo, const char *nombre)
    {
        testdb::ejecutar(padre.sesion, QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) VALUES (?, ?)"),
                         {QString::fromLatin1(codigo), QString::fromUtf8(nombre)});
    }
    // The lines `condicion` picks in the order written, as
    // "asiento|fecha|cuenta|descripcion|debe|haber" (amounts "0,00").
    QStringList guardadas(const QString &condicion = QStringLiteral("1 = 1"),
                          const QString &tabla = QStringLiteral("T_2024"))
    {
        QStringList filas;
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        // Table and condition go in through one two-argument arg call, which substitutes in a
        // single pass, so a %1 inside the condition is left alone.
        auto q = c.select(QStringLiteral("SELECT Asiento, Fecha, Cuenta, Descripcion, Debe, Haber FROM %1 WHERE %2 "
                                         "ORDER BY ID")
                              .arg(tabla, condicion));
        EXPECT_TRUE(q) << c.lastError().toStdString();
        while (q && q->next())
            filas << QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(q->value(0).toString(), db::fromDbDate(q->value(1)).value_or(QDate()).toString(Qt::ISODate),
                              q->value(2).toString(), q->value(3).toString(),
                              db::Money::fromVariant(q->value(4))->format(QStringLiteral("0.00")),
                              db::Money::fromVariant(q->value(5))->format(QStringLiteral("0.00")));
        return filas;
    }
    // A trigger that refuses the rows `cuando` picks (a condition on NEW)
    // for `accion` ("INSERT" or "UPDATE") on the year's table.
    void rechazar(const char *accion, const QString &cuando, const QString &tabla = QStringLiteral("T_2024"))
    {
        const QString a = QString::fromLatin1(accion);
        // SQLite takes the condition in WHEN, so ABORT fires just for the picked rows and undoes
        // the refused statement.
        if (testdb::engine() == db::Engine::SQLite) {
            testdb::ejecutar(padre.sesion, QStringLiteral("CREATE TRIGGER T_RECHAZO BEFORE %1 ON %3 WHEN %2 BEGIN "
                                                          "SELECT RAISE(ABORT, 'apunte rechazado'); END")
                                               .arg(a, cuando, tabla));
        } else {
            // PostgreSQL keeps the condition in a trigger function. RETURN NEW lets the other rows
            // through; a BEFORE row trigger returning null would silently skip them.
            testdb::ejecutar(padre.sesion, QStringLiteral("CREATE FUNCTION rechazo() RETURNS trigger AS $$ BEGIN IF %1 "
                                                          "THEN RAISE EXCEPTION 'apunte rechazado'; END IF; RETURN NEW; "
                                                          "END $$ LANGUAGE plpgsql")
                                               .arg(cuando));
            testdb::ejecutar(padre.sesion, QStringLiteral("CREATE TRIGGER T_RECHAZO BEFORE %1 ON %2 FOR EACH ROW "
                                                          "EXECUTE FUNCTION rechazo()")
                                               .arg(a, tabla));
        }
    }
    void dejarDeRechazar(const QString &tabla = QStringLiteral("T_2024"))
    {
        if (testdb::engine() == db::Engine::SQLite) {
            testdb::ejecutar(padre.sesion, QStringLiteral("DROP TRIGGER T_RECHAZO"));
        } else {
            // PostgreSQL names triggers per table, hence the ON. The trigger goes before its
            // function, which cannot be dropped while the trigger depends on it.
            testdb::ejecutar(padre.sesion, QStringLiteral("DROP TRIGGER T_RECHAZO ON %1").arg(tabla));
            testdb::ejecutar(padre.sesion, QStringLiteral("DROP FUNCTION rechazo()"));
        }
    }

    // Members are destroyed in reverse order: padre goes first, while the scripted dialogs and the
    // folder still exist. scope is built from dialogs and so must come after it.
    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};
