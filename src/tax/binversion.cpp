/*
 * Moves an asset between its entry boxes and its register row. Two tables drive it: Columnas_ maps
 * listed columns to boxes for showing, and Escritas maps written columns to boxes for saving.
 * Leer_Cajas turns the texts into values in the order of Escritas, and Grabar_Bien names the
 * columns from that same table, so values and names match by position alone. Texto_Caja does the
 * reverse for display, and both choose the conversion by the box's Tipo.
 */
#include "tax/binversion.h"

#include "journal/cuentas.h"
#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "platform/db/values.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"

namespace BInversion {

namespace {

const QString FormatoImporte = QStringLiteral("###,##0.00");

struct Columna {
    const char *nombre;
    int caja;  // the box it is shown in, -1 for none
};

// The register's order.
const Columna Columnas_[19] = {
    {"C_Amort", CajaCuentaAmort}, {"N_Amort", CajaNombre},     {"C_Dot", CajaCuentaDot},
    {"N_Dot", -1},                {"F_Adq", CajaFechaAdq},     {"F_Ini", CajaFechaIni},
    {"F_Ult", CajaFechaUlt},      {"F_Fin", CajaFechaFin},     {"V_Adq", CajaValorAdq},
    {"V_Res", CajaValorRes},      {"V_Amort", CajaValorAmort}, {"Por_Anual", CajaPorcentaje},
    {"V_Amortizado", CajaAmortizado}, {"N_Fact", CajaFactura}, {"C_Prov", CajaCuentaProv},
    {"N_Prov", -1},               {"Doc_Cont", CajaDocCont},   {"F_Baja", CajaFechaBaja},
    {"Conc_Baja", CajaConcBaja},
};

// What a save writes, column by column, from which box: every column but the
// residual value, which no box of the window edits. The names of the
// provision and supplier accounts are the ones the window looked up.
const Columna Escritas[18] = {
    {"C_Amort", CajaCuentaAmort}, {"N_Amort", CajaNombre},       {"C_Dot", CajaCuentaDot},
    {"N_Dot", CajaNombreDot},     {"F_Adq", CajaFechaAdq},       {"F_Ini", CajaFechaIni},
    {"F_Ult", CajaFechaUlt},      {"F_Fin", CajaFechaFin},       {"V_Adq", CajaValorAdq},
    {"V_Amort", CajaValorAmort},  {"Por_Anual", CajaPorcentaje}, {"V_Amortizado", CajaAmortizado},
    {"N_Fact", CajaFactura},      {"C_Prov", CajaCuentaProv},    {"N_Prov", CajaNombreProv},
    {"Doc_Cont", CajaDocCont},    {"F_Baja", CajaFechaBaja},     {"Conc_Baja", CajaConcBaja},
};

// A limit of 0 means that typing is not limited.
struct DatosCaja {
    const char *etiqueta;
    int limite;
    Tipo tipo;
};

// Indexed by the Caja value, so the rows must stay in the order of that enum; a row moved here
// would give a box another's caption, limit and type.
const DatosCaja Cajas[NumCajas] = {
    {"Cuenta Amortizacion", 9, Tipo::Texto},
    {"Nombre", 40, Tipo::Texto},
    {"Cuenta Dotacion", 9, Tipo::Texto},
    {"Nombre", 0, Tipo::Texto},
    {"Fecha.Adquisicion", 0, Tipo::Fecha},
    {"Fecha Ini. Amort", 0, Tipo::Fecha},
    {"Fecha Ult. Amort.", 0, Tipo::Fecha},
    {"Fecha Fin Amort.", 0, Tipo::Fecha},
    {"Elemento", 0, Tipo::Ninguno},
    {"Valor Adquisicion", 0, Tipo::Importe},
    {"V. Resid.", 0, Tipo::Importe},
    {"Valor Amortizacion", 0, Tipo::Importe},
    {"% Anual", 0, Tipo::Numero},
    {"Imp. Amortizado", 0, Tipo::Importe},
    {"Nombre", 0, Tipo::Texto},
    {"Cuenta Proveedor", 9, Tipo::Texto},
    {"Doc. Contable", 45, Tipo::Texto},
    {"N\u00BA Factura", 15, Tipo::Texto},
    {"Concepto de Baja", 40, Tipo::Texto},
    {"Fecha Baja", 0, Tipo::Fecha},
};

}  // namespace

QString Columnas()
{
    QStringList nombres;
    for (const Columna &c : Columnas_)
        nombres << QString::fromLatin1(c.nombre);
    // Added last so that it lands at position 19, which is ColumnaId; CajaDeColumna gives -1
    // there, so the identifier fills no box.
    nombres << QStringLiteral("ID_BINV");
    return nombres.join(QStringLiteral(", "));
}

int CajaDeColumna(int columna) { return columna >= 0 && columna < 19 ? Columnas_[columna].caja : -1; }

// Read as UTF-8 because one caption holds a character outside ASCII.
QString Etiqueta(int caja) { return caja >= 0 && caja < NumCajas ? QString::fromUtf8(Cajas[caja].etiqueta) : QString(); }

int Limite(int caja) { return caja >= 0 && caja < NumCajas ? Cajas[caja].limite : 0; }

Tipo TipoCaja(int caja) { return caja >= 0 && caja < NumCajas ? Cajas[caja].tipo : Tipo::Ninguno; }

QString Texto_Caja(int caja, const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (TipoCaja(caja)) {
    case Tipo::Fecha: {
        const auto dia = db::fromDbDate(valor);
        // A value that cannot be read as a date is shown as it stands, so the user still sees what
        // is stored.
        return dia ? text::formatDate(*dia) : valor.toString();
    }
    case Tipo::Importe: return db::moneyText(valor, FormatoImporte);
    case Tipo::Numero: return db::numberText(valor);
    default: return valor.toString();
    }
}

// Stops at the first wrong box in the order of Escritas, which is not the order of the box
// numbers: the invoice (17) is read before the supplier account (15).
std::variant<Fila, CajaIncorrecta> Leer_Cajas(const QStringList &cajas)
{
    Fila fila;
    for (const Columna &c : Escritas) {
        // A list that is too short gives empty text for the boxes it lacks, not an error.
        const QString texto = cajas.value(c.caja);
        if (texto.isEmpty()) {
            // The null keeps its place in the list, so later values stay level with their columns.
            // On an update it also clears what the column held.
            fila.valores << QVariant();
            continue;
        }
        switch (TipoCaja(c.caja)) {
        case Tipo::Fecha: {
            const auto dia = text::parseDate(texto);
            if (!dia)
                return CajaIncorrecta{c.caja};
            fila.valores << db::toDbDate(*dia);
            break;
        }
        case Tipo::Importe: {
            const auto importe = db::Money::parse(texto);
            if (!importe)
                return CajaIncorrecta{c.caja};
            fila.valores << importe->toVariant();
            break;
        }
        case Tipo::Numero: {
            const auto numero = text::parseNumber(texto);
            if (!numero)
                return CajaIncorrecta{c.caja};
            fila.valores << *numero;
            break;
        }
        default: fila.valores << texto; break;
        }
    }
    return fila;
}

QString Nombre_Cuenta(db::Connection &conexion, const QString &codigo)
{
    if (codigo.isEmpty())
        return {};
    return conexion.scalar(QStringLiteral("SELECT DESCRIPCION FROM T_CUENTAS WHERE COD_CUENTA = ?"), {codigo}).toString();
}

// Runs on the connection it is given, so inside Grabar_Bien it belongs to the open transaction.
bool Actualizar_Cuenta_Amortizacion(db::Connection &conexion, const QString &codigo, const QString &nombre,
                                    QString *error)
{
    return Cuentas::Grabar_Cuenta(conexion, codigo, nombre, error);
}

std::optional<int> Grabar_Bien(db::Connection &conexion, std::optional<int> id, const Fila &fila, QString *error)
{
    // Sets the message when the caller wants one and gives the empty result, so each failure is a
    // single return.
    auto fallo = [&](const QString &texto) -> std::optional<int> {
        if (error)
            *error = texto;
        return std::nullopt;
    };
    // One value for each entry of Escritas; any other number would not match the placeholders
    // built below.
    if (fila.valores.size() != 18)
        return fallo(QStringLiteral("Faltan datos del bien"));
    // Each return before commit() leaves the work uncommitted, the account's new name included.
    db::Transaction transaccion(conexion);
    if (!transaccion.isActive())
        return fallo(conexion.lastError());
    // Positions 0 and 1 are C_Amort and N_Amort, the first two entries of Escritas. The call fills
    // error itself, so the return does not go through fallo, which would replace that text.
    if (!Actualizar_Cuenta_Amortizacion(conexion, fila.valores.at(0).toString(), fila.valores.at(1).toString(), error))
        return std::nullopt;
    QStringList nombres;
    for (const Columna &c : Escritas)
        nombres << QString::fromLatin1(c.nombre);
    std::optional<int> guardado;
    if (id) {
        QVariantList valores = fila.valores;
        // The identifier goes last because its placeholder, in the WHERE clause, comes after all
        // the columns.
        valores << *id;
        // The separator carries the placeholders: names A and B become "A = ?, B", and the " = ?"
        // in the pattern completes the last one.
        const auto cambiadas = conexion.execCount(
            QStringLiteral("UPDATE T_BINVERSION SET %1 = ? WHERE ID_BINV = ?").arg(nombres.join(QStringLiteral(" = ?, "))),
            valores);
        if (!cambiadas)
            return fallo(conexion.lastError());
        // An update that finds no row is not an error for the data base, so the count is what
        // reveals a deleted asset. Returning here also drops the account change.
        if (*cambiadas != 1)
            return fallo(QStringLiteral("El bien ya no existe: otro puesto lo ha borrado."));
        guardado = id;
    } else {
        const QString marcas = QStringList(nombres.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        // Sent as a select because RETURNING gives back a row, from which the new identifier is
        // read.
        auto q = conexion.select(QStringLiteral("INSERT INTO T_BINVERSION (%1) VALUES (%2) RETURNING ID_BINV")
                                     .arg(nombres.join(QStringLiteral(", ")), marcas),
                                 fila.valores);
        if (!q || !q->next())
            return fallo(conexion.lastError());
        guardado = q->value(0).toInt();
    }
    // The identifier is given to the caller only after the commit has succeeded.
    if (!transaccion.commit())
        return fallo(conexion.lastError());
    return guardado;
}

bool Borrar_Bien(db::Connection &conexion, int id, QString *error)
{
    // Success means the statement ran; how many rows it removed is not looked at, unlike in
    // Grabar_Bien.
    if (conexion.exec(QStringLiteral("DELETE FROM T_BINVERSION WHERE ID_BINV = ?"), {id}))
        return true;
    if (error)
        *error = conexion.lastError();
    return false;
}

}  // namespace BInversion
