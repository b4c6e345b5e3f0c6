/*
 * Books the year's depreciation by driving the journal window as a user would. Grupos gives the
 * C_Dot codes and Bienes the goods under one code; those that pass Completo and Se_Amortiza get a
 * credit line each, and the group then gets one debit line with their sum. The run is held in one
 * transaction on the window's connection, which is rolled back when a step fails. Goods lacking
 * data do not stop it: they are told at the end.
 */
#include "journal/amortizacion.h"

#include "journal/frmlibrodiario.h"
#include "platform/db/dates.h"
#include "platform/db/dialect.h"
#include "platform/db/identifiers.h"
#include "platform/ui/dialogs.h"
#include "shell/frmpadre.h"

#include <QLineEdit>
#include <stdexcept>

namespace Amortizacion {

namespace {

const QString Pregunta = QStringLiteral("Antes de realizar esta tarea, debe estar seguro de que todos los bienes estan "
                                        "calculados para la fecha de fin de ejercicio. ¿Estan Calculados?");
const QString Descripcion = QStringLiteral("Amortizaciones");

// An amount as the user would type it: two decimals, or four when it has them.
QString textoImporte(const db::Money &m)
{
    // units() counts ten-thousandths, so a remainder by 100 means there is a third or fourth
    // decimal: 12.3456 is 123456 units, leaves 56, and is typed as 12,3456 instead of being
    // rounded.
    if (m.units() % 100 == 0)
        return m.format(QStringLiteral("##0.00"));
    return m.toDecimalText().replace(u'.', u',');
}

QString describir(const Bien &b)
{
    QString texto = QStringLiteral("Bien %1").arg(b.id);
    if (!b.C_Amort.isEmpty())
        texto += QStringLiteral(", cuenta ") + b.C_Amort;
    if (!b.N_Amort.isEmpty())
        texto += QStringLiteral(" ") + b.N_Amort;
    return texto;
}

}  // namespace

std::optional<QStringList> Grupos(db::Connection &conexion, QString *error)
{
    auto q = conexion.select(QStringLiteral("SELECT DISTINCT C_Dot FROM T_BINVERSION ORDER BY C_Dot"));
    if (!q) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    QStringList grupos;
    while (q->next()) {
        const QString c = q->value(0).toString();
        if (!c.isEmpty())
            grupos << c;
    }
    return grupos;
}

std::optional<QList<Bien>> Bienes(db::Connection &conexion, const QString &C_Dot, QString *error)
{
    auto q = conexion.select(QStringLiteral("SELECT ID_BINV, C_Amort, N_Amort, V_Amort, F_Ult, F_Fin FROM T_BINVERSION "
                                            "WHERE C_Dot = ? ORDER BY ID_BINV"),
                             {C_Dot});
    if (!q) {
        if (error)
            *error = conexion.lastError();
        return std::nullopt;
    }
    QList<Bien> bienes;
    while (q->next()) {
        Bien b;
        b.id = q->value(0).toLongLong();
        b.C_Amort = q->value(1).toString();
        b.N_Amort = q->value(2).toString();
        // A null amount stays unset rather than 0, so that Completo can tell it is missing.
        if (!q->value(3).isNull())
            b.V_Amort = db::Money::fromVariant(q->value(3));
        b.F_Ult = db::fromDbDate(q->value(4));
        b.F_Fin = db::fromDbDate(q->value(5));
        bienes << b;
    }
    return bienes;
}

bool Completo(const Bien &bien)
{
    return !bien.C_Amort.trimmed().isEmpty() && bien.V_Amort && bien.F_Ult && bien.F_Fin;
}

// Call it after Completo, because it dereferences both dates. Just the years count: F_Ult
// 31/12/2024 with F_Fin 01/01/2024 passes, 2025 with 2024 does not.
bool Se_Amortiza(const Bien &bien) { return bien.F_Ult->year() <= bien.F_Fin->year(); }

void Insertar_BInversion_Click(FrmPadre &padre)
{
    if (!ui::askYesNo(Pregunta, QStringLiteral("Advertencia")))
        return;
    FrmLibroDiario *w = FrmLibroDiario::Mostrar(padre);
    // A line the user left pending is discarded, as closing the window does.
    if (w->estado() != FrmLibroDiario::Estado::Navegando) {
        int cancelar = 9;
        w->CmdCliente_Click(cancelar);
    }
    db::Connection *conexion = w->Conexion();
    if (!conexion || !conexion->isOpen()) {
        ui::msgBox(conexion ? conexion->lastError() : QString(), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // AnoActual is the name of the year's table, and its last four characters are taken as the
    // year: a name ending in 2024 gives 31/12/2024.
    const QString fecha = QStringLiteral("31/12/") + padre.sesion.AnoActual.right(4);
    QStringList fuera;  // goods left out for lack of data
    QString error;
    bool fallo = false;
    db::Transaction t(*conexion);
    // No other station numbers an entry of the year until the commit.
    const QString tabla = padre.sesion.AnoActual;
    // The name is checked before it goes into the lock statement, and the lock is run once the
    // transaction is known to be active, since it has to last until the commit.
    if (!db::isYearTableName(tabla)) {
        error = QStringLiteral("Nombre de ejercicio no valido: %1").arg(tabla);
        fallo = true;
    } else if (const QString cerrojo = db::lockTableStatement(conexion->engine(), tabla);
               !t.isActive() || (!cerrojo.isEmpty() && !conexion->exec(cerrojo))) {
        error = conexion->lastError();
        fallo = true;
    }
    // One line typed and saved as a user would; false when it was not saved
    // (the window has shown why).
    auto apunte = [&](const QString &cuenta, const QString &debe, const QString &haber) {
        // Button 0 starts the line before the boxes are filled and button 2 saves it; a window
        // that is not back in Navegando afterwards has not saved it.
        int indice = 0;
        w->CmdCliente_Click(indice);
        w->TxtFecha->setText(fecha);
        w->TxtCuenta->setText(cuenta);
        w->TxtDescripcion->setText(Descripcion);
        w->TxtDebe->setText(debe);
        w->TxtHaber->setText(haber);
        indice = 2;
        w->CmdCliente_Click(indice);
        return w->estado() == FrmLibroDiario::Estado::Navegando;
    };
    // After an earlier failure grupos stays empty, so the loop below does nothing and the first
    // error text is kept.
    const auto grupos = fallo ? std::nullopt : Grupos(*conexion, &error);
    fallo = fallo || !grupos;
    try {
        for (const QString &grupo : grupos.value_or(QStringList())) {
            const auto bienes = Bienes(*conexion, grupo, &error);
            if (!bienes) {
                fallo = true;
                break;
            }
            // Goods of 100,00 and 50,50 give two credits and then one debit of 150,50, so the
            // lines of a group balance.
            db::Money suma;
            bool booked = false;
            for (const Bien &b : *bienes) {
                if (!Completo(b)) {
                    fuera << describir(b);
                    continue;
                }
                // Left out by its dates and not for lack of data, so it does not go into `fuera`.
                if (!Se_Amortiza(b))
                    continue;
                if (!apunte(b.C_Amort, QString(), textoImporte(*b.V_Amort))) {
                    fallo = true;
                    break;
                }
                suma += *b.V_Amort;
                booked = true;
            }
            if (fallo)
                break;
            // booked decides, not suma: goods whose amounts add up to 0 still get their debit
            // line.
            if (booked && !apunte(grupo, textoImporte(suma), QString())) {
                fallo = true;
                break;
            }
        }
    } catch (const std::range_error &) {
        error = QStringLiteral("La suma de las amortizaciones excede el importe maximo");
        fallo = true;
    }
    if (!fallo && !t.commit()) {
        error = conexion->lastError();
        fallo = true;
    }
    if (fallo) {
        if (w->estado() != FrmLibroDiario::Estado::Navegando) {
            int cancelar = 9;
            w->CmdCliente_Click(cancelar);
        }
        // The transaction works on the window's connection, so it is ended before the window is
        // closed, here as on success.
        t.rollback();
        FrmLibroDiario::Cerrar(padre);
        // The text is empty when a line was not saved, since the window has already shown why.
        if (!error.isEmpty())
            ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Se ha producido un error:"));
        return;
    }
    FrmLibroDiario::Cerrar(padre);
    if (!fuera.isEmpty())
        ui::msgBox(QStringLiteral("No se han contabilizado estos bienes, por no tener cuenta de amortizacion, importe "
                                  "o fechas:\n") +
                       fuera.join(u'\n'),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Amortizaciones"));
}

}  // namespace Amortizacion
